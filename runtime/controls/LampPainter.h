#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace quenvaris::runtime {

// Draws an indicator lamp in a bezel: lit, it glows around its rim; dark, it shows its glass.
// The rectangle is the bezel's; the glow reaches a third of its size beyond it.
void paintLamp(QPainter &painter, const QRectF &bezel, const QColor &onColor,
               const QColor &offColor, bool lit, bool round);

} // namespace quenvaris::runtime
