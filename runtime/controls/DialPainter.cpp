/*
 * Paints a dial from a DialFace: bezel, face, scale track with the value's arc, ticks and labels,
 * names, a toothed knob turned with the value, the pointer, the value on a plate, and a focus
 * ring. Angles are compass degrees, clockwise from the top, and onCircle turns them into points.
 * dialStartAngle places the scale so that its gap is centred at the bottom. Sizes derive from R,
 * half the shorter side less two pixels, so the drawing scales with the area. The painter's state
 * is saved on entry and restored on every exit.
 */
#include "DialPainter.h"

#include "platform/variant/VariantText.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace quenvaris::runtime {

namespace {

constexpr double degToRad = M_PI / 180.0;

// Compass angles grow clockwise from straight up, so x uses sin and y subtracts cos in Qt's
// downward y axis; 90° at radius 10 gives the centre plus (10, 0).
QPointF onCircle(QPointF centre, double radius, double compassDegrees)
{
    const double a = compassDegrees * degToRad;
    return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

// A knob with a toothed rim, as the wheel of a gear.
QPainterPath gearPath(QPointF centre, double outer, double inner, int teeth)
{
    QPainterPath path;
    // teeth must be positive. Each tooth spans one pitch: it leaves the root circle at 0, reaches
    // the rim at 20%, follows it to 50% and is back at the root by 70%. The next tooth's first
    // line bridges the remaining gap. With 18 teeth the pitch is 20°.
    const double pitch = 360.0 / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * pitch;
        const QPointF points[] = {onCircle(centre, inner, a), onCircle(centre, outer, a + pitch * 0.2),
                                  onCircle(centre, outer, a + pitch * 0.5),
                                  onCircle(centre, inner, a + pitch * 0.7)};
        if (i == 0)
            path.moveTo(points[0]);
        else
            path.lineTo(points[0]);
        for (int k = 1; k < 4; ++k)
            path.lineTo(points[k]);
    }
    // Joins the last tooth's root point back to the first.
    path.closeSubpath();
    return path;
}

QString scaleLabel(double value)
{
    // Rounding to three decimals first turns computed values such as 30.000000000000004 into 30
    // before formatting.
    return platform::floatToStr(std::round(value * 1000) / 1000, 6);
}

} // namespace

double dialStartAngle(int rotAngle, int startAngle)
{
    // rotAngle 270, startAngle 0: 180 + 45 = 225, the lower left; the sweep ends at 495, i.e. 135,
    // the lower right. rotAngle 360 starts at 180, the bottom.
    return 180.0 + (360.0 - rotAngle) / 2.0 + startAngle;
}

void paintDial(QPainter &painter, const QRectF &area, const DialFace &face)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double side = qMin(area.width(), area.height());
    const QPointF c = area.center();
    const double R = side / 2 - 2;
    // Dials under 8 px of radius are left blank; the restore still pairs with the save above.
    if (R < 8) {
        painter.restore();
        return;
    }
    const double start = dialStartAngle(face.rotAngle, face.startAngle);
    const double sweep = face.rotAngle;

    // Bezel (lit from the top left when raised, from the bottom right when lowered) and face.
    double faceR = R;
    if (face.bevel != DialFace::Bevel::None) {
        const bool raised = face.bevel == DialFace::Bevel::Raised;
        QLinearGradient bezel(c - QPointF(R, R), c + QPointF(R, R));
        bezel.setColorAt(raised ? 0 : 1, QColor(252, 252, 253));
        bezel.setColorAt(0.5, QColor(196, 199, 205));
        bezel.setColorAt(raised ? 1 : 0, QColor(112, 116, 124));
        painter.setPen(QPen(QColor(90, 94, 102), 1));
        painter.setBrush(bezel);
        painter.drawEllipse(c, R, R);
        // The face sits bevelWidth pixels inside the bezel, but is never smaller than half of R.
        // With bevelWidth 0 it is 93% of R, and without a bezel it fills R.
        faceR = face.bevelWidth > 0 ? qMax(R * 0.5, R - face.bevelWidth) : R * 0.93;
    }
    QRadialGradient faceFill(c, faceR, c - QPointF(faceR * 0.3, faceR * 0.4));
    faceFill.setColorAt(0, QColor(255, 255, 255));
    faceFill.setColorAt(1, QColor(226, 229, 234));
    painter.setPen(QPen(QColor(150, 154, 162), 1));
    painter.setBrush(faceFill);
    painter.drawEllipse(c, faceR, faceR);

    // The track of the scale and the arc up to the value.
    const double trackR = faceR * 0.9;
    const double trackWidth = qMax(2.0, R * 0.06);
    const QRectF trackRect(c.x() - trackR, c.y() - trackR, 2 * trackR, 2 * trackR);
    // Qt's arcs count counter-clockwise from three o'clock, in sixteenths of a degree.
    const int qtStart = int(std::lround((90.0 - start) * 16));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(208, 212, 219), trackWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawArc(trackRect, qtStart, int(std::lround(-sweep * 16)));
    QColor accent = face.enabled ? face.accent : QColor(160, 160, 160);
    painter.setPen(QPen(accent, trackWidth, Qt::SolidLine, Qt::FlatCap));
    // Same start as the track: fraction 0 draws nothing, fraction 1 covers the whole track.
    painter.drawArc(trackRect, qtStart, int(std::lround(-sweep * face.fraction * 16)));

    // Ticks and labels: ten major divisions, five minor ones in each.
    const QColor ink = face.enabled ? face.textColor : QColor(150, 150, 150);
    QFont labelFont = painter.font();
    labelFont.setPixelSize(qMax(7, int(R * 0.12)));
    painter.setFont(labelFont);
    const QFontMetricsF metrics(labelFont);
    const int majors = 10;
    const int minors = 5;
    const bool fullCircle = sweep >= 360;
    // 51 ticks, i from 0 to 50, at equal angles. Every fifth tick is major and labelled with from
    // + (to − from) × i / 50.
    for (int i = 0; i <= majors * minors; ++i) {
        const double a = start + sweep * i / (majors * minors);
        const bool major = i % minors == 0;
        const double outer = trackR - trackWidth * 0.9;
        const double inner = outer - (major ? R * 0.1 : R * 0.05);
        painter.setPen(QPen(ink, major ? qMax(1.2, R * 0.018) : 1.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(onCircle(c, inner, a), onCircle(c, outer, a));
        // On a full circle the last major tick lies on the first, so its label is skipped and "to"
        // is not printed over "from".
        if (!major || (fullCircle && i == majors * minors))
            continue;
        const double value = face.from + (face.to - face.from) * i / (majors * minors);
        const QString label = scaleLabel(value);
        const QPointF at = onCircle(c, inner - R * 0.12, a);
        const QSizeF size(metrics.horizontalAdvance(label), metrics.height());
        painter.drawText(QRectF(at - QPointF(size.width() / 2, size.height() / 2), size),
                         Qt::AlignCenter, label);
    }

    // Names above and below the knob, and the value.
    QFont textFont = painter.font();
    textFont.setPixelSize(qMax(7, int(R * 0.11)));
    painter.setFont(textFont);
    painter.setPen(ink);
    // Kept inside the ring of labels: names above the knob, the value below it.
    const double knobR = R * 0.27;
    if (!face.name1.isEmpty())
        painter.drawText(QRectF(c.x() - R * 0.45, c.y() - knobR - R * 0.2, R * 0.9, R * 0.16),
                         Qt::AlignCenter, face.name1);
    if (!face.name2.isEmpty())
        painter.drawText(QRectF(c.x() - R * 0.45, c.y() - knobR - R * 0.36, R * 0.9, R * 0.16),
                         Qt::AlignCenter, face.name2);

    // The knob with its teeth, turned with the value.
    const double angle = start + sweep * face.fraction;
    painter.save();
    // Rotating about the centre turns the teeth with the value. The inner save and restore keep
    // the cap and pointer unrotated, since onCircle already places them at the angle.
    painter.translate(c);
    painter.rotate(angle);
    painter.translate(-c);
    QConicalGradient steel(c, 45);
    steel.setColorAt(0.0, QColor(235, 237, 240));
    steel.setColorAt(0.25, QColor(150, 154, 162));
    steel.setColorAt(0.5, QColor(240, 242, 245));
    steel.setColorAt(0.75, QColor(140, 144, 152));
    steel.setColorAt(1.0, QColor(235, 237, 240));
    painter.setPen(QPen(QColor(80, 84, 92), 1));
    painter.setBrush(steel);
    painter.drawPath(gearPath(c, knobR, knobR * 0.86, 18));
    painter.restore();
    QRadialGradient cap(c, knobR * 0.7, c - QPointF(knobR * 0.25, knobR * 0.3));
    cap.setColorAt(0, QColor(250, 250, 252));
    cap.setColorAt(1, QColor(170, 174, 182));
    painter.setBrush(cap);
    painter.setPen(QPen(QColor(120, 124, 132), 1));
    painter.drawEllipse(c, knobR * 0.7, knobR * 0.7);

    // The pointer from the knob to the scale.
    const QColor pointerColor = face.enabled ? QColor(200, 40, 32) : QColor(140, 140, 140);
    const double tip = trackR - trackWidth * 1.2;
    const double base = knobR * 0.45;
    // The width scales with the dial: pointerSize 4 at R 60 is 4 px, and sizes under 2 count as 2.
    const double width = qMax(2.0, double(face.pointerSize)) * R / 60.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pointerColor);
    switch (face.pointer) {
    case DialFace::Pointer::Line:
        painter.setPen(QPen(pointerColor, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(onCircle(c, base, angle), onCircle(c, tip, angle));
        break;
    case DialFace::Pointer::Dot:
        painter.drawEllipse(onCircle(c, knobR * 0.5, angle), width * 1.2, width * 1.2);
        painter.drawEllipse(onCircle(c, tip - width, angle), width, width);
        break;
    // Triangle: a needle from the tip to two points 1.4 widths either side of the centre, at right
    // angles to the pointer.
    default: {
        QPainterPath needle;
        needle.moveTo(onCircle(c, tip, angle));
        needle.lineTo(onCircle(c, width * 1.4, angle + 90));
        needle.lineTo(onCircle(c, width * 1.4, angle - 90));
        needle.closeSubpath();
        painter.drawPath(needle);
        break;
    }
    }
    // The hub covers the pointer's base at the centre.
    painter.setBrush(QColor(60, 62, 68));
    painter.drawEllipse(c, width * 1.6, width * 1.6);

    // The value last, on a plate of its own: a pointer near the start of the scale passes
    // right through this place and would hide digits of it.
    QFont valueFont = textFont;
    valueFont.setPixelSize(qMax(8, int(R * 0.14)));
    valueFont.setBold(true);
    painter.setFont(valueFont);
    const QFontMetricsF valueMetrics(valueFont);
    // The value box sits just below the knob, inside the ring of labels.
    const QRectF valueBox(c.x() - R * 0.45, c.y() + knobR + R * 0.02, R * 0.9, R * 0.18);
    if (!face.valueText.isEmpty()) {
        const double textWidth = valueMetrics.horizontalAdvance(face.valueText);
        // The plate hugs the text with 0.08 R of margin but never gets wider than the box. It is
        // drawn only when there is text; the drawText below runs either way.
        const double plateWidth = qMin(valueBox.width(), textWidth + R * 0.08);
        const QRectF plate(valueBox.center().x() - plateWidth / 2, valueBox.top(), plateWidth,
                           valueBox.height());
        painter.setPen(QPen(QColor(178, 182, 190), 1));
        painter.setBrush(face.plateColor);
        painter.drawRoundedRect(plate, plate.height() * 0.3, plate.height() * 0.3);
    }
    painter.setPen(ink);
    painter.drawText(valueBox, Qt::AlignCenter, face.valueText);

    if (face.focused) {
        painter.setBrush(Qt::NoBrush);
        // The ring is in the accent colour, grey when the dial is disabled.
        painter.setPen(QPen(accent, 1.5, Qt::DotLine));
        painter.drawEllipse(c, R - 1, R - 1);
    }
    painter.restore();
}

} // namespace quenvaris::runtime
