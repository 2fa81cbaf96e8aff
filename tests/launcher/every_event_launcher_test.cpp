// The launcher runs a project whose form binds every event the form and each palette control
// publish, and refuses none of them.
#include "runtime/engine/project/EveryEventProject.h"

#include "support/LauncherRun.h"
#include "support/TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

// Each instance runs one script dialect, and dialectCaseName names the case.
class LauncherEveryEvent : public ::testing::TestWithParam<quenvaris::platform::TScriptLanguage>
{};

TEST_P(LauncherEveryEvent, AProjectBindingEveryListedEventRunsWithoutARefusedEvent)
{
    TempDir dir;
    TempDir scratch;
    // The project goes into its own folder while the status file lives in a separate scratch
    // folder, so the launcher's status output never mixes with the project's files.
    const QString file = qtest::writeEveryEventProject(dir, qtest::everyEventProject(GetParam()));
    QProcess launcher;
    qtest::startLauncher(launcher,
                         QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM),
                         {file},
                         scratch.file(QStringLiteral("status.txt")),
                         1500);
    ASSERT_TRUE(launcher.waitForStarted(10000));
    // Two minutes for the whole run; on timeout the process is killed and awaited before failing,
    // so the QProcess is not destroyed while its child still runs.
    if (!launcher.waitForFinished(120000)) {
        launcher.kill();
        launcher.waitForFinished();
        FAIL() << "the launcher did not end when its form was closed";
    }
    const QString errors = QString::fromUtf8(launcher.readAllStandardError());
    const QString output = QString::fromUtf8(launcher.readAllStandardOutput());
    EXPECT_EQ(launcher.exitCode(), 0) << errors.toStdString();
    // Each phrase is a way the launcher reports a binding or handler it would not accept; checking
    // them one by one reports every phrase found, with the full error output.
    for (const char *refusal : {"has no event", "Script error", "no routine", "cannot apply"})
        EXPECT_FALSE(errors.contains(QLatin1String(refusal))) << errors.toStdString();
    // The handlers ran: the form was created, shown and closed.
    for (const char *raised : {"Form2.OnCreate", "Form2.OnShow", "Form2.OnClose"})
        EXPECT_TRUE(output.contains(QLatin1String(raised))) << output.toStdString();
}

// The same project is run once in Pascal and once in Basic.
INSTANTIATE_TEST_SUITE_P(Dialects,
                         LauncherEveryEvent,
                         ::testing::Values(quenvaris::platform::slPascal,
                                           quenvaris::platform::slBasic),
                         qtest::dialectCaseName);
