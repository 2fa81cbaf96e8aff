/*
 * Exercises TMyIDEEngine's project handling against a temporary projects folder and scripted
 * dialogs. It covers new projects and units with their numbering and default texts, Save All with
 * its dialogs and a reopen round trip, failed and partial opens, stored paths that follow the
 * project folder, opening and removing units, and the open-project dialog. The fixture points the
 * projects folder into a TempDir before creating the engine and clears the override after freeing
 * it. ScriptedDialogs hands out the queued file names and answers in the order the engine asks,
 * and records each request so it can be checked.
 */
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/project/ProjectFile.h"
#include "platform/text/TextFile.h"

#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using namespace quenvaris::platform;
using quenvaris::testing::ScriptedDialogs;
using quenvaris::testing::TempDir;

namespace {

class EngineProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The override is set and the folder created before any project exists, so new projects
        // are numbered against this empty folder only.
        setProjectsFolderOverride(dir.file(QStringLiteral("projects")));
        QDir().mkpath(myProjectsFolder());
        engine = quenvaris::platform::createComponent<TMyIDEEngine>(nullptr);
        dialogs = std::make_shared<ScriptedDialogs>();
        engine->setDialogs(dialogs);
    }
    void TearDown() override
    {
        engine->free();
        // Clearing the override after the engine is freed keeps later tests from seeing this
        // TempDir.
        setProjectsFolderOverride(QString());
    }

    // Shorthand for the i-th project file in engine order; in a new project, 0 is the main unit
    // and 1 is the form unit.
    TIDEProjectFile *file(int i) { return engine->Files().Items(i); }

    TempDir dir;
    TMyIDEEngine *engine = nullptr;
    std::shared_ptr<ScriptedDialogs> dialogs;
};

} // namespace

TEST_F(EngineProject, NewProjectTakesTheFirstFreeProjectNumber)
{
    struct Case
    {
        QStringList present;
        QString expected;
    };
    // The number chosen is the lowest one not already taken by a folder, so a gap is reused:
    // {"Project2"} gives Project1, and {"Project1"} gives Project2.
    const Case cases[] = {
        {{}, "Project1"},
        {{"Project1", "Project2"}, "Project3"},
        {{"Project2"}, "Project1"},
        {{"Project1"}, "Project2"},
    };
    for (const Case &c : cases) {
        // Each case clears the folder first, so folders made by an earlier case do not count.
        QDir(myProjectsFolder()).removeRecursively();
        for (const QString &name : c.present)
            QDir().mkpath(myProjectsFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(engine->MyNewProject(slPascal));
        EXPECT_EQ(engine->GetProjectName(), c.expected) << c.present.join(',').toStdString();
        // The expected folder may exist only if the case itself made it, because MyNewProject
        // creates nothing on disk.
        EXPECT_FALSE(QDir(myProjectsFolder() + QLatin1Char('/') + c.expected).exists()
                     && !c.present.contains(c.expected))
            << "the folder is made only when something is saved";
    }
}

TEST_F(EngineProject, NewPascalProjectHasTheMainUnitThatOwnsTheFormByTheApplication)
{
    ASSERT_TRUE(engine->MyNewProject(slPascal));
    ASSERT_EQ(engine->GetFileCount(), 2);
    EXPECT_EQ(file(0)->UnitName, "Unit1");
    EXPECT_EQ(file(1)->UnitName, "Unit2");
    EXPECT_EQ(file(1)->FormName(), "Form2");
    EXPECT_EQ(engine->GetMainUnit(), file(0));
    EXPECT_EQ(engine->GetActiveFile(), file(1)) << "the first form becomes active";
    EXPECT_TRUE(file(0)->Modified);
    EXPECT_EQ(file(0)->Script,
              "uses\r\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2;\r\n\r\nvar\r\n"
              "  MainForm: TForm2;\r\nbegin\r\n  MainForm := TForm2.Create(MyApplication);\r\n"
              "  MainForm.Show;\r\nend;");
    EXPECT_TRUE(file(1)->Script.startsWith("{$FORM TForm2, Unit2.form}"));
    EXPECT_TRUE(file(1)->Script.contains("begin\r\nend;"));
    EXPECT_FALSE(engine->HasProjectFolder());
    // Before the first save the project has no folder, so its file name is just the project name
    // after an empty folder part.
    EXPECT_EQ(engine->GetProjectFileName(), "/Project1.IoT");
    auto *form = qobject_cast<TZELScriptForm *>(file(1)->Form()->object());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->width(), 640);
    EXPECT_EQ(form->height(), 480);
    // A new form's saved properties list only Visible and Position.
    EXPECT_EQ(form->SaveProps(), (QStringList{"Visible=False", "Position=poScreenCenter"}));
    EXPECT_FALSE(form->hasStatus());
}

TEST_F(EngineProject, NewBasicProjectTexts)
{
    ASSERT_TRUE(engine->MyNewProject(slBasic));
    EXPECT_EQ(file(0)->Script,
              "USES\r\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2\r\n\r\nDIM MainForm AS TForm2"
              "\r\n\r\nMainForm = TForm2.Create(MyApplication)\r\nMainForm.Show");
    EXPECT_TRUE(file(1)->Script.startsWith("#FORM TForm2, Unit2.form"));
    EXPECT_EQ(file(1)->Language, slBasic);
    // A plain unit continues the numbering after Unit2, takes the project's language and starts
    // with an empty script.
    TIDEProjectFile *unit = engine->MyNewUnit(false);
    EXPECT_EQ(unit->UnitName, "Unit3");
    EXPECT_EQ(unit->Language, slBasic);
    EXPECT_TRUE(unit->Script.isEmpty());
    // A form unit takes the next number for both the unit and the form (Unit4 and Form4) and
    // becomes the active file.
    TIDEProjectFile *formUnit = engine->MyNewFormUnit();
    EXPECT_EQ(formUnit->UnitName, "Unit4");
    EXPECT_EQ(formUnit->FormName(), "Form4");
    EXPECT_EQ(engine->GetActiveFile(), formUnit);
}

TEST_F(EngineProject, SaveAllAsksForNamesCreatesTheFolderAndReopensIdentically)
{
    ASSERT_TRUE(engine->MyNewProject(slPascal));
    TIDEProjectFile *tools = engine->MyNewUnit(false);
    tools->Language = slBasic;
    tools->Script = QStringLiteral("SUB Hello\r\nEND SUB");
    auto *form = qobject_cast<TZELScriptForm *>(file(1)->Form()->object());
    form->setCaption(QStringLiteral("Temperatur 21\u00b0C, it's fine"));

    const QString folder = myProjectsFolder() + QStringLiteral("/Project1/");
    // The dialogs are answered in the order the engine asks: first the form unit Unit2, then the
    // new unit saved as Tools.basic, then Unit1, and last the project file.
    dialogs->fileNames = {folder + "Unit2.pascal", folder + "Tools.basic", folder + "Unit1.pascal",
                          folder + "Project1.IoT"};
    ASSERT_TRUE(engine->MydlgSaveAll());
    EXPECT_EQ(dialogs->fileRequests.at(0).title, "Save Unit2 as");
    EXPECT_EQ(dialogs->fileRequests.at(0).filter,
              "Quenvaris Studio Pascal unit (*.pascal)|*.pascal|Any file (*.*)|*.*");
    EXPECT_EQ(dialogs->fileRequests.at(1).filter,
              "Quenvaris Studio Basic unit (*.basic)|*.basic|Any file (*.*)|*.*");
    EXPECT_EQ(dialogs->fileRequests.back().title, "Save Project1 as");
    EXPECT_EQ(dialogs->fileRequests.back().filter, "Quenvaris Studio project (*.IoT)|*.IoT");
    EXPECT_TRUE(engine->HasProjectFolder());
    EXPECT_EQ(engine->GetProjectFileName(), folder + "Project1.IoT");
    EXPECT_FALSE(engine->AnyFileModified());

    const QString projectText = readTextFile(folder + "Project1.IoT");
    // Files are listed in project order, not in the order they were saved. Each has Language 0 for
    // Pascal or 1 for Basic, and the renamed unit is stored under its new file name.
    EXPECT_EQ(projectText, "[Files]\r\nFile1=Unit1.pascal\r\nLanguage1=0\r\nFile2=Unit2.pascal\r\n"
                           "Language2=0\r\nFile3=Tools.basic\r\nLanguage3=1\r\nFileCount=3\r\n"
                           "MainUnit=Unit1\r\n\r\n");
    const QByteArray formBytes = QFile(folder + "Unit2.form").open(QIODevice::ReadOnly)
                                     ? QByteArray()
                                     : QByteArray();
    (void)formBytes;

    // A second engine reopens the saved project so it can be compared with what the first one
    // wrote.
    auto *second = quenvaris::platform::createComponent<TMyIDEEngine>(nullptr);
    ASSERT_TRUE(second->OpenProject(folder + "Project1.IoT"));
    ASSERT_EQ(second->GetFileCount(), 3);
    EXPECT_EQ(second->GetMainUnit()->UnitName, "Unit1");
    EXPECT_EQ(second->Files().Items(2)->Language, slBasic);
    EXPECT_EQ(second->Files().Items(2)->Script, "SUB Hello\r\nEND SUB");
    auto *reopened = qobject_cast<TZELScriptForm *>(second->Files().Items(1)->Form()->object());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Caption(), form->Caption());
    EXPECT_EQ(reopened->SaveProps(), form->SaveProps());

    // Modify, save, reopen: the form file is rewritten byte for byte the same when unchanged.
    const QByteArray before = [&] {
        QFile f(folder + "Unit2.form");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Only the Basic unit changes, so the form file must be rewritten identical to its earlier
    // bytes.
    second->Files().Items(2)->Script += QStringLiteral("\r\n' changed");
    second->Files().Items(2)->Modified = true;
    ASSERT_TRUE(second->MydlgSaveAll());
    QFile after(folder + "Unit2.form");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_TRUE(readTextFile(folder + "Tools.basic").endsWith("' changed"));
    second->free();
}

TEST_F(EngineProject, AFailedOpenLeavesThePreviousProjectUntouched)
{
    ASSERT_TRUE(engine->MyNewProject(slPascal));
    const QString goodName = engine->GetProjectName();

    struct Case
    {
        const char *label;
        QByteArray project;
        QByteArray unit;
        QByteArray form;
    };
    // Both cases break the form file, one with an unknown class and one with text cut off in the
    // middle of a string.
    const Case cases[] = {
        {"form of an unknown class", "[Files]\nFile1=U.pascal\nFileCount=1\n", "begin end;",
         "object Form1: TZELScriptForm\r\n  object X: TNoSuchClass\r\n  end\r\nend\r\n"},
        {"truncated form", "[Files]\nFile1=U.pascal\nFileCount=1\n", "begin end;",
         "object Form1: TZELScriptForm\r\n  Caption = 'abc"},
    };
    for (const Case &c : cases) {
        TempDir project;
        const QString ioT = project.write(QStringLiteral("P.IoT"), c.project);
        if (!c.unit.isEmpty())
            project.write(QStringLiteral("U.pascal"), c.unit);
        if (!c.form.isEmpty())
            project.write(QStringLiteral("U.form"), c.form);
        // OpenProject must throw ProjectError here; reaching ADD_FAILURE means the broken project
        // opened.
        try {
            engine->OpenProject(ioT);
            ADD_FAILURE() << c.label << ": opened";
        } catch (const ProjectError &e) {
            EXPECT_FALSE(e.message().isEmpty()) << c.label;
            EXPECT_TRUE(e.message().contains(c.form.isEmpty() ? "Missing.pascal" : "U.form"))
                << c.label << ": " << e.message().toStdString();
        }
        // The engine still holds the earlier new project, with its name, two files and main unit
        // unchanged.
        EXPECT_EQ(engine->GetProjectName(), goodName) << c.label;
        EXPECT_EQ(engine->GetFileCount(), 2) << c.label;
        EXPECT_NE(engine->GetMainUnit(), nullptr) << c.label;
    }
    // A project file that does not exist gives false rather than an exception.
    EXPECT_FALSE(engine->OpenProject(dir.file(QStringLiteral("nope.IoT"))));
    EXPECT_EQ(engine->GetFileCount(), 2);
}

TEST_F(EngineProject, AMissingUnitIsReportedAndKeptWhileTheRestOfTheProjectOpens)
{
    TempDir project;
    project.write(QStringLiteral("Main.pascal"), "begin end;");
    const QString ioT = project.write(
        QStringLiteral("P.IoT"),
        "[Files]\r\nFile1=Main.pascal\r\nLanguage1=0\r\nFile2=Gone.pascal\r\nLanguage2=0\r\n"
        "FileCount=2\r\nMainUnit=Main\r\n\r\n");
    // The missing unit is reported by a throw only after the rest has loaded, so the name, files
    // and main unit are already set when the catch runs.
    try {
        engine->OpenProject(ioT);
        ADD_FAILURE() << "the missing unit was not reported";
    } catch (const ProjectError &e) {
        EXPECT_TRUE(e.message().contains(project.file(QStringLiteral("Gone.pascal"))))
            << e.what();
    }
    EXPECT_EQ(engine->GetProjectName(), "P");
    ASSERT_EQ(engine->GetFileCount(), 2);
    EXPECT_EQ(engine->GetMainUnit(), file(0));
    EXPECT_EQ(file(0)->Script, "begin end;");
    EXPECT_TRUE(file(1)->Missing);

    // Saving keeps its entry and writes nothing in its place.
    engine->SaveFile(file(1));
    engine->SaveProject();
    EXPECT_FALSE(QFileInfo::exists(project.file(QStringLiteral("Gone.pascal"))));
    EXPECT_TRUE(readTextFile(ioT).contains("File2=Gone.pascal\r\n"));

    // Located again elsewhere, the unit takes its place.
    const QString found = project.write(QStringLiteral("sub/Gone.pascal"), "begin end.");
    // OpenFile fills in the missing entry of the same unit name instead of adding a new one. Its
    // FilePath becomes relative to the project folder, "sub/".
    EXPECT_EQ(engine->OpenFile(found), file(1));
    EXPECT_FALSE(file(1)->Missing);
    EXPECT_EQ(file(1)->FilePath, "sub/");
    EXPECT_EQ(file(1)->Script, "begin end.");
    EXPECT_EQ(engine->GetFileCount(), 2);
}

TEST_F(EngineProject, StoredPathsFollowTheProjectFolder)
{
    TempDir root;
    root.write(QStringLiteral("p/Main.pascal"), "begin end;");
    root.write(QStringLiteral("p/sub/S.pascal"), "");
    root.write(QStringLiteral("other/O.basic"), "");
    // Stored names use backslashes and are read relative to the project file's folder:
    // sub\S.pascal gives "sub/" and ..\other\O.basic gives "../other/". The .basic extension alone
    // makes that unit Basic, with no Language line needed.
    const QString ioT = root.write(
        QStringLiteral("p/P.IoT"),
        "[Files]\r\nFile1=Main.pascal\r\nFile2=sub\\S.pascal\r\nFile3=..\\other\\O.basic\r\nFileCount=3\r\n"
        "MainUnit=main\r\n");
    ASSERT_TRUE(engine->OpenProject(ioT));
    EXPECT_EQ(engine->GetProjectFileName(), root.file(QStringLiteral("p/P.IoT")));
    EXPECT_EQ(engine->GetMainUnit(), file(0)) << "MainUnit matches ignoring case";
    EXPECT_EQ(file(1)->FilePath, "sub/");
    EXPECT_EQ(file(2)->FilePath, "../other/");
    EXPECT_EQ(file(2)->Language, slBasic);
    EXPECT_FALSE(file(0)->IsForm());

    // Saved under a new name in another folder, the stored names are relative to it.
    root.mkdir(QStringLiteral("moved"));
    // SaveProjectAs rewrites stored names relative to the new folder, so Main.pascal becomes
    // ../p/Main.pascal. MainUnit is written with the unit's own case, Main, even though the file
    // said main.
    engine->SaveProjectAs(root.file(QStringLiteral("moved/Q.IoT")));
    EXPECT_EQ(readTextFile(root.file(QStringLiteral("moved/Q.IoT"))),
              "[Files]\r\nFile1=../p/Main.pascal\r\nLanguage1=0\r\nFile2=../p/sub/S.pascal\r\nLanguage2=0\r\n"
              "File3=../other/O.basic\r\nLanguage3=1\r\nFileCount=3\r\nMainUnit=Main\r\n\r\n");

    // A save that cannot be written restores the previous name and folder.
    const QString before = engine->GetProjectFileName();
    // The path cannot be written, so the save throws ProjectError, and the file name and each
    // FilePath return to their values from the moved folder.
    EXPECT_THROW(engine->SaveProjectAs(QStringLiteral("/proc/no-such-dir/R.IoT")), ProjectError);
    EXPECT_EQ(engine->GetProjectFileName(), before);
    EXPECT_EQ(file(1)->FilePath, "../p/sub/");
}

TEST_F(EngineProject, UnitsAddedToAnOpenedProjectTakeTheLastNewProjectsLanguage)
{
    ASSERT_TRUE(engine->MyNewProject(slPascal));
    TempDir root;
    root.write(QStringLiteral("B.basic"), "");
    // The opened project has no Language lines and no MainUnit.
    const QString ioT = root.write(QStringLiteral("B.IoT"), "[Files]\nFile1=B.basic\nFileCount=1\n");
    ASSERT_TRUE(engine->OpenProject(ioT));
    // New units take the language of the last MyNewProject, Pascal, not that of the opened Basic
    // unit; with no main unit, the project cannot run.
    EXPECT_EQ(engine->MyNewUnit(false)->Language, slPascal);
    EXPECT_EQ(engine->GetMainUnit(), nullptr);
    EXPECT_FALSE(engine->CanRun());
}

TEST_F(EngineProject, OpenUnitAddsItOnceAndRefusesAnotherFileOfTheSameName)
{
    ASSERT_TRUE(engine->MyNewProject(slPascal));
    TempDir root;
    const QString a = root.write(QStringLiteral("a/Extra.basic"), "' a");
    const QString b = root.write(QStringLiteral("b/Extra.pascal"), "// b");
    // The first two answers are the same file; the third is another file with the same unit name
    // in another language.
    dialogs->fileNames = {a, a, b};
    TIDEProjectFile *added = engine->MyDlgOpenFile();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Language, slBasic);
    // Opening the same file again answers the existing entry instead of adding a second one.
    EXPECT_EQ(engine->MyDlgOpenFile(), added);
    EXPECT_EQ(dialogs->fileRequests.at(0).filter,
              "Quenvaris Studio unit (*.pascal;*.basic)|*.pascal;*.basic|Quenvaris Studio Pascal unit "
              "(*.pascal)|*.pascal|Quenvaris Studio Basic unit (*.basic)|*.basic|Any file (*.*)|*.*");
    try {
        engine->MyDlgOpenFile();
        ADD_FAILURE() << "a second unit of the same name was added";
    } catch (const ProjectError &e) {
        EXPECT_EQ(e.message(), "An unit named \"Extra\" already exists in project.");
    }
    // Only Extra was added, next to Unit1 and Unit2.
    EXPECT_EQ(engine->GetFileCount(), 3);
}

TEST_F(EngineProject, RemovingSelectedFilesStopsAtTheFirstRefusal)
{
    ASSERT_TRUE(engine->MyNewProject(slPascal));
    TIDEProjectFile *u3 = engine->MyNewUnit(false);
    TIDEProjectFile *u4 = engine->MyNewUnit(false);
    TIDEProjectFile *u5 = engine->MyNewUnit(false);
    // SelectedTreeFiles is replaced so that removal works on three chosen units without a tree
    // view.
    engine->SelectedTreeFiles = [&] { return std::vector<TIDEProjectFile *>{u3, u4, u5}; };
    // The first question is answered Ok and the second Cancel: Unit3 is removed, the refusal stops
    // at Unit4, and Unit5 is never asked about.
    dialogs->answers = {DialogAnswer::Ok, DialogAnswer::Cancel};
    EXPECT_FALSE(engine->MyDlgRemoveActiveFile());
    EXPECT_EQ(dialogs->questions, (QStringList{"Remove unit \"Unit3\" from project?",
                                               "Remove unit \"Unit4\" from project?"}));
    EXPECT_EQ(engine->GetFileCount(), 4);
    EXPECT_EQ(engine->Files().findByUnitName("Unit3"), nullptr);
}

TEST_F(EngineProject, OpenProjectDialogStartsInTheProjectsFolder)
{
    dialogs->fileNames = {QString()};
    // An empty file name from the dialog counts as a cancel, so DlgOpenProject returns false.
    EXPECT_FALSE(engine->DlgOpenProject());
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    const FileDialogRequest &r = dialogs->fileRequests[0];
    EXPECT_EQ(r.title, "Open project");
    EXPECT_EQ(r.defaultExt, ".IoT");
    EXPECT_EQ(r.filter, "Quenvaris Studio project (*.IoT)|*.IoT|Any file (*.*)|*.*");
    // The dialog starts in projectsFolder().
    EXPECT_EQ(r.initialDir, projectsFolder());
}
