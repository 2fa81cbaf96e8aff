/*
 * Tests that saving a project keeps a unit and its form consistent when the save is cut short,
 * when another process saves at the same time, and when files are links or missing. The fixture
 * creates a new Pascal project, and scripted dialogs supply the save names. Journals go to their
 * own scratch folder and the projects folder is overridden, and both are reset in TearDown.
 * KilledSave stops a save before a chosen system call. A fresh engine then reopens the files and
 * must find the unit beside the form of the same save. It must report or offer to finish what a
 * cut-short save left, and remove leftover .~qv temporaries only in the project's own folder.
 */
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/ide/project/ProjectFile.h"
#include "platform/text/SaveJournal.h"
#include "platform/text/TextFile.h"

#include "support/KilledSave.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace quenvaris::runtime;
using namespace quenvaris::platform;
using quenvaris::testing::KilledSave;
using quenvaris::testing::ScriptedDialogs;
using quenvaris::testing::TempDir;

namespace {

// A new project saved into the folder "P" of a scratch folder: Unit1.pascal (main), Unit2.pascal
// with Unit2.form, Project1.IoT.
class SavedProject : public ::testing::Test
{
protected:
    // The journal folder and the projects folder are set before the engine exists. MydlgSaveAll
    // takes the scripted file names in order: Unit2.pascal first, then Unit1.pascal, then
    // Project1.IoT.
    void SetUp() override
    {
        setSaveJournalFolder(journals.path());
        setProjectsFolderOverride(dir.file(QStringLiteral("projects")));
        QDir().mkpath(myProjectsFolder());
        engine = openEngine();
        ASSERT_TRUE(engine->MyNewProject(slPascal));
        folder = dir.mkdir(QStringLiteral("P")) + QLatin1Char('/');
        dialogs->fileNames = {folder + "Unit2.pascal", folder + "Unit1.pascal",
                              folder + "Project1.IoT"};
        ASSERT_TRUE(engine->MydlgSaveAll());
    }
    void TearDown() override
    {
        engine->free();
        setProjectsFolderOverride(QString());
        setSaveJournalFolder(QString());
    }

    // Each call gives the new engine its own ScriptedDialogs and points the fixture's dialogs at
    // it. Answers set after this call, and the messages and questions read back, belong to the
    // newest engine only.
    TMyIDEEngine *openEngine()
    {
        auto *opened = createComponent<TMyIDEEngine>(nullptr);
        dialogs = std::make_shared<ScriptedDialogs>();
        opened->setDialogs(dialogs);
        return opened;
    }
    static TZELScriptForm *formOf(TIDEProjectFile *file)
    {
        return qobject_cast<TZELScriptForm *>(file->Form()->object());
    }
    QByteArray read(const QString &name) const
    {
        QFile f(folder + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Truncates and writes. If the file cannot be opened, the write is silently skipped.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(folder + name);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }

    TempDir dir;
    TempDir journals;
    QString folder;
    TMyIDEEngine *engine = nullptr;
    std::shared_ptr<ScriptedDialogs> dialogs;
};

// Converts to the local 8-bit file-name encoding expected by the POSIX calls below.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

// The save is killed before each of its system calls in turn; the next open of the project, or
// the unit added alone to another project, finds the unit beside the form of the same save, reads
// it whole and says what was done.
TEST_F(SavedProject, AnOpenAfterAKilledSaveReadsTheUnitBesideTheFormOfTheSameSave)
{
    // The same check is done twice: once reopening the whole project, and once adding Unit2.pascal
    // alone to a fresh engine's empty project.
    struct Way
    {
        const char *label;
        std::function<TIDEProjectFile *(TMyIDEEngine *next)> read;
    };
    const Way ways[] = {
        {"opening the project",
         [&](TMyIDEEngine *next) {
             EXPECT_TRUE(next->OpenProject(folder + "Project1.IoT"));
             return next->Files().Items(1);
         }},
        {"adding the unit to an empty project",
         [&](TMyIDEEngine *next) { return next->OpenFile(folder + "Unit2.pascal"); }},
    };
    // The old bytes are written back before every step so each killed save starts from the same
    // files. The new script and caption exist only in memory until SaveFile runs.
    const QByteArray oldUnit = read("Unit2.pascal");
    const QByteArray oldForm = read("Unit2.form");
    TIDEProjectFile *unit = engine->Files().Items(1);
    const QString oldScript = unit->Script;
    const QString newScript = QStringLiteral("{$FORM TForm2, Unit2.form}\r\nbegin\r\nend;");
    const QString oldCaption = formOf(unit)->Caption();
    unit->Script = newScript;
    formOf(unit)->setCaption(QStringLiteral("after the save"));

    for (const Way &way : ways) {
        int killed = 0;
        bool completedSeen = false;
        // step is the system call before which the save is killed. The first step at which the
        // save is not killed ends the loop, with 100 as an upper bound.
        for (int step = 1; step < 100; ++step) {
            write("Unit2.pascal", oldUnit);
            write("Unit2.form", oldForm);
            const auto outcome = KilledSave::run(step, [&] { engine->SaveFile(unit); });

            TMyIDEEngine *next = openEngine();
            // This has to follow openEngine, which replaces the dialogs that hold the answers.
            dialogs->answers = {DialogAnswer::Yes}; // the user agrees to finish the save
            const std::string where = std::string(way.label) + ", step " + std::to_string(step);
            TIDEProjectFile *reopened = way.read(next);
            ASSERT_TRUE(reopened && reopened->IsForm()) << where;
            // The reopened unit must be either wholly old or wholly new, and its form caption must
            // come from the same save as its script.
            const bool isNew = reopened->Script == newScript;
            EXPECT_TRUE(isNew || reopened->Script == oldScript) << where;
            EXPECT_EQ(formOf(reopened)->Caption(), isNew ? QStringLiteral("after the save") : oldCaption)
                << where;
            // After the reopen, no .~qv temporary or journal is left in the project folder or in
            // the journal folder.
            for (const QString &searched : {folder, journals.path()}) {
                EXPECT_EQ(QDir(searched).entryList({".~qv*"}, QDir::Files | QDir::Hidden),
                          QStringList())
                    << where;
            }
            // A message appears only when the open finished an interrupted save. The result must
            // then be the new save, and the user must have been asked exactly once first.
            if (!dialogs->messages.isEmpty()) {
                EXPECT_TRUE(isNew && dialogs->messages.join('\n').contains("was completed"))
                    << where;
                EXPECT_EQ(dialogs->questions.size(), 1) << where << ": asked first";
                completedSeen = true;
            }
            next->free();
            if (outcome != KilledSave::Killed) {
                EXPECT_TRUE(isNew) << where;
                break;
            }
            ++killed;
        }
        // The save must be killable at more than five steps, and at least one reopen must have
        // finished a save and said so.
        EXPECT_GT(killed, 5) << way.label;
        EXPECT_TRUE(completedSeen) << way.label << ": the user is told of a save it completed";
    }
}

// The project's folder holds a unit reached through a symbolic link, one with a second (hard)
// name, a unit listed with another extension that is not there beside an unrelated form file, and
// two units whose form files are links that lead nowhere.
TEST_F(SavedProject, LinksAndMissingUnitsSurviveSavingAndReopening)
{
    // Unit1.pascal moves to shared and is replaced by a symbolic link. Unit2.pascal gets a second
    // hard name, shared/Copy.pascal. Old.pas is listed but absent, beside an unrelated Old.form.
    // Dang.form links to a missing Gone.form, and Loop.form links to itself.
    const QString shared = dir.mkdir(QStringLiteral("shared")) + QLatin1Char('/');
    ASSERT_TRUE(QFile::rename(folder + "Unit1.pascal", shared + "Unit1.pascal"));
    ASSERT_EQ(::symlink(encoded(shared + "Unit1.pascal"), encoded(folder + "Unit1.pascal")), 0);
    ASSERT_EQ(::link(encoded(folder + "Unit2.pascal"), encoded(shared + "Copy.pascal")), 0);
    write("Old.form", "not a form at all");
    write("Dang.pascal", "begin end;");
    write("Loop.pascal", "begin end;");
    ASSERT_EQ(::symlink(encoded(folder + "Gone.form"), encoded(folder + "Dang.form")), 0);
    ASSERT_EQ(::symlink(encoded(folder + "Loop.form"), encoded(folder + "Loop.form")), 0);
    // This text must come back byte for byte after every round of saving.
    const QByteArray projectText =
        "[Files]\r\nFile1=Unit1.pascal\r\nLanguage1=0\r\nFile2=Unit2.pascal\r\nLanguage2=0\r\n"
        "File3=Old.pas\r\nLanguage3=0\r\nFile4=Dang.pascal\r\nLanguage4=0\r\n"
        "File5=Loop.pascal\r\nLanguage5=0\r\nFileCount=5\r\nMainUnit=Unit1\r\n\r\n";
    write("Project1.IoT", projectText);

    // The second round opens what the first round saved.
    for (int round = 0; round < 2; ++round) {
        TMyIDEEngine *opened = openEngine();
        // Opening throws a ProjectError naming each unit not found, yet the engine still holds all
        // five files, with entries 2 to 4 marked Missing.
        try {
            opened->OpenProject(folder + "Project1.IoT");
            ADD_FAILURE() << "the units not found were not reported";
        } catch (const ProjectError &e) {
            for (const char *name : {"Old.pas\"", "Dang.form\"", "Loop.form\""})
                EXPECT_TRUE(e.message().contains(name)) << name << " in " << e.what();
        }
        ASSERT_EQ(opened->Files().Count(), 5);
        for (int i : {2, 3, 4})
            EXPECT_TRUE(opened->Files().Items(i)->Missing) << i;

        TIDEProjectFile *main = opened->Files().Items(0);
        TIDEProjectFile *form = opened->Files().Items(1);
        main->Script += QStringLiteral("\r\n// round %1").arg(round);
        form->Script += QStringLiteral("\r\n// round %1").arg(round);
        // Every file is saved, the missing ones included. The checks below show that saving writes
        // through the link and the hard name, and leaves the absent and linked files as they were.
        for (int i = 0; i < 5; ++i)
            opened->SaveFile(opened->Files().Items(i));
        opened->SaveProject();

        EXPECT_TRUE(QFileInfo(folder + "Unit1.pascal").isSymLink());
        EXPECT_EQ(readTextFile(shared + "Unit1.pascal"), main->Script);
        EXPECT_EQ(readTextFile(shared + "Copy.pascal"), form->Script) << "the second name follows";
        struct stat st{};
        ::stat(encoded(folder + "Unit2.pascal"), &st);
        EXPECT_EQ(st.st_nlink, 2u);
        EXPECT_EQ(read("Old.form"), QByteArray("not a form at all"));
        EXPECT_FALSE(QFileInfo::exists(folder + "Old.pascal"));
        EXPECT_EQ(QFile::symLinkTarget(folder + "Dang.form"), folder + "Gone.form");
        EXPECT_EQ(read("Dang.pascal"), QByteArray("begin end;"));
        EXPECT_EQ(read("Project1.IoT"), projectText) << "every entry written back as read";
        // Saved into the moved folder, the missing unit keeps its name, Old.pas, and its path is
        // rewritten relative to the new folder as ../P/Old.pas.
        if (round == 1) {
            // In another folder, the unit not found keeps its name and follows by its folder.
            opened->SaveProjectAs(dir.mkdir(QStringLiteral("moved")) + "/Moved.IoT");
            EXPECT_TRUE(readTextFile(dir.file(QStringLiteral("moved/Moved.IoT")))
                            .contains("File3=../P/Old.pas\r\n"));
        }
        opened->free();
    }
}

// The dialog keeps asking until it gets a usable name. The names with a line feed, a tab and a
// carriage return are each refused with one message, so there are three in all, and Fine.pascal is
// taken. No file or folder may be created under any refused name.
TEST_F(SavedProject, AUnitNameWithALineBreakIsRefusedWhereTheUserNamesIt)
{
    TIDEProjectFile *unit = engine->MyNewUnit(false);
    dialogs->fileNames = {folder + "new\nline.pascal", folder + "tab\tbed.pascal",
                          folder + "sub\r/Unit3.pascal", folder + "Fine.pascal"};
    ASSERT_TRUE(engine->DlgSaveFile(unit));
    ASSERT_EQ(dialogs->messages.size(), 3);
    EXPECT_TRUE(dialogs->messages.at(0).contains("line break")) << dialogs->messages.at(0).toStdString();
    EXPECT_EQ(unit->UnitName, "Fine");
    EXPECT_TRUE(QFileInfo::exists(folder + "Fine.pascal"));
    EXPECT_EQ(QDir(folder).entryList({"*line*", "*bed*", "sub*"}, QDir::AllEntries),
              QStringList());
}

// The studio or the launcher opening a project whose last save was cut short asks first, through
// its dialogs, with nothing changed yet; No opens the files as they are and keeps the record.
TEST_F(SavedProject, AnOpenAsksBeforeFinishingACutShortSave)
{
    // Looks for a step at which the killed save has written the new unit but not yet the form.
    // Leftover temporaries and journals from the previous attempt are removed first, and every
    // attempt must be killed.
    TIDEProjectFile *unit = engine->Files().Items(1);
    const QByteArray oldUnit = read("Unit2.pascal");
    const QByteArray oldForm = read("Unit2.form");
    unit->Script = QStringLiteral("{$FORM TForm2, Unit2.form}\r\n// new\r\nbegin\r\nend;");
    formOf(unit)->setCaption(QStringLiteral("after the save"));
    bool cutShort = false;
    for (int step = 1; step < 100 && !cutShort; ++step) {
        for (const QString &place : {folder, journals.path() + "/"}) {
            for (const QString &left : QDir(place).entryList({".~qv*"}, QDir::Files | QDir::Hidden))
                QFile::remove(place + left);
        }
        write("Unit2.pascal", oldUnit);
        write("Unit2.form", oldForm);
        ASSERT_EQ(KilledSave::run(step, [&] { engine->SaveFile(unit); }), KilledSave::Killed);
        cutShort = read("Unit2.pascal") != oldUnit && read("Unit2.form") == oldForm;
    }
    ASSERT_TRUE(cutShort);
    const QByteArray torn = read("Unit2.pascal");

    // Answering No opens the torn files unchanged and keeps exactly one journal. The single
    // question names the form's full path.
    TMyIDEEngine *declined = openEngine();
    dialogs->answers = {DialogAnswer::No};
    ASSERT_TRUE(declined->OpenProject(folder + "Project1.IoT"));
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_TRUE(dialogs->questions.front().contains(folder + "Unit2.form"))
        << dialogs->questions.front().toStdString();
    EXPECT_EQ(read("Unit2.pascal"), torn);
    EXPECT_EQ(read("Unit2.form"), oldForm);
    EXPECT_EQ(QDir(journals.path()).entryList({".~qv*.journal"}, QDir::Files | QDir::Hidden).size(),
              1);
    declined->free();

    // Answering Yes finishes the recorded save: the form gets the new caption and the user is told
    // the save was completed.
    TMyIDEEngine *agreed = openEngine();
    dialogs->answers = {DialogAnswer::Yes};
    ASSERT_TRUE(agreed->OpenProject(folder + "Project1.IoT"));
    EXPECT_EQ(formOf(agreed->Files().Items(1))->Caption(), QStringLiteral("after the save"));
    EXPECT_TRUE(dialogs->messages.join('\n').contains("was completed"));
    agreed->free();
}

// Another program saves the project again and again while this one opens it: every open reads
// each unit beside the form of the same save.
TEST_F(SavedProject, AnOpenDuringSavesOfAnotherProgramSeesOneSaveWhole)
{
    // The forked child works on its own copy of the engine. It saves 400 times, each time giving
    // the script and the caption the same mark. _exit ends the child without running the parent's
    // test shutdown, and exit code 2 signals a thrown save.
    TIDEProjectFile *unit = engine->Files().Items(1);
    const pid_t saver = ::fork();
    if (saver == 0) {
        for (int i = 0; i < 400; ++i) {
            const QString mark = QString::number(i);
            unit->Script = QStringLiteral("{$FORM TForm2, Unit2.form}\r\n// %1\r\nbegin\r\nend;")
                               .arg(mark);
            formOf(unit)->setCaption(mark);
            try {
                engine->SaveFile(unit);
            } catch (...) {
                ::_exit(2);
            }
            ::usleep(1000); // a user saves now and then, not without a pause
        }
        ::_exit(0);
    }
    int opens = 0;
    int status = 0;
    // The parent opens the project at most 40 times, and only while the child is still running.
    while (::waitpid(saver, &status, WNOHANG) == 0 && opens < 40) {
        TMyIDEEngine *reader = openEngine();
        ASSERT_TRUE(reader->OpenProject(folder + "Project1.IoT"));
        TIDEProjectFile *read = reader->Files().Items(1);
        const QString caption = formOf(read)->Caption();
        // A script without a mark is the fixture's own save. Any marked script must carry its
        // caption's number, and no open may take a running save for an interrupted one.
        if (read->Script.contains("// ")) {
            EXPECT_TRUE(read->Script.contains("// " + caption + "\r\n"))
                << read->Script.toStdString() << " beside " << caption.toStdString();
        }
        EXPECT_EQ(dialogs->questions, QStringList()) << "a running save is no interrupted one";
        reader->free();
        ++opens;
    }
    ::waitpid(saver, &status, 0);
    // The child must have exited normally with 0, so none of its saves threw.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(opens, 0);
}

// A project that fails to open (its form is broken) still says which records of interrupted
// saves were left alone: the refusal is part of the message the user gets.
TEST_F(SavedProject, AnOpenThatFailsStillSaysWhatRecoveryLeftAlone)
{
    // A FIFO named like a journal is something recovery must skip, and garbage appended to the
    // form makes the open fail. The error must still name both the skipped journal and the form.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + ".~qv00000001.journal").constData(), 0600), 0);
    write("Unit2.form", read("Unit2.form") + "garbage that is no form\r\n");

    TMyIDEEngine *reader = openEngine();
    try {
        reader->OpenProject(folder + "Project1.IoT");
        ADD_FAILURE() << "a broken form opened";
    } catch (const ProjectError &e) {
        EXPECT_TRUE(e.message().contains(folder + ".~qv00000001.journal\", is left alone: it is "
                                                  "not a regular file"))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Unit2.form")) << e.message().toStdString();
    }
    reader->free();
}

// A project may list a unit of another folder. A temporary file a save left beside that unit is
// no file of this project: it is neither offered for removal nor removed; one in the project's
// own folder is.
TEST_F(SavedProject, LeftoverTemporariesAreRemovedOnlyInTheProjectsFolder)
{
    // The other folder holds a unit listed by the project and a leftover temporary of its own.
    // Inserting the entry relies on the saved project containing FileCount=2, and the entry uses
    // backslash separators.
    const QString other = dir.mkdir(QStringLiteral("Other")) + QLatin1Char('/');
    // A failing ASSERT_TRUE returns only from this lambda.
    const auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(other + "Notes.pascal", "begin\r\nend;");
    put(other + ".~qv00000077.tmp", "a leftover of a save of another project");
    put(folder + ".~qv00000078.tmp", "a leftover of this project");
    QByteArray ini = read("Project1.IoT");
    ini.replace("FileCount=2", "File3=..\\Other\\Notes.pascal\r\nLanguage3=0\r\nFileCount=3");
    write("Project1.IoT", ini);

    TMyIDEEngine *reader = openEngine();
    dialogs->answers = {DialogAnswer::Yes};
    ASSERT_TRUE(reader->OpenProject(folder + "Project1.IoT"));
    // The single question lists only the project folder's temporary. Yes removes that one, while
    // the other folder's temporary stays.
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_TRUE(dialogs->questions.front().contains(folder + ".~qv00000078.tmp"));
    EXPECT_FALSE(dialogs->questions.front().contains(other))
        << dialogs->questions.front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + ".~qv00000078.tmp"));
    EXPECT_TRUE(QFileInfo::exists(other + ".~qv00000077.tmp"));
    EXPECT_EQ(reader->Files().Count(), 3);
    reader->free();
}
