// The launcher talks to its user on a real display (Xvfb): without a project it waits in its
// open dialog, and a project that fails to start shows its message before the program ends.
#include "platform/text/JournalFormat.h"

#include "support/FolderSnapshot.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using quenvaris::testing::TempDir;

namespace {

// The outcome of one runOnDisplay call; the defaults (not ended, exit code -1, no dialogs) stay
// when the launcher never started, so each test's ASSERT on ended fails then.
struct Ended
{
    bool ended = false;
    int exitCode = -1;
    QStringList dialogs;
    QByteArray errors;
};

// Runs the launcher under xvfb-run; the dialog hook notes and cancels each dialog after the
// launcher has waited in it for a while.
Ended runOnDisplay(const QStringList &arguments, const QString &dialogFile)
{
    Ended result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // xcb makes the launcher draw on the X display that xvfb-run provides rather than offscreen;
    // the desktop's platform theme is kept out of the run.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    // The launcher's dialog hook writes one line per dialog into this file, and it is read back
    // once the run is over.
    environment.insert(QStringLiteral("QUENVARIS_TEST_DIALOG_FILE"), dialogFile);
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" QUENVARIS_LSAN_SUPPRESSIONS));
    process.setProcessEnvironment(environment);
    // xvfb-run -a picks a free display number, so parallel runs do not clash; the launcher path
    // and its own arguments follow it.
    process.start(QStringLiteral("xvfb-run"),
                  QStringList{QStringLiteral("-a"), QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM)}
                      + arguments);
    if (!process.waitForStarted(10000))
        return result;
    // The launcher has a minute to end; on timeout it is killed and awaited, so exit code and
    // error output are read from a finished process while ended stays false for the caller.
    result.ended = process.waitForFinished(60000);
    if (!result.ended) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitCode();
    result.errors = process.readAllStandardError();
    QFile file(dialogFile);
    if (file.open(QIODevice::ReadOnly))
        result.dialogs = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return result;
}

bool haveXvfb()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty();
}

} // namespace

TEST(LauncherDialogs, WithoutAProjectItWaitsInTheOpenDialogAndEndsWhenCancelled)
{
    if (!haveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir scratch;
    // No arguments, so the launcher opens its project dialog, which the hook cancels; exactly one
    // dialog and exit code 0 show it ended on the cancel.
    const Ended run = runOnDisplay({}, scratch.file(QStringLiteral("dialogs.txt")));
    ASSERT_TRUE(run.ended) << "the launcher kept running after its dialog was cancelled";
    ASSERT_EQ(run.dialogs.size(), 1) << run.errors.toStdString();
    EXPECT_EQ(run.dialogs.front(), QStringLiteral("Open project"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
}

TEST(LauncherDialogs, AProjectThatFailsToStartShowsWhyBeforeTheProgramEnds)
{
    if (!haveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir project;
    // A unit whose body does not parse as Pascal, so the project loads but fails to start; the
    // text uses CRLF line ends.
    project.write(QStringLiteral("Unit1.pascal"), "begin\r\n  this is no Pascal\r\nend;");
    // A project file listing that one unit: FileCount=1 matches the single File1 entry, and
    // MainUnit names it.
    const QString ioT = project.write(QStringLiteral("Broken.IoT"),
                                      "[Files]\r\nFile1=Unit1.pascal\r\nFileCount=1\r\n"
                                      "MainUnit=Unit1\r\n");
    TempDir scratch;
    const Ended run = runOnDisplay({ioT}, scratch.file(QStringLiteral("dialogs.txt")));
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.dialogs.size(), 1) << run.errors.toStdString();
    // The failure message carries the launcher's title and names the failing unit; the same
    // failure gives exit code 1 and a prefixed line on standard error.
    EXPECT_TRUE(run.dialogs.front().startsWith(QStringLiteral("Quenvaris Launcher ")))
        << run.dialogs.front().toStdString();
    EXPECT_TRUE(run.dialogs.front().contains(QStringLiteral("Unit1")))
        << run.dialogs.front().toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("QuenvarisLauncher: ")) << run.errors.toStdString();
}

// No display is needed: each path is refused before any window opens, so the offscreen platform is
// enough.
TEST(LauncherDialogs, APathThatIsNoProjectFileSaysWhatItIs)
{
    TempDir dir;
    struct Case
    {
        QString path;
        const char *reason;
    };
    // Three kinds of non-project paths: a folder, a file that does not exist, and /dev/null, which
    // exists but is a device.
    const Case cases[] = {{dir.path(), "it is a folder"},
                          {dir.file(QStringLiteral("missing.IoT")), "the file does not exist"},
                          {QStringLiteral("/dev/null"), "it is not a regular file"}};
    for (const Case &c : cases) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM), {c.path});
        ASSERT_TRUE(process.waitForFinished(30000)) << c.reason;
        EXPECT_EQ(process.exitCode(), 1) << c.reason;
        // Each refusal must end with exit code 1 and print its own reason on standard error.
        EXPECT_TRUE(process.readAllStandardError().contains(c.reason)) << c.reason;
    }
}

// A downloaded project holds the record of a save cut short: the launcher asks before it changes
// anything, and a cancelled question changes nothing.
TEST(LauncherDialogs, ARecordOfACutShortSaveIsAskedAboutBeforeAnythingChanges)
{
    if (!haveXvfb())
        GTEST_SKIP() << "xvfb-run is not installed";
    using namespace quenvaris::platform;
    TempDir scratch;
    // The data folder is pointed into the scratch folder before runOnDisplay, because runOnDisplay
    // copies the current environment at start; it is unset again once the run ends.
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.file(QStringLiteral("data"))));
    TempDir project;
    const QByteArray unit = "begin\r\n  this is no Pascal\r\nend;";
    project.write(QStringLiteral("Unit1.pascal"), unit);
    // A record of a save cut short: the new text waits in the temporary file, and the journal
    // entry renames it onto Unit1.pascal, with stamps of the old and the new text.
    project.write(QStringLiteral(".~qv00000001.tmp"), "begin\r\nend;");
    project.write(QStringLiteral(".~qv00000001.journal"),
                  serializeJournal({{JournalAction::Rename, QStringLiteral(".~qv00000001.tmp"),
                                     QStringLiteral("Unit1.pascal"), TextStamp::of(unit),
                                     TextStamp::of("begin\r\nend;"), {}}},
                                   false));
    const QString ioT = project.write(QStringLiteral("Broken.IoT"),
                                      "[Files]\r\nFile1=Unit1.pascal\r\nFileCount=1\r\n"
                                      "MainUnit=Unit1\r\n");
    // The snapshot covers the unit, the temporary file and the record, so any recovery step taken
    // without consent shows up as a difference.
    const auto before = quenvaris::testing::snapshotFolder(project.path());
    const Ended run = runOnDisplay({ioT}, scratch.file(QStringLiteral("dialogs.txt")));
    qunsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(run.ended);
    // The question comes first and names the unit it would change; further dialogs may follow, so
    // the name is looked for in all of them.
    ASSERT_GE(run.dialogs.size(), 1) << run.errors.toStdString();
    EXPECT_TRUE(run.dialogs.front().contains(QStringLiteral("were cut short")))
        << run.dialogs.front().toStdString();
    EXPECT_TRUE(run.dialogs.join('\n').contains(QStringLiteral("Unit1.pascal")));
    EXPECT_EQ(quenvaris::testing::snapshotFolder(project.path()), before)
        << "a cancelled question keeps every file and the record";
}
