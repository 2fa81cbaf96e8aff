// The real launcher runs a project whose Modbus TCP and MQTT devices each drive a gear dial,
// against a libmodbus server and a mosquitto broker on loopback.
#include "runtime/devices/ModbusTestServer.h"
#include "runtime/devices/MosquittoBroker.h"
#include "support/LauncherRun.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace qtest = quenvaris::testing;

namespace {

// Form text with two gear dials and two devices on one installation; QString::arg fills %1 with
// the Modbus server's port and %2 with the broker's. The Modbus item Mb.R7 is bound to GearModbus
// and the MQTT topic plant/dial to GearMqtt.
const char *const kForm = R"(object Form2: TZELScriptForm
  Caption = 'Network dials'
  ClientWidth = 420
  ClientHeight = 220
  SaveProps.Strings = (
    'Visible=False'
    'Position=poScreenCenter')
  object GearModbus: TMyGear
    Left = 10
    Top = 10
    Width = 190
    Height = 190
  end
  object GearMqtt: TMyGear
    Left = 220
    Top = 10
    Width = 190
    Height = 190
  end
  object Installation1: TMySimpleInstallation
  end
  object Board1: TMyArduinoEthernetModBus
    MyInstallation = Installation1
    AutoActivateOnRun = True
    OPCServer.OPCGroups = <
      item
        Name = 'default'
        OPCItems = <
          item
            ItemID = 'Mb.R7'
            CanonicalDatatype = 3
            Active = True
          end>
      end>
    OPCGUI.Items = <
      item
        Control = GearModbus
        CtrlPropName = 'GearModbus'
        OPCGroup = 'default'
        OPCItem = 'Mb.R7'
      end>
    OPCGUI.UseTags = True
    UpdateRate = 100
    Host = '127.0.0.1'
    Port = %1
  end
  object Mqtt1: TMyMQTTDevice
    MyInstallation = Installation1
    AutoActivateOnRun = True
    OPCServer.OPCGroups = <
      item
        Name = 'default'
        OPCItems = <
          item
            ItemID = 'plant/dial'
            CanonicalDatatype = 5
            Active = True
          end>
      end>
    OPCGUI.Items = <
      item
        Control = GearMqtt
        CtrlPropName = 'GearMqtt'
        OPCGroup = 'default'
        OPCItem = 'plant/dial'
      end>
    OPCGUI.UseTags = True
    UpdateRate = 100
    BrokerHostName = '127.0.0.1'
    BrokerPort = %2
    Topics.Strings = (
      'plant/dial')
  end
end
)";

// Writes the text with CRLF line ends: CRLF is first turned into LF so it does not become CR CR
// LF, then every LF becomes CRLF, e.g. "a\r\nb\n" becomes "a\r\nb\r\n".
void write(const qtest::TempDir &dir, const char *name, const QString &text)
{
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    dir.write(QString::fromLatin1(name), crlf.toUtf8());
}

QString statusValue(const QString &file, const QString &key)
{
    // Trimmed; a key the status file lacks gives an empty string.
    return qtest::readLauncherStatus(file).value(key).trimmed();
}

TEST(NetworkLauncherRun, EachDeviceDrivesItsGearDial)
{
    qtest::ModbusTestServer board;
    // Register 7 is the one the form's Mb.R7 item reads, so the Modbus dial should come to 42.
    board.setRegister(7, 42);
    qtest::MosquittoBroker broker;
    // Retained: the device subscribes after this and still gets it.
    QProcess publish;
    // The -r flag makes the broker keep the message, so a subscriber that joins later still gets
    // 33.
    publish.start(QStringLiteral("mosquitto_pub"),
                  broker.clientArguments() << QStringLiteral("-r") << QStringLiteral("-t")
                                           << QStringLiteral("plant/dial")
                                           << QStringLiteral("-m") << QStringLiteral("33"));
    // Publishing must finish with exit code 0, or the MQTT dial would have no value to show.
    ASSERT_TRUE(publish.waitForFinished(10000));
    ASSERT_EQ(publish.exitCode(), 0);

    qtest::TempDir project;
    // A project of two Pascal units, started from Unit1.
    write(project, "Dials.IoT",
          QStringLiteral("[Files]\nFile1=Unit1.pascal\nLanguage1=0\nFile2=Unit2.pascal\n"
                         "Language2=0\nFileCount=2\nMainUnit=Unit1\n"));
    write(project, "Unit1.pascal",
          QStringLiteral("uses\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2;\n\nvar\n"
                         "  MainForm: TForm2;\nbegin\n  MainForm := TForm2.Create(MyApplication);\n"
                         "  MainForm.Show;\nend;"));
    // The {$FORM} directive ties TForm2 to the Unit2.form text written next.
    write(project, "Unit2.pascal",
          QStringLiteral("{$FORM TForm2, Unit2.form}\n\nuses\n  Classes, Graphics, Controls, "
                         "Forms, Dialogs;\n\nbegin\nend;"));
    // The first arg fills %1 and the second fills %2, so the Modbus port comes before the broker
    // port.
    write(project, "Unit2.form",
          QString::fromLatin1(kForm).arg(board.port()).arg(broker.port()));

    qtest::TempDir scratch;
    const QString statusFile = scratch.file(QStringLiteral("status.txt"));
    QProcess launcher;
    qtest::startLauncherUntilClosed(launcher, QStringLiteral(QUENVARIS_LAUNCHER_PROGRAM),
                                    {project.file(QStringLiteral("Dials.IoT"))}, statusFile);
    ASSERT_TRUE(launcher.waitForStarted(10000));
    // The form closes once both dials show their device's value and the Modbus dial has
    // handed its value back to the board.
    const auto done = [&] {
        const auto status = qtest::readLauncherStatus(statusFile);
        return status.value(QStringLiteral("Form2.GearModbus.Value")).trimmed() == QLatin1String("42")
               && status.value(QStringLiteral("Form2.GearMqtt.Value")).trimmed() == QLatin1String("33")
               && board.registerWrites > 0;
    };
    // runLauncherUntil is given a minute and answers whether the launcher ended.
    const bool ended = qtest::runLauncherUntil(launcher, statusFile, done, 60000);
    ASSERT_TRUE(ended) << "the launcher did not end when its form was closed";
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
    // The status file keeps its last values after the launcher ends, so they can be read again
    // here.
    EXPECT_EQ(statusValue(statusFile, QStringLiteral("Form2.GearModbus.Value")),
              QStringLiteral("42"))
        << launcher.readAllStandardError().toStdString();
    EXPECT_EQ(statusValue(statusFile, QStringLiteral("Form2.GearMqtt.Value")),
              QStringLiteral("33"));
    // The dial hands its value back to the board, which keeps it.
    EXPECT_GT(board.registerWrites, 0);
    // Register 7 still holds 42, so the dial's write-back carried the same value the board gave
    // it.
    EXPECT_EQ(board.reg(7), 42);
}

} // namespace
