/*
 * Keeps a dial's value on discrete steps between the signal settings' ValueFrom and ValueTo,
 * numbered from DigitalFrom toward DigitalTo. Received items, mouse drags, the wheel, keys and the
 * Digit property all end in setValue, which snaps the value to a step and raises valueChange and
 * valueChanged only when the step number changes. The default valueChange reaction sends the value
 * back to the item last received, unless a form file binds its own OnValueChange handler. While a
 * form loads, setValue only stores the value, and loaded() snaps it once the range is known.
 * Painting gathers the settings and the current fraction into a DialFace for paintDial.
 */
#include "MyGear.h"

#include "DialPainter.h"
#include "ValueRules.h"

#include "runtime/opc/ControlWrite.h"
#include "runtime/opc/Item.h"

#include "platform/streaming/FormNode.h"
#include "platform/text/ShownText.h"
#include "platform/variant/VariantText.h"
#include "platform/widgets/Idents.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace quenvaris::runtime {

TMyGear::TMyGear()
    : m_signal(new TSignalSettings(this))
    , m_bevel(new TBevelGearDialSettings(this))
    , m_valueIndicator(new TValueIndicatorSettings(this))
{
    connect(m_bevel, &TBevelGearDialSettings::changed, this, [this] { update(); });
    connect(m_valueIndicator, &TValueIndicatorSettings::changed, this, [this] { update(); });
    resize(140, 140);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_signal, &TSignalSettings::changed, this, [this] {
        // When the signal range changes, only the step is recomputed from the current value;
        // m_value keeps its old number and no signal is raised.
        m_digit = stepOf(m_value);
        update();
    });
    // This replaces the declared 270 with a full turn before any form file is read.
    setRotAngle(360);
    // The reaction sits in the OnValueChange slot: a form file's handler replaces it.
    connect(this, &TMyGear::valueChange, this, [this] {
        // An empty handler name means the form binds none, so the built-in reaction writes to the
        // device; with a bound handler nothing is written here.
        if (eventHandler(QStringLiteral("OnValueChange")).isEmpty())
            valueChangeReaction();
    });
}

void TMyGear::setRotAngle(int value)
{
    // The lower bound of 10 also keeps turnTo's division by m_rotAngle away from zero.
    m_rotAngle = qBound(10, value, 360);
    update();
}

void TMyGear::setStartAngle(int value)
{
    m_startAngle = value;
    update();
}

void TMyGear::setPointerType(TPointerType value)
{
    m_pointerType = value;
    update();
}

void TMyGear::setPointerSize(int value)
{
    m_pointerSize = qBound(1, value, 50);
    update();
}

void TMyGear::setColorFocus(platform::TColor value)
{
    m_colorFocus = value;
    update();
}

void TMyGear::setColorNonFocus(platform::TColor value)
{
    m_colorNonFocus = value;
    update();
}

// Maps a step back to a value linearly, e.g. ValueFrom 0, ValueTo 100, DigitalFrom 0, 10 steps and
// digit 3 give 0 + 100 * 3 / 10 = 30. The distance from DigitalFrom is taken as absolute, so a
// descending digital range still counts upward from ValueFrom.
double TMyGear::valueAtStep(int digit) const
{
    const double from = m_signal->ValueFrom();
    const double to = m_signal->ValueTo();
    const int offset = qAbs(digit - m_signal->DigitalFrom());
    return from + (to - from) * offset / m_signal->steps();
}

int TMyGear::stepOf(double value) const
{
    const double from = m_signal->ValueFrom();
    const double to = m_signal->ValueTo();
    // A zero-width range has the single step DigitalFrom, which also avoids dividing by zero.
    if (to == from)
        return m_signal->DigitalFrom();
    // The clamped fraction is rounded to the nearest step: with range 0..100 and 10 steps, value
    // 34 gives 3.4 and so offset 3, and value 150 clamps to offset 10. The offset is then added or
    // subtracted according to the digital range's direction.
    const double fraction = qBound(0.0, (value - from) / (to - from), 1.0);
    const int offset = int(std::lround(fraction * m_signal->steps()));
    return m_signal->DigitalFrom() + (m_signal->DigitalTo() >= m_signal->DigitalFrom() ? offset
                                                                                      : -offset);
}

double TMyGear::fractionOf(double value) const
{
    const double from = m_signal->ValueFrom();
    const double to = m_signal->ValueTo();
    // Unlike stepOf this is not rounded, so the pointer and turnTo see the exact position.
    return to == from ? 0.0 : qBound(0.0, (value - from) / (to - from), 1.0);
}

void TMyGear::setDigit(int value)
{
    setValue(float(valueAtStep(value)));
}

void TMyGear::setValue(float value)
{
    // A repeated value or NaN is dropped before it reaches the step arithmetic.
    if (value == m_value || std::isnan(value))
        return;
    // While loading, the range may still follow: loaded() fits the value to it.
    if (isLoading()) {
        m_value = value;
        return;
    }
    const int digit = stepOf(value);
    // The stored value is the step's value, so 34 on the scale above is kept as 30.
    m_value = float(valueAtStep(digit));
    // A move within the same step only repaints: nothing is reported or written to the device.
    if (digit == m_digit) {
        update();
        return;
    }
    m_digit = digit;
    update();
    // valueChange is raised first, so its reaction writes to the device before valueChanged's
    // handlers run.
    emit valueChange();
    emit valueChanged();
}

void TMyGear::loaded()
{
    TControl::loaded();
    // Snaps the value loaded before the range without raising valueChange, so loading a form
    // writes nothing to the device.
    m_digit = stepOf(m_value);
    m_value = float(valueAtStep(m_digit));
    update();
}

void TMyGear::ReceiveOPCItem(TMyOPCItem *item)
{
    // The item is kept even at bad quality, so a user's turn still writes to it.
    fMyOPCItem = item;
    if (!item || item->Quality() != kQualityGood)
        return;
    const platform::Variant value = item->Value();
    // Only a value that differs from the last one taken is applied, so later rounds repeating it
    // leave a dial the user has turned where it is.
    if (!valuesDiffer(value, fValue))
        return;
    fValue = value;
    std::optional<double> number;
    // Text "false" or empty maps to ValueFrom and "true" to ValueTo, ignoring case; any other text
    // is left to toNumber.
    if (isTextValue(fValue)) {
        const QString text = fValue.text();
        if (text.isEmpty() || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            number = m_signal->ValueFrom();
        else if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            number = m_signal->ValueTo();
    }
    if (!number)
        number = toNumber(fValue);
    // A value that reads as no number leaves the dial; the rest of the round goes on.
    if (!number) {
        qWarning("%s: the value \"%s\" of item %s is no number", qPrintable(name()),
                 qPrintable(platform::shownText(item->ValueStr(), 80)), qPrintable(item->ItemID()));
        return;
    }
    // A received value that lands on a new step raises valueChange as well, so by default it is
    // sent back to the same item.
    setValue(float(*number));
}

void TMyGear::valueChangeReaction()
{
    // fMyOPCItem is a QPointer, so it reads null once the item has been destroyed.
    sendValueFromControl(this, fMyOPCItem, platform::Variant(double(m_value)));
}

QString TMyGear::valueText() const
{
    const double step = std::fabs(m_signal->ValueTo() - m_signal->ValueFrom())
                        / m_signal->steps();
    // The decimals follow the step size: range 0..10 with 100 steps gives step 0.1, and ceil(1 -
    // 1e-9) = 1 decimal; steps of 1 or more show none, and at most 3 are shown. The 1e-9 keeps an
    // exact power of ten from rounding up to one decimal more.
    const int decimals = step > 0 && step < 1 ? qMin(3, int(std::ceil(-std::log10(step) - 1e-9)))
                                              : 0;
    QString text = QString::number(double(m_value), 'f', decimals);
    // QString::number always writes '.', so it is swapped for the platform's separator.
    text.replace(QLatin1Char('.'), platform::decimalSeparator());
    if (!m_signal->ValueUnit().isEmpty())
        text += QLatin1Char(' ') + m_signal->ValueUnit();
    return text;
}

void TMyGear::turnBy(int steps)
{
    // In a descending digital range the sign flips, so a positive step count still moves toward
    // ValueTo.
    const int direction = m_signal->DigitalTo() >= m_signal->DigitalFrom() ? 1 : -1;
    setDigit(m_digit + steps * direction);
}

// The pointer follows the mouse around the dial, but never jumps across the scale's gap.
void TMyGear::turnTo(QPointF position)
{
    const QPointF d = position - QRectF(rect()).center();
    // Within 3 pixels of the centre the angle is unusable, so the position is ignored.
    if (std::hypot(d.x(), d.y()) < 3)
        return;
    // atan2(x, -y) gives a compass angle: 0 at the top, growing clockwise because screen y points
    // down.
    double compass = std::atan2(d.x(), -d.y()) * 180.0 / M_PI;
    // Adding 720 before fmod keeps the offset from the scale's start within 0..360 even for
    // negative angles.
    double offset = std::fmod(compass - dialStartAngle(m_rotAngle, m_startAngle) + 720.0, 360.0);
    if (offset > m_rotAngle) {
        // A position in the gap snaps to the nearer end: with rotAngle 270 the gap's middle is
        // 315, so 300 becomes 270 and 330 becomes 0.
        const double gapMiddle = m_rotAngle + (360.0 - m_rotAngle) / 2;
        offset = offset < gapMiddle ? m_rotAngle : 0;
    }
    const double fraction = offset / m_rotAngle;
    // A jump of more than half the scale is refused, so dragging through the gap cannot flip the
    // pointer from one end to the other.
    if (std::fabs(fraction - fractionOf(m_value)) > 0.5)
        return;
    const double from = m_signal->ValueFrom();
    setValue(float(from + (m_signal->ValueTo() - from) * fraction));
}

void TMyGear::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        Qt::CursorShape sliding;
        // The slide cursor is set only when CursorSlide maps to a Qt shape.
        if (platform::cursorShape(m_cursorSlide, &sliding))
            setCursor(sliding);
        turnTo(event->position());
    }
    TControl::mousePressEvent(event);
}

void TMyGear::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Back to the control's own Cursor.
        Qt::CursorShape own;
        if (platform::cursorShape(Cursor(), &own))
            setCursor(own);
        else
            unsetCursor();
    }
    TControl::mouseReleaseEvent(event);
}

QList<int> TMyGear::enabledKeys() const
{
    static const QList<int> all{Qt::Key_Left, Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    // EnabledKeys is looked up among the properties kept from the form file, by a case-insensitive
    // name.
    const auto kept = std::find_if(keptProperties().begin(), keptProperties().end(),
                                   [](const KeptProperty &p) {
                                       return p.first.compare(QLatin1String("EnabledKeys"),
                                                              Qt::CaseInsensitive)
                                              == 0;
                                   });
    if (kept == keptProperties().end())
        return all;
    const auto *set = std::any_cast<platform::Value>(&kept->second);
    if (!set || set->kind != platform::Value::Kind::Set)
        return all;
    // Page keys first: their names hold "up" and "down" too.
    static const std::pair<const char *, int> endings[] = {
        {"pgup", Qt::Key_PageUp},     {"pageup", Qt::Key_PageUp},   {"prior", Qt::Key_PageUp},
        {"pgdown", Qt::Key_PageDown}, {"pgdn", Qt::Key_PageDown},   {"pagedown", Qt::Key_PageDown},
        {"next", Qt::Key_PageDown},   {"left", Qt::Key_Left},       {"right", Qt::Key_Right},
        {"up", Qt::Key_Up},           {"down", Qt::Key_Down},       {"home", Qt::Key_Home},
        {"end", Qt::Key_End},
    };
    QList<int> keys;
    for (const QString &member : set->members) {
        for (const auto &[ending, key] : endings) {
            // Matching by ending accepts any prefix on a key name; a member that matches no ending
            // is dropped.
            if (member.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) {
                keys << key;
                break;
            }
        }
    }
    return keys;
}

void TMyGear::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        turnTo(event->position());
    TControl::mouseMoveEvent(event);
}

void TMyGear::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 units, so integer division drops partial notches from fine-grained wheels;
    // each whole notch moves ChangeSmall steps.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        turnBy(notches * m_changeSmall);
    // The event is accepted even when nothing turned, so the wheel never scrolls a parent.
    event->accept();
}

void TMyGear::keyPressEvent(QKeyEvent *event)
{
    // With the keyboard disabled, or a key not named in EnabledKeys, the key goes to the base
    // control; the key list is rebuilt on each press.
    if (!m_enableKeyboard || !enabledKeys().contains(event->key()))
        return TControl::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        turnBy(m_changeSmall);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        turnBy(-m_changeSmall);
        break;
    case Qt::Key_PageUp:
        turnBy(m_changeLarge);
        break;
    case Qt::Key_PageDown:
        turnBy(-m_changeLarge);
        break;
    case Qt::Key_Home:
        // Home and End jump to the ends of the range by step number.
        setDigit(m_signal->DigitalFrom());
        break;
    case Qt::Key_End:
        setDigit(m_signal->DigitalTo());
        break;
    default:
        return TControl::keyPressEvent(event);
    }
}

void TMyGear::focusInEvent(QFocusEvent *event)
{
    // The accent colour follows focus, so gaining or losing it needs a repaint.
    update();
    TControl::focusInEvent(event);
}

void TMyGear::focusOutEvent(QFocusEvent *event)
{
    update();
    TControl::focusOutEvent(event);
}

void TMyGear::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    DialFace face;
    face.rotAngle = m_rotAngle;
    face.startAngle = m_startAngle;
    face.from = m_signal->ValueFrom();
    face.to = m_signal->ValueTo();
    face.fraction = fractionOf(m_value);
    // An empty text tells paintDial to draw no value.
    face.valueText = m_valueIndicator->Visible() ? valueText() : QString();
    face.plateColor = platform::toQColor(m_valueIndicator->Color());
    face.bevel = m_bevel->Style() == TBevelGearDialSettings::bvNone      ? DialFace::Bevel::None
                 : m_bevel->Style() == TBevelGearDialSettings::bvLowered ? DialFace::Bevel::Lowered
                                                                         : DialFace::Bevel::Raised;
    face.bevelWidth = m_bevel->Width();
    face.name1 = m_signal->Name1();
    face.name2 = m_signal->Name2();
    face.focused = hasFocus();
    face.accent = platform::toQColor(face.focused ? m_colorFocus : m_colorNonFocus);
    face.textColor = fontColor();
    face.pointer = m_pointerType == ptLine  ? DialFace::Pointer::Line
                   : m_pointerType == ptDot ? DialFace::Pointer::Dot
                                            : DialFace::Pointer::Triangle;
    face.pointerSize = m_pointerSize;
    face.enabled = isEnabled();
    paintDial(painter, rect(), face);
}

} // namespace quenvaris::runtime
