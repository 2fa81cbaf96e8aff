// Every key of a US keyboard typed into an edit and a gear of a running form: whatever key
// handlers the control and the form bind, the control ends as a control without handlers does,
// and the handlers hear each key with the platform's code, in the platform's order.
#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyGear.h"

#include "support/TempDir.h"
#include "support/Waiting.h"

#include "RunningProject.h"
#include "ScriptProject.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

namespace {

// One key to send: its Qt code, its modifiers and the text it types, plus vk, the code that the
// KeyDown and KeyUp handlers are expected to print for it.
struct Key
{
    Qt::Key code;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int vk;
};

// The printable keys, each with its shifted character, and the code of the key.
const std::pair<const char *, int> kPrintable[] = {
    {"`~", 0xC0}, {"1!", 0x31}, {"2@", 0x32}, {"3#", 0x33},  {"4$", 0x34}, {"5%", 0x35},
    {"6^", 0x36}, {"7&", 0x37}, {"8*", 0x38}, {"9(", 0x39},  {"0)", 0x30}, {"-_", 0xBD},
    {"=+", 0xBB}, {"[{", 0xDB}, {"]}", 0xDD}, {"\\|", 0xDC}, {";:", 0xBA}, {"'\"", 0xDE},
    {",<", 0xBC}, {".>", 0xBE}, {"/?", 0xBF}, {"  ", 0x20},
};

// The keys that type no character, or a control character, and the keypad's.
const Key kNamed[] = {
    {Qt::Key_Left, {}, {}, 0x25},
    {Qt::Key_Backspace, {}, "\b", 0x08},
    {Qt::Key_Home, {}, {}, 0x24},
    {Qt::Key_Delete, {}, "\x7f", 0x2E},
    {Qt::Key_End, {}, {}, 0x23},
    {Qt::Key_Right, {}, {}, 0x27},
    {Qt::Key_Up, {}, {}, 0x26},
    {Qt::Key_Down, {}, {}, 0x28},
    {Qt::Key_PageUp, {}, {}, 0x21},
    {Qt::Key_PageDown, {}, {}, 0x22},
    {Qt::Key_Insert, {}, {}, 0x2D},
    {Qt::Key_Escape, {}, "\x1b", 0x1B},
    {Qt::Key_Return, {}, "\r", 0x0D},
    {Qt::Key_Pause, {}, {}, 0x13},
    {Qt::Key_CapsLock, {}, {}, 0x14},
    {Qt::Key_NumLock, {}, {}, 0x90},
    {Qt::Key_ScrollLock, {}, {}, 0x91},
    {Qt::Key_Print, {}, {}, 0x2C},
    {Qt::Key_Menu, {}, {}, 0x5D},
    {Qt::Key_Enter, Qt::KeypadModifier, "\r", 0x0D},
    {Qt::Key_Asterisk, Qt::KeypadModifier, "*", 0x6A},
    {Qt::Key_Plus, Qt::KeypadModifier, "+", 0x6B},
    {Qt::Key_Minus, Qt::KeypadModifier, "-", 0x6D},
    {Qt::Key_Slash, Qt::KeypadModifier, "/", 0x6F},
    {Qt::Key_Period, Qt::KeypadModifier, ".", 0x6E},
    {Qt::Key_Home, Qt::KeypadModifier, {}, 0x24},
};

// Every key of the keyboard, each typed once, shifted ones with Shift held.
QList<Key> everyKey()
{
    QList<Key> keys;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // Qt's codes for A to Z serve as vk too, so 'q' is sent as Key_Q and expected as
        // int(Key_Q), once plainly and once with Shift, typing 'Q'.
        const auto code = Qt::Key(Qt::Key_A + (letter - 'a'));
        keys << Key{code, {}, QString(QChar(letter)), int(code)};
        keys << Key{code, Qt::ShiftModifier, QString(QChar(letter).toUpper()), int(code)};
    }
    // Here the Qt key is the character's own code, so "5%" gives Key_5 typing '5', and Key_Percent
    // with Shift typing '%', both expected with vk 0x35; the space pair types a space twice, the
    // second time with Shift.
    for (const auto &[pair, vk] : kPrintable) {
        for (int shifted : {0, 1}) {
            const QChar c = QLatin1Char(pair[shifted]);
            keys << Key{Qt::Key(c.unicode()),
                        shifted ? Qt::ShiftModifier : Qt::NoModifier,
                        QString(c),
                        vk};
        }
    }
    // The function keys type nothing, and F1 plus f expects vk 0x70 plus f, so F5 (f = 4) expects
    // 0x74.
    for (int f = 0; f < 12; ++f)
        keys << Key{Qt::Key(Qt::Key_F1 + f), {}, {}, 0x70 + f};
    // Keypad digits carry KeypadModifier and type their digit, expecting vk 0x60 plus the digit;
    // keypad 7 expects 0x67, unlike the row's 7, which expects 0x37.
    for (int digit = 0; digit <= 9; ++digit)
        keys << Key{Qt::Key(Qt::Key_0 + digit),
                    Qt::KeypadModifier,
                    QString::number(digit),
                    0x60 + digit};
    for (const Key &key : kNamed)
        keys << key;
    return keys;
}

// Bits that combine in Binding::control; Down | Up, for example, is 5.
enum Handler { Down = 1, Press = 2, Up = 4 };

struct Binding
{
    int control; // Handler bits the edit and the gear bind (the gear publishes no OnKeyPress)
    // Written into the form as KeyPreview; when true, the form's handlers print each key, ahead of
    // the control's own handlers.
    bool preview;
};

// Builds instance names such as Preview_Down_Press or NoPreview_Down_Up, made only of letters and
// underscores, as gtest requires of parameter names.
std::string bindingName(const ::testing::TestParamInfo<Binding> &info)
{
    std::string name = info.param.preview ? "Preview" : "NoPreview";
    name += info.param.control & Down ? "_Down" : "";
    name += info.param.control & Press ? "_Press" : "";
    name += info.param.control & Up ? "_Up" : "";
    // With no bits set the name ends in _None, giving NoPreview_None and Preview_None.
    return info.param.control ? name : name + "_None";
}

// KeyDown prints the code and adds ' S' while Shift is held, KeyPress prints the character's
// ordinal, and KeyUp prints the code alone. So 'A' typed with Shift into a fully bound Edit1
// prints "Edit1 down 65 S", "Edit1 press 65" and "Edit1 up 65", after Shift's own lines.
QString keyHandlers(const QString &who)
{
    return QStringLiteral(
               "procedure %1KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);\r\n"
               "begin\r\n  if ssShift in Shift then WriteLn('%1 down ' + IntToStr(Key) + ' S')\r\n"
               "  else WriteLn('%1 down ' + IntToStr(Key));\r\nend;\r\n\r\n"
               "procedure %1KeyPress(Sender: TObject; var Key: Char);\r\nbegin\r\n"
               "  WriteLn('%1 press ' + IntToStr(Ord(Key)));\r\nend;\r\n\r\n"
               "procedure %1KeyUp(Sender: TObject; var Key: Word; Shift: TShiftState);\r\n"
               "begin\r\n  WriteLn('%1 up ' + IntToStr(Key));\r\nend;\r\n\r\n")
        .arg(who);
}

// For the gear keyPress is false, so OnKeyPress is never bound on it, even when the Press bit is
// set.
QString controlEvents(const QString &who, int handlers, bool keyPress)
{
    QString events;
    if (handlers & Down)
        events += QStringLiteral("    OnKeyDown = %1KeyDown\r\n").arg(who);
    if ((handlers & Press) && keyPress)
        events += QStringLiteral("    OnKeyPress = %1KeyPress\r\n").arg(who);
    if (handlers & Up)
        events += QStringLiteral("    OnKeyUp = %1KeyUp\r\n").arg(who);
    return events;
}

class TypedKeys : public ::testing::TestWithParam<Binding>
{
protected:
    void SetUp() override
    {
        const Binding binding = GetParam();
        // Handlers for the form and both controls are always defined, and the form text decides
        // which of them are bound.
        const QString unit = QStringLiteral("{$FORM TForm2, Unit2.form}\r\n\r\n")
                             + keyHandlers(QStringLiteral("Form"))
                             + keyHandlers(QStringLiteral("Edit1"))
                             + keyHandlers(QStringLiteral("Gear1"))
                             + QStringLiteral("procedure Edit1Change(Sender: TObject);\r\nbegin\r\n"
                                              "  WriteLn('Edit1 change');\r\nend;\r\n\r\n"
                                              "begin\r\nend;\r\n");
        // %1 sets KeyPreview, and %2 and %3 insert Edit1's and Gear1's bound key events; the form
        // binds its three handlers in every instance, yet expectedLines expects their lines only
        // when KeyPreview is True.
        const QString form
            = QStringLiteral(
                  "object Form2: TZELScriptForm\r\n"
                  "  ClientHeight = 200\r\n  ClientWidth = 300\r\n"
                  "  SaveProps.Strings = (\r\n    'KeyPreview=%1')\r\n"
                  "  SaveEvents.Strings = (\r\n    'OnKeyDown=FormKeyDown'\r\n"
                  "    'OnKeyPress=FormKeyPress'\r\n    'OnKeyUp=FormKeyUp')\r\n"
                  "  object Edit1: TMyEdit\r\n"
                  "    Left = 8\r\n    Top = 8\r\n    Width = 200\r\n    Height = 24\r\n"
                  "    OnChange = Edit1Change\r\n%2  end\r\n"
                  "  object Gear1: TMyGear\r\n"
                  "    Left = 8\r\n    Top = 40\r\n    Width = 120\r\n    Height = 120\r\n"
                  "%3  end\r\nend\r\n")
                  .arg(binding.preview ? QStringLiteral("True") : QStringLiteral("False"),
                       controlEvents(QStringLiteral("Edit1"), binding.control, true),
                       controlEvents(QStringLiteral("Gear1"), binding.control, false));
        unitText = unit.toUtf8();
        formText = form.toUtf8();
        const qtest::Dialect pascal = qtest::pascalFormProject(unitText.constData());
        ASSERT_TRUE(
            project.run(qtest::writeScriptProject(dir, pascal, formText.constData(), "Keys.IoT")));
        ASSERT_FALSE(project.form.isNull()) << project.errors.join('\n').toStdString();
        edit = qobject_cast<TMyEdit *>(
            project.form->findComponent(QStringLiteral("Edit1"))->object());
        gear = qobject_cast<TMyGear *>(
            project.form->findComponent(QStringLiteral("Gear1"))->object());
        ASSERT_TRUE(edit && gear);
        // The form is made active, and the test waits for that, so that keys sent to the focus
        // widget reach this form.
        project.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(project.form));
    }

    // The lines the handlers write for one key typed into `who`, in the platform's order.
    QStringList expectedLines(const QString &who, const Key &key, bool changed, bool keyPress) const
    {
        // The lines come in the order Shift down, key down, press, change, key up, Shift up, and
        // at each step the form's line comes before the control's. For Binding{Down | Up, false},
        // a Shift+'A' that changes the text gives "Edit1 down 16 S", "Edit1 down 65 S", "Edit1
        // change", "Edit1 up 65", "Edit1 up 16".
        const Binding binding = GetParam();
        const bool form = binding.preview;
        const auto line = [](const QString &source, const char *what, int value) {
            return QStringLiteral("%1 %2 %3").arg(source, QLatin1String(what)).arg(value);
        };
        const bool shifted = key.modifiers & Qt::ShiftModifier;
        QStringList lines;
        // Shift goes down first, itself in the shift state.
        if (shifted) {
            if (form)
                lines << QStringLiteral("Form down 16 S");
            if (binding.control & Down)
                lines << who + QStringLiteral(" down 16 S");
        }
        const QString down = QStringLiteral(" down %1%2")
                                 .arg(key.vk)
                                 .arg(shifted ? QStringLiteral(" S") : QString());
        if (form)
            lines << QStringLiteral("Form") + down;
        if (binding.control & Down)
            lines << who + down;
        // Only keys with text raise a press, so arrows and function keys give none; Delete's text
        // "\x7f" is cleared here, so Delete gives none either, while Backspace, Escape and Return
        // do.
        QChar typed = key.text.isEmpty() ? QChar() : key.text.front();
        if (key.code == Qt::Key_Delete)
            typed = QChar();
        if (!typed.isNull()) {
            if (form)
                lines << line("Form", "press", typed.unicode());
            if ((binding.control & Press) && keyPress)
                lines << line(who, "press", typed.unicode());
        }
        // The change line falls after the press and before the key comes up.
        if (changed)
            lines << who + QStringLiteral(" change");
        if (form)
            lines << line("Form", "up", key.vk);
        if (binding.control & Up)
            lines << line(who, "up", key.vk);
        // Shift comes up after the key as 0x10, the same code as the 16 printed when it went down.
        if (shifted) {
            if (form)
                lines << line("Form", "up", 0x10);
            if (binding.control & Up)
                lines << line(who, "up", 0x10);
        }
        return lines;
    }

    // Shift is never sent as a key of its own; only the modifier flag travels with the key's press
    // and release.
    static void type(QWidget *target, const Key &key)
    {
        QTest::sendKeyEvent(QTest::Press, target, key.code, key.text, key.modifiers);
        QTest::sendKeyEvent(QTest::Release, target, key.code, key.text, key.modifiers);
    }

    TempDir dir;
    QByteArray unitText;
    QByteArray formText;
    qtest::RunningProject project;
    TMyEdit *edit = nullptr;
    TMyGear *gear = nullptr;
};

} // namespace

TEST_P(TypedKeys, EveryKeyTypedIntoAnEditReachesItAndItsHandlersInThePlatformsOrder)
{
    // plain is an edit with no owner, outside the form and without handlers; each key is typed
    // into it first, and its text and whether that text changed give what the form's edit must
    // match.
    auto *plain = quenvaris::platform::createComponent<TMyEdit>(nullptr);
    edit->setFocus();
    ASSERT_TRUE(qtest::waitUntil([&] { return edit->lineEdit()->hasFocus(); }));
    project.output.clear();
    for (const Key &key : everyKey()) {
        const QString before = plain->Text();
        type(plain->lineEdit(), key);
        const QStringList expected = expectedLines("Edit1", key, plain->Text() != before, true);
        // The key goes to the focus widget, the form edit's inner line edit, as a user's typing
        // would; the check after the comparison makes sure no key moved the focus away from it.
        type(QApplication::focusWidget(), key);
        ASSERT_EQ(edit->Text(), plain->Text())
            << "after " << key.text.toStdString() << " (key 0x" << std::hex << key.code << ")";
        ASSERT_EQ(project.output, expected) << "key 0x" << std::hex << key.code;
        project.output.clear();
        ASSERT_EQ(QApplication::focusWidget(), edit->lineEdit());
    }
    // plain has no owner, so it is freed here.
    plain->free();
    EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
}

TEST_P(TypedKeys, EveryKeyTypedIntoAGearReachesItAndItsHandlersInThePlatformsOrder)
{
    auto *plain = quenvaris::platform::createComponent<TMyGear>(nullptr);
    gear->setFocus();
    ASSERT_TRUE(qtest::waitUntil([&] { return gear->hasFocus(); }));
    project.output.clear();
    bool turned = false;
    for (const Key &key : everyKey()) {
        type(plain, key);
        // The gear gets no change line and no press line, because it has no change handler and no
        // OnKeyPress.
        const QStringList expected = expectedLines("Gear1", key, false, false);
        type(QApplication::focusWidget(), key);
        ASSERT_EQ(gear->Value(), plain->Value()) << "key 0x" << std::hex << key.code;
        ASSERT_EQ(project.output, expected) << "key 0x" << std::hex << key.code;
        project.output.clear();
        // turned records whether any key moved the gear off 0, since two gears that never moved
        // would match without proving anything.
        turned = turned || gear->Value() != 0;
    }
    EXPECT_TRUE(turned) << "the gear's own keys never turned it";
    plain->free();
    EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
}

// Tab and Shift+Tab move the focus before any handler hears them going down; the control that
// has the focus when the key comes up hears it come up, as VK_TAB with Shift.
TEST_P(TypedKeys, TabAndShiftTabMoveTheFocusWhateverHandlersAreBound)
{
    edit->setText(QStringLiteral("kept"));
    edit->setFocus();
    ASSERT_TRUE(qtest::waitUntil([&] { return edit->lineEdit()->hasFocus(); }));
    project.output.clear();
    // The focus moves when Tab goes down, so no handler hears that press, and the gear, which has
    // the focus by then, hears only the release.
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_Tab, "\t", {});
    EXPECT_TRUE(gear->hasFocus());
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Tab, "\t", {});
    // Shift goes down on the gear; Shift+Tab takes the focus back to the edit.
    QTest::sendKeyEvent(QTest::Press,
                        QApplication::focusWidget(),
                        Qt::Key_Backtab,
                        QString(),
                        Qt::ShiftModifier);
    EXPECT_TRUE(edit->lineEdit()->hasFocus());
    QTest::sendKeyEvent(QTest::Release,
                        QApplication::focusWidget(),
                        Qt::Key_Backtab,
                        QString(),
                        Qt::ShiftModifier);
    // Neither Tab nor Shift+Tab may type into the edit.
    EXPECT_EQ(edit->Text(), QStringLiteral("kept"));
    const Binding binding = GetParam();
    const bool form = binding.preview;
    const bool down = binding.control & Down;
    const bool up = binding.control & Up;
    // Each pair holds whether this binding should print the line, then the line. Both Tab releases
    // print 9, the code of Tab, even when Shift+Tab was sent. Shift goes down on the gear, and
    // after the focus has moved back, the edit hears Tab and then Shift come up.
    const std::pair<bool, const char *> lines[] = {{form, "Form up 9"},
                                                   {up, "Gear1 up 9"},
                                                   {form, "Form down 16 S"},
                                                   {down, "Gear1 down 16 S"},
                                                   {form, "Form up 9"},
                                                   {up, "Edit1 up 9"},
                                                   {form, "Form up 16"},
                                                   {up, "Edit1 up 16"}};
    QStringList expected;
    for (const auto &[heard, line] : lines) {
        if (heard)
            expected << QLatin1String(line);
    }
    EXPECT_EQ(project.output, expected);
    EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
}

// Each bit is bound once with KeyPreview off and once with it on, and the empty and the full
// bindings also appear with both settings.
INSTANTIATE_TEST_SUITE_P(Bindings,
                         TypedKeys,
                         ::testing::Values(Binding{0, false},
                                           Binding{0, true},
                                           Binding{Down, false},
                                           Binding{Press, true},
                                           Binding{Up, false},
                                           Binding{Down | Press, true},
                                           Binding{Down | Up, false},
                                           Binding{Press | Up, true},
                                           Binding{Down | Press | Up, false},
                                           Binding{Down | Press | Up, true}),
                         bindingName);
