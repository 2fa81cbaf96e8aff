/*
 * Implements a panel that paints, from the outside in, its face, an optional single border line,
 * an outer bevel, a border gap, an inner bevel and a caption. Bevel and border setters go through
 * updateMargins, which sets equal contents margins and repaints; the caption and alignment setters
 * only repaint.
 */
#include "MyPanel.h"

#include <QPainter>

namespace quenvaris::runtime {

TMyPanel::TMyPanel()
{
    resize(185, 41);
    updateMargins();
}

void TMyPanel::setCaption(const QString &value)
{
    m_caption = value;
    update();
}

void TMyPanel::setShowCaption(bool value)
{
    m_showCaption = value;
    update();
}

void TMyPanel::setAlignment(TAlignment value)
{
    m_alignment = value;
    update();
}

void TMyPanel::setVerticalAlignment(TVerticalAlignment value)
{
    m_verticalAlignment = value;
    update();
}

void TMyPanel::setBevelInner(TBevelCut value)
{
    m_bevelInner = value;
    updateMargins();
}

void TMyPanel::setBevelOuter(TBevelCut value)
{
    m_bevelOuter = value;
    updateMargins();
}

void TMyPanel::setBevelWidth(int value)
{
    // Bevel width stays within 1..100 and border width within 0..1000; for example, a bevel width
    // of 0 becomes 1.
    m_bevelWidth = qBound(1, value, 100);
    updateMargins();
}

void TMyPanel::setBorderWidth(int value)
{
    m_borderWidth = qBound(0, value, 1000);
    updateMargins();
}

void TMyPanel::setBorderStyle(TBorderStyle value)
{
    m_borderStyle = value;
    updateMargins();
}

// Aligned controls on the panel keep inside its bevels and border.
void TMyPanel::updateMargins()
{
    // For example, bsSingle with border width 2 and raised outer and lowered inner bevels of width
    // 3 gives 2 + 1 + 3 + 3 = 9 on each side.
    int margin = m_borderWidth + (m_borderStyle == bsSingle ? 1 : 0);
    if (m_bevelOuter != bvNone)
        margin += m_bevelWidth;
    if (m_bevelInner != bvNone)
        margin += m_bevelWidth;
    setContentsMargins(margin, margin, margin, margin);
    update();
}

void TMyPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = effectiveColor();
    painter.fillRect(rect(), face);
    // Half-pixel insets put the one-pixel lines on whole pixels under antialiasing.
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_borderStyle == bsSingle) {
        painter.setPen(face.darker(220));
        painter.drawRect(r);
        r.adjust(1, 1, -1, -1);
    }
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        const QColor light = face.lighter(125);
        const QColor dark = face.darker(135);
        // bvSpace draws in the face colour, so it takes up room without showing.
        const QColor topLeft = cut == bvRaised ? light : cut == bvLowered ? dark : face;
        const QColor bottomRight = cut == bvRaised ? dark : cut == bvLowered ? light : face;
        for (int i = 0; i < m_bevelWidth; ++i) {
            painter.setPen(topLeft);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
            // Each pass draws one ring and steps inwards, so a bevel is m_bevelWidth pixels thick.
            r.adjust(1, 1, -1, -1);
        }
    };
    bevel(m_bevelOuter);
    // The border width is an empty ring between the outer and inner bevel, in the same order that
    // updateMargins counts.
    r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    bevel(m_bevelInner);
    if (!m_showCaption || m_caption.isEmpty())
        return;
    int flags = Qt::TextSingleLine;
    flags |= m_alignment == taLeftJustify    ? Qt::AlignLeft
             : m_alignment == taRightJustify ? Qt::AlignRight
                                             : Qt::AlignHCenter;
    flags |= m_verticalAlignment == taAlignTop      ? Qt::AlignTop
             : m_verticalAlignment == taAlignBottom ? Qt::AlignBottom
                                                    : Qt::AlignVCenter;
    painter.setFont(font());
    painter.setPen(isEnabled() ? fontColor() : palette().color(QPalette::Disabled, QPalette::Text));
    // The caption sits inside everything drawn, 2 pixels in from the left and right and 1 from the
    // top and bottom.
    painter.drawText(r.adjusted(2, 1, -2, -1), flags, m_caption);
}

} // namespace quenvaris::runtime
