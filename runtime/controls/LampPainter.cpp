/*
 * Paints an indicator lamp in layers, each drawn over the last: when lit, a soft radial glow
 * spreading past the bezel; then a metal ring with a dark seat inside it; then the glass, shaded
 * from onColor or offColor; then a white highlight fading downward. shapePath gives every layer
 * the same kind of outline, an ellipse or a rounded rectangle, so the layers nest inside one
 * another.
 */
#include "LampPainter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace quenvaris::runtime {

namespace {

QPainterPath shapePath(const QRectF &r, bool round)
{
    QPainterPath path;
    if (round)
        path.addEllipse(r);
    else
        path.addRoundedRect(r, r.width() * 0.18, r.height() * 0.18);
    return path;
}

} // namespace

void paintLamp(QPainter &painter, const QRectF &bezel, const QColor &onColor,
               const QColor &offColor, bool lit, bool round)
{
    // Saved and restored around all layers, so the pen, brush and antialiasing set here do not
    // reach the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF c = bezel.center();
    // Half the shorter side, so the lamp stays square and centred in a bezel of any shape: a 40 by
    // 20 bezel gives r = 10 and a 20 by 20 ring at its centre.
    const qreal r = qMin(bezel.width(), bezel.height()) / 2;

    if (lit) {
        const qreal reach = r * 1.65;
        QRadialGradient glow(c, reach);
        QColor inner = onColor;
        inner.setAlpha(150);
        QColor middle = onColor;
        middle.setAlpha(60);
        QColor outer = onColor;
        outer.setAlpha(0);
        glow.setColorAt(0.0, inner);
        // The glow stays at its full alpha out to the rim (r / reach, about 0.61), halves its way
        // to the edge (about 0.80) and fades out at reach: for r = 10 it ends 6.5 pixels beyond
        // the rim.
        glow.setColorAt(r / reach, inner);
        glow.setColorAt((r / reach + 1) / 2, middle);
        glow.setColorAt(1.0, outer);
        painter.setBrush(glow);
        painter.drawEllipse(c, reach, reach);
    }

    // The bezel: a metal ring lit from the top left.
    const QRectF ring = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QLinearGradient metal(ring.topLeft(), ring.bottomRight());
    metal.setColorAt(0.0, QColor(250, 250, 250));
    metal.setColorAt(0.5, QColor(178, 180, 184));
    metal.setColorAt(1.0, QColor(88, 90, 96));
    painter.setBrush(metal);
    painter.drawPath(shapePath(ring, round));
    // At least 1.5 pixels: r = 10 gives 1.6, r = 5 gives 1.5. The seat is inset half as far as the
    // glass, leaving a dark band between ring and glass.
    const qreal inset = qMax<qreal>(1.5, r * 0.16);
    const QRectF seat = ring.adjusted(inset * 0.5, inset * 0.5, -inset * 0.5, -inset * 0.5);
    painter.setBrush(QColor(40, 42, 46));
    painter.drawPath(shapePath(seat, round));

    // The glass.
    const QRectF glass = ring.adjusted(inset, inset, -inset, -inset);
    const qreal gr = glass.width() / 2;
    // The focal point sits up and to the left of the centre, so the brightest spot of the glass
    // faces the light falling on the ring.
    QRadialGradient body(glass.center(), gr, glass.center() - QPointF(gr * 0.35, gr * 0.4));
    if (lit) {
        body.setColorAt(0.0, onColor.lighter(175));
        body.setColorAt(0.45, onColor);
        body.setColorAt(1.0, onColor.darker(135));
    } else {
        body.setColorAt(0.0, offColor.lighter(160));
        body.setColorAt(0.55, offColor);
        body.setColorAt(1.0, offColor.darker(220));
    }
    painter.setBrush(body);
    painter.drawPath(shapePath(glass, round));

    // The reflection of a window on the glass.
    const QRectF shine(glass.left() + glass.width() * 0.2, glass.top() + glass.height() * 0.07,
                       glass.width() * 0.6, glass.height() * 0.42);
    QLinearGradient highlight(shine.topLeft(), shine.bottomLeft());
    highlight.setColorAt(0.0, QColor(255, 255, 255, lit ? 200 : 120));
    highlight.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(highlight);
    // The reflection is always elliptical, also on a rectangular lamp.
    painter.drawPath(shapePath(shine, true));
    painter.restore();
}

} // namespace quenvaris::runtime
