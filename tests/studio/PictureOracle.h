#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace quenvaris::testing {

// Whether a picture holds one colour only: nothing is drawn on its background.
inline bool isBlank(const QImage &picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return true;
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[x] != first)
                return false;
        }
    }
    return true;
}

// What a screenshot must show: each part of the window drawn at its place as it draws itself
// alone, so that nothing covers it, it is not cut and it is not blank. The answer says what is
// wrong, empty when the part is shown.
inline QString drawnAtItsPlace(const QImage &picture, const QWidget *part)
{
    const QString name = part->objectName().isEmpty()
                             ? QString::fromLatin1(part->metaObject()->className())
                             : part->objectName();
    if (!part->isVisible())
        return name + QStringLiteral(" is hidden");
    const QWidget *window = part->window();
    const QRect place(part->mapTo(window, QPoint(0, 0)), part->size());
    if (place.isEmpty() || !QRect(QPoint(0, 0), picture.size()).contains(place))
        return name + QStringLiteral(" lies outside the window");
    const QImage own = const_cast<QWidget *>(part)->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
    const QImage there = picture.copy(place).convertToFormat(QImage::Format_RGB32);
    if (own.size() != there.size())
        return name + QStringLiteral(" has another size in the picture");
    if (isBlank(own))
        return name + QStringLiteral(" is blank");
    qint64 differing = 0;
    for (int y = 0; y < own.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(own.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(there.constScanLine(y));
        for (int x = 0; x < own.width(); ++x) {
            if (a[x] != b[x])
                ++differing;
        }
    }
    const qint64 all = qint64(own.width()) * own.height();
    // A few pixels at the edges may take the colour of what surrounds the part.
    if (differing * 50 > all)
        return name
               + QStringLiteral(" differs from its own picture in %1 of %2 pixels")
                     .arg(differing)
                     .arg(all);
    return {};
}

} // namespace quenvaris::testing
