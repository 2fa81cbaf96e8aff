/*
 * Implements a lamp whose state is one bit of an integer. Checked and StatusInt are kept in step:
 * either setter updates the other and restarts or stops flashing. ReceiveOPCItem turns a changed
 * item value into Checked. Mouse handling drives the push-button and switch modes; a completed
 * click raises clicked(), which runs clickReaction unless the form binds its own OnClick handler.
 * Flashing uses the widget's own timer to toggle a phase that paintEvent combines with Checked.
 */
#include "MyLed.h"

#include "LampPainter.h"
#include "ValueRules.h"

#include "runtime/opc/ControlWrite.h"
#include "runtime/opc/Item.h"

#include "platform/text/ShownText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <QTimerEvent>

namespace quenvaris::runtime {

TMyLed::TMyLed()
    : m_led(new TLEDSettings(this))
{
    resize(32, 32);
    connect(m_led, &TLEDSettings::changed, this, [this] { update(); });
    // The reaction sits in the OnClick slot: a handler that the form file assigns replaces it.
    connect(this, &TMyLed::clicked, this, [this] {
        if (eventHandler(QStringLiteral("OnClick")).isEmpty())
            clickReaction();
    });
}

void TMyLed::setCaption(const QString &value)
{
    m_caption = value;
    update();
}

void TMyLed::setChecked(bool value)
{
    if (value == m_checked)
        return;
    m_checked = value;
    // For example, with StatusBit 3, checking ORs in 8, so StatusInt 1 becomes 9; unchecking
    // clears only that bit.
    const int bit = 1 << m_statusBit;
    m_statusInt = value ? (m_statusInt | bit) : (m_statusInt & ~bit);
    updateFlashTimer();
    update();
    emit statusChanged();
    emit statusIntChanged();
}

void TMyLed::setFlashing(bool value)
{
    m_flashing = value;
    updateFlashTimer();
    update();
}

void TMyLed::setFrequency(TFlashFrequency value)
{
    m_frequency = value;
    updateFlashTimer();
}

// The lamp shows bit StatusBit of StatusInt.
void TMyLed::setStatusInt(int value)
{
    if (value == m_statusInt)
        return;
    m_statusInt = value;
    // For example, StatusInt 6 with StatusBit 1 gives (6 >> 1) & 1 = 1, so the lamp is checked; a
    // change in other bits leaves Checked alone but still signals.
    const bool checked = (m_statusInt >> m_statusBit) & 1;
    if (checked != m_checked) {
        m_checked = checked;
        updateFlashTimer();
        emit statusChanged();
    }
    update();
    emit statusIntChanged();
}

void TMyLed::setStatusBit(int value)
{
    // Keeping the bit within 0..30 keeps 1 << bit off the sign bit of an int. A new bit rereads
    // Checked from StatusInt, but statusIntChanged does not fire because StatusInt is unchanged.
    m_statusBit = qBound(0, value, 30);
    const bool checked = (m_statusInt >> m_statusBit) & 1;
    if (checked != m_checked) {
        m_checked = checked;
        updateFlashTimer();
        update();
        emit statusChanged();
    }
}

void TMyLed::setLED_Position(TLEDPosition value)
{
    m_position = value;
    update();
}

void TMyLed::setSpacing(int value)
{
    m_spacing = qMax(0, value);
    update();
}

void TMyLed::ReceiveOPCItem(TMyOPCItem *item)
{
    // The item is stored before the null check, so a null item clears the write target; QPointer
    // also drops it when the item is destroyed.
    fMyOPCItem = item;
    if (!item)
        return;
    const platform::Variant value = item->Value();
    // A repeated equal value stops here and never rewrites Checked.
    if (!valuesDiffer(value, fValue))
        return;
    fValue = value;
    if (isTextValue(fValue) && fValue.text().isEmpty()) {
        setChecked(false);
        return;
    }
    // A value that reads as no Boolean leaves the lamp as it is; the rest of the round goes on.
    if (const auto on = toBoolean(fValue))
        setChecked(*on);
    else
        qWarning("%s: the value \"%s\" of item %s is no Boolean", qPrintable(name()),
                 qPrintable(platform::shownText(item->ValueStr(), 80)), qPrintable(item->ItemID()));
}

void TMyLed::clickReaction()
{
    // Writes the inverse of Checked as it stands when clicked() fires; Checked itself is not
    // changed here.
    sendValueFromControl(this, fMyOPCItem, platform::Variant(!m_checked));
}

void TMyLed::updateFlashTimer()
{
    // Half periods in milliseconds, indexed by TFlashFrequency: ff1Hz gives 500 ms on and 500 ms
    // off, one flash per second.
    static constexpr int halfPeriods[] = {1000, 500, 250, 125};
    const bool flash = m_flashing && m_checked;
    if (!flash) {
        m_flashTimer.stop();
        // Stopping resets the phase to on, so a steady checked lamp is not left dark.
        m_flashPhase = true;
        return;
    }
    m_flashTimer.start(halfPeriods[m_frequency], this);
}

void TMyLed::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_flashTimer.timerId()) {
        TControl::timerEvent(event);
        return;
    }
    m_flashPhase = !m_flashPhase;
    update();
}

void TMyLed::releaseGroup()
{
    // Group 0 means no group, and a lamp without a parent has no siblings.
    if (m_groupIndex == 0 || !parentWidget())
        return;
    // Only direct siblings with the same group index turn off.
    for (TMyLed *other : parentWidget()->findChildren<TMyLed *>(Qt::FindDirectChildrenOnly)) {
        if (other != this && other->m_groupIndex == m_groupIndex)
            other->setChecked(false);
    }
}

void TMyLed::mousePressEvent(QMouseEvent *event)
{
    // A push button lights when pressed and goes dark on any left release, inside or outside the
    // control.
    if (event->button() == Qt::LeftButton && m_mode == mPushButton)
        setChecked(true);
    TControl::mousePressEvent(event);
}

void TMyLed::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return TControl::mouseReleaseEvent(event);
    if (m_mode == mPushButton)
        setChecked(false);
    // A release outside the control ends here, with no toggle and no clicked().
    if (!rect().contains(event->position().toPoint()))
        return;
    if (m_mode == mSwitch) {
        setChecked(!m_checked);
        // Only a switch that has just turned on releases its group, so a group acts like radio
        // buttons.
        if (m_checked)
            releaseGroup();
    }
    emit clicked();
}

void TMyLed::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal size = m_led->Size();
    const QFontMetrics metrics(font());
    const bool hasCaption = !m_caption.isEmpty();
    const QSizeF text = hasCaption ? QSizeF(metrics.horizontalAdvance(m_caption), metrics.height())
                                   : QSizeF();
    const qreal gap = hasCaption ? m_spacing : 0;
    QPointF lamp;
    QRectF captionRect;
    const QRectF area = rect();
    switch (m_position) {
    case lpRight:
        lamp = QPointF(area.right() - size / 2 - size * 0.2, area.center().y());
        captionRect = QRectF(area.left(), area.top(), lamp.x() - size / 2 - gap, area.height());
        break;
    case lpTop:
        // Lamp, gap and caption are centred as one block: height 60, size 16, gap 5 and text 14
        // give a top offset of 12.5 and a lamp centre at 20.5.
        lamp = QPointF(area.center().x(), (area.height() - size - gap - text.height()) / 2
                                              + size / 2);
        captionRect = QRectF(0, lamp.y() + size / 2 + gap, area.width(), text.height());
        break;
    case lpBottom:
        lamp = QPointF(area.center().x(), area.height() - (area.height() - size - gap
                                                           - text.height()) / 2 - size / 2);
        captionRect = QRectF(0, lamp.y() - size / 2 - gap - text.height(), area.width(),
                             text.height());
        break;
    default:
        // Without a caption the lamp sits in the centre; with one it sits 0.2 of its size in from
        // the left.
        lamp = QPointF(hasCaption ? size / 2 + size * 0.2 : area.center().x(), area.center().y());
        captionRect = QRectF(lamp.x() + size / 2 + gap, 0,
                             qMax(0.0, area.width() - lamp.x() - size / 2 - gap), area.height());
        break;
    }
    const bool lit = m_checked && m_flashPhase;
    const QRectF bezel(lamp.x() - size / 2, lamp.y() - size / 2, size, size);
    paintLamp(painter, bezel, platform::toQColor(m_led->ColorOn()),
              platform::toQColor(m_led->ColorOff()), lit,
              m_led->Shape() == TLEDSettings::sRound);
    if (!hasCaption)
        return;
    painter.setFont(font());
    painter.setPen(fontColor());
    const int align = m_position == lpLeft    ? Qt::AlignLeft | Qt::AlignVCenter
                      : m_position == lpRight ? Qt::AlignRight | Qt::AlignVCenter
                                              : Qt::AlignCenter;
    // A caption wider than its room ends in an ellipsis rather than in a cut letter.
    const QString shown = metrics.elidedText(m_caption, Qt::ElideRight,
                                             qFloor(captionRect.width()));
    painter.drawText(captionRect, align | Qt::TextSingleLine, shown);
}

} // namespace quenvaris::runtime
