// The platform's virtual-key codes of the keys of a standard keyboard, as key handlers see them.
#include "runtime/controls/VirtualKeys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;

namespace {

struct KeyCase
{
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int vk;
};

constexpr auto none = Qt::NoModifier;
constexpr auto pad = Qt::KeypadModifier;

// Where the codes come from: WinUser.h (VK_*), the key of a US keyboard that carries a symbol.
const KeyCase kCases[] = {
    {Qt::Key_A, none, 0x41},
    {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
    {Qt::Key_0, none, 0x30},
    {Qt::Key_Exclam, Qt::ShiftModifier, 0x31},
    {Qt::Key_ParenRight, none, 0x30},
    {Qt::Key_Semicolon, none, 0xBA},
    {Qt::Key_Colon, none, 0xBA},
    {Qt::Key_Slash, none, 0xBF},
    {Qt::Key_Question, none, 0xBF},
    {Qt::Key_Equal, none, 0xBB},
    {Qt::Key_Plus, none, 0xBB},
    {Qt::Key_BracketLeft, none, 0xDB},
    {Qt::Key_BraceRight, none, 0xDD},
    {Qt::Key_Bar, none, 0xDC},
    {Qt::Key_QuoteDbl, none, 0xDE},
    {Qt::Key_AsciiTilde, none, 0xC0},
    {Qt::Key_Less, none, 0xBC},
    {Qt::Key_Underscore, none, 0xBD},
    {Qt::Key_Tab, none, 0x09},
    {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
    {Qt::Key_Return, none, 0x0D},
    {Qt::Key_Enter, pad, 0x0D},
    {Qt::Key_F1, none, 0x70},
    {Qt::Key_F12, none, 0x7B},
    {Qt::Key_5, pad, 0x65},
    {Qt::Key_Asterisk, pad, 0x6A},
    {Qt::Key_Plus, pad, 0x6B},
    {Qt::Key_Minus, pad, 0x6D},
    {Qt::Key_Period, pad, 0x6E},
    {Qt::Key_Slash, pad, 0x6F},
    {Qt::Key_Home, pad, 0x24},
    {Qt::Key_Clear, pad, 0x0C},
    {Qt::Key_PageDown, none, 0x22},
    {Qt::Key_Delete, none, 0x2E},
    {Qt::Key_Print, none, 0x2C},
    {Qt::Key_Menu, none, 0x5D},
    {Qt::Key_Shift, none, 0x10},
    {Qt::Key_AltGr, none, 0x12},
    // A letter no US keyboard carries has no code.
    {Qt::Key_Adiaeresis, none, 0},
};

} // namespace

TEST(VirtualKeys, EveryKeyOfAStandardKeyboardHasThePlatformsCode)
{
    for (const KeyCase &c : kCases) {
        EXPECT_EQ(virtualKey(c.qtKey, c.modifiers), c.vk)
            << "Qt key 0x" << std::hex << c.qtKey << " modifiers 0x" << int(c.modifiers);
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        EXPECT_EQ(virtualKey(&event), c.vk);
    }
}
