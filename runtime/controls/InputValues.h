#pragma once

#include <QChar>
#include <Qt>

class QKeyEvent;

namespace quenvaris::runtime {

// Qt's input as the platform's event handlers receive it.

// TMouseButton: mbLeft, mbRight, mbMiddle.
int mouseButton(Qt::MouseButton button);
// TShiftState as its bits (ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle).
int shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The character a key press types, as OnKeyPress sees it (Enter #13, Escape #27, Backspace #8,
// Tab #9); none for keys that type nothing (arrows, function keys).
QChar typedCharacter(const QKeyEvent *key);
// Whether a control that gets the focus for this reason is entered: not when the focus only
// comes back with its window turning active again, or after a menu closed.
bool entersControl(Qt::FocusReason reason);

} // namespace quenvaris::runtime
