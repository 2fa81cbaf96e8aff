/*
 * Fills the control's rectangle with a gradient between the GradSettings colours, repainting
 * whenever those settings change. The radial style spreads from the centre; the other styles run
 * across or down, either once or out and back.
 */
#include "MyGradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace quenvaris::runtime {

TMyGradient::TMyGradient()
    : m_settings(new TGradSettings(this))
{
    resize(150, 100);
    connect(m_settings, &TGradSettings::changed, this, [this] { update(); });
}

void TMyGradient::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor from = platform::toQColor(m_settings->ColorFrom());
    const QColor to = platform::toQColor(m_settings->ColorTo());
    const QRectF r = rect();
    const auto style = m_settings->Style();
    if (style == TGradSettings::gsRadial) {
        // Half the diagonal lets the second colour reach exactly the corners.
        const qreal radius = std::hypot(r.width(), r.height()) / 2;
        QRadialGradient gradient(r.center(), radius);
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.fillRect(r, gradient);
        return;
    }
    const bool horizontal = style == TGradSettings::gsHorizontal1
                            || style == TGradSettings::gsHorizontal2;
    QLinearGradient gradient(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
    gradient.setColorAt(0, from);
    // The "2" styles mirror about the middle, running from, to, from; the others run from one
    // colour to the other once.
    if (style == TGradSettings::gsHorizontal2 || style == TGradSettings::gsVertical2) {
        gradient.setColorAt(0.5, to);
        gradient.setColorAt(1, from);
    } else {
        gradient.setColorAt(1, to);
    }
    painter.fillRect(r, gradient);
}

} // namespace quenvaris::runtime
