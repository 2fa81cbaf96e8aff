// What an event handler receives and what its var parameters change: the key an edit is about
// to take (Enter among them), the button and point of a mouse press, a handled context menu.
#include "runtime/controls/MyEdit.h"

#include "support/TempDir.h"
#include "support/Waiting.h"

#include "RunningProject.h"
#include "ScriptProject.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::testing::Dialect;
using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

namespace {

// Edit1 binds all four handlers; the CRLF line ends follow the form-file text the loader reads.
const char kForm[] = "object Form2: TZELScriptForm\r\n"
                     "  ClientHeight = 120\r\n"
                     "  ClientWidth = 240\r\n"
                     "  object Edit1: TMyEdit\r\n"
                     "    Left = 8\r\n"
                     "    Top = 8\r\n"
                     "    Width = 120\r\n"
                     "    Height = 24\r\n"
                     "    OnKeyPress = Edit1KeyPress\r\n"
                     "    OnKeyDown = Edit1KeyDown\r\n"
                     "    OnMouseDown = Edit1MouseDown\r\n"
                     "    OnContextPopup = Edit1ContextPopup\r\n"
                     "  end\r\n"
                     "end\r\n";

// The handlers (Pos is the library's, not the form widget's pos): 'x' is swallowed, 'q' becomes 'Q', Enter is seen; Home is swallowed at key down.
const Dialect kDialects[] = {
    {"Pascal",
     "Unit1.pascal",
     "uses Unit2;\r\nvar F: TForm2;\r\nbegin\r\n  F := TForm2.Create(MyApplication);\r\n"
     "  F.Show;\r\nend;",
     "Unit2.pascal",
     "{$FORM TForm2, Unit2.form}\r\n\r\n"
     "procedure Edit1KeyPress(Sender: TObject; var Key: Char);\r\nbegin\r\n"
     "  WriteLn('press ' + IntToStr(Ord(Key)));\r\n"
     "  if Pos(Key, 'xyz') = 1 then Key := #0;\r\n  if Key = 'q' then Key := 'Q';\r\nend;\r\n\r\n"
     "procedure Edit1KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);\r\n"
     "begin\r\n  if ssCtrl in Shift then WriteLn('down ctrl ' + IntToStr(Key));\r\n"
     "  if Key = 36 then Key := 0;\r\nend;\r\n\r\n"
     "procedure Edit1MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState;\r\n"
     "  X, Y: Integer);\r\nbegin\r\n"
     "  if Button = mbRight then WriteLn('right ' + IntToStr(X) + ',' + IntToStr(Y));\r\n"
     "  if ssShift in Shift then WriteLn('with shift');\r\nend;\r\n\r\n"
     "procedure Edit1ContextPopup(Sender: TObject; MousePos: TPoint; var Handled: Boolean);\r\n"
     "begin\r\n  WriteLn('menu ' + IntToStr(MousePos.X) + ',' + IntToStr(MousePos.Y));\r\n"
     "  Handled := True;\r\nend;\r\n\r\nbegin\r\nend;\r\n",
     0},
    {"Basic",
     "Unit1.basic",
     "USES Unit2\r\nDIM F AS TForm2\r\nF = TForm2.Create(MyApplication)\r\nF.Show",
     "Unit2.basic",
     "#FORM TForm2, Unit2.form\r\n\r\n"
     "SUB Edit1KeyPress(Sender, BYREF Key)\r\n  WriteLn(\"press \" & CStr(Asc(Key)))\r\n"
     "  IF Key = \"x\" THEN Key = Chr(0)\r\n  IF Key = \"q\" THEN Key = \"Q\"\r\nEND SUB\r\n\r\n"
     "SUB Edit1KeyDown(Sender, BYREF Key, Shift)\r\n"
     "  IF ssCtrl IN Shift THEN WriteLn(\"down ctrl \" & CStr(Key))\r\n"
     "  IF Key = 36 THEN Key = 0\r\nEND SUB\r\n\r\n"
     "SUB Edit1MouseDown(Sender, Button, Shift, X, Y)\r\n"
     "  IF Button = mbRight THEN WriteLn(\"right \" & CStr(X) & \",\" & CStr(Y))\r\n"
     "  IF ssShift IN Shift THEN WriteLn(\"with shift\")\r\nEND SUB\r\n\r\n"
     "SUB Edit1ContextPopup(Sender, MousePos, BYREF Handled)\r\n"
     "  WriteLn(\"menu \" & CStr(MousePos.X) & \",\" & CStr(MousePos.Y))\r\n"
     "  Handled = True\r\nEND SUB\r\n",
     1},
};

// Runs each test once per dialect; both dialects' handlers print the same lines, so one
// expectation covers both.
class EventParameters : public ::testing::TestWithParam<Dialect>
{
protected:
    void SetUp() override
    {
        // Writes the units and form into the temp dir and returns the project file that is run.
        const QString file
            = qtest::writeScriptProject(dir, GetParam(), kForm, QStringLiteral("Keys.IoT"));
        ASSERT_TRUE(project.run(file));
        form = project.form;
        // A missing form means the run failed; its errors are printed.
        ASSERT_FALSE(form.isNull()) << project.errors.join('\n').toStdString();
        // findComponent returns the component wrapper; object() gives the underlying widget, cast
        // to TMyEdit.
        edit = qobject_cast<TMyEdit *>(form->findComponent(QStringLiteral("Edit1"))->object());
        ASSERT_NE(edit, nullptr);
        // Keys are sent only after the form is the active window and the edit has focus, as when a
        // user types into it.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        edit->setFocus();
    }

    TempDir dir;
    qtest::RunningProject project;
    QPointer<TZELScriptForm> form;
    TMyEdit *edit = nullptr;
    // References into the running project, so they always show every line and error gathered so
    // far.
    const QStringList &output = project.output;
    const QStringList &errors = project.errors;
};

} // namespace

TEST_P(EventParameters, AKeyPressHandlerSeesEachCharacterAndEnterAndMaySwallowOrReplaceIt)
{
    // 'a' passes, 'x' is set to 0 and dropped, 'q' becomes 'Q', and Enter adds nothing, giving
    // "aQ".
    QTest::keyClicks(edit->lineEdit(), QStringLiteral("axq"));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(edit->Text(), QStringLiteral("aQ"));
    // The handler logs each key before changing it, so x and q appear as 120 and 113 and Enter as
    // 13.
    EXPECT_EQ(output, (QStringList{"press 97", "press 120", "press 113", "press 13"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(EventParameters, AKeyDownHandlerSeesTheVirtualKeyAndShiftAndMaySwallowIt)
{
    edit->setText(QStringLiteral("abc"));
    edit->lineEdit()->setCursorPosition(3);
    // The handler swallows no key here, so Ctrl+Left moves the cursor from 3 to the start.
    QTest::keyClick(edit->lineEdit(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(edit->lineEdit()->cursorPosition(), 0) << "Ctrl+Left went through";
    // Ctrl itself goes down first, as on the platform.
    EXPECT_EQ(output, (QStringList{"down ctrl 17", "down ctrl 37"}));
    // Home (36) is taken by the handler: the edit never moves its cursor.
    edit->lineEdit()->setCursorPosition(2);
    QTest::keyClick(edit->lineEdit(), Qt::Key_Home);
    EXPECT_EQ(edit->lineEdit()->cursorPosition(), 2);
    QTest::keyClick(edit->lineEdit(), Qt::Key_End);
    // End is not swallowed, so the cursor reaches the end of "abc", position 3.
    EXPECT_EQ(edit->lineEdit()->cursorPosition(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_P(EventParameters, MouseAndMenuHandlersGetTheButtonTheShiftAndThePointInTheControl)
{
    // The press at (30,7) with Shift gives "right 30,7" and then "with shift"; the release has no
    // handler and adds nothing.
    QTest::mousePress(edit->lineEdit(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 7));
    QTest::mouseRelease(edit->lineEdit(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 7));
    // The menu event is sent straight to the line edit at (31,9) in its own coordinates.
    QContextMenuEvent menu(QContextMenuEvent::Mouse,
                           QPoint(31, 9),
                           edit->lineEdit()->mapToGlobal(QPoint(31, 9)));
    QApplication::sendEvent(edit->lineEdit(), &menu);
    // Handled: the edit's own menu never opened (it would wait for a choice here).
    EXPECT_TRUE(menu.isAccepted());
    EXPECT_EQ(output, (QStringList{"right 30,7", "with shift", "menu 31,9"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Test names come from each Dialect's name, so the cases show up as Pascal and Basic.
INSTANTIATE_TEST_SUITE_P(Dialects,
                         EventParameters,
                         ::testing::ValuesIn(kDialects),
                         [](const auto &info) { return std::string(info.param.name); });

// With KeyPreview a form sees its controls' keys first, and may take them; without, only the
// keys that reach the form itself.
TEST(FormKeys, WithKeyPreviewTheFormSeesTheControlsKeysFirstAndMayTakeThem)
{
    // Each pass builds and runs its own project in its own temp dir; preview only changes the
    // KeyPreview value written into the form.
    for (const bool preview : {true, false}) {
        TempDir dir;
        const Dialect pascal = qtest::pascalFormProject(
            "{$FORM TForm2, Unit2.form}\r\n\r\n"
            "procedure FormKeyPress(Sender: TObject; var Key: Char);\r\nbegin\r\n"
            "  WriteLn('form ' + Key);\r\n  if Key = 'z' then Key := #0;\r\nend;\r\n\r\n"
            "procedure Edit1KeyPress(Sender: TObject; var Key: Char);\r\nbegin\r\n"
            "  WriteLn('edit ' + Key);\r\nend;\r\n\r\nbegin\r\nend;\r\n");
        // KeyPreview and the form's OnKeyPress binding come in through the SaveProps and
        // SaveEvents lists; %1 becomes True or False.
        const QString form = QStringLiteral("object Form2: TZELScriptForm\r\n"
                                            "  SaveProps.Strings = (\r\n"
                                            "    'KeyPreview=%1')\r\n"
                                            "  SaveEvents.Strings = (\r\n"
                                            "    'OnKeyPress=FormKeyPress')\r\n"
                                            "  object Edit1: TMyEdit\r\n"
                                            "    OnKeyPress = Edit1KeyPress\r\n"
                                            "  end\r\nend\r\n")
                                 .arg(preview ? QStringLiteral("True") : QStringLiteral("False"));
        qtest::RunningProject project;
        ASSERT_TRUE(project.run(qtest::writeScriptProject(dir,
                                                          pascal,
                                                          form.toUtf8().constData(),
                                                          QStringLiteral("Preview.IoT"))));
        ASSERT_FALSE(project.form.isNull()) << project.errors.join('\n').toStdString();
        auto *edit = qobject_cast<TMyEdit *>(
            project.form->findComponent(QStringLiteral("Edit1"))->object());
        project.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(project.form));
        edit->setFocus();
        QTest::keyClicks(edit->lineEdit(), QStringLiteral("az"));
        // With preview the form hears each key first: 'a' goes on to the edit, while 'z' is set to
        // #0 by the form, so the edit never logs it. Without preview only the edit hears the keys.
        const QStringList expected = preview ? QStringList{"form a", "edit a", "form z"}
                                             : QStringList{"edit a", "edit z"};
        EXPECT_EQ(project.output, expected) << "KeyPreview " << preview;
        // The swallowed 'z' leaves "a" with preview; without it both letters are typed.
        EXPECT_EQ(edit->Text(), preview ? QStringLiteral("a") : QStringLiteral("az"));
        EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
    }
}

// A panel's size handlers decide its size: OnCanResize refuses widths above 200 and turns a
// width of 150 into 160, OnConstrainedResize keeps the height at 90 at the most.
TEST(PanelSize, ThePanelsSizeHandlersRefuseChangeAndLimitItsNewSize)
{
    TempDir dir;
    const Dialect pascal = qtest::pascalFormProject(
        "{$FORM TForm2, Unit2.form}\r\n\r\n"
        "procedure PanelCanResize(Sender: TObject; var NewWidth, NewHeight: Integer;\r\n"
        "  var Resize: Boolean);\r\nbegin\r\n"
        "  if NewWidth > 200 then Resize := False;\r\n"
        "  if NewWidth = 150 then NewWidth := 160;\r\nend;\r\n\r\n"
        "procedure PanelConstrainedResize(Sender: TObject; var MinWidth, MinHeight, MaxWidth,\r\n"
        "  MaxHeight: Integer);\r\nbegin\r\n  MaxHeight := 90;\r\nend;\r\n\r\nbegin\r\nend;\r\n");
    // The panel starts at 100x50, and the handlers act on every later resize.
    const char form[] = "object Form2: TZELScriptForm\r\n"
                        "  object Panel1: TMyPanel\r\n"
                        "    Width = 100\r\n    Height = 50\r\n"
                        "    OnCanResize = PanelCanResize\r\n"
                        "    OnConstrainedResize = PanelConstrainedResize\r\n"
                        "  end\r\nend\r\n";
    qtest::RunningProject project;
    ASSERT_TRUE(
        project.run(qtest::writeScriptProject(dir, pascal, form, QStringLiteral("Size.IoT"))));
    ASSERT_FALSE(project.form.isNull()) << project.errors.join('\n').toStdString();
    auto *panel = qobject_cast<QWidget *>(
        project.form->findComponent(QStringLiteral("Panel1"))->object());
    ASSERT_NE(panel, nullptr);
    struct Case
    {
        QSize asked;
        QSize kept;
    };
    // The cases run in order, each from the last kept size. 180x60 is kept. 250 is over 200 and
    // refused, so 180x60 stays. 150 becomes 160. A height of 140 is cut to 90.
    const Case cases[] = {{{180, 60}, {180, 60}},
                          {{250, 60}, {180, 60}},
                          {{150, 70}, {160, 70}},
                          {{120, 140}, {120, 90}}};
    for (const Case &c : cases) {
        panel->resize(c.asked);
        // Waits until the size equals the expected one instead of checking right after resize, and
        // prints the size reached on failure.
        EXPECT_TRUE(qtest::waitUntil([&] { return panel->size() == c.kept; }))
            << c.asked.width() << "x" << c.asked.height() << " became " << panel->width() << "x"
            << panel->height();
    }
    EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
}
