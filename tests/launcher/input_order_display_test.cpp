// The launcher on a real (virtual) display, typed into and clicked with xdotool as a user does:
// each key reaches the focused edit and the handlers in the platform's order (the form first,
// with KeyPreview), Tab and Shift+Tab move the focus, and a click on a gear sitting on a panel
// raises the gear's mouse events alone.
#include "support/LauncherRun.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

namespace {

bool haveTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// A display of its own: Xvfb names the display it found free on its standard output.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"),
                        QStringLiteral("1"),
                        QStringLiteral("-screen"),
                        QStringLiteral("0"),
                        QStringLiteral("800x600x24"),
                        QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        QElapsedTimer clock;
        clock.start();
        while (!m_server.canReadLine() && clock.elapsed() < 20000
               && m_server.state() != QProcess::NotRunning)
            m_server.waitForReadyRead(200);
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_name = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

class Launcher
{
public:
    Launcher(const QString &display, const QString &project, const QString &statusFile)
        : m_display(display)
        , m_statusFile(statusFile)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        environment.insert(QStringLiteral("QUENVARIS_TEST_STATUS_FILE"), statusFile);
        environment.insert(QStringLiteral("QUENVARIS_TEST_CLOSE_FILE"),
                           qtest::closeRequestFile(statusFile));
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" QUENVARIS_LSAN_SUPPRESSIONS));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM), {project});
    }
    ~Launcher()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Runs xdotool on the display; answers what it printed.
    QString xdotool(const QStringList &arguments) const
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(20000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    // The lines the handlers wrote so far.
    QStringList lines()
    {
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(50);
        }
        return true;
    }

    QString shown(const QString &what) const
    {
        return qtest::readLauncherStatus(m_statusFile).value(what);
    }

    bool close()
    {
        qtest::closeLauncherForms(m_statusFile);
        return m_process.waitForFinished(30000) && m_process.exitCode() == 0;
    }

    QProcess &process() { return m_process; }

private:
    QString m_display;
    QString m_statusFile;
    QProcess m_process;
    QString m_output;
};

// The lines from the first one that equals `from` on, empty when none does.
QStringList linesFrom(const QStringList &lines, const QString &from)
{
    const qsizetype at = lines.indexOf(from);
    return at < 0 ? QStringList() : lines.mid(at);
}

} // namespace

TEST(LauncherInput, KeysAndClicksOnARealDisplayReachTheirControlInThePlatformsOrder)
{
    if (!haveTools())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    TempDir dir;
    const QDir fixture(QStringLiteral(QUENVARIS_TEST_PROJECTS_FOLDER "/InputOrder"));
    for (const QString &file : fixture.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(fixture.filePath(file), dir.file(file)));
    TempDir scratch;
    Launcher launcher(display.name(),
                      dir.file(QStringLiteral("InputOrder.IoT")),
                      scratch.file(QStringLiteral("status.txt")));
    // A loaded machine takes its time to start the launcher under the sanitizers.
    ASSERT_TRUE(launcher.waitFor([&] { return launcher.lines().contains("Form2 Show"); }, 120000))
        << launcher.process().readAllStandardError().toStdString();
    const QString window = launcher.xdotool(
        {"search", "--sync", "--onlyvisible", "--name", "InputCheck"});
    ASSERT_FALSE(window.isEmpty());
    launcher.xdotool({"windowfocus", "--sync", window.section(QLatin1Char('\n'), 0, 0)});
    // The form opens on the edit (TabOrder 0), though the gear was created first.
    ASSERT_TRUE(launcher.waitFor([&] { return launcher.lines().contains("Edit1 Enter"); }));
    EXPECT_FALSE(launcher.lines().contains("Gear1 Enter"));

    launcher.xdotool({"type", "--delay", "40", "x/y;z=w[1]"});
    const QString typed = QStringLiteral("x/y;z=w[1]");
    EXPECT_TRUE(launcher.waitFor([&] { return launcher.shown("Form2.Edit1.Text") == typed; }))
        << launcher.shown("Form2.Edit1.Text").toStdString();
    // The handlers' lines come through the launcher's output, after the text at times.
    EXPECT_TRUE(launcher.waitFor([&] { return launcher.lines().contains("Edit1 up 221"); }));
    // The platform's codes and order for one key: the form first (KeyPreview), then the edit.
    const QStringList semicolon{"Form2 down 186",
                                "Edit1 down 186",
                                "Form2 press 59",
                                "Edit1 press 59",
                                "Edit1 Change",
                                "Form2 up 186",
                                "Edit1 up 186"};
    EXPECT_EQ(linesFrom(launcher.lines(), semicolon.front()).mid(0, semicolon.size()), semicolon)
        << launcher.lines().join(QLatin1Char('|')).toStdString();
    for (const char *code : {"191", "186", "187", "219", "221"}) {
        EXPECT_TRUE(launcher.lines().contains(QStringLiteral("Edit1 down ") + code)) << code;
    }

    launcher.xdotool({"key", "Tab"});
    EXPECT_TRUE(launcher.waitFor([&] { return launcher.lines().contains("Gear1 Enter"); }));
    launcher.xdotool({"key", "shift+Tab"});
    EXPECT_TRUE(launcher.waitFor([&] { return launcher.lines().count("Edit1 Enter") == 2; }));
    EXPECT_FALSE(launcher.lines().contains("Edit1 down 9"));

    // The gear stands at 30..130 in the form, on the panel.
    launcher.xdotool(
        {"mousemove", "--window", window.section(QLatin1Char('\n'), 0, 0), "80", "80", "click", "1"});
    EXPECT_TRUE(launcher.waitFor([&] { return launcher.lines().contains("Gear1 MouseUp"); }));
    const QStringList afterClick = linesFrom(launcher.lines(), "Gear1 MouseDown");
    QStringList mouse;
    for (const QString &line : afterClick) {
        if (line.contains(QLatin1String("Mouse")) || line.endsWith(QLatin1String("Click")))
            mouse << line;
    }
    EXPECT_EQ(mouse, (QStringList{"Gear1 MouseDown", "Gear1 Click", "Gear1 MouseUp"}));
    EXPECT_TRUE(launcher.close()) << launcher.process().readAllStandardError().toStdString();
}
