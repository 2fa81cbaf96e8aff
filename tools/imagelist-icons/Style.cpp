/*
 * Drawing helpers shared by the palette and tree pictures, plus the rendering of one picture to a
 * 24 x 24 image and a preview sheet that lays rendered images out. The helpers set pen and brush
 * on the painter they are given and leave them set, so callers set their own before drawing
 * further.
 */
#include "Style.h"

#include <QPainterPath>

#include <algorithm>

namespace icons {

QPen outlinePen(const QColor &color, qreal width)
{
    // Round caps and joins keep short strokes and corners soft at the small size.
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void checkMark(QPainter &p, QPointF center, qreal size, qreal width)
{
    QPainterPath path;
    // The three points are fractions of size around center, so a size of 10 runs from (-4.5, 0.2)
    // through (-1.2, 3.3) to (4.5, -3) relative to it.
    path.moveTo(center + QPointF(-0.45, 0.02) * size);
    path.lineTo(center + QPointF(-0.12, 0.33) * size);
    path.lineTo(center + QPointF(0.45, -0.3) * size);
    p.setPen(outlinePen(Color::paper, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void crossMark(QPainter &p, QPointF center, qreal size, qreal width)
{
    // d is 0.32 of size, so with size 10 each stroke runs from -3.2 to 3.2 on both axes.
    const qreal d = size * 0.32;
    p.setPen(outlinePen(Color::paper, width));
    p.drawLine(center + QPointF(-d, -d), center + QPointF(d, d));
    p.drawLine(center + QPointF(-d, d), center + QPointF(d, -d));
}

void disc(QPainter &p, QPointF center, qreal radius, const QColor &fill, const QColor &line)
{
    p.setPen(outlinePen(line));
    p.setBrush(fill);
    p.drawEllipse(center, radius, radius);
}

void badge(QPainter &p, const QColor &fill, const QColor &line)
{
    const QPointF center(17.5, 17.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::paper);
    // The white disc is 1 wider than the badge, which leaves a 1-pixel ring.
    p.drawEllipse(center, 6.5, 6.5);
    disc(p, center, 5.5, fill, line);
}

QImage render(const Picture &picture)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent so only what the picture draws shows, and antialiasing is
    // on for every picture.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.draw(painter);
    painter.end();
    return image;
}

QImage previewSheet(const QList<QImage> &images)
{
    // With zoom 6, cell is 160 and width is 240, so 18 images give 3 columns of 6 and a 720 x 960
    // sheet. An empty list gives a 0 x 0 sheet.
    const int zoom = 6, cell = 24 * zoom + 16, width = 24 * 2 + 32 + cell, rows = 6;
    const int columns = (int(images.size()) + rows - 1) / rows;
    QImage sheet(width * columns, cell * std::min<int>(rows, int(images.size())),
                 QImage::Format_RGB32);
    sheet.fill(QColor(0xF8, 0xFA, 0xFC));
    QPainter p(&sheet);
    for (int i = 0; i < images.size(); ++i) {
        // Images fill columns from top to bottom: i / rows is the column and i % rows the row.
        const int left = (i / rows) * width;
        const int top = (i % rows) * cell + 8;
        p.fillRect(QRect(left + 4, top, 28, 28), Qt::white);
        p.drawImage(left + 6, top + 2, images[i]);
        p.fillRect(QRect(left + 36, top, 28, 28), QColor(0x26, 0x63, 0xEB));
        p.drawImage(left + 38, top + 2, images[i]);
        p.drawImage(QRect(left + 80, top, 24 * zoom, 24 * zoom), images[i]);
        p.setPen(QColor(0xCB, 0xD5, 0xE1));
        // The frame starts one pixel before the enlarged copy and is 145 square, so it surrounds
        // the 144 x 144 image.
        p.drawRect(QRect(left + 79, top - 1, 24 * zoom + 1, 24 * zoom + 1));
    }
    return sheet;
}

} // namespace icons
