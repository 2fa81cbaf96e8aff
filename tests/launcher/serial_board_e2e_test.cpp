/*
 * An end-to-end test of the launcher against a simulated serial board. It writes a two-unit
 * project whose form binds a dial and a label to the board's items "dial" and "temp", with the
 * form's port set to the host end of a pseudo-terminal pair. A board simulator serves the other
 * end and is seeded with values. The test polls the launcher's status file until both values are
 * shown and the simulator has logged a "dial=42" command. It then checks that the launcher ended
 * normally with exit code 0.
 */
#include "support/BoardSimulator.h"
#include "support/LauncherRun.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace qtest = quenvaris::testing;

namespace {

// The project file lists both units in CRLF-separated lines and makes Unit1 the main unit that the
// launcher starts from.
const char *kProject = "[Files]\r\nFile1=Unit1.basic\r\nLanguage1=1\r\nFile2=Unit2.basic\r\n"
                       "Language2=1\r\nFileCount=2\r\nMainUnit=Unit1\r\n";

// The main unit names Unit2 in its USES so that TForm2 is known, then creates one TForm2 owned by
// MyApplication and shows it.
const char *kMainUnit = "USES\r\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2\r\n\r\n"
                        "DIM MainForm AS TForm2\r\n\r\n"
                        "MainForm = TForm2.Create(MyApplication)\r\nMainForm.Show";

// The #FORM directive ties TForm2 to the form file Unit2.form, which formText fills in.
const char *kFormUnit = "#FORM TForm2, Unit2.form\r\n\r\nUSES\r\n"
                        "  Classes, Graphics, Controls, Forms, Dialogs\r\n";

// A dial and a label bound to two items of a serial board on the given port.
QByteArray formText(const QString &port)
{
    // Both controls are linked through OPCGUI.Items to items of the group 'default', and
    // AutoActivateOnRun makes the board connect when the program runs rather than at design time.
    // The port stays a placeholder until the caller's path is known.
    QByteArray text = R"(object Form2: TZELScriptForm
  Caption = 'Board'
  ClientWidth = 320
  ClientHeight = 300
  object Dial: TMyGear
    Left = 20
    Top = 20
    Width = 220
    Height = 220
    RotAngle = 360
    SignalSettings.ValueTo = 100.0
  end
  object lblTemp: TMyLabel
    Left = 20
    Top = 260
    Width = 100
    Height = 20
    Caption = '-'
  end
  object Installation1: TMySimpleInstallation
    Left = 260
    Top = 20
  end
  object Board1: TMySerialArduino
    MyInstallation = Installation1
    ActivateOnDesign = False
    AutoActivateOnRun = True
    OPCServer.ServerName = 'Direct Arduino Serial'
    OPCServer.Active = False
    OPCServer.OPCGroups = <
      item
        Name = 'default'
        IsActive = True
        UpdateRate = 1000
        OPCItems = <
          item
            ItemID = 'dial'
            CanonicalDatatype = 5
            Active = True
          end
          item
            ItemID = 'temp'
            CanonicalDatatype = 5
            Active = True
          end>
      end>
    OPCGUI.Items = <
      item
        Control = Dial
        CtrlPropName = 'Dial'
        OPCGroup = 'default'
        OPCItem = 'dial'
      end
      item
        Control = lblTemp
        CtrlPropName = 'lblTemp'
        OPCGroup = 'default'
        OPCItem = 'temp'
      end>
    OPCGUI.UseTags = True
    UpdateRate = 200
    Port = '@PORT@'
    Left = 260
    Top = 80
  end
end
)";
    // The port path is substituted as UTF-8 bytes. The placeholder occurs once in the text.
    return text.replace("@PORT@", port.toUtf8());
}

TEST(LauncherSerialBoard, TheBoardsValuesReachTheDialAndTheDialWritesBack)
{
    qtest::TempDir project;
    qtest::TempDir scratch;
    // The pair's files live in the scratch directory so they stay apart from the project files the
    // launcher reads.
    qtest::PtyPair pair(scratch.path());
    ASSERT_TRUE(pair.start());
    qtest::BoardSimulator board(pair.boardPath());
    ASSERT_TRUE(board.start());
    // Values are set before the launcher starts, so the board's first answers already carry them.
    board.setValue("dial", "42");
    board.setValue("temp", "21.5");

    project.write(QStringLiteral("Board.IoT"), kProject);
    project.write(QStringLiteral("Unit1.basic"), kMainUnit);
    project.write(QStringLiteral("Unit2.basic"), kFormUnit);
    // The form gets the host end of the pair; the simulator holds the board end, so whatever the
    // launcher writes reaches the simulator.
    project.write(QStringLiteral("Unit2.form"), formText(pair.hostPath()));
    const QString statusFile = scratch.file(QStringLiteral("status.txt"));

    QProcess launcher;
    // The status file path is handed to the launcher, which writes control values there for the
    // polling below to read.
    qtest::startLauncherUntilClosed(launcher,
                                    QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM),
                                    {project.file(QStringLiteral("Board.IoT"))},
                                    statusFile);
    ASSERT_TRUE(launcher.waitForStarted(10000));
    // shown is sticky. Once both values have been seen together it stays true, because the
    // predicate can run again before the dial's write-back reaches the simulator, and later status
    // reads may differ.
    bool shown = false;
    // The form closes once it shows the board's values and the dial has sent its own back.
    const bool ended = qtest::runLauncherUntil(launcher, statusFile, [&] {
        const auto status = qtest::readLauncherStatus(statusFile);
        shown = shown
                || (status.value(QStringLiteral("Form2.Dial.Value")) == QLatin1String("42")
                    && status.value(QStringLiteral("Form2.lblTemp.Caption"))
                           == QLatin1String("21.5"));
        // The run ends only when both conditions hold: the values were displayed and the simulator
        // logged the exact command "dial=42".
        return shown && board.commands().contains("dial=42");
    });
    ASSERT_TRUE(ended) << "the launcher did not end when its form was closed";
    const auto status = qtest::readLauncherStatus(statusFile);
    // On failure, the dial and label values from the last status read are printed to show how far
    // the run got.
    EXPECT_TRUE(shown) << "dial " << status.value(QStringLiteral("Form2.Dial.Value")).toStdString()
                       << ", label "
                       << status.value(QStringLiteral("Form2.lblTemp.Caption")).toStdString();
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    // The launcher's stderr is attached to the message so a nonzero exit shows its cause.
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    const QList<QByteArray> commands = board.commands();
    // The bare item name "dial" must appear as a command on its own, apart from the "dial=42"
    // write checked next.
    EXPECT_TRUE(commands.contains("dial")) << commands.join(' ').toStdString();
    // The dial moved to the board's value and sent it as its own.
    EXPECT_TRUE(commands.contains("dial=42")) << commands.join(' ').toStdString();
}

} // namespace
