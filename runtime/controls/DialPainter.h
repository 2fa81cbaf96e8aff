#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace quenvaris::runtime {

// What a dial face shows: a scale of rotAngle degrees, symmetric about the top and turned by
// startAngle, with ticks and labels, the value's arc and a pointer on a toothed knob.
struct DialFace
{
    int rotAngle = 270;
    int startAngle = 0;
    double from = 0;
    double to = 100;
    double fraction = 0; // where the value stands on the scale, 0 to 1
    QString valueText;
    QString name1;
    QString name2;
    QColor accent;
    QColor textColor;
    enum class Pointer { Line, Triangle, Dot } pointer = Pointer::Triangle;
    int pointerSize = 4;
    bool enabled = true;
    bool focused = false;
    QColor plateColor = QColor(248, 249, 251); // under the value text
    enum class Bevel { None, Lowered, Raised } bevel = Bevel::Raised;
    int bevelWidth = 0; // pixels; 0: a share of the dial's size
};

void paintDial(QPainter &painter, const QRectF &area, const DialFace &face);

// The compass angle (degrees clockwise from the top) at which the scale starts.
double dialStartAngle(int rotAngle, int startAngle);

} // namespace quenvaris::runtime
