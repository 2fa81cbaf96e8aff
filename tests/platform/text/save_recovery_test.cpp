/*
 * Tests recovery of saves that were cut short. Each test builds a project folder with a unit and
 * its form, a private journal folder and a folder outside the project. It then plants crafted
 * records, or kills a real save at a chosen step, and runs recoverInterruptedSaves over a
 * RecoveryScope with a callback that answers each question. Folder snapshots taken before and
 * after show that refused or changed state is reported and left untouched, while a genuine
 * interrupted save is finished only after a yes. setSaveJournalFolder is global state: each
 * Folders sets it and clears it, so a second live Folders would redirect the first one's journals.
 */
#include "platform/text/JournalFormat.h"
#include "platform/text/SaveJournal.h"
#include "platform/text/SaveRecovery.h"
#include "platform/text/TextFile.h"

#include "support/FolderSnapshot.h"
#include "support/KilledSave.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using quenvaris::testing::KilledSave;
using quenvaris::testing::snapshotFolder;
using quenvaris::testing::TempDir;

namespace {

// Old and new texts differ, so a file's content alone shows whether it was replaced or restored.
const QByteArray kOldUnit = "unit U;\r\n// as the user saved it\r\nend.";
const QByteArray kNewUnit = "unit U;\r\nend.";
const QByteArray kOldForm = "object Form1: TForm\r\nend\r\n";
const QByteArray kNewForm = "object Form1: TForm\r\n  Caption = 'new'\r\nend\r\n";
// overwriteVictim records this text as the expected old stamp of its target, so a stamp check
// alone would not stop a write to the victim.
const QByteArray kPrecious = "a file of the user outside the project";

QByteArray encoded(const QString &path)
{
    // Gives the local 8-bit file name that the POSIX calls below (chmod, symlink, mkfifo, chown)
    // take.
    return QFile::encodeName(path);
}

QByteArray record(const std::vector<JournalAction> &actions, bool undo = false)
{
    // Returns journal bytes in the current format; undo is passed straight to serializeJournal.
    return serializeJournal(actions, undo);
}

// A project folder P with a unit and its form, the user's private journal folder, and a folder
// outside the project with a file of the user's that no open may change.
struct Folders
{
    Folders()
    {
        // The private folder is created and restricted to the owner before the journal folder is
        // pointed at it, so saves never record into a folder others can reach.
        QDir().mkpath(privateFolder());
        ::chmod(encoded(privateFolder()), 0700);
        setSaveJournalFolder(privateFolder());
        root.write("P/U.pascal", kOldUnit);
        root.write("P/U.form", kOldForm);
        root.write("outside/victim.txt", kPrecious);
    }
    // Resets the journal folder so later tests do not record into this fixture's temporary folder
    // after it is gone.
    ~Folders() { setSaveJournalFolder(QString()); }

    QString project() const { return root.file("P"); }
    QString inProject(const QString &name) const { return root.file("P/" + name); }
    QString outside() const { return root.file("outside"); }
    QString victim() const { return root.file("outside/victim.txt"); }
    QString privateFolder() const { return root.file("private"); }
    RecoveryScope scope() const
    {
        // The scope's members in order: the folders to search (only the project), the files a
        // record may name (the unit and its form), and the project folder.
        return {{project()}, {inProject("U.pascal"), inProject("U.form")}, project()};
    }
    QStringList leftovers(const QString &folder) const
    {
        // Hidden and system entries are included, so dot-named temporaries, links and FIFOs all
        // count as leftovers.
        return QDir(folder).entryList({".~qv*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    TempDir root;
};

// Recovers with every question answered yes, noting the questions.
QStringList recoverSayingYes(const RecoveryScope &scope, QStringList *questions = nullptr)
{
    // The callback appends each question when a list is given and always agrees.
    return recoverInterruptedSaves(scope, [&](const QString &question) {
        if (questions)
            *questions << question;
        return true;
    });
}

} // namespace

// Folders shipped the way an attacker would: whatever the records say, no file outside the
// project changes, the project's files stay as they are, nothing hangs and the user is told.
TEST(CraftedFolders, ChangeNothingOutsideTheProjectAndSayWhatIsLeftAlone)
{
    // The label tags failure messages, craft plants files in a fresh fixture, and notice must
    // appear in the report's single line.
    struct Case
    {
        const char *label;
        std::function<void(Folders &)> craft;
        const char *notice; // empty: nothing to tell
    };
    // Plants a temporary holding the shipped text and a record of overwriting target with it. The
    // old stamp matches the victim's real content, so the stamps would let the write through if
    // the path were accepted.
    const auto overwriteVictim = [](Folders &f, const QString &target) {
        f.root.write("P/.~qv00000001.tmp", "shipped text");
        f.root.write("P/.~qv00000001.journal",
                     record({{JournalAction::Overwrite, ".~qv00000001.tmp", target,
                              TextStamp::of(kPrecious), TextStamp::of("shipped text"), {}}}));
    };
    // The cases cover paths that leave the project, record files that are links, FIFOs, oversized
    // or unparsable, temporaries and units that are links or FIFOs, a file outside the scope, and
    // a private record naming an outside file.
    const Case cases[] = {
        {"an absolute target",
         [&](Folders &f) { overwriteVictim(f, f.victim()); },
         "names files outside its folder"},
        {"a ../ target",
         [&](Folders &f) { overwriteVictim(f, "../outside/victim.txt"); },
         "names files outside its folder"},
        {"a ../ source",
         [](Folders &f) {
             // The source climbs out of the project, while the target is a file of the scope.
             f.root.write("P/.~qv00000001.journal",
                          record({{JournalAction::Rename, "../outside/victim.txt", "U.pascal",
                                   TextStamp::of(kOldUnit), TextStamp::of(kPrecious), {}}}));
         },
         "names files outside its folder"},
        {"a record of the older kind with absolute paths",
         [](Folders &f) {
             // A version 1 record whose line holds a base64 absolute path after the letter D.
             f.root.write("P/.~qv00000001.journal",
                          "quenvaris-save 1 forward\nD  " + f.victim().toUtf8().toBase64()
                              + "\nend\n");
         },
         "names files outside its folder"},
        {"a record that is a link to one outside",
         [](Folders &f) {
             // The real record is valid and would remove the unit; only the link in the project
             // points to it.
             const QString real = f.root.write(
                 "outside/real.journal",
                 record({{JournalAction::Remove, {}, "U.pascal", TextStamp::of(kOldUnit),
                          TextStamp::absent(), {}}}));
             ::symlink(encoded(real), encoded(f.inProject(".~qv00000001.journal")));
         },
         "it is a symbolic link"},
        {"a record that is a FIFO",
         [](Folders &f) { ::mkfifo(encoded(f.inProject(".~qv00000001.journal")), 0600); },
         "it is not a regular file"},
        {"a record that is a link to /dev/zero",
         [](Folders &f) {
             ::symlink("/dev/zero", encoded(f.inProject(".~qv00000001.journal")));
         },
         "it is a symbolic link"},
        {"a huge record",
         [](Folders &f) {
             // A 3 MiB body after a valid header; the expected notice shows the size is refused
             // before the record is parsed.
             f.root.write("P/.~qv00000001.journal",
                          "quenvaris-save 2 forward\n" + QByteArray(3 * 1024 * 1024, 'D'));
         },
         "it is larger than"},
        {"a temporary that is a link to a file outside",
         [](Folders &f) {
             ::symlink(encoded(f.victim()), encoded(f.inProject(".~qv00000001.tmp")));
             // The linked victim holds exactly the recorded new text, so only the link check stops
             // the rename.
             f.root.write("P/.~qv00000001.journal",
                          record({{JournalAction::Rename, ".~qv00000001.tmp", "U.pascal",
                                   TextStamp::of(kOldUnit), TextStamp::of(kPrecious), {}}}));
         },
         "is missing or not the one recorded"},
        {"a unit that is a link to a file outside",
         [](Folders &f) {
             // The unit is replaced by a link whose target matches the recorded old stamp.
             QFile::remove(f.inProject("U.pascal"));
             ::symlink(encoded(f.victim()), encoded(f.inProject("U.pascal")));
             f.root.write("P/.~qv00000001.tmp", "shipped text");
             f.root.write("P/.~qv00000001.journal",
                          record({{JournalAction::Overwrite, ".~qv00000001.tmp", "U.pascal",
                                   TextStamp::of(kPrecious), TextStamp::of("shipped text"), {}}}));
         },
         "is left alone: it is a symbolic link"},
        {"a unit that is a FIFO",
         [](Folders &f) {
             // Opening a FIFO for reading would block, so the expected notice shows it is refused
             // as not regular.
             QFile::remove(f.inProject("U.pascal"));
             ::mkfifo(encoded(f.inProject("U.pascal")), 0600);
             f.root.write("P/.~qv00000001.journal",
                          record({{JournalAction::Remove, {}, "U.pascal", TextStamp::of(kOldUnit),
                                   TextStamp::absent(), {}}}));
         },
         "it is not a regular file"},
        {"a leftover temporary that is a link",
         [](Folders &f) {
             ::symlink(encoded(f.victim()), encoded(f.inProject(".~qv00000002.tmp")));
         },
         "named like a temporary file of a save"},
        {"a record naming a file of another folder than the project's",
         [](Folders &f) {
             // Other.pascal lies inside the project folder but is not in the scope's file list.
             f.root.write("P/Other.pascal", "other");
             f.root.write("P/.~qv00000001.tmp", "shipped text");
             f.root.write("P/.~qv00000001.journal",
                          record({{JournalAction::Rename, ".~qv00000001.tmp", "Other.pascal",
                                   TextStamp::of("other"), TextStamp::of("shipped text"), {}}}));
         },
         "which is not a file of this project"},
        {"a private record naming a file outside the project",
         [](Folders &f) {
             // A private record whose files belong to no folder of this scope expects an empty
             // report, and the record stays where it is.
             f.root.write("private/.~qv00000004.tmp", "x");
             f.root.write("private/.~qv00000003.journal",
                          record({{JournalAction::Overwrite, f.privateFolder() + "/.~qv00000004.tmp",
                                   f.victim(), TextStamp::of(kPrecious), TextStamp::of("x"), {}}}));
         },
         ""},
        {"a record that is no record",
         [](Folders &f) {
             // W is no action the current format reads.
             f.root.write("P/.~qv00000001.journal", "quenvaris-save 2 forward\nW a b\nend\n");
         },
         "it cannot be read"},
    };
    for (const Case &c : cases) {
        // A fresh fixture per case keeps one case's planted files out of the next.
        Folders f;
        c.craft(f);
        // The snapshots are taken after crafting, so equality afterwards shows that even the
        // planted records and temporaries were left in place.
        const auto outside = snapshotFolder(f.outside());
        const auto project = snapshotFolder(f.project());
        const auto journals = snapshotFolder(f.privateFolder());
        QStringList questions;
        const QStringList report = recoverSayingYes(f.scope(), &questions);

        EXPECT_EQ(snapshotFolder(f.outside()), outside) << c.label;
        EXPECT_EQ(snapshotFolder(f.project()), project) << c.label;
        EXPECT_EQ(snapshotFolder(f.privateFolder()), journals) << c.label;
        // Refused records never reach the callback, so no case asks anything.
        EXPECT_EQ(questions, QStringList()) << c.label << ": nothing to agree to";
        // An empty notice string has a NUL first character.
        if (*c.notice) {
            EXPECT_EQ(report.size(), 1) << c.label << "\n" << report.join('\n').toStdString();
            EXPECT_TRUE(report.join('\n').contains(c.notice))
                << c.label << "\n" << report.join('\n').toStdString();
        } else {
            EXPECT_EQ(report, QStringList()) << c.label;
        }
    }
}

TEST(CraftedFolders, ARecordOfAnotherUserIsLeftAlone)
{
    // Only root can give a file to another uid.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    Folders f;
    const QString journal = f.root.write(
        "P/.~qv00000001.journal",
        record({{JournalAction::Remove, {}, "U.pascal", TextStamp::of(kOldUnit),
                 TextStamp::absent(), {}}}));
    ASSERT_EQ(::chown(encoded(journal), 1234, 1234), 0);
    const QStringList report = recoverSayingYes(f.scope());
    EXPECT_TRUE(report.join('\n').contains("it belongs to another user")) << report.join('\n').toStdString();
    // The unit keeps its old text because the remove in the foreign record is not carried out.
    EXPECT_EQ(f.root.read("P/U.pascal"), kOldUnit);
}

TEST(CraftedFolders, OneFolderReachedSeveralWaysIsSearchedOnce)
{
    Folders f;
    // An unreadable record yields one report line each time its folder is searched, so the line
    // count gives the number of searches.
    f.root.write("P/.~qv00000001.journal", "not a record");
    ::symlink(encoded(f.project()), encoded(f.root.file("alias")));
    RecoveryScope scope = f.scope();
    // The same project is added with a trailing slash, through a symbolic link and through a ../
    // path; all of them resolve to P.
    scope.folders << f.project() + "/" << f.root.file("alias") << f.root.file("outside/../P");
    const QStringList report = recoverSayingYes(scope);
    EXPECT_EQ(report.size(), 1) << report.join('\n').toStdString();
}

namespace {

void saveBoth(const Folders &f)
{
    TextFileBatch batch;
    batch.add(f.inProject("U.pascal"), QString::fromUtf8(kNewUnit));
    batch.add(f.inProject("U.form"), QString::fromUtf8(kNewForm));
    batch.commit();
}

// Kills saves of the pair at each step in turn until one is cut short after it was decided
// (its record on disk) and after it replaced the unit.
bool cutShortAfterTheUnit(Folders &f, const QString &recordFolder)
{
    // Tries killing at steps 1 to 199, each attempt starting from old texts with leftovers cleared
    // in both folders.
    for (int step = 1; step < 200; ++step) {
        for (const QString &folder : {f.project(), f.privateFolder()}) {
            for (const QString &left : f.leftovers(folder))
                QFile::remove(folder + "/" + left);
        }
        f.root.write("P/U.pascal", kOldUnit);
        f.root.write("P/U.form", kOldForm);
        // Any outcome other than Killed means the save ran to its end, so no later step can cut it
        // short.
        if (KilledSave::run(step, [&] { saveBoth(f); }) != KilledSave::Killed)
            return false;
        // A record in recordFolder with the unit new and the form old is the wanted middle state:
        // decided, half applied.
        if (!QDir(recordFolder).entryList({".~qv*.journal"}, QDir::Files | QDir::Hidden).isEmpty()
            && f.root.read("P/U.pascal") == kNewUnit && f.root.read("P/U.form") == kOldForm)
            return true;
    }
    return false;
}

} // namespace

TEST(CutShortSaves, NothingChangesBeforeTheUserAgreesAndNoKeepsTheRecord)
{
    Folders f;
    ASSERT_TRUE(cutShortAfterTheUnit(f, f.privateFolder()));
    const auto project = snapshotFolder(f.project());
    const auto journals = snapshotFolder(f.privateFolder());

    QStringList questions;
    // Each callback checks both folders against the snapshots while the question is open, proving
    // nothing changed before the answer.
    auto askedWith = [&](bool answer) {
        return [&, answer](const QString &question) {
            questions << question;
            EXPECT_EQ(snapshotFolder(f.project()), project) << "changed before the answer";
            EXPECT_EQ(snapshotFolder(f.privateFolder()), journals) << "changed before the answer";
            return answer;
        };
    };
    // With a no, the report is empty and both folders stay as the snapshots.
    EXPECT_EQ(recoverInterruptedSaves(f.scope(), askedWith(false)), QStringList());
    ASSERT_EQ(questions.size(), 1);
    // The one question names the form, the file the save had not yet replaced.
    EXPECT_TRUE(questions.front().contains(f.inProject("U.form"))) << questions.front().toStdString();
    EXPECT_TRUE(questions.front().contains("get the text the save wrote"));
    EXPECT_EQ(snapshotFolder(f.project()), project) << "No changes nothing";
    EXPECT_EQ(snapshotFolder(f.privateFolder()), journals) << "No keeps the record";

    // A yes finishes the save: both files get their new text and no leftovers remain in either
    // folder.
    const QStringList report = recoverInterruptedSaves(f.scope(), askedWith(true));
    EXPECT_TRUE(report.join('\n').contains("was completed")) << report.join('\n').toStdString();
    EXPECT_EQ(f.root.read("P/U.pascal"), kNewUnit);
    EXPECT_EQ(f.root.read("P/U.form"), kNewForm);
    EXPECT_EQ(f.leftovers(f.project()), QStringList());
    EXPECT_EQ(f.leftovers(f.privateFolder()), QStringList());
}

TEST(CutShortSaves, AFileChangedAfterTheKillIsNotReplaced)
{
    Folders f;
    ASSERT_TRUE(cutShortAfterTheUnit(f, f.privateFolder()));
    // The form no longer matches the recorded old stamp, so completing the save would overwrite
    // the user's edit.
    f.root.write("P/U.form", "repaired by hand");
    const QStringList report = recoverSayingYes(f.scope());
    const QString text = report.join('\n');
    EXPECT_TRUE(text.contains("was changed after the save was cut short")) << text.toStdString();
    EXPECT_TRUE(text.contains(f.privateFolder())) << "says where the record is";
    EXPECT_EQ(f.root.read("P/U.form"), QByteArray("repaired by hand"));
    // The unit keeps the text the cut-short save already wrote.
    EXPECT_EQ(f.root.read("P/U.pascal"), kNewUnit);
    // The record and the text it would have written stay for the user.
    EXPECT_EQ(f.leftovers(f.privateFolder()).filter(".journal").size(), 1);
    bool newFormKept = false;
    // Temporaries have generated names, so the form's new text is searched for by content.
    for (const QString &left : f.leftovers(f.project()))
        newFormKept = newFormKept || f.root.read("P/" + left) == kNewForm;
    EXPECT_TRUE(newFormKept) << "the form's new text stays";
}

TEST(CutShortSaves, AMovedFolderIsReportedNotFinishedAndItsTextsKept)
{
    Folders f;
    ASSERT_TRUE(cutShortAfterTheUnit(f, f.privateFolder()));
    // The record in the private folder still names the project's old place.
    ASSERT_TRUE(QDir().rename(f.project(), f.root.file("Moved")));
    const QStringList temporaries = f.leftovers(f.root.file("Moved"));
    ASSERT_FALSE(temporaries.isEmpty());
    const QStringList report = recoverSayingYes(
        {{f.root.file("Moved")},
         {f.root.file("Moved/U.pascal"), f.root.file("Moved/U.form")},
         f.root.file("Moved")});
    const QString text = report.join('\n');
    EXPECT_TRUE(text.contains("no longer where it saved them")) << text.toStdString();
    EXPECT_FALSE(text.contains("was completed")) << text.toStdString();
    // The temporaries are kept unchanged, since they may hold the only copy of the new texts.
    EXPECT_EQ(f.leftovers(f.root.file("Moved")), temporaries);
}

TEST(CutShortSaves, ARecordBesideTheFilesFollowsItsFolderWhenMoved)
{
    Folders f;
    // The journal folder would lie below a regular file, so it cannot be created;
    // cutShortAfterTheUnit below shows the record then lands in the project folder.
    setSaveJournalFolder(f.root.write("file", "") + "/saves"); // no private folder to be had
    ASSERT_TRUE(cutShortAfterTheUnit(f, f.project()));
    ASSERT_TRUE(QDir().rename(f.project(), f.root.file("Moved")));
    const QStringList report = recoverSayingYes(
        {{f.root.file("Moved")},
         {f.root.file("Moved/U.pascal"), f.root.file("Moved/U.form")},
         f.root.file("Moved")});
    // A record beside the files moves with them, so recovery in the new place completes the save.
    EXPECT_TRUE(report.join('\n').contains("was completed")) << report.join('\n').toStdString();
    EXPECT_EQ(f.root.read("Moved/U.pascal"), kNewUnit);
    EXPECT_EQ(f.root.read("Moved/U.form"), kNewForm);
    EXPECT_EQ(f.leftovers(f.root.file("Moved")), QStringList());
}
