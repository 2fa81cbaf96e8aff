// The component palette's pictures: devices, protocols and servers in their own hue, boards in
// teal, controls as small drawings of themselves.
#include "Style.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace icons {

namespace {

// Draws one 19 x 7 rack unit with its top edge at top, with three short vents on the left and a
// lamp of the given colour at the right end.
void rackUnit(QPainter &p, qreal top, const QColor &light)
{
    const QRectF box(2.5, top, 19.0, 7.0);
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::greyLight);
    p.drawRoundedRect(box, 1.5, 1.5);
    p.setPen(outlinePen(Color::grey));
    for (qreal x : {5.5, 7.5, 9.5})
        p.drawLine(QPointF(x, top + 2.5), QPointF(x, top + 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(QPointF(17.5, top + 3.5), 1.4, 1.4);
}

void serverRack(QPainter &p)
{
    // The units at 2.5 and 11.5 cover 2.5 to 9.5 and 11.5 to 18.5, leaving a 2-pixel gap. The
    // server pictures then lay their badge over the lower right.
    rackUnit(p, 2.5, Color::green);
    rackUnit(p, 11.5, Color::green);
}

// An Arduino-style board: a teal circuit board with a header row, a chip and a connector.
void board(QPainter &p, const QRectF &rect)
{
    p.setPen(outlinePen(Color::tealDark));
    p.setBrush(Color::teal);
    p.drawRoundedRect(rect, 1.5, 1.5);
    // The header row along the upper edge.
    p.setPen(Qt::NoPen);
    p.setBrush(Color::tealDark);
    // Pads 1.5 wide repeat every 2.5 from left + 4, and the loop stops once a pad would reach past
    // right - 1. For the board at x 4.5 with width 18 the pads start at 8.5, 11, 13.5, 16 and
    // 18.5, and 21 ends the loop because 22.5 is not below 21.5.
    for (qreal x = rect.left() + 4.0; x + 1.5 < rect.right() - 1.0; x += 2.5)
        p.drawRect(QRectF(x, rect.top() + 1.5, 1.5, 1.5));
    // The processor.
    const QRectF chip(rect.center().x() - 2.0, rect.center().y() - 0.5, 5.0, 4.0);
    // The chip reaches from 2 left of the centre to 3 right of it, and from 0.5 above the centre
    // to 3.5 below, clear of the header row. On that same board, with its centre at (13.5, 12.5),
    // it spans x 11.5 to 16.5 and y 12 to 16.
    p.setBrush(Color::outline);
    p.drawRect(chip);
    p.setPen(outlinePen(Color::paper, 0.6));
    // Pins start 1 inside the chip and repeat every 1.5 while they stay inside it, so a 5-wide
    // chip gets pins at +1, +2.5 and +4, each 0.8 long above and below.
    for (qreal x = chip.left() + 1.0; x < chip.right(); x += 1.5) {
        p.drawLine(QPointF(x, chip.top() - 0.8), QPointF(x, chip.top()));
        p.drawLine(QPointF(x, chip.bottom()), QPointF(x, chip.bottom() + 0.8));
    }
}

// Draws count concentric quarter arcs around origin, with radii first, first + step and so on. Qt
// measures arc angles in sixteenths of a degree, counterclockwise from three o'clock, so a
// startAngle of 0 draws the quarter above and to the right of origin.
void waves(QPainter &p, QPointF origin, qreal first, qreal step, int count, qreal startAngle,
           const QColor &color)
{
    p.setPen(outlinePen(color, 1.8));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const qreal r = first + i * step;
        p.drawArc(QRectF(origin.x() - r, origin.y() - r, 2 * r, 2 * r), int(startAngle * 16),
                  90 * 16);
    }
}

void drawInstallation(QPainter &p)
{
    // Half-pixel coordinates put 1-pixel outlines on pixel centres, so they stay sharp under
    // antialiasing.
    QPainterPath plant;
    plant.moveTo(2.5, 21.5);
    plant.lineTo(2.5, 11.5);
    plant.lineTo(7.5, 7.5);
    plant.lineTo(7.5, 11.5);
    plant.lineTo(12.5, 7.5);
    plant.lineTo(12.5, 11.5);
    plant.lineTo(16.5, 8.5);
    plant.lineTo(16.5, 2.5);
    plant.lineTo(20.5, 2.5);
    plant.lineTo(20.5, 21.5);
    plant.closeSubpath();
    p.setPen(outlinePen(Color::blueDark));
    p.setBrush(Color::blue);
    p.drawPath(plant);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::paper);
    // Three windows 2.5 square sit at the same height, then a taller light door stands under the
    // high right part.
    for (qreal x : {4.5, 8.5, 12.5})
        p.drawRect(QRectF(x, 14.0, 2.5, 2.5));
    p.setBrush(Color::blueLight);
    p.drawRect(QRectF(16.5, 16.0, 2.5, 5.5));
}

void drawTestDevice(QPainter &p)
{
    QPainterPath flask;
    flask.moveTo(9.5, 2.5);
    flask.lineTo(14.5, 2.5);
    flask.lineTo(14.5, 9.0);
    flask.lineTo(20.5, 19.0);
    flask.quadTo(21.5, 21.5, 18.5, 21.5);
    flask.lineTo(5.5, 21.5);
    flask.quadTo(2.5, 21.5, 3.5, 19.0);
    flask.lineTo(9.5, 9.0);
    flask.closeSubpath();

    // The liquid is the flask's shape cut down to everything below y 13.5, so its edges follow the
    // flask's sloping walls.
    QPainterPath liquid;
    liquid.addRect(QRectF(0, 13.5, 24, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(Color::paper);
    p.drawPath(flask);
    p.setBrush(Color::green);
    p.drawPath(flask.intersected(liquid));
    // At y 13.5 the walls, running from (9.5, 9) to (3.5, 19) and from (14.5, 9) to (20.5, 19),
    // are at 9.5 - 0.6 x 4.5 = 6.8 and 17.2, so the surface line ends exactly on them.
    p.setPen(outlinePen(Color::greenDark));
    p.drawLine(QPointF(6.8, 13.5), QPointF(17.2, 13.5));
    // The outline comes after both fills so it lies on top of them, and the rim line from 8 to 16
    // sticks out past the neck at 9.5 to 14.5.
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flask);
    p.drawLine(QPointF(8.0, 2.5), QPointF(16.0, 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Color::paper);
    p.drawEllipse(QPointF(10.0, 17.5), 1.3, 1.3);
    p.drawEllipse(QPointF(14.0, 19.0), 0.9, 0.9);
    p.drawEllipse(QPointF(12.8, 15.6), 0.7, 0.7);
}

void drawBigDevice(QPainter &p)
{
    p.setPen(outlinePen(Color::blueDark));
    p.setBrush(Color::blueLight);
    p.drawRoundedRect(QRectF(1.5, 1.5, 21.0, 21.0), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells where row + col is divisible by 3 are dark: (0,0), (1,2) and (2,1), on 4-pixel
            // squares at 4, 10 and 16.
            p.setBrush((row + col) % 3 == 0 ? Color::blueDark : Color::blue);
            p.drawRoundedRect(QRectF(4.0 + col * 6.0, 4.0 + row * 6.0, 4.0, 4.0), 0.8, 0.8);
        }
    }
}

void drawSystemInformation(QPainter &p)
{
    // A memory module: board, chips and the gold contacts below.
    p.setPen(outlinePen(Color::tealDark));
    p.setBrush(Color::teal);
    p.drawRoundedRect(QRectF(1.5, 5.5, 21.0, 12.0), 1.0, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::outline);
    for (qreal x : {3.5, 9.5, 15.5})
        p.drawRect(QRectF(x, 7.5, 5.0, 5.0));
    p.setBrush(Color::amber);
    // Contacts start at 3 and repeat every 2 while below 21, which gives nine, the last at 19.
    for (qreal x = 3.0; x < 21.0; x += 2.0)
        p.drawRect(QRectF(x, 14.5, 1.2, 3.0));
    p.setPen(outlinePen(Color::tealDark));
    p.setBrush(Color::paper);
    // The small white rectangle hangs from the board's lower edge at 17.5.
    p.drawRect(QRectF(10.5, 17.5, 3.0, 2.0));
}

void drawMQTTDevice(QPainter &p)
{
    const QPointF origin(5.0, 19.0);
    disc(p, origin, 2.5, Color::purple, Color::purpleDark);
    // With the origin at the lower left, radii 7, 12 and 17 spread the waves toward the upper
    // right.
    waves(p, origin, 7.0, 5.0, 3, 0, Color::purple);
}

void drawEthernetModbus(QPainter &p)
{
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::greyLight);
    p.drawRoundedRect(QRectF(2.5, 3.5, 19.0, 17.0), 2.0, 2.0);
    QPainterPath socket;
    socket.moveTo(5.5, 7.5);
    socket.lineTo(18.5, 7.5);
    socket.lineTo(18.5, 15.5);
    socket.lineTo(15.5, 15.5);
    socket.lineTo(15.5, 18.5);
    socket.lineTo(8.5, 18.5);
    socket.lineTo(8.5, 15.5);
    socket.lineTo(5.5, 15.5);
    socket.closeSubpath();
    p.setPen(outlinePen(Color::tealDark));
    p.setBrush(Color::teal);
    p.drawPath(socket);
    p.setPen(outlinePen(Color::amber, 0.9));
    // Contacts start at 7.5 and repeat every 1.5 while below 17, which gives seven lines, the last
    // at 16.5.
    for (qreal x = 7.5; x < 17.0; x += 1.5)
        p.drawLine(QPointF(x, 8.5), QPointF(x, 11.0));
}

void drawArduinoOPCServer(QPainter &p)
{
    serverRack(p);
    // The badge is drawn after the rack so it covers the lower right of the lower unit, and the
    // plug comes after the badge so it sits on it.
    badge(p, Color::teal, Color::tealDark);
    // A plug: the server reaches boards.
    p.setPen(Qt::NoPen);
    p.setBrush(Color::paper);
    // Around the badge centre (17.5, 17.5), the body spans 15 to 20, two prongs rise to 14.2 and a
    // cable runs down to 21, all inside the badge radius of 5.5.
    p.drawRoundedRect(QRectF(15.0, 16.0, 5.0, 3.2), 0.8, 0.8);
    p.setPen(outlinePen(Color::paper, 1.1));
    p.drawLine(QPointF(16.3, 14.2), QPointF(16.3, 16.0));
    p.drawLine(QPointF(18.7, 14.2), QPointF(18.7, 16.0));
    p.drawLine(QPointF(17.5, 19.2), QPointF(17.5, 21.0));
}

void drawSimulationOPCServer(QPainter &p)
{
    serverRack(p);
    badge(p, Color::orange, Color::orangeDark);
    QPainterPath sine;
    // Seventeen points, i = 0 to 16, span x 13.8 to 21.2 and one full sine period. y is subtracted
    // because screen y grows downward, so the first half rises up to 2.2 above 17.5.
    for (int i = 0; i <= 16; ++i) {
        const qreal x = 13.8 + i * 7.4 / 16;
        const qreal y = 17.5 - 2.2 * std::sin(i * 2 * M_PI / 16);
        if (i == 0)
            sine.moveTo(x, y);
        else
            sine.lineTo(x, y);
    }
    p.setPen(outlinePen(Color::paper, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sine);
}

void drawSerialArduino(QPainter &p)
{
    // The USB socket on the left edge carries the serial line.
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::greyLight);
    p.drawRect(QRectF(1.5, 12.5, 5.0, 5.0));
    // The socket is drawn again after the board so it lies over the board's left edge at 4.5.
    board(p, QRectF(4.5, 5.5, 18.0, 14.0));
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::greyLight);
    p.drawRect(QRectF(1.5, 12.5, 5.0, 5.0));
}

void drawArduinoYun(QPainter &p)
{
    // The board's top at 9.5 leaves room for the waves at (16, 8), whose radii of 2.5 and 6 reach
    // to the upper right, and the disc drawn last covers their centre.
    board(p, QRectF(1.5, 9.5, 16.0, 12.0));
    waves(p, QPointF(16.0, 8.0), 2.5, 3.5, 2, 0, Color::blue);
    disc(p, QPointF(16.0, 8.0), 1.3, Color::blue, Color::blueDark);
}

void drawInstallationTree(QPainter &p)
{
    // The connector lines come first so the boxes drawn later cover their ends.
    p.setPen(outlinePen(Color::grey));
    p.drawLine(QPointF(5.5, 7.5), QPointF(5.5, 18.0));
    p.drawLine(QPointF(5.5, 12.0), QPointF(9.5, 12.0));
    p.drawLine(QPointF(5.5, 18.0), QPointF(9.5, 18.0));
    p.setPen(outlinePen(Color::blueDark));
    p.setBrush(Color::blue);
    p.drawRoundedRect(QRectF(2.5, 2.5, 6.0, 5.0), 1.0, 1.0);
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::paper);
    p.drawRoundedRect(QRectF(9.5, 10.0, 12.0, 4.0), 1.0, 1.0);
    p.drawRoundedRect(QRectF(9.5, 16.0, 12.0, 4.0), 1.0, 1.0);
    p.setPen(outlinePen(Color::blue));
    p.drawLine(QPointF(11.5, 12.0), QPointF(16.5, 12.0));
    p.drawLine(QPointF(11.5, 18.0), QPointF(15.0, 18.0));
    p.drawLine(QPointF(11.0, 5.0), QPointF(17.0, 5.0));
    disc(p, QPointF(19.5, 5.0), 2.0, Color::green, Color::greenDark);
}

void drawLabel(QPainter &p)
{
    QPainterPath letter;
    letter.moveTo(3.5, 19.5);
    letter.lineTo(9.0, 4.5);
    letter.lineTo(14.5, 19.5);
    // moveTo starts a second subpath, so the crossbar is not joined to the legs, and with no brush
    // the open path stays unfilled.
    letter.moveTo(5.5, 14.0);
    letter.lineTo(12.5, 14.0);
    p.setPen(outlinePen(Color::blueDark, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letter);
    p.setPen(outlinePen(Color::grey, 1.6));
    p.drawLine(QPointF(17.0, 15.5), QPointF(21.0, 15.5));
    p.drawLine(QPointF(17.0, 19.5), QPointF(21.0, 19.5));
}

void drawPanel(QPainter &p)
{
    const QRectF face(2.5, 4.5, 19.0, 15.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::greyLight);
    p.drawRect(face);
    // Bevel lines run 0.8 inside the face, light along the top and left and grey along the bottom
    // and right; flat caps keep them from running past the corners.
    p.setPen(QPen(Color::paper, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(3.3, 5.3), QPointF(20.7, 5.3));
    p.drawLine(QPointF(3.3, 5.3), QPointF(3.3, 18.7));
    p.setPen(QPen(Color::grey, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(3.3, 18.7), QPointF(20.7, 18.7));
    p.drawLine(QPointF(20.7, 5.3), QPointF(20.7, 18.7));
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Qt::NoBrush);
    // The outline comes last, over the bevel.
    p.drawRect(face);
    p.setPen(outlinePen(Color::outline, 1.2));
    p.drawLine(QPointF(9.0, 12.0), QPointF(15.0, 12.0));
}

void drawGradient(QPainter &p)
{
    const QRectF box(2.5, 2.5, 19.0, 19.0);
    // The gradient runs from the top edge to the bottom edge, dark at the top and light at the
    // bottom.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, Color::blueDark);
    fill.setColorAt(1, Color::blueLight);
    p.setPen(outlinePen(Color::blueDark));
    p.setBrush(fill);
    p.drawRoundedRect(box, 2.0, 2.0);
}

void drawChart(QPainter &p)
{
    p.setPen(outlinePen(Color::paper));
    p.setBrush(Color::paper);
    p.drawRect(QRectF(3.5, 2.5, 18.0, 18.0));
    const QPointF blue[] = {{5.0, 16.0}, {9.0, 11.0}, {13.0, 13.5}, {17.0, 6.5}, {20.5, 8.0}};
    const QPointF orange[] = {{5.0, 18.5}, {9.0, 16.5}, {13.0, 17.5}, {17.0, 14.0}, {20.5, 15.0}};
    p.setBrush(Qt::NoBrush);
    // The orange line comes first so the blue one and its point markers lie over it, and the axes
    // come last.
    p.setPen(outlinePen(Color::orange, 1.5));
    p.drawPolyline(orange, 5);
    p.setPen(outlinePen(Color::blue, 1.5));
    p.drawPolyline(blue, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Color::blueDark);
    for (const QPointF &point : blue)
        p.drawEllipse(point, 1.2, 1.2);
    p.setPen(outlinePen(Color::outline, 1.2));
    p.drawLine(QPointF(2.5, 2.5), QPointF(2.5, 21.5));
    p.drawLine(QPointF(2.5, 21.5), QPointF(21.5, 21.5));
}

void drawLed(QPainter &p)
{
    QColor glow = Color::green;
    // A 30 % opaque halo of radius 10.5 goes around the lamp of radius 7.5, then an 80 % opaque
    // highlight sits at its upper left.
    glow.setAlphaF(0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
    disc(p, QPointF(12, 12), 7.5, Color::green, Color::greenDark);
    QColor shine = Color::paper;
    shine.setAlphaF(0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QPointF(9.5, 9.0), 2.6, 1.8);
}

void drawGear(QPainter &p)
{
    const QPointF center(12, 12.5);
    disc(p, center, 9.5, Color::paper, Color::outline);
    // Ticks over the dial's sweep, from lower left round to lower right.
    p.setPen(outlinePen(Color::grey, 1.0));
    for (int i = 0; i <= 8; ++i) {
        // Nine ticks run from 225 degrees down to -45 in steps of 33.75, between radii 6.3 and 8.
        // y is negated because screen y grows downward, so 225 is the lower left and -45 the lower
        // right.
        const qreal a = (225.0 - i * 270.0 / 8) * M_PI / 180;
        const QPointF dir(std::cos(a), -std::sin(a));
        p.drawLine(center + dir * 6.3, center + dir * 8.0);
    }
    const qreal a = 45.0 * M_PI / 180;
    const QPointF dir(std::cos(a), -std::sin(a));
    // side is dir turned by 90 degrees, so the pointer is a triangle from a tip 7.5 out at 45
    // degrees (upper right) to a base 3.6 wide through the centre. The hub drawn after it covers
    // that base.
    const QPointF side(-dir.y(), dir.x());
    QPainterPath pointer;
    pointer.moveTo(center + dir * 7.5);
    pointer.lineTo(center + side * 1.8);
    pointer.lineTo(center - side * 1.8);
    pointer.closeSubpath();
    p.setPen(outlinePen(Color::orangeDark, 0.8));
    p.setBrush(Color::orange);
    p.drawPath(pointer);
    disc(p, center, 2.2, Color::outline, Color::outline);
}

void drawEdit(QPainter &p)
{
    p.setPen(outlinePen(Color::outline));
    p.setBrush(Color::paper);
    p.drawRoundedRect(QRectF(1.5, 6.5, 21.0, 11.0), 1.5, 1.5);
    p.setPen(outlinePen(Color::grey, 1.6));
    p.drawLine(QPointF(4.5, 12.0), QPointF(11.5, 12.0));
    p.setPen(outlinePen(Color::blueDark, 1.2));
    // A text stroke sits on the left and an I-beam cursor at x 14.5.
    p.drawLine(QPointF(14.5, 8.5), QPointF(14.5, 15.5));
    p.drawLine(QPointF(13.0, 8.5), QPointF(16.0, 8.5));
    p.drawLine(QPointF(13.0, 15.5), QPointF(16.0, 15.5));
}

} // namespace

std::vector<Picture> palettePictures()
{
    // Each entry pairs a component class name, written in capitals, with its drawing function, and
    // the pictures come back in this order.
    return {
        {"TMYSIMPLEINSTALLATION", drawInstallation},
        {"TMYTESTDEVICE", drawTestDevice},
        {"TMYBIGDEVICE", drawBigDevice},
        {"TMYSYSTEMINFORMATION", drawSystemInformation},
        {"TMYMQTTDEVICE", drawMQTTDevice},
        {"TMYARDUINOETHERNETMODBUS", drawEthernetModbus},
        {"TMYARDUINOOPCSERVER", drawArduinoOPCServer},
        {"TMYKASSLSIMOPCSERVER", drawSimulationOPCServer},
        {"TMYSERIALARDUINO", drawSerialArduino},
        {"TMYARDUINOYUN", drawArduinoYun},
        {"TMYINSTALLATIONTREE", drawInstallationTree},
        {"TMYLABEL", drawLabel},
        {"TMYPANEL", drawPanel},
        {"TMYGRADIENT", drawGradient},
        {"TMYCHART", drawChart},
        {"TMYLED", drawLed},
        {"TMYGEAR", drawGear},
        {"TMYEDIT", drawEdit},
    };
}

} // namespace icons
