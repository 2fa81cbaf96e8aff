/*
 * Tests the runtime's system helpers against a real file system and real child processes: looking
 * up a process by name, searching folders for files by mask, matching masks, handing folders and
 * documents to the desktop, and starting programs. Processes are copies of /bin/sleep under chosen
 * names inside a TempDir, so a lookup can be tried with names longer than the kernel's short
 * command name. Desktop hand-offs go to URL handlers that each test registers and removes
 * afterwards, so nothing is really opened. The tests assume Unix paths such as /bin/sleep and
 * /usr/bin/touch.
 */
#include "runtime/engine/SystemUtils.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <set>

using namespace quenvaris::runtime;
using quenvaris::testing::TempDir;

namespace {

// A copy of sleep under the given name, running until the object goes away.
class NamedSleeper
{
public:
    // Copies /bin/sleep under the given name, makes it executable for the owner only, and starts
    // it for 60 seconds. started() reports whether it came up within 5 seconds, and every test
    // asserts on it before any lookup.
    NamedSleeper(const TempDir &dir, const QString &name)
        : m_path(dir.file(name))
    {
        QFile::copy(QStringLiteral("/bin/sleep"), m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_process.start(m_path, {QStringLiteral("60")});
        m_started = m_process.waitForStarted(5000);
    }
    // Stopping in the destructor means a failing assertion does not leave the sleeper running for
    // the full minute.
    ~NamedSleeper() { stop(); }
    void stop()
    {
        // Only a running process is killed and reaped, so stop may be called twice: once by a test
        // and again by the destructor.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool started() const { return m_started; }
    QString path() const { return m_path; }

private:
    QString m_path;
    QProcess m_process;
    bool m_started = false;
};

// For example, the stem "QuenvarisSleeper" with pid 4242 gives "QuenvarisSleeper4242Prog".
QString uniqueName(const QString &stem)
{
    // Unique per test process, so tests running side by side do not see each other's child.
    return QStringLiteral("%1%2Prog").arg(stem).arg(QCoreApplication::applicationPid());
}

// A match needs the whole file name or the whole path, with ASCII letters compared without case.
// Prefixes, a missing or extra character, a leading space, an added extension, another folder and
// an empty query all fail.
TEST(IsProcessRunning, MatchesLongNamesInAnyCaseOfAtoZOnly)
{
    TempDir dir;
    const QString name = uniqueName(QStringLiteral("QuenvarisSleeper")); // far beyond the kernel's 15 characters
    NamedSleeper sleeper(dir, name);
    ASSERT_TRUE(sleeper.started());

    struct Case
    {
        QString query;
        bool running;
    } cases[] = {
        {name, true},
        {name.toLower(), true},
        {name.toUpper(), true},
        {sleeper.path(), true},
        {sleeper.path().toUpper(), true},
        {name.left(15), false}, // what /proc/PID/comm holds
        {name.chopped(1), false},
        {name + QStringLiteral("X"), false},
        {QStringLiteral(" ") + name, false},
        {name + QStringLiteral(".exe"), false},
        {QStringLiteral("/other/") + name, false},
        {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsProcessRunning(c.query), c.running) << c.query.toStdString();

    // Once the child has been killed and reaped, the same name no longer matches.
    sleeper.stop();
    EXPECT_FALSE(IsProcessRunning(name));
}

// Only A to Z fold: "sLEEPER" still matches "Sleeper", but a lower-case ä does not match the Ä in
// the real name.
TEST(IsProcessRunning, LettersBeyondAtoZKeepTheirCase)
{
    TempDir dir;
    const QString name = uniqueName(QString::fromUtf8("\u00C4pfelSleeper"));
    NamedSleeper sleeper(dir, name);
    ASSERT_TRUE(sleeper.started());
    EXPECT_TRUE(IsProcessRunning(QString(name).replace(QStringLiteral("Sleeper"), QStringLiteral("sLEEPER"))));
    EXPECT_FALSE(IsProcessRunning(QString(name).replace(u'\u00C4', u'\u00E4')));
}

// A name shorter than the kernel's limit, such as "qSlp" plus the pid, is found as well, even when
// asked in upper case.
TEST(IsProcessRunning, FindsShortNamesToo)
{
    TempDir dir;
    NamedSleeper sleeper(dir, QStringLiteral("qSlp%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(sleeper.started());
    EXPECT_TRUE(IsProcessRunning(QFileInfo(sleeper.path()).fileName().toUpper()));
}

// a.IoT, b.iot, .e.IoT, y.IoT/ (a folder), notes.txt, x/c.IoT, x/deep/f.IOT, .hidden/d.IoT
TempDir demoTree()
{
    // The folder y.IoT matches the mask but is not a file, notes.txt does not match, .e.IoT is a
    // dot file in a plain folder, and d.IoT sits inside a dot folder.
    TempDir dir;
    dir.write("a.IoT", "");
    dir.write("b.iot", "");
    dir.write(".e.IoT", "");
    dir.write("notes.txt", "");
    dir.mkdir("y.IoT");
    dir.write("x/c.IoT", "");
    dir.write("x/deep/f.IOT", "");
    dir.write(".hidden/d.IoT", "");
    return dir;
}

// Strips "folder/" from each path so that expectations do not depend on where the temp folder
// lies. A path outside the folder fails the test but is still cut at the same length.
QStringList relativeTo(const QString &folder, const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths) {
        EXPECT_TRUE(path.startsWith(folder + u'/')) << path.toStdString();
        result.append(path.mid(folder.size() + 1));
    }
    return result;
}

TEST(FindFilesRecursive, OwnFilesFirstThenSubfoldersDepthFirstWithoutDotFolders)
{
    const TempDir dir = demoTree();
    QStringList list;
    FindFilesRecursive(list, dir.path(), QStringLiteral("*.IoT"));
    const QStringList found = relativeTo(dir.path(), list);
    ASSERT_EQ(found.size(), 5) << found.join(u' ').toStdString();
    EXPECT_EQ(std::set<QString>(found.begin(), found.begin() + 3),
              (std::set<QString>{"a.IoT", "b.iot", ".e.IoT"}));
    EXPECT_EQ(found.mid(3), (QStringList{"x/c.IoT", "x/deep/f.IOT"}));
}

// Own files come sorted by name without case, so B.IoT falls between a.IoT and c.IoT whatever the
// creation order.
TEST(FindFilesRecursive, OwnFilesByNameIgnoringCaseWhateverOrderTheFileSystemKeeps)
{
    TempDir dir;
    for (const char *name : {"m.IoT", "B.IoT", "z.IoT", "a.IoT", "q.IoT", "c.IoT"})
        dir.write(name, "");
    QStringList list;
    FindFilesRecursive(list, dir.path(), QStringLiteral("*.IoT"));
    QStringList expected;
    for (const char *name : {"a.IoT", "B.IoT", "c.IoT", "m.IoT", "q.IoT", "z.IoT"})
        expected.append(dir.path() + u'/' + QLatin1String(name));
    EXPECT_EQ(list, expected);
}

// The mask is lower case here and still finds the same five files, so the mask is also matched
// without case.
TEST(FindFilesRecursive, TrailingSlashGivesTheSamePaths)
{
    const TempDir dir = demoTree();
    QStringList without, with;
    FindFilesRecursive(without, dir.path(), QStringLiteral("*.iot"));
    FindFilesRecursive(with, dir.path() + u'/', QStringLiteral("*.iot"));
    EXPECT_EQ(without.size(), 5);
    EXPECT_EQ(with, without);
}

// Results are appended to the caller's list. A missing folder or an empty path adds nothing and
// leaves "kept" in place.
TEST(FindFilesRecursive, AppendsWithoutClearingAndAddsNothingForMissingOrEmptyFolder)
{
    TempDir dir;
    QStringList list{QStringLiteral("kept")};
    FindFilesRecursive(list, dir.file("missing"), QStringLiteral("*.IoT"));
    FindFilesRecursive(list, QString(), QStringLiteral("*.IoT"));
    EXPECT_EQ(list, QStringList{"kept"});
    dir.write("one.IoT", "");
    FindFilesRecursive(list, dir.path(), QStringLiteral("*.IoT"));
    EXPECT_EQ(list, (QStringList{"kept", dir.path() + "/one.IoT"}));
}

// x/back points at the top folder. The walk must not follow it, so each file appears once and the
// call returns.
TEST(FindFilesRecursive, LinkBackToAnOuterFolderEndsTheWalk)
{
    TempDir dir;
    dir.write("top.IoT", "");
    dir.write("x/inner.IoT", "");
    ASSERT_TRUE(QFile::link(dir.path(), dir.file("x/back")));
    QStringList list;
    FindFilesRecursive(list, dir.path(), QStringLiteral("*.IoT"));
    EXPECT_EQ(relativeTo(dir.path(), list), (QStringList{"top.IoT", "x/inner.IoT"}));
}

struct MaskCase
{
    const char *name;
    const char *mask;
    bool matches;
};

// Gives gtest a readable "name ~ mask" label for each parameter in failure output.
void PrintTo(const MaskCase &c, std::ostream *os) { *os << c.name << " ~ " << c.mask; }

class FileMask : public ::testing::TestWithParam<MaskCase>
{
};

// The cases cover star as any run (empty included), ? as exactly one character, brackets taken
// literally, and an empty mask matching nothing. They also show that case is ignored beyond ASCII
// here ("Ärger" against "ä*"), unlike in IsProcessRunning.
TEST_P(FileMask, MatchesWithStarQuestionMarkAndNoCase)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(matchesFileMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Masks, FileMask,
                         ::testing::Values(MaskCase{"Demo.IoT", "*.IoT", true},
                                           MaskCase{"demo.iot", "*.IOT", true},
                                           MaskCase{"Demo.IoT.bak", "*.IoT", false},
                                           MaskCase{"Demo.IoTx", "*.IoT", false},
                                           MaskCase{".IoT", "*.IoT", true},
                                           MaskCase{"abc", "a?c", true},
                                           MaskCase{"ac", "a?c", false},
                                           MaskCase{"abbc", "a?c", false},
                                           MaskCase{"aXbYbc", "a*b*c", true},
                                           MaskCase{"abcbc", "*bc", true},
                                           MaskCase{"abcbd", "*bc", false},
                                           MaskCase{"anything", "*", true},
                                           MaskCase{"", "*", true},
                                           MaskCase{"x", "", false},
                                           MaskCase{"[a].txt", "[a].txt", true},
                                           MaskCase{"a.txt", "[a].txt", false},
                                           MaskCase{"Ärger.IoT", "ä*.iot", true}));

// Records what would have been handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // The URLs handed over, in call order.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this slot by the name "open" given in SetUp, so renaming it would
    // silently stop the recording.
    void open(const QUrl &url) { urls.append(url); }
};

class DesktopServices : public ::testing::Test
{
protected:
    // Registers the recorder for the file and https schemes, so any URL opened with those schemes
    // comes here instead of going to the desktop.
    void SetUp() override
    {
        for (const char *scheme : {"file", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
    }
    // Handler registration is global, so it is removed before the recorder is destroyed; otherwise
    // later tests would call a dead object.
    void TearDown() override
    {
        for (const char *scheme : {"file", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    UrlRecorder recorder;
};

// Expects exactly one hand-off: the folder, as a local-file URL.
TEST_F(DesktopServices, OpenInExplorerOpensTheFolder)
{
    TempDir dir;
    OpenInExplorer(dir.path());
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.first(), QUrl::fromLocalFile(dir.path()));
}

// The file name holds spaces and "#", and it must come back unchanged through toLocalFile, so the
// file is expected to be turned into a file URL rather than parsed as a URL. The web address is
// expected to pass through with its percent-encoding kept.
TEST_F(DesktopServices, OpenDocumentTellsFilesFromWebAddresses)
{
    TempDir dir;
    const QString file = dir.write("read me #1.txt", "x");
    OpenDocument(file);
    OpenDocument(QStringLiteral("https://example.com/help?topic=a%20b"));
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0].toLocalFile(), file);
    EXPECT_EQ(recorder.urls[1], QUrl(QStringLiteral("https://example.com/help?topic=a%20b")));
}

// Polls every 20 ms for up to 10 seconds, so the test does not depend on RunProgram waiting for
// the program to finish.
bool waitForFile(const QString &path)
{
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

// The target name holds a space, a semicolon, $(...), quotes and a star. Any shell processing
// would create other files or run echo, so the test expects exactly one file, with exactly that
// name.
TEST(RunProgram, PassesArgumentsUnchangedWithoutAShell)
{
    TempDir dir;
    const QString target = dir.file("a b;$(echo x) '\"*");
    ASSERT_TRUE(RunProgram(QStringLiteral("/usr/bin/touch"), {target}));
    EXPECT_TRUE(waitForFile(target));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});
}

// Expects false both for a path that does not exist and for a file without execute permission.
TEST(RunProgram, AnswersFalseForAMissingProgram)
{
    TempDir dir;
    EXPECT_FALSE(RunProgram(dir.file("no-such-program"), {}));
    dir.write("not-executable", "#!/bin/sh\n");
    EXPECT_FALSE(RunProgram(dir.file("not-executable"), {}));
}

} // namespace

#include "system_utils_test.moc"
