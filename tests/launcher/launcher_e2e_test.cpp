/*
 * Runs the launcher program offscreen on copies of demo and test projects, reading what their
 * controls show from the status file the launcher writes. missingValues compares those values with
 * each case's patterns, and once all of them match, closeLauncherForms asks the form to close;
 * after that the project folder must hold the same files and bytes as before, apart from the
 * components' rtinfo folders. startLauncher builds every process with the test environment, and
 * projectFiles takes the before and after snapshots. Further tests turn a handler into one that
 * fails on every ramp step, to check a single error box that counts the repeats, and start a
 * project that does not exist, to check the launcher ends at once.
 */
#include "support/LauncherRun.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using quenvaris::testing::readLauncherStatus;
using quenvaris::testing::TempDir;

namespace {

using Files = QMap<QString, QByteArray>;
using Status = QMap<QString, QString>;

// What a control shows once values have arrived, as the launcher's status output names it.
struct Shown
{
    // A key in the launcher's status output, such as "Form2.lblCounter.Caption".
    const char *key;
    // A regular expression the value under the key must match; a missing key reads as an empty
    // string, which none of the patterns accept.
    const char *pattern;
};

// One demo project with the values it must show before its form is closed.
struct DemoCase
{
    const char *name;
    std::vector<Shown> shown;
    // The project lies in folder/name; SimDial overrides this with the test projects folder.
    const char *folder = QUENVARIS_DEMOS_FOLDER; // holds the project's folder
};

// The Rows pattern "^([2-9]|\\d{2,})$" asks for at least two rows: "2" and "10" match, "0" and "1"
// do not.
const DemoCase kDemos[] = {
    {"Tracker",
     {{"Form2.lblLatitude.Caption", "^-?\\d+ \u00b0$"},
      {"Form2.lblLongitude.Caption", "^-?\\d+ \u00b0$"},
      {"Form2.lblCounter.Caption", "^\\d+$"},
      {"Form2.LedPower.Checked", "^1$"},
      {"Form2.LedAlarm.Checked", "^0$"},
      {"Form2.LatitudeSeries.Count", "^[1-9]\\d*$"},
      {"Form2.LongitudeSeries.Count", "^[1-9]\\d*$"},
      {"Form2.TreeLive.Rows", "^([2-9]|\\d{2,})$"},
      // Written by the form unit's script when the dial moves.
      {"Form2.lblDialNote.Caption", "^The dial stands at -?\\d+ degrees$"}}},
    {"SystemMonitor",
     {{"Form2.lblTotal.Caption", "^[1-9]\\d* kBs$"},
      {"Form2.lblAvailable.Caption", "^\\d+ kBs$"},
      {"Form2.AvailableSeries.Count", "^[1-9]\\d*$"},
      {"Form2.SampleASeries.Count", "^[1-9]\\d*$"},
      {"Form2.SampleBSeries.Count", "^[1-9]\\d*$"},
      {"Form2.TreeLive.Rows", "^([2-9]|\\d{2,})$"},
      {"Form2.lblDialNote.Caption", "^The dial stands at \\d+$"}}},
    // The simulation OPC server's ramp on a dial, which writes back where it stands.
    {"SimDial",
     {{"Form2.GearRamp.Value", "^[1-9]\\d*$"},
      {"Form2.lblCounter.Caption", "^[1-9]\\d*$"},
      {"Form2.lblDialNote.Caption", "^The dial stands at [1-9]\\d*$"}},
     QUENVARIS_TEST_PROJECTS_FOLDER},
};

// The limit for a launcher run to show its values or its errors, shared by the tests below.
constexpr int kTimeoutMs = 120000;

void copyFolder(const QString &from, const QString &to)
{
    // Walks subfolders but lists only files, so empty folders are not copied; each target's parent
    // folder is made first.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }
}

// Every file under the folder with its bytes; the components' run-time folders apart.
Files projectFiles(const QString &folder, QStringList *runTimeFolders = nullptr)
{
    // Keyed by the path relative to the folder, so two copies in different places compare equal.
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // The rtinfo folder and everything below it are left out of the map; the folders below it,
        // such as "rtinfo/3", are gathered when the caller asks for them.
        if (relative == QLatin1String("rtinfo") || relative.startsWith(QLatin1String("rtinfo/"))) {
            if (runTimeFolders && it.fileInfo().isDir() && relative != QLatin1String("rtinfo"))
                *runTimeFolders << relative;
            continue;
        }
        // Folders are in the iterator's filter only so that the rtinfo folders can be found; all
        // other folders are skipped.
        if (it.fileInfo().isDir())
            continue;
        QFile file(path);
        // A file that cannot be read is kept as "?", so it still counts among the keys.
        files[relative] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    }
    return files;
}

// Returns one line per pattern that did not match, as: key shows "value"; an empty list means
// every value is shown.
QStringList missingValues(const Status &status, const std::vector<Shown> &shown)
{
    QStringList missing;
    for (const Shown &s : shown) {
        const QString key = QString::fromUtf8(s.key);
        const QRegularExpression pattern(QString::fromUtf8(s.pattern));
        if (!pattern.match(status.value(key)).hasMatch())
            missing << key + QStringLiteral(" shows \"") + status.value(key) + QLatin1Char('"');
    }
    return missing;
}

// The caller owns the returned process; the tests hold it in a unique_ptr.
QProcess *startLauncher(const QStringList &arguments, const QString &statusFile)
{
    auto *process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without a status file the test hooks stay off, as for a project that cannot start.
    if (!statusFile.isEmpty()) {
        environment.insert(QStringLiteral("QUENVARIS_TEST_STATUS_FILE"), statusFile);
        environment.insert(QStringLiteral("QUENVARIS_TEST_CLOSE_FILE"),
                           quenvaris::testing::closeRequestFile(statusFile));
    }
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM), arguments);
    return process;
}

class LauncherRun : public ::testing::TestWithParam<DemoCase>
{};

TEST_P(LauncherRun, ShowsTheDevicesValuesAndEndsWhenTheFormClosesLeavingTheProjectAsItWas)
{
    const DemoCase &demo = GetParam();
    TempDir dir;
    TempDir scratch;
    const QString name = QString::fromLatin1(demo.name);
    // Blanks in the path: the project is one argument all the same.
    const QString folder = dir.file(QStringLiteral("my demos/") + name);
    copyFolder(QString::fromUtf8(demo.folder) + QLatin1Char('/') + name, folder);
    // The snapshot is taken before the launcher starts, so any file the run adds, changes or
    // removes shows up later.
    const Files before = projectFiles(folder);
    ASSERT_TRUE(before.contains(name + QStringLiteral(".IoT")));
    const QString statusFile = scratch.file(QStringLiteral("status.txt"));

    std::unique_ptr<QProcess> launcher(startLauncher(
        {folder + QLatin1Char('/') + name + QStringLiteral(".IoT")}, statusFile));
    ASSERT_TRUE(launcher->waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    // Starts with a placeholder so the first pass of the loop reads the status.
    QStringList missing{QStringLiteral("no status written")};
    // Polls every 100 ms until the launcher ends or the limit passes; once all values match,
    // missing stays empty, so the close request is sent only once and the loop then just waits for
    // the process to end.
    while (!launcher->waitForFinished(100) && clock.elapsed() < kTimeoutMs) {
        if (missing.isEmpty())
            continue;
        missing = missingValues(readLauncherStatus(statusFile), demo.shown);
        if (missing.isEmpty()) // all shown: the user closes the form
            quenvaris::testing::closeLauncherForms(statusFile);
    }
    // Killed and awaited before failing, so the unique_ptr does not destroy a running process.
    if (launcher->state() != QProcess::NotRunning) {
        launcher->kill();
        launcher->waitForFinished();
        FAIL() << "the launcher did not end when its form was closed";
    }
    // When the values never all matched, the final status is read again, so the message shows the
    // last values written.
    if (!missing.isEmpty()) // the last state shown, written before the form closed
        missing = missingValues(readLauncherStatus(statusFile), demo.shown);
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
    EXPECT_EQ(launcher->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher->exitCode(), 0) << launcher->readAllStandardError().toStdString();

    QStringList runTimeFolders;
    const Files after = projectFiles(folder, &runTimeFolders);
    // Same files with the same bytes; the rtinfo folders are left out of both maps.
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
    EXPECT_FALSE(runTimeFolders.isEmpty()) << "a run creates the components' run-time folders";
    // Each run-time folder is a number directly under rtinfo, e.g. "rtinfo/12"; anything deeper or
    // named otherwise fails.
    for (const QString &runTime : runTimeFolders)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^rtinfo/\\d+$")).match(runTime).hasMatch())
            << runTime.toStdString();
}

// Each instance is named after its demo, e.g. LauncherRun/Tracker.
INSTANTIATE_TEST_SUITE_P(Demos, LauncherRun, ::testing::ValuesIn(kDemos),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LauncherRun, AHandlerThatFailsOnEveryChangeShowsOneBoxCountingTheErrorAndPrintsIt)
{
    TempDir dir;
    TempDir scratch;
    const QString folder = dir.file(QStringLiteral("Failing"));
    copyFolder(QStringLiteral(QUENVARIS_TEST_PROJECTS_FOLDER "/SimDial"), folder);
    // The dial's handler, called on every step of the server's ramp, fails at its line 9.
    const QString unit = folder + QStringLiteral("/Unit2.pascal");
    QFile file(unit);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString script = QString::fromUtf8(file.readAll());
    file.close();
    const QString statement = QStringLiteral(
        "  lblDialNote.Caption := 'The dial stands at ' + FormatFloat('0', GearRamp.Value);");
    ASSERT_EQ(script.left(script.indexOf(statement)).count('\n'), 8) << "the handler moved";
    // StrToInt('x') fails on each call, so every ramp step raises the same script error.
    script.replace(statement, QStringLiteral("  lblDialNote.Caption := IntToStr(StrToInt('x'));"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(script.toUtf8());
    file.close();

    const QString statusFile = scratch.file(QStringLiteral("status.txt"));
    std::unique_ptr<QProcess> launcher(
        startLauncher({folder + QStringLiteral("/SimDial.IoT")}, statusFile));
    ASSERT_TRUE(launcher->waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    Status status;
    // Stops polling once the error box has counted at least three errors, or when the launcher
    // ends or the time runs out.
    while (!launcher->waitForFinished(100) && clock.elapsed() < kTimeoutMs) {
        status = readLauncherStatus(statusFile);
        if (status.value("Launcher.ErrorBox.Count").toInt() >= 3)
            break;
    }
    // The form is closed even after a timeout; the process is killed if it does not end, and it is
    // awaited in every case.
    quenvaris::testing::closeLauncherForms(statusFile);
    const bool ended = launcher->waitForFinished(60000);
    if (!ended)
        launcher->kill();
    launcher->waitForFinished();
    ASSERT_TRUE(ended) << "the launcher did not end when its form was closed";

    // Repeated failures of one handler share one box: the count grows while the box stays single.
    EXPECT_EQ(status.value("Launcher.ErrorBoxes"), "1") << "one box, however often it fails";
    EXPECT_GE(status.value("Launcher.ErrorBox.Count").toInt(), 3);
    const QString shown = status.value("Launcher.ErrorBox.Text");
    // The box text begins with the unit and line, and its "times)" part shows the repeat count.
    EXPECT_TRUE(shown.startsWith("Unit2(9")) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QLatin1String("times)"))) << qPrintable(shown);
    const QString errors = QString::fromUtf8(launcher->readAllStandardError());
    EXPECT_TRUE(errors.contains(QLatin1String("script error: Unit2(9"))) << qPrintable(errors);
    // A script error inside a handler still lets the run end with exit code 0.
    EXPECT_EQ(launcher->exitCode(), 0) << "a failing handler does not fail the run";
}

TEST(LauncherStart, AMissingProjectEndsAtOnceWithAnErrorAndRunsNothing)
{
    TempDir dir;
    TempDir scratch;
    const QString missing = dir.file(QStringLiteral("no such folder/Missing Project.IoT"));
    // The project lies in a folder that does not exist; the extra argument must not change the
    // outcome.
    std::unique_ptr<QProcess> launcher(
        startLauncher({missing, QStringLiteral("ignored")}, {}));
    ASSERT_TRUE(launcher->waitForStarted(10000));
    if (!launcher->waitForFinished(30000)) {
        launcher->kill();
        launcher->waitForFinished();
        FAIL() << "the launcher kept running";
    }
    EXPECT_EQ(launcher->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(launcher->exitCode(), 0);
    // The error output names the full missing path.
    EXPECT_TRUE(launcher->readAllStandardError().contains(missing.toUtf8()));
    // Nothing is created for the missing project, not even its folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "nothing is made for a project that is not there";
}

} // namespace
