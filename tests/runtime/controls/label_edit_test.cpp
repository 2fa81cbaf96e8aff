/*
 * Tests TMyLabel and TMyEdit bound to a Temp item whose unit is °C. The RunOnly fixture places a
 * label and two edits in a plain window and feeds each reading to the label and the edit together.
 * It drives the edit with synthetic key events or, where focus matters, through a shown, active
 * window and QTest input. The fake run context starts at design time, when neither control takes
 * received values; tests that set runMode cover label captions, when the edit takes a value or
 * keeps typed text, what Enter writes, and form-file handlers. A last test checks an auto-sized
 * label's width against the font it paints with.
 */
#include "runtime/controls/MyEdit.h"
#include "runtime/controls/MyLabel.h"

#include "support/FakeRunContext.h"
#include "support/WritableDevice.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using platform::Variant;

namespace {

// A shown form with a label, an edit and a second edit to move the focus to.
class RunOnly : public ::testing::Test
{
protected:
    // The window is a bare QWidget created without the form as owner, so TearDown deletes it
    // separately after freeing the form; other is placed 40 lower than the first edit.
    void SetUp() override
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        window = new QWidget;
        device = platform::createComponent<qtest::WritableDevice>(form);
        item = device->addItem(QStringLiteral("Temp"), QStringLiteral("°C"));
        label = platform::createComponent<TMyLabel>(form);
        edit = platform::createComponent<TMyEdit>(form);
        other = platform::createComponent<TMyEdit>(form);
        label->setParent(window);
        edit->setParent(window);
        other->setParent(window);
        other->setTop(40);
        label->setCaption(QStringLiteral("Label1"));
    }
    void TearDown() override
    {
        form->free();
        delete window;
    }

    // Both controls get each reading, so one call exercises the label and the edit alike.
    void receive(const Variant &value, int quality = kQualityGood)
    {
        qtest::WritableDevice::read(item, value, quality);
        label->ReceiveOPCItem(item);
        edit->ReceiveOPCItem(item);
    }
    // Focus only goes to a widget in a shown, active window, hence show and activate come first;
    // processEvents lets the focus change arrive before the test continues.
    void focus(TMyEdit *target)
    {
        window->show();
        window->activateWindow();
        target->lineEdit()->setFocus();
        QApplication::processEvents();
    }
    // Each character goes straight to the inner QLineEdit as a key press with key code 0 and the
    // character as its text; no release follows.
    void type(const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit->lineEdit(), &key);
        }
    }
    // Return is sent with its carriage-return text, the way a real key press carries it.
    void pressEnter()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(edit->lineEdit(), &key);
    }

    qtest::FakeRunContext run;
    platform::Component *form = nullptr;
    QWidget *window = nullptr;
    qtest::WritableDevice *device = nullptr;
    TMyOPCItem *item = nullptr;
    TMyLabel *label = nullptr;
    TMyEdit *edit = nullptr;
    TMyEdit *other = nullptr;
};

// runMode stays false here. Received values change neither the caption nor the text, the edit gets
// no write target, and Enter writes nothing.
TEST_F(RunOnly, AtDesignTimeTheLabelAndTheEditTakeNothing)
{
    receive(Variant(21.5));
    EXPECT_EQ(label->Caption(), QStringLiteral("Label1"));
    EXPECT_EQ(edit->Text(), QString());
    EXPECT_EQ(edit->writeTarget(), nullptr);
    pressEnter();
    EXPECT_TRUE(device->written.empty());
}

// The caption is the value, a space and the unit. It is rebuilt on every receive, even for an
// unchanged value, and with an empty unit no trailing space is left.
TEST_F(RunOnly, TheLabelShowsValueAndUnitOnEveryReceive)
{
    run.runMode = true;
    receive(Variant(21.5));
    EXPECT_EQ(label->Caption(), QStringLiteral("21.5 °C"));
    label->setCaption(QString());
    receive(Variant(21.5));
    EXPECT_EQ(label->Caption(), QStringLiteral("21.5 °C")) << "also when the value is the same";
    item->SetTheUnit(QString());
    receive(Variant(7));
    EXPECT_EQ(label->Caption(), QStringLiteral("7"));
    EXPECT_TRUE(device->written.empty());
}

// The edit compares each value with the last one it took. 0 equals its initial empty value, so the
// text stays empty, and 3 is shown. A second 3 keeps the 'x' set in between, because the value did
// not change.
TEST_F(RunOnly, TheEditShowsEachValueThatDiffers)
{
    run.runMode = true;
    receive(Variant(0));
    EXPECT_EQ(edit->Text(), QString()) << "0 equals the empty value the edit starts with";
    receive(Variant(3));
    EXPECT_EQ(edit->Text(), QStringLiteral("3"));
    edit->setText(QStringLiteral("x"));
    receive(Variant(3));
    EXPECT_EQ(edit->Text(), QStringLiteral("x"));
    EXPECT_TRUE(device->written.empty()) << "text set by receiving is never sent";
}

// While the edit has focus, the received 2 is not shown over the typed 4, but it is still recorded
// as the last value. So receiving 2 again after focus moves to other still shows 4; only the
// different 5 replaces it.
TEST_F(RunOnly, TheEditWithTheFocusKeepsTheUsersText)
{
    run.runMode = true;
    receive(Variant(1));
    focus(edit);
    ASSERT_TRUE(edit->lineEdit()->hasFocus());
    edit->lineEdit()->clear();
    type(QStringLiteral("4"));
    receive(Variant(2));
    EXPECT_EQ(edit->Text(), QStringLiteral("4"));
    focus(other);
    receive(Variant(2));
    EXPECT_EQ(edit->Text(), QStringLiteral("4")) << "2 was taken over while editing";
    receive(Variant(5));
    EXPECT_EQ(edit->Text(), QStringLiteral("5"));
}

// What the user typed survives the edit's window turning inactive and active again, and a click
// into the edit: only entering it from another control (Tab, Shift+Tab, a script's SetFocus)
// selects the text, so that the next key replaces it.
TEST_F(RunOnly, TheTypedTextIsSelectedOnlyWhenTheEditIsEntered)
{
    run.runMode = true;
    // A second top-level window, placed beside the form, used to take activation away from it.
    QWidget elsewhere;
    elsewhere.setGeometry(400, 0, 100, 100);
    focus(edit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    edit->lineEdit()->clear();
    QTest::keyClicks(edit->lineEdit(), QStringLiteral("hello"));

    // Gives focus back one way, types '!' and returns the whole text: selected text is replaced by
    // the '!', otherwise the '!' is appended.
    const auto typedAfter = [&](const std::function<void()> &focusBack) {
        focusBack();
        QApplication::processEvents();
        QTest::keyClicks(edit->lineEdit(), QStringLiteral("!"));
        return edit->Text();
    };
    const auto switchWindows = [&] {
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    };
    // The text carries over from step to step: 'hello!' and 'hello!!' show the '!' appended, '!'
    // alone shows the selection was replaced, and '!!' shows that without AutoSelect even a
    // Backtab entry leaves the text unselected.
    EXPECT_EQ(typedAfter(switchWindows), "hello!") << "another window and back";
    EXPECT_EQ(typedAfter([&] {
                  other->lineEdit()->setFocus(Qt::MouseFocusReason);
                  QTest::mouseClick(edit->lineEdit(), Qt::LeftButton);
              }),
              "hello!!")
        << "a click into the edit";
    EXPECT_EQ(typedAfter([&] {
                  other->lineEdit()->setFocus(Qt::MouseFocusReason);
                  edit->lineEdit()->setFocus(Qt::TabFocusReason);
              }),
              "!")
        << "Tab into the edit selects its text (AutoSelect)";
    edit->setAutoSelect(false);
    EXPECT_EQ(typedAfter([&] {
                  other->lineEdit()->setFocus(Qt::MouseFocusReason);
                  edit->lineEdit()->setFocus(Qt::BacktabFocusReason);
              }),
              "!!")
        << "without AutoSelect";
}

// Typing alone writes nothing. Enter writes the line to the received item as the string '12', not
// as a number. Further typing adds no write.
TEST_F(RunOnly, EnterWritesTheTypedTextOnceAndTypingAloneNothing)
{
    run.runMode = true;
    receive(Variant(1));
    focus(edit);
    edit->lineEdit()->clear();
    type(QStringLiteral("12"));
    EXPECT_TRUE(device->written.empty());
    pressEnter();
    ASSERT_EQ(device->written.size(), 1u);
    EXPECT_EQ(device->written[0].first, item);
    EXPECT_EQ(device->written[0].second, Variant(QStringLiteral("12")));
    type(QStringLiteral("3"));
    EXPECT_EQ(device->written.size(), 1u);
}

// A value longer than the line holds (a broker's message of megabytes): the line shows its start,
// Text and Enter give it whole; once the user changes the line, what is shown is the text.
TEST_F(RunOnly, AValueLongerThanTheLineIsShownByItsStartAndKeptWhole)
{
    run.runMode = true;
    // Five mebibytes of 'y' plus 'end' is far beyond the line's maxLength, so the line holds only
    // its first maxLength characters while Text returns the whole value.
    const QString huge = QString(5 * 1024 * 1024, QLatin1Char('y')) + QStringLiteral("end");
    receive(Variant(huge));
    EXPECT_EQ(edit->lineEdit()->text().size(), edit->lineEdit()->maxLength());
    EXPECT_TRUE(huge.startsWith(edit->lineEdit()->text()));
    EXPECT_EQ(edit->Text(), huge);
    focus(edit);
    pressEnter();
    ASSERT_EQ(device->written.size(), 1u);
    EXPECT_EQ(device->written[0].second, Variant(huge)) << "the value goes back as it came";

    // One Backspace changes the line, and from then on Text follows the line: maxLength minus one
    // characters, with the rest of the received value gone.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(edit->lineEdit(), &backspace);
    EXPECT_EQ(edit->Text(), edit->lineEdit()->text());
    EXPECT_EQ(edit->Text().size(), edit->lineEdit()->maxLength() - 1);
}

// Clearing the group's items destroys the received item, so Enter finds no target and writes
// nothing.
TEST_F(RunOnly, EnterAfterTheItemWasDestroyedWritesNothing)
{
    run.runMode = true;
    receive(Variant(1));
    device->group->OPCItems()->clear();
    pressEnter();
    EXPECT_TRUE(device->written.empty());
}

} // namespace

TEST_F(RunOnly, HandlersOfTheFormFileReplaceTheEditsReactions)
{
    struct Case
    {
        const char *event;
        size_t writes; // on Enter after typing
    };
    // A key handler takes Enter over; a change handler leaves the key reaction, which still
    // runs the change reaction itself.
    const Case cases[] = {{"OnKeyPress", 0}, {"OnChange", 1}, {"OnClick", 1}};
    run.runMode = true;
    receive(Variant(1));
    focus(edit);
    // Each pass clears the log and the line, names one handler, types 12 and presses Enter, then
    // unsets the handler so the next case starts without it.
    for (const Case &c : cases) {
        device->written.clear();
        edit->setEventHandler(QString::fromLatin1(c.event), QStringLiteral("Edit1Handler"));
        edit->lineEdit()->clear();
        type(QStringLiteral("12"));
        pressEnter();
        EXPECT_EQ(device->written.size(), c.writes) << c.event;
        edit->setEventHandler(QString::fromLatin1(c.event), QString());
    }
}

// An auto-sized label fits its caption in the font it shows: its own while it has no parent,
// its parent's once it has one.
TEST(LabelSize, TheLabelFitsItsCaptionInTheFontItShows)
{
    // Created without an owner, so the test frees the label itself at the end.
    auto *label = platform::createComponent<TMyLabel>(nullptr);
    EXPECT_EQ(label->size(), QSize(65, 13)) << "a new label before any caption";
    const QString caption = QStringLiteral("Temperature of the boiler");
    label->setCaption(caption);
    // The label's own font, converted to QFont, gives the expected width while the label has no
    // parent.
    const QFontMetrics own(label->Font()->toQFont());
    EXPECT_EQ(label->width(), own.horizontalAdvance(caption));

    // A parent with a 40-pixel font makes the label measure its caption in that font, so its width
    // grows past the width in its own font.
    QWidget parent;
    QFont large = parent.font();
    large.setPixelSize(40);
    parent.setFont(large);
    label->setParent(&parent);
    EXPECT_EQ(label->width(), QFontMetrics(large).horizontalAdvance(caption));
    EXPECT_GT(label->width(), own.horizontalAdvance(caption));
    label->free();
}
