// Where the user's clicks and the focus go in a running form: a click raises the mouse events of
// the control under the mouse alone, the form opens with the focus on its first control in tab
// order (entering it), and minimising the form neither hides nor shows it.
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

// Each row holds an event's name without the On prefix and the parameter list of its handler;
// handlers() writes one procedure per row, so every component gets all ten handlers whether or not
// the form text binds them.
const char *const kEvents[][2] = {
    {"MouseDown", "Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer"},
    {"MouseUp", "Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer"},
    {"Click", "Sender: TObject"},
    {"DblClick", "Sender: TObject"},
    {"Enter", "Sender: TObject"},
    {"Exit", "Sender: TObject"},
    {"Show", "Sender: TObject"},
    {"Hide", "Sender: TObject"},
    {"Activate", "Sender: TObject"},
    {"Deactivate", "Sender: TObject"},
};

// For who "Gear1" and the MouseDown row, this writes procedure Gear1MouseDown(...), whose body
// prints 'Gear1 MouseDown'; the tests compare these printed lines with project.output.
QString handlers(const QString &who)
{
    QString text;
    for (const auto &[event, parameters] : kEvents)
        text += QStringLiteral(
                    "procedure %1%2(%3);\r\nbegin\r\n  WriteLn('%1 %2');\r\nend;\r\n\r\n")
                    .arg(who, QLatin1String(event), QLatin1String(parameters));
    return text;
}

// Each event is bound to the handler handlers() wrote for it; for example ("Edit1", {"Enter"})
// gives the line "    OnEnter = Edit1Enter".
QString bindings(const QString &who, QStringList events)
{
    QString text;
    for (const QString &event : events)
        text += QStringLiteral("    On%2 = %1%2\r\n").arg(who, event);
    return text;
}

// The gear, a label and a second panel sit on the panel; the gear was created before the edit,
// which comes first in tab order.
class InputTargets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The panels and the label bind only these four mouse events, Gear1 and Edit1 also bind
        // Enter and Exit, and the form binds its events through SaveEvents.
        const QStringList mouse{"MouseDown", "MouseUp", "Click", "DblClick"};
        // The unit defines every handler for all six components, but a handler prints only when
        // the form text binds it to an event.
        unitText = (QStringLiteral("{$FORM TForm2, Unit2.form}\r\n\r\n") + handlers("Form2")
                    + handlers("Panel1") + handlers("Panel2") + handlers("Label1")
                    + handlers("Gear1") + handlers("Edit1") + QStringLiteral("begin\r\nend;\r\n"))
                       .toUtf8();
        // Panel1 covers (10,10) to (260,210) on the form. Inside it, Gear1 covers (20,20) to
        // (120,120), Label1 starts at (140,20) and Panel2 covers (140,100) to (240,190), all in
        // Panel1's coordinates. Edit1 lies outside the panel at y 240. Edit1's TabOrder 0 puts it
        // ahead of Panel1's 1 on the form, and Gear1's 0 puts it ahead of Panel2's 1 inside
        // Panel1.
        formText = (QStringLiteral("object Form2: TZELScriptForm\r\n"
                                   "  ClientHeight = 300\r\n  ClientWidth = 400\r\n"
                                   "  SaveEvents.Strings = (\r\n"
                                   "    'OnMouseDown=Form2MouseDown'\r\n"
                                   "    'OnMouseUp=Form2MouseUp'\r\n"
                                   "    'OnClick=Form2Click'\r\n"
                                   "    'OnDblClick=Form2DblClick'\r\n"
                                   "    'OnShow=Form2Show'\r\n"
                                   "    'OnHide=Form2Hide'\r\n"
                                   "    'OnActivate=Form2Activate'\r\n"
                                   "    'OnDeactivate=Form2Deactivate')\r\n"
                                   "  object Panel1: TMyPanel\r\n"
                                   "    Left = 10\r\n    Top = 10\r\n    Width = 250\r\n"
                                   "    Height = 200\r\n    TabOrder = 1\r\n")
                    + bindings("Panel1", mouse)
                    + QStringLiteral("    object Gear1: TMyGear\r\n"
                                     "      Left = 20\r\n      Top = 20\r\n      Width = 100\r\n"
                                     "      Height = 100\r\n      TabOrder = 0\r\n")
                    + bindings("Gear1", mouse + QStringList{"Enter", "Exit"})
                    + QStringLiteral("    end\r\n"
                                     "    object Label1: TMyLabel\r\n"
                                     "      Left = 140\r\n      Top = 20\r\n"
                                     "      Caption = 'On the panel'\r\n")
                    + bindings("Label1", mouse)
                    + QStringLiteral("    end\r\n"
                                     "    object Panel2: TMyPanel\r\n"
                                     "      Left = 140\r\n      Top = 100\r\n      Width = 100\r\n"
                                     "      Height = 90\r\n      TabOrder = 1\r\n")
                    + bindings("Panel2", mouse)
                    + QStringLiteral("    end\r\n  end\r\n"
                                     "  object Edit1: TMyEdit\r\n"
                                     "    Left = 10\r\n    Top = 240\r\n    Width = 200\r\n"
                                     "    Height = 24\r\n    TabOrder = 0\r\n")
                    + bindings("Edit1", {"Enter", "Exit"}) + QStringLiteral("  end\r\nend\r\n"))
                       .toUtf8();
        const qtest::Dialect pascal = qtest::pascalFormProject(unitText.constData());
        ASSERT_TRUE(project.run(
            qtest::writeScriptProject(dir, pascal, formText.constData(), "Targets.IoT")));
        form = project.form;
        ASSERT_FALSE(form.isNull()) << project.errors.join('\n').toStdString();
        panel = qobject_cast<QWidget *>(form->findComponent(QStringLiteral("Panel1"))->object());
        innerPanel = qobject_cast<QWidget *>(
            form->findComponent(QStringLiteral("Panel2"))->object());
        label = qobject_cast<QWidget *>(form->findComponent(QStringLiteral("Label1"))->object());
        gear = qobject_cast<TMyGear *>(form->findComponent(QStringLiteral("Gear1"))->object());
        edit = qobject_cast<TMyEdit *>(form->findComponent(QStringLiteral("Edit1"))->object());
        ASSERT_TRUE(panel && innerPanel && label && gear && edit);
        // The form is made active, and the test waits for that, so the focus and the activation
        // events have settled before any test starts.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // What the handlers wrote since the last call, without the focus moving.
    QStringList mouseLines()
    {
        QStringList lines;
        for (const QString &line : std::as_const(project.output)) {
            // Lines ending in ' Enter' or ' Exit' are dropped, so focus changes that a click or an
            // activation may cause stay out of the comparison.
            if (!line.endsWith(QLatin1String(" Enter")) && !line.endsWith(QLatin1String(" Exit")))
                lines << line;
        }
        project.output.clear();
        return lines;
    }

    TempDir dir;
    QByteArray unitText;
    QByteArray formText;
    qtest::RunningProject project;
    QPointer<TZELScriptForm> form;
    QWidget *panel = nullptr;
    QWidget *innerPanel = nullptr;
    QWidget *label = nullptr;
    TMyGear *gear = nullptr;
    TMyEdit *edit = nullptr;
};

} // namespace

TEST_F(InputTargets, AClickRaisesTheMouseEventsOfTheControlUnderTheMouseAlone)
{
    // Lines written while the form opened (Show, Activate, Edit1 Enter) are discarded first.
    project.output.clear();
    struct Case
    {
        QWidget *target;
        QPoint at;
        const char *who;
    };
    // Each point is given in its target's own coordinates. (10,80) on Panel2 lies inside its 100
    // by 90 area. (60,180) on Panel1 lies below Gear1, which ends at y 120, and left of Panel2,
    // which starts at x 140. (350,100) on the form lies right of Panel1, which ends at x 260.
    const Case cases[] = {{gear, {50, 50}, "Gear1"},
                          {label, {5, 5}, "Label1"},
                          {innerPanel, {10, 80}, "Panel2"},
                          {panel, {60, 180}, "Panel1"},
                          {form, {350, 100}, "Form2"}};
    for (const Case &c : cases) {
        // Where a user clicks: the widget Qt finds at that point of the form.
        const QPoint inForm = c.target->mapTo(form, c.at);
        // childAt gives the deepest child under the point, or null over bare form, and then the
        // form itself receives the click; the receiver may be a widget inside the target, but it
        // must never be a sibling or a parent.
        QWidget *hit = form->childAt(inForm);
        QWidget *receiver = hit ? hit : form.data();
        ASSERT_TRUE(receiver == c.target || c.target->isAncestorOf(receiver)) << c.who;
        const QPoint at = receiver->mapFrom(form, inForm);
        QTest::mouseClick(receiver, Qt::LeftButton, {}, at);
        const QString who = QLatin1String(c.who);
        // One click gives MouseDown, then Click, then MouseUp, with Click before MouseUp, and only
        // from the target, with nothing from the panels or the form beneath it.
        EXPECT_EQ(mouseLines(), (QStringList{who + " MouseDown", who + " Click", who + " MouseUp"}))
            << c.who;
        // The double click and the release that follows it must give DblClick, then MouseDown and
        // MouseUp, and no second Click.
        QTest::mouseDClick(receiver, Qt::LeftButton, {}, at);
        QTest::mouseRelease(receiver, Qt::LeftButton, {}, at);
        EXPECT_EQ(mouseLines(), (QStringList{who + " DblClick", who + " MouseDown", who + " MouseUp"}))
            << c.who;
    }
    EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
}

TEST_F(InputTargets, TheFormOpensOnItsFirstControlInTabOrderAndEntersItOnce)
{
    // At opening the focus is on the edit's inner line edit, because Edit1 comes first in the
    // form's tab order, and the form's events come in the order Show, Activate, then a single
    // Enter.
    EXPECT_EQ(QApplication::focusWidget(), edit->lineEdit());
    EXPECT_EQ(project.output, (QStringList{"Form2 Show", "Form2 Activate", "Edit1 Enter"}));
    project.output.clear();
    // Another window and back: the edit keeps the focus and is not entered again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(QApplication::focusWidget(), edit->lineEdit());
    // Leaving and coming back gives only Deactivate and Activate, with no Exit or Enter for the
    // edit.
    EXPECT_EQ(project.output, (QStringList{"Form2 Deactivate", "Form2 Activate"}));
    project.output.clear();
    // Tab follows TabOrder: the panel takes no focus, the gear on it comes next.
    QTest::keyClick(edit->lineEdit(), Qt::Key_Tab);
    EXPECT_TRUE(gear->hasFocus());
    // The edit's Exit comes before the gear's Enter.
    EXPECT_EQ(project.output, (QStringList{"Edit1 Exit", "Gear1 Enter"}));
    EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
}

// Minimising and restoring, or another program taking the keyboard, leave the form shown and
// the program's active form; hiding and showing it raise OnHide and OnShow.
TEST_F(InputTargets, MinimisingTheFormOrLeavingTheProgramNeitherHidesNorDeactivatesIt)
{
    project.output.clear();
    form->showMinimized();
    ASSERT_TRUE(qtest::waitUntil([&] { return form->isMinimized(); }));
    form->showNormal();
    ASSERT_TRUE(qtest::waitUntil([&] { return !form->isMinimized(); }));
    // Clearing the application's active window takes the keyboard away from the form, and
    // activating the form again must then raise neither Deactivate nor Activate.
    QApplication::setActiveWindow(nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(mouseLines(), QStringList{});
    // Unlike minimising, setting the Visible property must raise OnHide and then OnShow.
    form->setProperty("Visible", false);
    form->setProperty("Visible", true);
    EXPECT_EQ(mouseLines(), (QStringList{"Form2 Hide", "Form2 Show"}));
    EXPECT_TRUE(project.errors.isEmpty()) << project.errors.join('\n').toStdString();
}
