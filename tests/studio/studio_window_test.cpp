#include "studio/FileTabs.h"
#include "studio/LogTree.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"
#include "studio/StudioSettings.h"

#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/MyInspector.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/controls/MyLabel.h"

#include "platform/ide/designer/FormDesigner.h"

#include "platform/ide/project/ProjectFile.h"

#include "support/TempDir.h"
#include "support/Waiting.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenvaris;
using namespace quenvaris::studio;

namespace {

using quenvaris::testing::waitUntil;

// The studio under the sanitizers on a busy machine takes its time.
constexpr int kPatience = 20000;

class StudioWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime::setProjectsFolderOverride(dir.file(QStringLiteral("projects")));
        setStudioIniFileOverride(dir.file(QStringLiteral("QuenvarisStudio.ini")));
        runtime::registerDesignEditors();
        window = new TZELYORMainForm;
        window->resize(1280, 800);
        window->show();
    }
    void TearDown() override
    {
        delete window;
        runtime::setProjectsFolderOverride(QString());
        setStudioIniFileOverride(QString());
    }
    void shoot(const char *name)
    {
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        window->grab().save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/") + QLatin1String(name));
    }

    quenvaris::testing::TempDir dir;
    TZELYORMainForm *window = nullptr;
};

TEST_F(StudioWindow, StartsWithTheFoldersAndANewPascalProjectInFormView)
{
    ASSERT_TRUE(waitUntil([&] { return window->fileTabs()->count() == 2; }, kPatience));
    EXPECT_TRUE(QDir(runtime::demoProjectsFolder()).exists());
    EXPECT_TRUE(QDir(runtime::myProjectsFolder()).exists());
    runtime::IMyEngine *engine = runtime::GetMyEngine();
    EXPECT_EQ(engine->GetProjectName(), "Project1");
    ASSERT_NE(engine->GetActiveFile(), nullptr);
    EXPECT_TRUE(engine->GetActiveFile()->IsForm());
    EXPECT_TRUE(window->commands()->acRun->isEnabled());
    EXPECT_TRUE(window->windowTitle().startsWith("Quenvaris Studio "));
    waitUntil([] { return false; }, 300);
    shoot("studio_new_project.png");
}

TEST_F(StudioWindow, TheInspectorShowsTheDesignersSelectionAndItsEditsAreDesignerSteps)
{
    ASSERT_TRUE(waitUntil([&] { return window->fileTabs()->count() == 2; }, kPatience));
    runtime::IMyEngine *engine = runtime::GetMyEngine();
    platform::TIDEFormDesigner *designer = engine->GetDesigner();
    ASSERT_NE(designer, nullptr);
    platform::Component *label = designer->insertComponent(
        &runtime::TMyLabel::staticMetaObject, designer->form(), QRect(40, 40, 120, 20));
    ASSERT_NE(label, nullptr);
    designer->setSelection({label});
    EXPECT_TRUE(window->fInspector->rowNames().contains("Caption"));
    EXPECT_EQ(window->fInspector->valueText("Name"), label->name());

    ASSERT_TRUE(window->fInspector->setValueText("Caption", "Temperature"));
    EXPECT_EQ(label->object()->property("Caption").toString(), "Temperature");
    EXPECT_TRUE(engine->CanUndoDesigner());
    EXPECT_TRUE(engine->NextUndoDesignerAction().contains("Caption"))
        << qPrintable(engine->NextUndoDesignerAction());
    engine->UndoDesigner();
    EXPECT_EQ(label->object()->property("Caption").toString(), label->name());
    waitUntil([] { return false; }, 300);
    shoot("studio_inspector_selection.png");
}

} // namespace
