#include "studio/FileTabs.h"
#include "studio/LogTree.h"
#include "studio/MRUfiles.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"
#include "studio/StudioSettings.h"

#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/devices/MyTestDevice.h"
#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ProjectTree.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"

#include "StudioSession.h"
#include "StudioTestSupport.h"

#include "support/LauncherRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

using namespace quenvaris;
using namespace quenvaris::studio;
using namespace quenvaris::runtime;

namespace {

using quenvaris::testing::copyFolder;
using quenvaris::testing::drawnAtItsPlace;
using quenvaris::testing::readLauncherStatus;
using quenvaris::testing::runForm;
using quenvaris::testing::waitUntil;

// The studio under the sanitizers on a busy machine takes its time.
constexpr int kPatience = quenvaris::testing::StudioSession::patience;

// A user's day in the studio: from an empty folder to a designed, saved project that runs in
// the studio and in the launcher, and back through the recent and demo menus.
class StudioDay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        copyFolder(QStringLiteral(QUENVARIS_DEMOS_FOLDER), projects + QStringLiteral("/demos"));
        ASSERT_TRUE(session.start(QSize(1280, 800)));
        window = session.window;
        engine = session.engine;
        dialogs = session.dialogs;
    }
    void TearDown() override
    {
        qunsetenv("QUENVARIS_TEST_STATUS_FILE");
        qunsetenv("QUENVARIS_TEST_CLOSE_FILE");
    }
    QImage shoot(const char *name) { return session.shoot(name); }
    void trigger(QAction *action)
    {
        window->commands()->updateActions();
        ASSERT_TRUE(action->isEnabled()) << qPrintable(action->objectName());
        action->trigger();
    }

    // Scratch projects folder and settings file; it deletes the window.
    quenvaris::testing::StudioSession session;
    quenvaris::testing::TempDir &dir = session.dir;
    const QString &projects = session.projects;
    TZELYORMainForm *window = nullptr;
    TMyIDEEngine *engine = nullptr;
    std::shared_ptr<quenvaris::testing::ScriptedDialogs> dialogs;
};

TEST_F(StudioDay, DesignSaveRunInTheStudioAndTheLauncherThenReopenAndOpenADemo)
{
    // Design: a test device linked to an installation, a label bound to one of its items.
    platform::TIDEFormDesigner *designer = engine->GetDesigner();
    ASSERT_NE(designer, nullptr);
    platform::Component *form = designer->form();
    auto *installation = static_cast<TMySimpleInstallation *>(designer->insertComponent(
        &TMySimpleInstallation::staticMetaObject, form, QRect(24, 24, 28, 28)));
    auto *device = static_cast<TMyTestDevice *>(designer->insertComponent(
        &TMyTestDevice::staticMetaObject, form, QRect(72, 24, 28, 28)));
    auto *label = static_cast<TMyLabel *>(designer->insertComponent(
        &TMyLabel::staticMetaObject, form, QRect(24, 96, 120, 20)));
    ASSERT_TRUE(installation && device && label) << qPrintable(designer->lastError());
    device->SetMyInstallation(installation);
    device->WizardBuildOPCMap();
    TMyOPCItem *maximum = device->OPCGroups()->GetItem(0)->OPCItems()->FindOPCItem(
        QStringLiteral("Integer max"));
    maximum->SetActive(true);
    device->AddGUIItem(maximum, label, QString());
    designer->notifyChanged(QStringLiteral("Bind"));
    // The form with its two components and the label on the surface.
    QImage picture = shoot("studio_day_1_designed.png");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fZELIDEFormDesignComponent), "");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fileTabs()), "");

    // Save everything into a folder of its own.
    const QString folder = projects + QStringLiteral("/myprojects/Day/");
    QDir().mkpath(folder);
    dialogs->fileNames = {folder + "Unit2.pascal", folder + "Unit1.pascal", folder + "Day.IoT"};
    trigger(window->commands()->acSaveAll);
    ASSERT_TRUE(QFile::exists(folder + "Day.IoT"));
    ASSERT_FALSE(engine->AnyFileModified());

    // Run in the studio: the logs fill, the designer is locked and the studio stays open.
    trigger(window->commands()->acRun);
    ASSERT_TRUE(waitUntil([] { return runForm() != nullptr; }, kPatience));
    EXPECT_TRUE(engine->RunMode());
    EXPECT_GT(window->fLogTreeTimeLine->rootCount(), 2);
    EXPECT_EQ(window->fLogTreeComponent->lineText(0), "TMyApplication");
    EXPECT_FALSE(window->close()) << "closing is refused while the project runs";
    window->commands()->updateActions();
    EXPECT_FALSE(window->commands()->acRun->isEnabled());
    EXPECT_TRUE(waitUntil([] {
        auto *shown = runForm() ? runForm()->findChild<TMyLabel *>() : nullptr;
        return shown && shown->Caption() == QLatin1String("2147483647");
    }, kPatience)) << "the bound value reaches the label of the running form";
    // The run's reports in the Timeline; the bound value on the running form's label.
    picture = shoot("studio_day_2_running.png");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fLogTreeTimeLine), "");
    EXPECT_EQ(drawnAtItsPlace(runForm()->grab().toImage(), runForm()->findChild<TMyLabel *>()), "");

    runForm()->close();
    ASSERT_TRUE(waitUntil([&] { return !engine->RunMode(); }, kPatience));
    const int lines = window->fLogTreeTimeLine->rootCount();
    EXPECT_GT(lines, 0) << "the logs of the run stay";
    window->commands()->updateActions();
    EXPECT_TRUE(window->commands()->acRun->isEnabled());
    // The run's reports stay in the Timeline.
    picture = shoot("studio_day_3_after_run.png");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fLogTreeTimeLine), "");

    // Run externally: the studio waits minimised for the launcher it started.
    // The launcher's form is closed as soon as it shows the bound value.
    const QString status = dir.file(QStringLiteral("launcher-status.txt"));
    const QString closeFile = dir.file(QStringLiteral("launcher-close"));
    qputenv("QUENVARIS_TEST_STATUS_FILE", status.toUtf8());
    qputenv("QUENVARIS_TEST_CLOSE_FILE", closeFile.toUtf8());
    trigger(window->commands()->actRunExternally);
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(window->commands()->watchingLauncher());
    const QString shownLabel = form->name() + '.' + label->name() + QStringLiteral(".Caption");
    EXPECT_TRUE(
        waitUntil([&] { return readLauncherStatus(status).value(shownLabel) == "2147483647"; },
                  60000))
        << "the launcher shows the bound value as " << qPrintable(shownLabel);
    QFile(closeFile).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return !window->commands()->watchingLauncher(); }, 60000));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->fLogTreeTimeLine->rootCount(), lines) << "an external run logs nothing";

    // Open a demo, then reopen the day's project from the recent menu.
    QMenu *demos = window->commands()->demoMenu();
    QAction *tracker = nullptr;
    for (QAction *a : demos->actions()) {
        if (a->text() == QLatin1String("Tracker.IoT"))
            tracker = a;
    }
    ASSERT_NE(tracker, nullptr);
    tracker->trigger();
    EXPECT_TRUE(engine->GetProjectFileName().endsWith("Tracker.IoT"));
    // The demo's files in the tabs and the project tree.
    picture = shoot("studio_day_4_demo.png");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fileTabs()), "");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fZELIDEProjectTree), "");

    dialogs->fileNames = {folder + "Day.IoT"};
    trigger(window->commands()->acOpenProject);
    EXPECT_EQ(window->fMRUFiles->Files().size(), 2);
    QMenu *reopen = window->commands()->reopenMenu();
    ASSERT_EQ(reopen->actions().size(), 2);
    reopen->actions().front()->trigger(); // the oldest entry: the demo
    EXPECT_TRUE(engine->GetProjectFileName().endsWith("Tracker.IoT"));
    reopen->actions().front()->trigger(); // now the day's project is the older one
    EXPECT_EQ(engine->GetProjectFileName(), folder + "Day.IoT");
}

TEST_F(StudioDay, AScriptErrorAtRunIsShownAndItsLineMarkedInTheMemo)
{
    platform::TIDEProjectFile *main = engine->GetMainUnit();
    ASSERT_NE(main, nullptr);
    main->Script.replace(QStringLiteral("MainForm.Show;"), QStringLiteral("MainForm.Show;\r\n  X := ;"));
    const QString folder = projects + QStringLiteral("/myprojects/Broken/");
    QDir().mkpath(folder);
    dialogs->fileNames = {folder + "Unit2.pascal", folder + "Unit1.pascal", folder + "Broken.IoT"};
    trigger(window->commands()->acRun);
    ASSERT_FALSE(dialogs->messages.isEmpty());
    EXPECT_TRUE(dialogs->messages.back().startsWith("Unit1(")) << qPrintable(dialogs->messages.back());
    EXPECT_FALSE(engine->RunMode());
    EXPECT_EQ(engine->GetActiveFile(), main);
    EXPECT_GT(window->fIDEMemo->errorLine(), 0);
    window->commands()->updateActions();
    EXPECT_TRUE(window->commands()->acRun->isEnabled());
}

} // namespace
