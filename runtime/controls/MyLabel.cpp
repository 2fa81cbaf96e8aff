/*
 * Implements a label that paints a caption and, while AutoSize is on, resizes itself to fit it.
 * Caption, AutoSize and WordWrap changes go through appearanceChanged, which resizes and then
 * repaints; the other setters only repaint. ReceiveOPCItem turns an item into caption text while
 * the engine runs. textFlags is the one place that maps wrapping, alignment and layout to Qt
 * flags, and both measuring and painting use it.
 */
#include "MyLabel.h"

#include "runtime/opc/Item.h"

#include "platform/text/ShownText.h"

#include <QPainter>

namespace quenvaris::runtime {

TMyLabel::TMyLabel()
{
    // Sizing to the text waits for the end of construction: measuring text is not cheap.
    m_autoSize = false;
    setParentColor(true);
    resize(65, 13);
    m_autoSize = true;
}

void TMyLabel::setCaption(const QString &value)
{
    // Rounds hand the same value over again and again; measuring and painting a long text
    // each time would keep a core busy.
    if (value == m_caption)
        return;
    m_caption = value;
    m_shownCaption = platform::shownText(value);
    appearanceChanged();
}

void TMyLabel::setAlignment(TAlignment value)
{
    m_alignment = value;
    update();
}

void TMyLabel::setAutoSize(bool value)
{
    m_autoSize = value;
    appearanceChanged();
}

void TMyLabel::setTransparent(bool value)
{
    m_transparent = value;
    update();
}

void TMyLabel::setLayout(TTextLayout value)
{
    m_layout = value;
    update();
}

void TMyLabel::setWordWrap(bool value)
{
    m_wordWrap = value;
    appearanceChanged();
}

void TMyLabel::loaded()
{
    // The base class finishes loading first; adjustSize returns early while isLoading() holds, so
    // sizing here catches the settings the form file gave.
    TControl::loaded();
    adjustSize();
}

void TMyLabel::ReceiveOPCItem(TMyOPCItem *item)
{
    // Null items, and items that arrive outside run mode, leave the caption unchanged.
    if (!engineRunMode() || !item)
        return;
    QString caption = item->ValueStr();
    const QString unit = item->TheUnit();
    // For example, value text 12.5 with unit bar becomes "12.5 bar", while an empty unit adds no
    // trailing space.
    if (!unit.isEmpty())
        caption += QLatin1Char(' ') + unit;
    setCaption(caption);
}

int TMyLabel::textFlags() const
{
    // Each switch adds one horizontal and one vertical flag; any alignment other than right or
    // centre falls to left, and any layout other than centre or bottom falls to top.
    int flags = m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    switch (m_alignment) {
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    switch (m_layout) {
    case tlCenter:
        flags |= Qt::AlignVCenter;
        break;
    case tlBottom:
        flags |= Qt::AlignBottom;
        break;
    default:
        flags |= Qt::AlignTop;
        break;
    }
    return flags;
}

void TMyLabel::appearanceChanged()
{
    adjustSize();
    update();
}

// A label that sizes itself keeps its left edge and grows to its text.
void TMyLabel::adjustSize()
{
    if (!m_autoSize || Align() == alClient || isLoading())
        return;
    ensureFont();
    const QFontMetrics metrics(font());
    QRect needed;
    // With wrapping the width stays as it is and only the height is measured, inside a
    // 10000-pixel-tall box; qMax keeps a zero-wide label measurable.
    if (m_wordWrap)
        needed = metrics.boundingRect(QRect(0, 0, qMax(1, width()), 10000),
                                      textFlags(),
                                      m_shownCaption);
    else
        needed = QRect(0, 0, metrics.horizontalAdvance(m_shownCaption), metrics.height());
    // For example, a 40-pixel caption on a one-line label gives w 40, and an empty caption gives
    // 0, which qMax lifts to 1; the height never falls below one text line.
    const int w = m_wordWrap ? width() : qMax(1, needed.width());
    const int h = qMax(metrics.height(), needed.height());
    // setBounds runs only on a real change, so resending an equal size causes no extra layout.
    if (w != width() || h != height())
        setBounds(x(), y(), w, h);
}

void TMyLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!m_transparent)
        painter.fillRect(rect(), effectiveColor());
    painter.setFont(font());
    QColor color = fontColor();
    if (!isEnabled())
        color = palette().color(QPalette::Disabled, QPalette::Text);
    painter.setPen(color);
    painter.drawText(rect(), textFlags(), m_shownCaption);
}

} // namespace quenvaris::runtime
