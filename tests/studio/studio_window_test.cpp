/*
 * Runs the studio's main window against a scratch folder and checks how it starts and how the
 * inspector works with the form designer. Before the window is built, the fixture points the
 * projects folder and the settings file into a temporary directory. It then shows the window at
 * 1280 by 800. Teardown deletes the window before clearing both overrides. Each test first waits
 * for the file tabs to hold two entries, because the new project arrives after the window is
 * shown. Grabbed pictures are checked part by part with drawnAtItsPlace, where every check expects
 * an empty answer.
 */
#include "studio/FileTabs.h"
#include "studio/LogTree.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"
#include "studio/StudioSettings.h"

#include "runtime/controls/MyLabel.h"
#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/MyInspector.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ProjectTree.h"

#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/palette/PaletteToolbar.h"
#include "platform/ide/project/ProjectFile.h"

#include "support/TempDir.h"
#include "support/Waiting.h"

#include "PictureOracle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace quenvaris;
using namespace quenvaris::studio;

namespace {

using quenvaris::testing::drawnAtItsPlace;
using quenvaris::testing::waitUntil;

// The studio under the sanitizers on a busy machine takes its time.
constexpr int kPatience = 20000;

class StudioWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both overrides are set before the window is constructed, so the window reads and creates
        // its projects and settings inside the temporary directory from its very start.
        runtime::setProjectsFolderOverride(dir.file(QStringLiteral("projects")));
        setStudioIniFileOverride(dir.file(QStringLiteral("QuenvarisStudio.ini")));
        runtime::registerDesignEditors();
        window = new TZELYORMainForm;
        window->resize(1280, 800);
        window->show();
    }
    // The window is deleted while the overrides still point into the temporary directory. Only
    // after that are they reset to empty strings.
    void TearDown() override
    {
        delete window;
        runtime::setProjectsFolderOverride(QString());
        setStudioIniFileOverride(QString());
    }
    // Saves the window's picture and answers it.
    QImage shoot(const char *name)
    {
        // The screenshot folder is created on each call because QImage::save does not create
        // missing directories. The grabbed image is returned whether or not the save succeeded.
        QDir().mkpath(QStringLiteral(QUENVARIS_SCREENSHOT_DIR));
        const QImage picture = window->grab().toImage();
        picture.save(QStringLiteral(QUENVARIS_SCREENSHOT_DIR "/") + QLatin1String(name));
        return picture;
    }

    quenvaris::testing::TempDir dir;
    TZELYORMainForm *window = nullptr;
};

TEST_F(StudioWindow, StartsWithTheFoldersAndANewPascalProjectInFormView)
{
    // Two tabs are the sign that the startup project is in place. The engine is read only after
    // that, and this wait is the only one given kPatience.
    ASSERT_TRUE(waitUntil([&] { return window->fileTabs()->count() == 2; }, kPatience));
    EXPECT_TRUE(QDir(runtime::demoProjectsFolder()).exists());
    EXPECT_TRUE(QDir(runtime::myProjectsFolder()).exists());
    runtime::IMyEngine *engine = runtime::GetMyEngine();
    EXPECT_EQ(engine->GetProjectName(), "Project1");
    ASSERT_NE(engine->GetActiveFile(), nullptr);
    EXPECT_TRUE(engine->GetActiveFile()->IsForm());
    EXPECT_TRUE(window->commands()->acRun->isEnabled());
    EXPECT_TRUE(window->windowTitle().startsWith("Quenvaris Studio "));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(waitUntil(
        [&] { return engine->GetDesigner() && engine->GetDesigner()->formWidget()->isVisible(); }));
    // The new project's form on the design surface, the palette above it, its two files in the
    // tabs and in the project tree, the inspector beside them.
    const QImage picture = shoot("studio_new_project.png");
    // Each part must give an empty answer from drawnAtItsPlace. A non-empty answer is printed by
    // the failing EXPECT_EQ.
    const QWidget *parts[] = {window->fZELIDEFormDesignComponent,
                              window->fIDEPaletteToolbar1,
                              window->fileTabs(),
                              window->fZELIDEProjectTree,
                              window->inspectorTabs(),
                              window->fInspector};
    for (const QWidget *part : parts)
        EXPECT_EQ(drawnAtItsPlace(picture, part), "");
}

TEST_F(StudioWindow, TheInspectorShowsTheDesignersSelectionAndItsEditsAreDesignerSteps)
{
    ASSERT_TRUE(waitUntil([&] { return window->fileTabs()->count() == 2; }, kPatience));
    runtime::IMyEngine *engine = runtime::GetMyEngine();
    platform::TIDEFormDesigner *designer = engine->GetDesigner();
    ASSERT_NE(designer, nullptr);
    // The label is placed at 40,40 with a size of 120 by 20 on the designer's form. Selecting it
    // afterwards is what gives the inspector its rows.
    platform::Component *label = designer->insertComponent(
        &runtime::TMyLabel::staticMetaObject, designer->form(), QRect(40, 40, 120, 20));
    ASSERT_NE(label, nullptr);
    designer->setSelection({label});
    EXPECT_TRUE(window->fInspector->rowNames().contains("Caption"));
    EXPECT_EQ(window->fInspector->valueText("Name"), label->name());

    // An edit made through the inspector must reach the label's property and must also land on the
    // designer's undo stack as a step named after the property.
    ASSERT_TRUE(window->fInspector->setValueText("Caption", "Temperature"));
    EXPECT_EQ(label->object()->property("Caption").toString(), "Temperature");
    EXPECT_TRUE(engine->CanUndoDesigner());
    EXPECT_TRUE(engine->NextUndoDesignerAction().contains("Caption"))
        << qPrintable(engine->NextUndoDesignerAction());
    // Undo brings back the label's starting caption, which equals its name.
    engine->UndoDesigner();
    EXPECT_EQ(label->object()->property("Caption").toString(), label->name());
    // The label's rows in the inspector, the form with the label on the surface.
    ASSERT_TRUE(
        waitUntil([&] { return window->fInspector->valueText("Caption") == label->name(); }));
    const QImage picture = shoot("studio_inspector_selection.png");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fInspector), "");
    EXPECT_EQ(drawnAtItsPlace(picture, window->fZELIDEFormDesignComponent), "");
}

} // namespace
