// The launcher runs a project whose form binds every event the form and each palette control
// publish, and refuses none of them.
#include "runtime/engine/project/EveryEventProject.h"

#include "support/LauncherRun.h"
#include "support/TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

using quenvaris::testing::TempDir;
namespace qtest = quenvaris::testing;

TEST(LauncherEveryEvent, AProjectBindingEveryListedEventRunsWithoutARefusedEvent)
{
    const qtest::EveryEventProject project = qtest::everyEventProject();
    TempDir dir;
    TempDir scratch;
    dir.write("Unit1.pascal", project.mainUnit.toUtf8());
    dir.write("Unit2.pascal", project.formUnit.toUtf8());
    dir.write("Unit2.form", project.form.toUtf8());
    const QString file = dir.write("Every.IoT",
                                   "[Files]\r\nFile1=Unit1.pascal\r\nFile2=Unit2.pascal\r\n"
                                   "FileCount=2\r\nMainUnit=Unit1\r\n");
    QProcess launcher;
    qtest::startLauncher(launcher, QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM), {file},
                         scratch.file(QStringLiteral("status.txt")), 1500);
    ASSERT_TRUE(launcher.waitForStarted(10000));
    if (!launcher.waitForFinished(120000)) {
        launcher.kill();
        launcher.waitForFinished();
        FAIL() << "the launcher did not end when its form was closed";
    }
    const QString errors = QString::fromUtf8(launcher.readAllStandardError());
    const QString output = QString::fromUtf8(launcher.readAllStandardOutput());
    EXPECT_EQ(launcher.exitCode(), 0) << errors.toStdString();
    for (const char *refusal : {"has no event", "Script error", "no routine", "cannot apply"})
        EXPECT_FALSE(errors.contains(QLatin1String(refusal))) << errors.toStdString();
    // The handlers ran: the form was created, shown and closed.
    for (const char *raised : {"Form2.OnCreate", "Form2.OnShow", "Form2.OnClose"})
        EXPECT_TRUE(output.contains(QLatin1String(raised))) << output.toStdString();
}
