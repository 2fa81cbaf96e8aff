/*
 * Maps Qt key codes to the platform's VK_* virtual-key codes. When the modifiers include
 * KeypadModifier, virtualKey tries the keypad digits and the keypad table first. It then passes
 * digits and letters through unchanged, because their Qt codes equal the ASCII codes that VK also
 * uses. Function keys are found by offset, and any other key is looked up in the main table,
 * giving 0 when nothing matches. Each table is a function-local static built on first use and
 * returned by reference.
 */
#include "VirtualKeys.h"

#include <QHash>
#include <QKeyEvent>

namespace quenvaris::runtime {

namespace {

// VK_* codes by name, for the tables below.
enum Vk {
    // Only the codes that the tables and virtualKey use are named here.
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SELECT = 0x29,
    VK_PRINT = 0x2A,
    VK_EXECUTE = 0x2B,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_HELP = 0x2F,
    // The right Windows key needs no name of its own, because the table uses VK_LWIN + 1.
    VK_LWIN = 0x5B,
    VK_APPS = 0x5D,
    VK_SLEEP = 0x5F,
    // Keypad digit n is VK_NUMPAD0 + n, so 0x60 to 0x69 need only this one name.
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    // Function key F(n+1) is VK_F1 + n, so F24 is 0x70 + 23 = 0x87.
    VK_F1 = 0x70,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_BROWSER_BACK = 0xA6,
    VK_BROWSER_FORWARD = 0xA7,
    VK_BROWSER_REFRESH = 0xA8,
    VK_BROWSER_STOP = 0xA9,
    VK_BROWSER_SEARCH = 0xAA,
    VK_BROWSER_FAVORITES = 0xAB,
    VK_BROWSER_HOME = 0xAC,
    VK_VOLUME_MUTE = 0xAD,
    VK_VOLUME_DOWN = 0xAE,
    VK_VOLUME_UP = 0xAF,
    VK_MEDIA_NEXT_TRACK = 0xB0,
    VK_MEDIA_PREV_TRACK = 0xB1,
    VK_MEDIA_STOP = 0xB2,
    VK_MEDIA_PLAY_PAUSE = 0xB3,
    VK_LAUNCH_MAIL = 0xB4,
    VK_LAUNCH_MEDIA_SELECT = 0xB5,
    VK_LAUNCH_APP1 = 0xB6,
    VK_LAUNCH_APP2 = 0xB7,
    VK_OEM_1 = 0xBA,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0,
    VK_OEM_4 = 0xDB,
    VK_OEM_5 = 0xDC,
    VK_OEM_6 = 0xDD,
    VK_OEM_7 = 0xDE,
    VK_OEM_102 = 0xE2,
    VK_PLAY = 0xFA,
    VK_ZOOM = 0xFB,
};

// Keys away from the keypad, by the key of a US keyboard that types them.
const QHash<int, int> &mainKeys()
{
    // Several Qt keys share one code because each punctuation key types two symbols. The lookup
    // only goes from Qt key to VK, so repeated values are fine.
    static const QHash<int, int> keys{
        // Editing and navigation.
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Clear, VK_CLEAR},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Select, VK_SELECT},
        {Qt::Key_Printer, VK_PRINT},
        {Qt::Key_Execute, VK_EXECUTE},
        {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_SysReq, VK_SNAPSHOT},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Help, VK_HELP},
        {Qt::Key_Pause, VK_PAUSE},
        {Qt::Key_Cancel, VK_PAUSE},
        // Modifiers and locks; AltGr is Alt on the right.
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_AltGr, VK_MENU},
        {Qt::Key_Meta, VK_LWIN},
        {Qt::Key_Super_L, VK_LWIN},
        {Qt::Key_Super_R, VK_LWIN + 1},
        {Qt::Key_Menu, VK_APPS},
        {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_NumLock, VK_NUMLOCK},
        {Qt::Key_ScrollLock, VK_SCROLL},
        // The shifted digits.
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
        // Punctuation, both levels of each key.
        {Qt::Key_Semicolon, VK_OEM_1},
        {Qt::Key_Colon, VK_OEM_1},
        {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_Plus, VK_OEM_PLUS},
        {Qt::Key_Comma, VK_OEM_COMMA},
        {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Minus, VK_OEM_MINUS},
        {Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Period, VK_OEM_PERIOD},
        {Qt::Key_Greater, VK_OEM_PERIOD},
        {Qt::Key_Slash, VK_OEM_2},
        {Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, VK_OEM_3},
        {Qt::Key_AsciiTilde, VK_OEM_3},
        {Qt::Key_BracketLeft, VK_OEM_4},
        {Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},
        {Qt::Key_Bar, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6},
        {Qt::Key_BraceRight, VK_OEM_6},
        {Qt::Key_Apostrophe, VK_OEM_7},
        {Qt::Key_QuoteDbl, VK_OEM_7},
        // The key between left Shift and Z on European keyboards.
        {Qt::Key_brokenbar, VK_OEM_102},
        // Browser, media and launch keys.
        {Qt::Key_Back, VK_BROWSER_BACK},
        {Qt::Key_Forward, VK_BROWSER_FORWARD},
        {Qt::Key_Refresh, VK_BROWSER_REFRESH},
        {Qt::Key_Stop, VK_BROWSER_STOP},
        {Qt::Key_Search, VK_BROWSER_SEARCH},
        {Qt::Key_Favorites, VK_BROWSER_FAVORITES},
        {Qt::Key_HomePage, VK_BROWSER_HOME},
        {Qt::Key_VolumeMute, VK_VOLUME_MUTE},
        {Qt::Key_VolumeDown, VK_VOLUME_DOWN},
        {Qt::Key_VolumeUp, VK_VOLUME_UP},
        {Qt::Key_MediaNext, VK_MEDIA_NEXT_TRACK},
        {Qt::Key_MediaPrevious, VK_MEDIA_PREV_TRACK},
        {Qt::Key_MediaStop, VK_MEDIA_STOP},
        {Qt::Key_MediaTogglePlayPause, VK_MEDIA_PLAY_PAUSE},
        {Qt::Key_MediaPlay, VK_MEDIA_PLAY_PAUSE},
        {Qt::Key_MediaPause, VK_MEDIA_PLAY_PAUSE},
        {Qt::Key_LaunchMail, VK_LAUNCH_MAIL},
        {Qt::Key_LaunchMedia, VK_LAUNCH_MEDIA_SELECT},
        {Qt::Key_Launch0, VK_LAUNCH_APP1},
        {Qt::Key_Launch1, VK_LAUNCH_APP2},
        {Qt::Key_Sleep, VK_SLEEP},
        {Qt::Key_Play, VK_PLAY},
        {Qt::Key_Zoom, VK_ZOOM},
    };
    return keys;
}

// The numeric keypad with Num Lock on; with it off its keys are the navigation keys above.
const QHash<int, int> &keypadKeys()
{
    // Asterisk, Plus, Minus, Slash and Period are also in mainKeys. This table takes effect only
    // because virtualKey looks here first when KeypadModifier is set.
    static const QHash<int, int> keys{
        {Qt::Key_Asterisk, VK_MULTIPLY},
        {Qt::Key_Plus, VK_ADD},
        {Qt::Key_Minus, VK_SUBTRACT},
        {Qt::Key_Slash, VK_DIVIDE},
        {Qt::Key_Period, VK_DECIMAL},
        {Qt::Key_Comma, VK_DECIMAL},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Equal, VK_SEPARATOR},
    };
    return keys;
}

} // namespace

int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        // Keypad digits: Qt::Key_7 with KeypadModifier gives VK_NUMPAD0 + 7 = 0x67.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VK_NUMPAD0 + (qtKey - Qt::Key_0);
        // A keypad key missing from this table, such as keypad Home with Num Lock off, falls
        // through to the main table and gets the navigation code.
        if (const auto keypad = keypadKeys().constFind(qtKey); keypad != keypadKeys().constEnd())
            return *keypad;
    }
    // Qt::Key_0 to Key_9 and Key_A to Key_Z have ASCII codes that are also their VK codes. Qt
    // reports a letter as its uppercase key, so 'a' and 'A' both give 0x41.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    // F1 to F24 run in one block in both Qt and VK, so Key_F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    // Gives 0 for any key that no range or table covers.
    return mainKeys().value(qtKey, 0);
}

// Passes the event's modifiers on so that KeypadModifier reaches the keypad lookup.
int virtualKey(const QKeyEvent *key)
{
    return virtualKey(key->key(), key->modifiers());
}

} // namespace quenvaris::runtime
