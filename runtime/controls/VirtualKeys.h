#pragma once

#include <Qt>

class QKeyEvent;

namespace quenvaris::runtime {

// The platform's virtual-key code (VK_*) of a key as OnKeyDown and OnKeyUp receive it: the key
// of a US keyboard that carries the symbol ('1' for '!', VK_OEM_1 for ';' and ':'), the numeric
// keypad's own codes, Shift+Tab as VK_TAB (with ssShift in the shift state). 0 for a key that
// has none, such as a letter of another alphabet.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int virtualKey(const QKeyEvent *key);

} // namespace quenvaris::runtime
