// The close action a form's OnClose handler chooses: caFree frees the form and its devices once
// the close has been delivered, caMinimize keeps it open, minimised, and says so.
#include "runtime/component/MyIDEComponent.h"
#include "runtime/engine/EngineInstance.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/engine/Scripter.h"

#include "platform/core/ClassRegistry.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::testing::TempDir;

namespace {

// An empty device class placed on the form. Its destruction is counted through the engine's
// running information, which shows whether the form's devices went with it.
class TCloseProbeDevice : public TZELIDEComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE TCloseProbeDevice() = default;
};

struct CloseCase
{
    // The TCloseAction constant that the Pascal handler assigns.
    const char *action;
    // Whether the form is gone once pending events have been processed.
    bool freed;
    // Whether the form stays visible and minimised.
    bool minimized;
    // What a script reads of the form afterwards.
    TZELScriptForm::TWindowState windowState;
};

class CloseAction : public ::testing::TestWithParam<CloseCase>
{
protected:
    void SetUp() override
    {
        // Registration lets the form text name TCloseProbeDevice.
        quenvaris::platform::registerClass<TCloseProbeDevice>();
        // The form has no owner: closing it does not end the run, so what stays is its own.
        dir.write("Unit1.pascal", "uses Unit2;\r\nvar F: TForm2;\r\nbegin\r\n"
                                  "  F := TForm2.Create(nil);\r\n  F.Show;\r\nend;");
        dir.write("Unit2.pascal",
                  QStringLiteral("{$FORM TForm2, Unit2.form}\r\n\r\n"
                                 "procedure FormClose(Sender: TObject;\r\n"
                                 "  var Action: TCloseAction);\r\n"
                                 "begin\r\n  Action := %1;\r\nend;\r\n\r\nbegin\r\nend;\r\n")
                      .arg(QLatin1String(GetParam().action))
                      .toUtf8());
        // The SaveEvents entry binds OnClose to FormClose, and Probe1 is the one device whose
        // destruction is counted.
        dir.write("Unit2.form", "object Form2: TZELScriptForm\r\n"
                                "  SaveEvents.Strings = (\r\n    'OnClose=FormClose')\r\n"
                                "  object Probe1: TCloseProbeDevice\r\n  end\r\nend\r\n");
        project = dir.write("P.IoT", "[Files]\r\nFile1=Unit1.pascal\r\nFile2=Unit2.pascal\r\n"
                                     "FileCount=2\r\nMainUnit=Unit1\r\n");
        engine = static_cast<TMyIDEEngine *>(CreateMyEngine(nullptr));
        // Only ropComponentDestroyed notices are counted; with one device on the form, a freed
        // form gives exactly one.
        engine->SetOnRunningInformation([this](IIDEComponentStatus *s) {
            if (s->GetRunOperation() == ropComponentDestroyed)
                ++destroyed;
        });
    }
    void TearDown() override
    {
        // Forms without an owner outlive the run; the next case starts without them.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *f = qobject_cast<TZELScriptForm *>(w);
            // Only forms that have a status and no owner are freed here, which leaves other
            // top-level widgets alone.
            if (f && f->hasStatus() && !f->owner())
                f->free();
        }
        // The engine is freed after any leftover forms.
        engine->free();
    }

    TempDir dir;
    QString project;
    TMyIDEEngine *engine = nullptr;
    int destroyed = 0;
};

} // namespace

TEST_P(CloseAction, TheFormFollowsTheActionItsHandlerChose)
{
    ASSERT_TRUE(engine->OpenProject(project));
    engine->RunMyProject(rmExternally);
    QPointer<TZELScriptForm> form;
    // The last top-level form with a status is taken to be the one the script showed.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<TZELScriptForm *>(w);
        if (f && f->hasStatus())
            form = f;
    }
    ASSERT_TRUE(form);
    form->close();
    ASSERT_TRUE(form) << "never freed inside its own close";
    // The check after close shows that freeing is deferred. processEvents then delivers it, so
    // only after this does the QPointer turn null for caFree.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.isNull(), GetParam().freed);
    EXPECT_EQ(destroyed, GetParam().freed ? 1 : 0) << "the form's device went with it";
    if (form) {
        EXPECT_EQ(form->isMinimized(), GetParam().minimized);
        EXPECT_EQ(form->isVisible(), GetParam().minimized);
        // The C++ accessor and the property a script reads must agree. For caHide both stay
        // wsNormal even though the form is hidden.
        EXPECT_EQ(form->WindowState(), GetParam().windowState);
        EXPECT_EQ(form->property("WindowState").toInt(), int(GetParam().windowState));
    }
}

// The name generator uses the action string, so the cases are named caFree, caMinimize and caHide.
INSTANTIATE_TEST_SUITE_P(Actions, CloseAction,
                         ::testing::Values(
                             CloseCase{"caFree", true, false, TZELScriptForm::wsNormal},
                             CloseCase{"caMinimize", false, true, TZELScriptForm::wsMinimized},
                             CloseCase{"caHide", false, false, TZELScriptForm::wsNormal}),
                         [](const auto &info) { return std::string(info.param.action); });

#include "close_action_test.moc"
