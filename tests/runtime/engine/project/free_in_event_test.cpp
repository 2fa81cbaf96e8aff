/*
 * Runs one project in both the Pascal and the Basic dialect, and its event handlers free objects
 * while those objects are still delivering the event that called them. SetUp writes the project,
 * opens it, runs it externally and picks out the shown form. One test waits for the edit's
 * OnChange to free the test device whose update changed the edit, and the other clicks the form so
 * that its OnClick frees the form itself. Both then check that no script error was reported.
 * QPointer members turn null when these deletions happen, so the tests never touch a freed object.
 */
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/engine/Scripter.h"

#include "support/TempDir.h"

#include "ScriptProject.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::platform::Component;
using quenvaris::testing::Dialect;
using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

namespace {

// A form whose edit shows a test device's random item (never focused, so that it shows every
// value); the edit's OnChange frees the device, and a click on the form frees the form.
const char kForm[] = "object Form2: TZELScriptForm\r\n"
                     "  Caption = 'Free'\r\n"
                     "  ClientHeight = 120\r\n"
                     "  ClientWidth = 200\r\n"
                     "  SaveEvents.Strings = (\r\n"
                     "    'OnClick=FormClick')\r\n"
                     "  object Edit1: TMyEdit\r\n"
                     "    Left = 8\r\n"
                     "    Top = 8\r\n"
                     "    Width = 100\r\n"
                     "    Height = 24\r\n"
                     "    TabStop = False\r\n"
                     "    OnChange = Edit1Change\r\n"
                     "  end\r\n"
                     "  object MyTestDevice1: TMyTestDevice\r\n"
                     "    GUIDSource = 4712\r\n"
                     "    ActivateOnDesign = False\r\n"
                     "    AutoActivateOnRun = True\r\n"
                     "    OPCServer.ServerName = 'TMyTestDevice'\r\n"
                     "    OPCServer.Active = False\r\n"
                     "    OPCServer.OPCGroups = <\r\n"
                     "      item\r\n"
                     "        Name = 'default'\r\n"
                     "        IsActive = True\r\n"
                     "        OPCItems = <\r\n"
                     "          item\r\n"
                     "            ItemID = 'Integer random'\r\n"
                     "            IsActive = True\r\n"
                     "            Active = True\r\n"
                     "          end>\r\n"
                     "      end>\r\n"
                     "    OPCGUI.Items = <\r\n"
                     "      item\r\n"
                     "        Control = Edit1\r\n"
                     "        CtrlPropName = 'Edit1'\r\n"
                     "        OPCGroup = 'default'\r\n"
                     "        OPCItem = 'Integer random'\r\n"
                     "      end>\r\n"
                     "    UpdateRate = 5\r\n"
                     "  end\r\n"
                     "end\r\n";

// Each entry gives a main unit that creates and shows TForm2, and a form unit whose Edit1Change
// frees MyTestDevice1 and whose FormClick frees its Sender; the entry's name also names the
// instantiated tests.
const Dialect kDialects[] = {
    {"Pascal",
     "Unit1.pascal",
     "uses\r\n  Unit2;\r\n\r\nvar\r\n  MainForm: TForm2;\r\n"
     "begin\r\n  MainForm := TForm2.Create(MyApplication);\r\n  MainForm.Show;\r\nend;",
     "Unit2.pascal",
     "{$FORM TForm2, Unit2.form}\r\n\r\n"
     "procedure Edit1Change(Sender: TObject);\r\nbegin\r\n  MyTestDevice1.Free;\r\nend;\r\n\r\n"
     "procedure FormClick(Sender: TObject);\r\nbegin\r\n  Sender.Free;\r\nend;\r\n\r\n"
     "begin\r\nend;\r\n",
     0},
    {"Basic",
     "Unit1.basic",
     "USES\r\n  Unit2\r\n\r\nDIM MainForm AS TForm2\r\n\r\n"
     "MainForm = TForm2.Create(MyApplication)\r\nMainForm.Show\r\n",
     "Unit2.basic",
     "#FORM TForm2, Unit2.form\r\n\r\n"
     "SUB Edit1Change(Sender)\r\n  MyTestDevice1.Free\r\nEND SUB\r\n\r\n"
     "SUB FormClick(Sender)\r\n  Sender.Free\r\nEND SUB\r\n",
     1},
};

// Run under AddressSanitizer: what a handler frees must outlive the delivery that called it.
class FreeInEvent : public ::testing::TestWithParam<Dialect>
{
protected:
    void SetUp() override
    {
        const Dialect &d = GetParam();
        const QString project = qtest::writeScriptProject(dir, d, kForm, QStringLiteral("Free.IoT"));
        engine = static_cast<TMyIDEEngine *>(CreateMyEngine(nullptr));
        RegisterPaletteComponents(engine);
        // Script errors are collected instead of failing at once, so each test can check them
        // after the events it provoked, including errors raised inside a handler that freed its
        // caller.
        engine->scripter()->OnError = [this](const quenvaris::platform::script::ScriptError &error) {
            errors << error.text();
        };
        ASSERT_TRUE(engine->OpenProject(project));
        engine->RunMyProject(rmExternally);
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // Only a visible TZELScriptForm for which hasStatus holds is taken from the top-level
        // widgets; if more than one matches, the last one found is kept.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *f = qobject_cast<TZELScriptForm *>(w);
            if (f && f->isVisible() && f->hasStatus())
                form = f;
        }
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override { engine->free(); }

    TempDir dir;
    TMyIDEEngine *engine = nullptr;
    // The QPointer turns null once the form is deleted, which is what the click test waits for.
    QPointer<TZELScriptForm> form;
    QStringList errors;
};

TEST_P(FreeInEvent, AChangeHandlerFreesTheDeviceWhoseRoundCalledIt)
{
    // The device's item value changes Edit1, and the edit's OnChange frees the device in the
    // middle of that delivery; waitUntil reports true once the QPointer has gone null.
    QPointer<QObject> device = form->findComponent(QStringLiteral("MyTestDevice1"))->object();
    ASSERT_FALSE(device.isNull());
    EXPECT_TRUE(qtest::waitUntil([&] { return device.isNull(); }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_FALSE(form.isNull());
    // After the free, the form still exists but no longer lists the device among its components.
    EXPECT_EQ(form->findComponent(QStringLiteral("MyTestDevice1")), nullptr);
}

TEST_P(FreeInEvent, AFormFreesItselfFromItsOwnOnClick)
{
    // The point lies on the form below Edit1, which ends at y 32 (Top 8 plus Height 24), so the
    // click goes to the form and not to the edit.
    const QPointF at(20, 60);
    QMouseEvent press(QEvent::MouseButtonPress,
                      at,
                      form->mapToGlobal(at),
                      Qt::LeftButton,
                      Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease,
                        at,
                        form->mapToGlobal(at),
                        Qt::LeftButton,
                        Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers both events before it returns, so FormClick has already run by the next
    // line; the form must survive that call, and its deletion may only come afterwards, which
    // waitUntil then checks.
    QCoreApplication::sendEvent(form, &press);
    QCoreApplication::sendEvent(form, &release);
    EXPECT_FALSE(form.isNull()) << "freed inside its own click";
    EXPECT_TRUE(qtest::waitUntil([&] { return form.isNull(); }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Each test is instantiated once per dialect, named after the dialect, for example
// Dialects/FreeInEvent.AFormFreesItselfFromItsOwnOnClick/Pascal.
INSTANTIATE_TEST_SUITE_P(Dialects,
                         FreeInEvent,
                         ::testing::ValuesIn(kDialects),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
