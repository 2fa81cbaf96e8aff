/*
 * Runs a saved two-unit project, once in Pascal and once in Basic, whose form holds a probe
 * device. Engine callbacks collect the script's output, its errors, the run-status reports and how
 * often the application finished. One test opens, runs, closes the form and runs again, checking
 * each step. It also checks the order in which components are reported as created and destroyed.
 * The other test makes the main unit fail to compile and expects the run to end at once with the
 * error's unit and line.
 */
#include "runtime/component/MyIDEComponent.h"
#include "runtime/engine/EngineInstance.h"
#include "runtime/engine/MyApplication.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/engine/Scripter.h"

#include "platform/core/ClassRegistry.h"

#include "support/TempDir.h"

#include "ScriptProject.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using quenvaris::platform::Component;
using quenvaris::testing::Dialect;
using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

namespace {

// A minimal component with an invokable default constructor. SetUp registers it so the form's
// Probe1 entry can be created from its class name. Q_OBJECT needs the moc include at the end of
// the file.
class TRunProbeDevice : public TZELIDEComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE TRunProbeDevice() = default;
};

// The form stores Visible=False and Position=poScreenCenter as saved properties, and FormClose as
// its OnClose handler. GUIDSource 4711 is the name of the rtinfo subfolder that the run test
// expects to exist while the project runs.
const char kForm[] = "object Form2: TZELScriptForm\r\n"
                     "  Caption = 'Probe'\r\n"
                     "  ClientHeight = 200\r\n"
                     "  ClientWidth = 300\r\n"
                     "  SaveProps.Strings = (\r\n"
                     "    'Visible=False'\r\n"
                     "    'Position=poScreenCenter')\r\n"
                     "  SaveEvents.Strings = (\r\n"
                     "    'OnClose=FormClose')\r\n"
                     "  object Probe1: TRunProbeDevice\r\n"
                     "    GUIDSource = 4711\r\n"
                     "  end\r\n"
                     "end\r\n";

// Each dialect gives a name, the main unit's file and text, the form unit's file and text, and a
// language number: 0 for Pascal, 1 for Basic. The main unit creates TForm2, shows it and prints
// "shown <caption> <probe name>". The form unit's FormClose prints "closing Probe1" and sets
// Action to caNone.
const Dialect kDialects[] = {
    {"Pascal",
     "Unit1.pascal",
     "uses\r\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2;\r\n\r\nvar\r\n  MainForm: "
     "TForm2;\r\n"
     "begin\r\n  MainForm := TForm2.Create(MyApplication);\r\n  MainForm.Show;\r\n"
     "  WriteLn('shown ' + MainForm.Caption + ' ' + MainForm.Probe1.Name);\r\nend;",
     "Unit2.pascal",
     "{$FORM TForm2, Unit2.form}\r\n\r\nuses\r\n  Classes, Graphics, Controls, Forms, "
     "Dialogs;\r\n\r\n"
     "procedure FormClose(Sender: TObject; var Action: TCloseAction);\r\nbegin\r\n"
     "  WriteLn('closing ' + Probe1.Name);\r\n  Action := caNone;\r\nend;\r\n\r\nbegin\r\nend;\r\n",
     0},
    {"Basic",
     "Unit1.basic",
     "USES\r\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2\r\n\r\nDIM MainForm AS "
     "TForm2\r\n\r\n"
     "MainForm = TForm2.Create(MyApplication)\r\nMainForm.Show\r\n"
     "WriteLn(\"shown \" + MainForm.Caption + \" \" + MainForm.Probe1.Name)",
     "Unit2.basic",
     "#FORM TForm2, Unit2.form\r\n\r\nUSES\r\n  Classes, Graphics, Controls, Forms, Dialogs\r\n\r\n"
     "SUB FormClose(Sender, BYREF Action)\r\n  WriteLn(\"closing \" + Probe1.Name)\r\n"
     "  Action = caNone\r\nEND SUB\r\n",
     1},
};

class ProjectRun : public ::testing::TestWithParam<Dialect>
{
protected:
    // The probe class is registered before the project is written and opened. Every callback is
    // set before any run. Each status report is recorded as "<operation name> <class of the object
    // behind the status>".
    void SetUp() override
    {
        quenvaris::platform::registerClass<TRunProbeDevice>();
        const Dialect &d = GetParam();
        projectFile = qtest::writeScriptProject(dir, d, kForm, QStringLiteral("Probe.IoT"));
        engine = static_cast<TMyIDEEngine *>(CreateMyEngine(nullptr));
        engine->scripter()->OnOutput = [this](const QString &text) { output << text; };
        engine->scripter()->OnError = [this](const quenvaris::platform::script::ScriptError &error) {
            errors << error.text();
        };
        engine->SetOnRunningInformation([this](IIDEComponentStatus *s) {
            QObject *behind = statusController(s);
            reports << QStringLiteral("%1 %2").arg(QLatin1String(
                                                       runOperationName(s->GetRunOperation())),
                                                   Component::classNameOf(behind->metaObject()));
        });
        engine->SetOnAppFinished([this](QObject *) { ++finished; });
    }
    void TearDown() override { engine->free(); }

    TZELScriptForm *shownForm() const
    {
        // Only a visible top-level script form with hasStatus() true counts. Any other top-level
        // widget is skipped, and nullptr means no such form is shown.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TZELScriptForm *>(w);
            if (form && form->isVisible() && form->hasStatus())
                return form;
        }
        return nullptr;
    }

    TempDir dir;
    QString projectFile;
    TMyIDEEngine *engine = nullptr;
    QStringList output;
    QStringList errors;
    QStringList reports;
    int finished = 0;
};

} // namespace

TEST_P(ProjectRun, ASavedProjectRunsItsFormAndEndsWhenTheFormCloses)
{
    ASSERT_TRUE(engine->OpenProject(projectFile));
    // Opening alone neither enters run mode nor creates the rtinfo folder.
    EXPECT_FALSE(engine->RunMode()) << "opening loads the design forms as at design time";
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("rtinfo"))).exists());

    engine->RunMyProject(rmExternally);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(engine->RunMode());
    // Right after the run starts, the main unit has printed exactly one line.
    EXPECT_EQ(output, QStringList{"shown Probe Probe1"});

    TZELScriptForm *form = shownForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Probe");
    EXPECT_EQ(form->Position(), TZELScriptForm::poScreenCenter);
    ASSERT_NE(form->findComponent(QStringLiteral("Probe1")), nullptr);
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("rtinfo/4711"))).exists());

    // Processing events after close lets the close take effect before the checks. The run must
    // end, finished counts 1, and FormClose's line is the second output, even though it sets
    // Action to caNone.
    form->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(engine->RunMode());
    EXPECT_EQ(output.value(1), "closing Probe1");
    // Order of reports for one run: the application is created, the engine starts, the probe is
    // created, and the form is closed. Then the application finishes, and the destroying and
    // destroyed reports come in nested order, application outside probe.
    const QStringList expected{"ropApplicationCreated TMyApplication",
                               "ropAppStarting TMyIDEEngine",
                               "ropComponentCreating TRunProbeDevice",
                               "ropComponentCreated TRunProbeDevice",
                               "ropClosedForm TZELScriptForm",
                               "ropAppFinishing TMyApplication",
                               "ropComponentDestroying TMyApplication",
                               "ropComponentDestroying TRunProbeDevice",
                               "ropComponentDestroyed TRunProbeDevice",
                               "ropComponentDestroyed TMyApplication"};
    EXPECT_EQ(reports, expected);

    // A second run in a row starts afresh.
    engine->RunMyProject(rmExternally);
    ASSERT_NE(shownForm(), nullptr);
    shownForm()->close();
    QCoreApplication::processEvents();
    // finished keeps counting across runs, so the second close brings it to 2.
    EXPECT_EQ(finished, 2);
}

TEST_P(ProjectRun, AMainUnitThatDoesNotCompileEndsTheRunWithTheErrorsPlace)
{
    const Dialect &d = GetParam();
    dir.write(QLatin1String(d.mainFile),
              d.language == 0 ? "begin\r\n  NoSuchThing := 1;\r\nend;" : "\r\nNoSuchThing(1, 2\r\n");
    ASSERT_TRUE(engine->OpenProject(projectFile));
    try {
        engine->RunMyProject(rmExternally);
        ADD_FAILURE() << "the run started";
    } catch (const ScriptRunError &e) {
        EXPECT_EQ(e.error().unit.toLower(), "unit1");
        EXPECT_EQ(e.error().line, 2);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(engine->RunMode());
    EXPECT_EQ(shownForm(), nullptr);
}

// Each instance is named after the dialect, so the tests appear as .../Pascal and .../Basic.
INSTANTIATE_TEST_SUITE_P(Dialects, ProjectRun, ::testing::ValuesIn(kDialects), [](const auto &info) {
    return std::string(info.param.name);
});

#include "project_run_test.moc"
