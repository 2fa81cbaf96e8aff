/*
 * Tests how the project dialogs ask about unsaved changes when closing a project, starting a new
 * one or saving. A fixture engine with one modified unit talks to scripted dialogs. Each test
 * loads the answers and file names a user would give, runs a project action, then checks its
 * result, the questions and messages shown and the files left on disk.
 */
#include "platform/ide/IDEEngine.h"
#include "platform/ide/ProjectDialogs.h"

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quenvaris::platform;
using quenvaris::testing::ScriptedDialogs;
using quenvaris::testing::TempDir;

namespace {

// A kit engine whose project has one changed unit, the user's answers scripted.
class ProjectDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The deleter calls free() instead of delete; engine is declared after dir and dialogs, so
        // it is destroyed before them.
        engine = std::unique_ptr<TIDEEngine, void (*)(TIDEEngine *)>(createComponent<TIDEEngine>(
                                                                         nullptr),
                                                                     [](TIDEEngine *e) {
                                                                         e->free();
                                                                     });
        engine->setDialogs(dialogs);
        // Runs at each save dialog and points it at myprojects/<current project name> inside the
        // temporary directory.
        engine->projectDialogs().OnSaveDialog = [this](FileDialogRequest &request) {
            request.initialDir = dir.file(QStringLiteral("myprojects/") + engine->ProjectName());
        };
        unit = engine->NewUnit(slPascal, true);
        unit->Script = QStringLiteral("begin\r\nend;\r\n");
        // Marked changed by hand so the project starts with something to save.
        unit->Modified = true;
    }

    TempDir dir;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    // A function-pointer deleter has no default, so the pointer starts with a null one until SetUp
    // replaces it.
    std::unique_ptr<TIDEEngine, void (*)(TIDEEngine *)> engine{nullptr, nullptr};
    TIDEProjectFile *unit = nullptr;
};

struct Closing
{
    const char *name;
    // Runs one way of closing the project and returns whether it went ahead.
    std::function<bool(ProjectDialogs &)> run;
};

class ClosingAChangedProject : public ProjectDialogsTest,
                               public ::testing::WithParamInterface<Closing>
{};

} // namespace

TEST_P(ClosingAChangedProject, AsksOnceCancelKeepsAndNoGoesOnWithoutAskingAgain)
{
    ProjectDialogs &project = engine->projectDialogs();
    // Cancel stops the close: the one file remains and is still marked changed.
    dialogs->answers = {DialogAnswer::Cancel};
    EXPECT_FALSE(GetParam().run(project));
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to Project1?"});
    EXPECT_EQ(engine->Files().Count(), 1);
    EXPECT_TRUE(unit->Modified);

    dialogs->questions.clear();
    dialogs->answers = {DialogAnswer::No};
    // No closes without saving, after the same single question.
    EXPECT_TRUE(GetParam().run(project));
    EXPECT_EQ(dialogs->questions, QStringList{"Save changes to Project1?"});
    // What follows a close (a new project) has nothing left to ask about.
    dialogs->questions.clear();
    EXPECT_TRUE(project.newProject());
    EXPECT_TRUE(dialogs->questions.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways,
    ClosingAChangedProject,
    ::testing::Values(Closing{"NewProject", [](ProjectDialogs &p) { return p.newProject(); }},
                      Closing{"CloseAll", [](ProjectDialogs &p) { return p.closeAll(); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProjectDialogsTest, YesSavesEveryUnitAndTheProjectAndACancelledDialogLeavesNoFolder)
{
    ProjectDialogs &project = engine->projectDialogs();
    const QString folder = dir.file(QStringLiteral("myprojects/Project1"));
    dialogs->answers = {DialogAnswer::Yes};
    // A single empty file name is the only answer, and the save then reports failure.
    dialogs->fileNames = {QString()};
    EXPECT_FALSE(project.saveChangesFirst());
    EXPECT_FALSE(QDir(folder).exists()) << "made for the dialog, gone with it";
    // The folder set by the OnSaveDialog hook reached the request.
    EXPECT_EQ(dialogs->fileRequests.at(0).initialDir, folder);

    TIDEProjectFile *added = engine->NewUnit(slPascal, false); // never typed into
    EXPECT_FALSE(added->Modified);
    // Unit2 is not changed itself, yet it still counts as unsaved work of the project.
    EXPECT_TRUE(engine->HasUnsavedChanges()) << "a new unit is a change of the project";
    dialogs->answers = {DialogAnswer::Yes};
    // Names for Unit1, Unit2 and then the project file.
    dialogs->fileNames = {folder + "/Unit1.psc", folder + "/Unit2.psc", folder + "/Mine.ssproj"};
    EXPECT_TRUE(project.saveChangesFirst());
    EXPECT_TRUE(QFile::exists(folder + "/Unit2.psc"));
    QFile projectFile(folder + "/Mine.ssproj");
    ASSERT_TRUE(projectFile.open(QIODevice::ReadOnly));
    // Units are listed relative to the project's folder.
    EXPECT_TRUE(projectFile.readAll().contains("File2=Unit2.psc"));
    EXPECT_FALSE(engine->HasUnsavedChanges());
}

// A dialog that takes any name (not the studio's, which refuses it while shown) still cannot save
// a project under a name that would break the lists keeping one path a line: it is asked again.
TEST_F(ProjectDialogsTest, AProjectNameWithAControlCharacterIsAskedForAgain)
{
    const QString folder = dir.mkdir(QStringLiteral("p")) + QLatin1Char('/');
    // A newline and a tab in the file name, and a carriage return in the folder name.
    for (const QString &bad : {folder + "Plant\nHall.ssproj",
                               folder + "Tab\tbed.ssproj",
                               dir.file("sub\r") + "/Fine.ssproj"}) {
        dialogs->messages.clear();
        dialogs->fileNames = {bad, folder + "Fine.ssproj"};
        EXPECT_TRUE(engine->DlgSaveProject()) << qPrintable(bad);
        ASSERT_EQ(dialogs->messages.size(), 1) << qPrintable(bad);
        // One message each time, and it speaks of a line break even for the tab.
        EXPECT_TRUE(dialogs->messages.front().contains("line break"));
        EXPECT_EQ(engine->ProjectName(), "Fine");
        // Only the second, valid name was written to the folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Fine.ssproj"});
        // No sub* entry was made for the carriage-return case.
        EXPECT_EQ(QDir(dir.path()).entryList({"sub*"}, QDir::AllEntries), QStringList());
        // Saved under a name now: the next save asks nothing; a fresh project asks again.
        engine->ClearProject();
    }
}
