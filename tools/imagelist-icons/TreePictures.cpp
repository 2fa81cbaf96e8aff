// The node pictures of the project tree and the item trees.
#include "Style.h"

#include <QPainterPath>

namespace icons {

namespace {

void page(QPainter &p)
{
    QPainterPath sheet;
    sheet.moveTo(4.5, 2.5);
    sheet.lineTo(14.5, 2.5);
    sheet.lineTo(19.5, 7.5);
    sheet.lineTo(19.5, 21.5);
    sheet.lineTo(4.5, 21.5);
    sheet.closeSubpath();
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::paper);
    p.drawPath(sheet);

    // The corner path is left open. The brush still fills the triangle (14.5,2.5), (14.5,7.5),
    // (19.5,7.5), while the pen strokes only the two fold edges. The pen is still the outline pen
    // set above.
    QPainterPath corner;
    corner.moveTo(14.5, 2.5);
    corner.lineTo(14.5, 7.5);
    corner.lineTo(19.5, 7.5);
    p.setBrush(Color::greyLight);
    p.drawPath(corner);

    p.setPen(QPen(Color::blue, 1.0));
    // ends holds the right end of each row. Rows 1 and 2 start 2 units further in, so row 2 runs
    // at y 16.5 from x 9 to 14.
    const qreal ends[] = {12.0, 16.0, 14.0, 16.0};
    for (int i = 0; i < 4; ++i) {
        const qreal y = 10.5 + i * 3.0;
        const qreal indent = (i == 1 || i == 2) ? 2.0 : 0.0;
        p.drawLine(QPointF(7.0 + indent, y), QPointF(ends[i], y));
    }
}

void cylinder(QPainter &p, const QColor &body, const QColor &top, const QColor &line)
{
    // The body spans x 3.5 to 16.5, so rx is 6.5 and cx is 10, which leaves the lower right free
    // for the badge that both database pictures add.
    const qreal left = 3.5, right = 16.5, upper = 5.0, lower = 17.5, ry = 2.5;
    const qreal cx = (left + right) / 2, rx = (right - left) / 2;
    QPainterPath shape;
    shape.moveTo(left, upper);
    shape.lineTo(left, lower);
    // The arc starts at the left and sweeps 180 degrees through the bottom, giving the rounded
    // lower rim. The straight top edge that closeSubpath adds is later hidden by the top ellipse.
    shape.arcTo(QRectF(left, lower - ry, 2 * rx, 2 * ry), 180, 180);
    shape.lineTo(right, upper);
    shape.closeSubpath();
    p.setPen(outlinePen(line));
    p.setBrush(body);
    p.drawPath(shape);

    // The band is an open lower half-ellipse at y 11 and is stroked with no brush, so only a
    // curved line appears across the middle of the body.
    QPainterPath band;
    band.moveTo(left, 11.0);
    band.arcTo(QRectF(left, 11.0 - ry, 2 * rx, 2 * ry), 180, 180);
    p.setBrush(Qt::NoBrush);
    p.drawPath(band);

    // The top ellipse is drawn last so that it covers the body's straight top edge.
    p.setBrush(top);
    p.drawEllipse(QPointF(cx, upper), rx, ry);
}

void pinBlock(QPainter &p, const QRectF &rect)
{
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::greyLight);
    p.drawRoundedRect(rect, 1.5, 1.5);
    // The pen is cleared so the centre dot has no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(Color::outline);
    p.drawEllipse(rect.center(), 1.6, 1.6);
}

// Draws a right-pointing arrow on y 12 whose tip is at toX. The shaft is 3.5 tall and the head is
// 10 tall and 5.5 long. For example, drawPinInput passes 1.5 and 14, so the head begins at 8.5.
// Every shown call keeps fromX below toX minus 5.5.
void arrow(QPainter &p, qreal fromX, qreal toX, const QColor &fill, const QColor &line)
{
    const qreal y = 12.0, head = 5.5, halfShaft = 1.75, halfHead = 5.0;
    QPainterPath path;
    path.moveTo(fromX, y - halfShaft);
    path.lineTo(toX - head, y - halfShaft);
    path.lineTo(toX - head, y - halfHead);
    path.lineTo(toX, y);
    path.lineTo(toX - head, y + halfHead);
    path.lineTo(toX - head, y + halfShaft);
    path.lineTo(fromX, y + halfShaft);
    path.closeSubpath();
    p.setPen(outlinePen(line));
    p.setBrush(fill);
    p.drawPath(path);
}

void drawProject(QPainter &p)
{
    QPainterPath back;
    back.moveTo(2.5, 19.5);
    back.lineTo(2.5, 5.0);
    back.quadTo(2.5, 4.5, 3.0, 4.5);
    back.lineTo(8.5, 4.5);
    back.lineTo(10.5, 6.5);
    back.lineTo(20.5, 6.5);
    back.lineTo(20.5, 19.5);
    back.closeSubpath();
    p.setPen(outlinePen(Color::amberDark));
    p.setBrush(Color::amberBack);
    p.drawPath(back);

    // The slanted front panel is drawn after the back so it covers the lower part of the back. It
    // keeps the amberDark pen.
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(4.5, 9.5);
    front.lineTo(22.5, 9.5);
    front.lineTo(20.5, 19.5);
    front.closeSubpath();
    p.setBrush(Color::amber);
    p.drawPath(front);
}

void drawUnit(QPainter &p) { page(p); }

void drawUnitActive(QPainter &p)
{
    page(p);
    badge(p, Color::green, Color::greenDark);
    // The play triangle spans x 15.8 to 20.3 and y 14.6 to 20.4. It is drawn after the badge so
    // that it sits on top of it.
    QPainterPath play;
    play.moveTo(15.8, 14.6);
    play.lineTo(20.3, 17.5);
    play.lineTo(15.8, 20.4);
    play.closeSubpath();
    p.setPen(outlinePen(Color::paper, 0.8));
    p.setBrush(Color::paper);
    p.drawPath(play);
}

void drawForm(QPainter &p)
{
    const QRectF window(2.5, 3.5, 19.0, 17.0);
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::paper);
    p.drawRoundedRect(window, 1.5, 1.5);

    QPainterPath title;
    // The title fill is the rounded window intersected with a band 4 units tall. This keeps the
    // top corners rounded and the lower edge straight.
    title.addRoundedRect(window, 1.5, 1.5);
    QPainterPath titleBand;
    titleBand.addRect(QRectF(window.left(), window.top(), window.width(), 4.0));
    p.setPen(Qt::NoPen);
    p.setBrush(Color::blue);
    p.drawPath(title.intersected(titleBand));
    // The window outline is drawn again because the title fill covered the top of the first
    // outline.
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(window, 1.5, 1.5);

    p.setPen(outlinePen(Color::grey));
    p.setBrush(Color::greyLight);
    p.drawRect(QRectF(5.5, 10.5, 13.0, 3.0));
    p.setPen(outlinePen(Color::blueDark));
    p.setBrush(Color::blueLight);
    p.drawRoundedRect(QRectF(11.5, 15.5, 7.0, 3.0), 1.0, 1.0);
}

void drawItemActiveYes(QPainter &p)
{
    disc(p, QPointF(12, 12), 9.5, Color::green, Color::greenDark);
    checkMark(p, QPointF(12, 12), 11.0, 2.2);
}

void drawItemActiveNo(QPainter &p)
{
    disc(p, QPointF(12, 12), 9.5, Color::grey, Color::outline);
    p.setPen(outlinePen(Color::paper, 2.4));
    p.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
}

void drawQualityBad(QPainter &p)
{
    QPainterPath triangle;
    triangle.moveTo(12.0, 2.5);
    triangle.lineTo(21.5, 20.5);
    triangle.lineTo(2.5, 20.5);
    triangle.closeSubpath();
    p.setPen(outlinePen(Color::redDark));
    p.setBrush(Color::red);
    p.drawPath(triangle);
    p.setPen(outlinePen(Color::paper, 2.2));
    p.drawLine(QPointF(12.0, 8.5), QPointF(12.0, 13.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Color::paper);
    p.drawEllipse(QPointF(12.0, 17.2), 1.3, 1.3);
}

void drawVarByte(QPainter &p)
{
    p.setPen(outlinePen(Color::tealDark));
    p.setBrush(Color::teal);
    p.drawRoundedRect(QRectF(1.5, 5.5, 21.0, 13.0), 2.0, 2.0);
    // Eight bits: ones white, zeros faint.
    const bool bits[2][4] = {{true, false, true, true}, {false, true, false, true}};
    // Zero cells are paper at 35 percent opacity, so the teal body shows through them.
    QColor zero = Color::paper;
    zero.setAlphaF(0.35);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            p.setBrush(bits[row][col] ? Color::paper : zero);
            // The cells are 3 units wide on a 4-unit pitch. Row 1, column 3 covers x 17 to 20 and
            // y 12 to 15.
            p.drawRect(QRectF(5 + col * 4, 8 + row * 4, 3, 3));
        }
    }
}

void drawPinInput(QPainter &p)
{
    // The block sits on the right and the arrow runs into it from the left edge. The output
    // picture mirrors this layout.
    pinBlock(p, QRectF(14.5, 4.5, 7.0, 15.0));
    arrow(p, 1.5, 14.0, Color::green, Color::greenDark);
}

void drawPinOutput(QPainter &p)
{
    pinBlock(p, QRectF(2.5, 4.5, 7.0, 15.0));
    arrow(p, 10.0, 22.5, Color::orange, Color::orangeDark);
}

void drawDatabaseYes(QPainter &p)
{
    cylinder(p, Color::blue, Color::blueLight, Color::blueDark);
    badge(p, Color::green, Color::greenDark);
    checkMark(p, QPointF(17.5, 17.5), 6.5, 1.6);
}

void drawDatabaseNo(QPainter &p)
{
    cylinder(p, Color::grey, Color::greyLight, Color::outline);
    badge(p, Color::red, Color::redDark);
    crossMark(p, QPointF(17.5, 17.5), 6.5, 1.6);
}

} // namespace

std::vector<Picture> treePictures()
{
    // Each name becomes a PNG file name in main, so a duplicate name would overwrite an earlier
    // file. This order is also the write order and the order in the preview sheet.
    return {
        {"PROJECT", drawProject},
        {"UNIT", drawUnit},
        {"FORM", drawForm},
        {"UNIT_ACTIVE", drawUnitActive},
        {"OPCITEMACTIVEYES", drawItemActiveYes},
        {"OPCITEMACTIVENO", drawItemActiveNo},
        {"OPC_QUALITY_BAD", drawQualityBad},
        {"VARBYTE", drawVarByte},
        {"PINTYPE_INPUT", drawPinInput},
        {"PINTYPE_OUTPUT", drawPinOutput},
        {"TTREEDBYES", drawDatabaseYes},
        {"TTREEDBNO", drawDatabaseNo},
    };
}

} // namespace icons
