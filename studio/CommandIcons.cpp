/*
 * Produces command icons. Five names are painted in code onto a transparent 24-pixel pixmap, and
 * any other name is looked up in the resource image list. A table pairs each name with its drawing
 * function. commandIcon sets up antialiasing and the ink pen before it calls the function, so each
 * drawing changes only the brush, pen or style it needs.
 */
#include "CommandIcons.h"

#include "runtime/engine/ImageListFromResource.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstring>
#include <functional>

namespace quenvaris::studio {

namespace {

constexpr int kSize = 24;
const QColor kInk(0x2f, 0x4f, 0x7f);
const QColor kPaper(0xfb, 0xfb, 0xf4);

// Draws a ruled sheet. It is filled with the paper colour, then has a line every 3 pixels from 4
// below the top to 2 above the bottom, inset 3 on each side, all in the caller's pen.
void page(QPainter &p, const QRectF &r)
{
    p.setBrush(kPaper);
    p.drawRect(r);
    for (qreal y = r.top() + 4; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void cut(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(7, 3), QPointF(15, 15));
    p.drawLine(QPointF(17, 3), QPointF(9, 15));
    p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
    p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
}

// Draws two overlapping sheets; the second is drawn later, so it covers part of the first.
void copy(QPainter &p)
{
    page(p, QRectF(3.5, 3.5, 11, 14));
    page(p, QRectF(9.5, 7.5, 11, 14));
}

void paste(QPainter &p)
{
    p.setBrush(QColor(0xc8, 0x9b, 0x5a));
    p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 2, 2);
    p.setBrush(QColor(0x9a, 0x9a, 0x9a));
    p.drawRect(QRectF(7.5, 2.5, 6, 4));
    page(p, QRectF(10.5, 9.5, 10, 12));
}

void selectAll(QPainter &p)
{
    QPen dashed = p.pen();
    dashed.setStyle(Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 19, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(6, 6, 5, 5));
    p.drawRect(QRectF(13, 13, 5, 5));
}

void lock(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(7.5, 11);
    shackle.lineTo(7.5, 7.5);
    // The arc starts at the left point of the 9-pixel box and sweeps -180 degrees, clockwise over
    // the top, to the right leg at x 16.5.
    shackle.arcTo(QRectF(7.5, 2.5, 9, 9), 180, -180);
    shackle.lineTo(16.5, 11);
    p.drawPath(shackle);
    p.setBrush(QColor(0xe0, 0xb0, 0x30));
    p.drawRoundedRect(QRectF(4.5, 10.5, 15, 11), 2, 2);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 15.5), 1.6, 1.6);
}

struct Drawing
{
    const char *name;
    void (*draw)(QPainter &);
};

const Drawing kDrawings[] = {
    {"cut", cut},
    {"copy", copy},
    {"paste", paste},
    {"selectall", selectAll},
    {"lock", lock},
};

} // namespace

QIcon commandIcon(const char *name)
{
    // Names match exactly, case included; a name that matches no entry falls through to the image
    // list.
    for (const Drawing &drawing : kDrawings) {
        if (std::strcmp(drawing.name, name) != 0)
            continue;
        QPixmap picture(kSize, kSize);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kInk, 1.2));
        drawing.draw(painter);
        // The painter is ended before the pixmap is turned into an icon, so the drawing is
        // complete when it is copied.
        painter.end();
        return QIcon(picture);
    }
    runtime::TZELImageListFromResource *pictures = runtime::GetResourceImageList();
    return pictures->icon(pictures->GetImageIndexByName(QString::fromLatin1(name)));
}

} // namespace quenvaris::studio
