/*
 * Turns Qt's input values into the values the platform's event handlers receive: a mouse button
 * code, a shift-state bit set, the typed character, and whether a focus change enters a control.
 */
#include "InputValues.h"

#include "ControlEvents.h"

#include <QKeyEvent>

namespace quenvaris::runtime {

int mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return ControlEventTypes::mbRight;
    case Qt::MiddleButton:
        return ControlEventTypes::mbMiddle;
    // Any button not listed, including Qt::NoButton, is reported as mbLeft.
    default:
        return ControlEventTypes::mbLeft;
    }
}

// The bits are ORed together. For example, Shift and Ctrl held with the left button down give
// ssShift | ssCtrl | ssLeft. Modifiers not tested here, such as Meta, add nothing.
int shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ControlEventTypes::ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ControlEventTypes::ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ControlEventTypes::ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ControlEventTypes::ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ControlEventTypes::ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ControlEventTypes::ssMiddle;
    return shift;
}

QChar typedCharacter(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
        return QChar(9);
    case Qt::Key_Delete:
        // X11 gives Delete the text DEL; on the platform it types nothing.
        return QChar();
    default:
        // Only the first UTF-16 unit of the key's text is kept; an empty text gives a null QChar.
        return key->text().isEmpty() ? QChar() : key->text().front();
    }
}

bool entersControl(Qt::FocusReason reason)
{
    // Every other reason, such as a mouse click or Tab, counts as entering.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace quenvaris::runtime
