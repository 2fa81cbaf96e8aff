#include "InputValues.h"

#include "ControlEvents.h"

#include <QHash>
#include <QKeyEvent>

namespace quenvaris::runtime {

int mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return ControlEventTypes::mbRight;
    case Qt::MiddleButton:
        return ControlEventTypes::mbMiddle;
    default:
        return ControlEventTypes::mbLeft;
    }
}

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
    default:
        return key->text().isEmpty() ? QChar() : key->text().front();
    }
}

int virtualKey(int qtKey)
{
    static const QHash<int, int> keys{
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},      {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
        {Qt::Key_Plus, 187},    {Qt::Key_Minus, 189},   {Qt::Key_Comma, 188},
        {Qt::Key_Period, 190},  {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
    };
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    return keys.value(qtKey, 0);
}

} // namespace quenvaris::runtime
