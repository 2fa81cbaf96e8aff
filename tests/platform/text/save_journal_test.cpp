/*
 * Tests saving a unit and its form as a pair through TextFileBatch. The pair ends up both old or
 * both new even if the save is killed or fails part way. Any record left behind is finished or
 * undone by recoverInterruptedSaves on the next open. A save step hook is called with each step
 * name and path, and its errno fails the step. refuseNewFilesIn, driven by g_refusingFolder,
 * imitates a folder that refuses new files. KilledSave stops a save before its n-th step. The
 * fixture points the journal folder at its own temporary folder and, after each test, clears the
 * hook, the journal folder and the refusing folder.
 */
#include "platform/text/FileSteps.h"
#include "platform/text/SaveJournal.h"
#include "platform/text/SaveRecovery.h"
#include "platform/text/TextFile.h"

#include "support/KilledSave.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using quenvaris::testing::KilledSave;
using quenvaris::testing::TempDir;

namespace {

// Each old text is longer than its new one, so new text written over old without truncation leaves
// trailing old bytes and matches neither constant.
const QByteArray kOldUnit = "unit U;\r\n// the old unit, longer than the new one by far\r\nend.";
const QByteArray kNewUnit = "unit U;\r\nend.";
const QByteArray kOldForm = "object Form1: TForm\r\n  Caption = 'old caption, long'\r\nend\r\n";
const QByteArray kNewForm = "object Form1: TForm\r\nend\r\n";

QString g_refusingFolder; // the folder that takes no new files, when a test says so

// Only the "create" step inside that exact folder is refused, with EACCES. Returning 0 lets the
// step go ahead.
int refuseNewFilesIn(const char *step, const QString &path)
{
    if (!g_refusingFolder.isEmpty() && QByteArray(step) == "create"
        && QFileInfo(path).absolutePath() == g_refusingFolder)
        return EACCES;
    return 0;
}

// Finishes what the project's saves left, the user agreeing.
QStringList recoverProject(const TempDir &project)
{
    // The callback answers yes to every question recovery asks.
    return recoverInterruptedSaves({{project.path()},
                                    {project.file("U.pascal"), project.file("U.form")},
                                    project.path()},
                                   [](const QString &) { return true; });
}

QStringList savingLeftovers(const QString &folder)
{
    // Only hidden files starting with ".~qv" count as leftovers of a save.
    return QDir(folder).entryList({QStringLiteral(".~qv*")}, QDir::Files | QDir::Hidden);
}

struct stat statOf(const QString &path, bool follow = true)
{
    struct stat st{};
    const QByteArray name = QFile::encodeName(path);
    // The result of the call is ignored, so on failure the returned struct stays zeroed. lstat
    // describes a link itself rather than its target.
    follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    return st;
}

class SavePair : public ::testing::Test
{
protected:
    void SetUp() override { setSaveJournalFolder(journals.path()); }
    void TearDown() override
    {
        setSaveStepHook(nullptr);
        setSaveJournalFolder(QString());
        g_refusingFolder.clear();
    }

    void saveBoth()
    {
        TextFileBatch batch;
        batch.add(project.file("U.pascal"), QString::fromUtf8(kNewUnit));
        batch.add(project.file("U.form"), QString::fromUtf8(kNewForm));
        batch.commit();
    }

    TempDir project;
    TempDir journals;
    TempDir elsewhere;
};

} // namespace

// The save is killed before each of its system calls in turn; whatever was done, the next open
// finds the unit and its form both old or both new, and nothing of the save left over.
TEST_F(SavePair, AKillAtAnyStepLeavesBothOldOrBothNewOnceRecoveryRan)
{
    struct Case
    {
        const char *label;
        bool secondName;      // the unit has a hard link elsewhere
        bool noNewFiles;      // the folder takes no new files
        bool noJournalFolder; // the private folder cannot be made
    };
    const Case cases[] = {
        {"replaced through temporaries", false, false, false},
        {"unit with a second name", true, false, false},
        {"folder that takes no new files", false, true, false},
        {"no private folder: the record lies beside the files", false, false, true},
    };
    for (const Case &c : cases) {
        int killed = 0;
        bool completedSeen = false;
        // The step number rises until a run is no longer killed, which means the save ran all its
        // steps.
        for (int step = 1; step < 200; ++step) {
            // Both files are reset to the old texts before every attempt.
            const QString unit = project.write("U.pascal", kOldUnit);
            project.write("U.form", kOldForm);
            const QString shared = elsewhere.file("Shared.pascal");
            QFile::remove(shared);
            if (c.secondName) {
                // A second hard name raises the unit's link count to 2. Both names must then show
                // the same text.
                ASSERT_EQ(::link(QFile::encodeName(unit), QFile::encodeName(shared)), 0);
            }
            g_refusingFolder = c.noNewFiles ? QDir(project.path()).absolutePath() : QString();
            // "/saves" lies under a regular file, so the journal folder can never be made.
            setSaveJournalFolder(c.noJournalFolder ? elsewhere.write("file", "") + "/saves"
                                                   : journals.path());

            const auto outcome = KilledSave::run(step, [this] { saveBoth(); },
                                                 &refuseNewFilesIn);
            // Recovery runs after every attempt, killed or not, just as the next open would.
            const QStringList report = recoverProject(project);
            const QByteArray u = project.read("U.pascal");
            const QByteArray f = project.read("U.form");
            const std::string where = std::string(c.label) + ", step " + std::to_string(step);
            EXPECT_TRUE((u == kOldUnit && f == kOldForm) || (u == kNewUnit && f == kNewForm))
                << where << "\nunit: " << u.toStdString() << "\nform: " << f.toStdString();
            EXPECT_EQ(savingLeftovers(project.path()), QStringList()) << where;
            EXPECT_EQ(savingLeftovers(journals.path()), QStringList()) << where;
            if (c.secondName) {
                EXPECT_EQ(elsewhere.read("Shared.pascal"), u) << where;
                // A link count still at 2 shows the unit kept its inode, so the second name still
                // shares its text.
                EXPECT_EQ(statOf(unit).st_nlink, 2u) << where;
            }
            if (!report.isEmpty()) {
                // A report means recovery finished a save that was already decided, so the unit
                // must be new.
                EXPECT_TRUE(report.join('\n').contains("was completed")) << where;
                EXPECT_EQ(u, kNewUnit) << where;
                completedSeen = true;
            }
            // Not being killed means this step number lies past the save's last step.
            if (outcome != KilledSave::Killed) {
                EXPECT_EQ(outcome, KilledSave::Finished) << where;
                EXPECT_EQ(u, kNewUnit) << where;
                break;
            }
            ++killed;
        }
        // More than five kill points show the save has enough steps for the loop to test anything.
        EXPECT_GT(killed, 5) << c.label;
        EXPECT_TRUE(completedSeen) << c.label << ": no kill fell after the save was decided";
    }
}

TEST_F(SavePair, AFailureHalfWayPutsBothFilesBack)
{
    struct Case
    {
        const char *label;
        bool noNewFiles;
    };
    // Both are static so the hook lambda, which captures nothing, can still use them.
    static int failures = 0;
    static auto failFormStep = [](const char *step, const QString &path) -> int {
        if (refuseNewFilesIn(step, path))
            return EACCES;
        const QByteArray name(step);
        // failures counts down from 1, so only the first rename or in-place open of the form
        // fails. Putting the files back later succeeds.
        if (path.endsWith("U.form") && (name == "rename" || name == "open in place")
            && failures-- > 0)
            return EIO;
        return 0;
    };
    for (const Case &c : {Case{"rename of the form fails", false},
                          Case{"writing the form in place fails", true}}) {
        project.write("U.pascal", kOldUnit);
        project.write("U.form", kOldForm);
        // With new files refused, this case fails the form's in-place open instead of its rename.
        g_refusingFolder = c.noNewFiles ? QDir(project.path()).absolutePath() : QString();
        failures = 1;
        setSaveStepHook([](const char *step, const QString &path) {
            return failFormStep(step, path);
        });
        EXPECT_THROW(saveBoth(), FileError) << c.label;
        setSaveStepHook(nullptr);
        EXPECT_EQ(project.read("U.pascal"), kOldUnit) << c.label;
        EXPECT_EQ(project.read("U.form"), kOldForm) << c.label;
        EXPECT_EQ(savingLeftovers(project.path()), QStringList()) << c.label;
        EXPECT_EQ(savingLeftovers(journals.path()), QStringList()) << c.label;
        // The failed save cleaned up after itself, so recovery has nothing to report.
        EXPECT_EQ(recoverProject(project), QStringList()) << c.label;
    }
}

TEST_F(SavePair, AnOldTextThatCannotBeWrittenBackIsKeptPrivatelyAndNamed)
{
    const QString form = project.write("U.form", kOldForm);
    ::chmod(QFile::encodeName(form), 0640);
    g_refusingFolder = QDir(project.path()).absolutePath();
    setSaveStepHook([](const char *step, const QString &path) -> int {
        if (refuseNewFilesIn(step, path))
            return EACCES;
        // Truncating fails every time, so the new text cannot be written and the old one cannot be
        // put back.
        return QByteArray(step) == "truncate" ? EIO : 0; // new text and old text alike
    });
    QString message;
    try {
        writeTextFile(form, QString::fromUtf8(kNewForm));
    } catch (const FileError &e) {
        message = e.message();
    }
    setSaveStepHook(nullptr);
    const QStringList kept = savingLeftovers(journals.path());
    ASSERT_EQ(kept.size(), 2) << "the old text and the record that puts it back";
    QString copy;
    for (const QString &name : kept) {
        if (name.endsWith(".tmp"))
            copy = journals.file(name);
    }
    EXPECT_TRUE(message.contains(QStringLiteral("kept in \"%1\"").arg(copy))) << message.toStdString();
    EXPECT_EQ(journals.read(QFileInfo(copy).fileName()), kOldForm);
    // The copy is readable by its owner only, whatever the form's own mode, and its folder is
    // owner-only too.
    EXPECT_EQ(statOf(copy).st_mode & 0777, 0600u);
    EXPECT_EQ(statOf(journals.path()).st_mode & 0777, 0700u);

    // The next open puts the old text back from it.
    const QStringList report = recoverProject(project);
    // Recovery reports that the old text was taken back and restores it from the kept copy.
    EXPECT_TRUE(report.join('\n').contains("taken back")) << report.join('\n').toStdString();
    EXPECT_EQ(project.read("U.form"), kOldForm);
    EXPECT_EQ(savingLeftovers(journals.path()), QStringList());
}

TEST_F(SavePair, LinkedFilesAreWrittenThroughKeepingModeAndOwner)
{
    const QString target = elsewhere.write("Target.pascal", "old");
    ::chmod(QFile::encodeName(target), 0600);
    // Only root can change the owner, so the owner check is made only when the test runs as root.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(target), 1234, 1234), 0);
    }
    const QString link = project.file("U.pascal");
    // U.pascal becomes a symbolic link to the target, and Second.pascal another hard name for it.
    ASSERT_EQ(::symlink(QFile::encodeName(target), QFile::encodeName(link)), 0);
    const QString second = project.file("Second.pascal");
    ASSERT_EQ(::link(QFile::encodeName(target), QFile::encodeName(second)), 0);

    writeTextFile(link, "through the link");
    // The save writes through the link and leaves the link itself as it was.
    EXPECT_TRUE(S_ISLNK(statOf(link, false).st_mode)) << "the link stays a link";
    EXPECT_EQ(elsewhere.read("Target.pascal"), QByteArray("through the link"));
    EXPECT_EQ(project.read("Second.pascal"), QByteArray("through the link"));

    writeTextFile(second, "through the second name");
    EXPECT_EQ(elsewhere.read("Target.pascal"), QByteArray("through the second name"));
    const struct stat st = statOf(target);
    // Writing through the second name keeps the inode's link count, mode and owner.
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
    }
    EXPECT_EQ(savingLeftovers(project.path()), QStringList());
    EXPECT_EQ(savingLeftovers(elsewhere.path()), QStringList());
}

TEST_F(SavePair, ALinkThatLeadsNowhereIsRefusedAndKept)
{
    struct Case
    {
        const char *label;
        QString target;
        const char *reason;
    };
    const Case cases[] = {
        {"dangling", elsewhere.file("gone.pascal"), "a link to a file that does not exist"},
        {"looping", project.file("U.pascal"), "a link that cannot be followed"},
    };
    for (const Case &c : cases) {
        const QString link = project.file("U.pascal");
        QFile::remove(link);
        ASSERT_EQ(::symlink(QFile::encodeName(c.target), QFile::encodeName(link)), 0);
        try {
            writeTextFile(link, "new");
            ADD_FAILURE() << c.label << ": written";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(c.reason)) << e.what();
            EXPECT_TRUE(e.message().contains(link)) << e.what();
        }
        // The refused save leaves the link pointing where it did, and it does not create the
        // missing target.
        EXPECT_EQ(QFile::symLinkTarget(link), c.target) << c.label;
        EXPECT_FALSE(QFileInfo::exists(elsewhere.file("gone.pascal"))) << c.label;
    }
}

namespace {
// Holds each step name and path seen by the hook, in the order they happen.
std::vector<std::pair<QByteArray, QString>> g_steps;
} // namespace

// A rename is only durable once its folder is synced: the record of a save may go only after.
TEST_F(SavePair, TheFolderIsSyncedAfterTheRenamesBeforeTheRecordGoes)
{
    project.write("U.pascal", kOldUnit);
    project.write("U.form", kOldForm);
    const QString folder = QDir(project.path()).absolutePath();
    for (bool pair : {false, true}) {
        g_steps.clear();
        setSaveStepHook([](const char *step, const QString &path) {
            g_steps.emplace_back(step, path);
            return 0;
        });
        if (pair)
            saveBoth();
        else
            writeTextFile(project.file("U.pascal"), "single");
        setSaveStepHook(nullptr);
        // Returns the index of the last matching step, or -1 if there is none.
        auto at = [](const QByteArray &step, auto matches) {
            int found = -1;
            for (int i = 0; i < int(g_steps.size()); ++i) {
                if (g_steps[size_t(i)].first == step && matches(g_steps[size_t(i)].second))
                    found = i;
            }
            return found;
        };
        const int lastRename = at("rename", [&](const QString &p) {
            // Only renames into the project folder count, not those of ".~qv" temporaries.
            return QFileInfo(p).absolutePath() == folder && !p.contains("/.~qv");
        });
        const int sync = at("fsync folder", [&](const QString &p) { return p == folder; });
        ASSERT_GE(lastRename, 0) << pair;
        // The folder is synced after the last rename, so the renames are on disk before anything
        // depends on them.
        EXPECT_GT(sync, lastRename) << pair;
        if (pair) {
            const int recordGone = at("unlink", [](const QString &p) {
                return p.endsWith(".journal");
            });
            // Checked only for the pair: its record is removed after the folder sync.
            EXPECT_GT(recordGone, sync);
        }
    }
}
