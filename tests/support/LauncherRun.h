#pragma once

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace quenvaris::testing {

// What the launcher's test hook writes while a project runs: one "Form.Control.What=value" line
// per value a control shows. Empty while the file is not there yet.
inline QMap<QString, QString> readLauncherStatus(const QString &fileName)
{
    QMap<QString, QString> status;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return status;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            status[line.left(eq)] = line.mid(eq + 1);
    }
    return status;
}

// Starts the launcher program offscreen on the arguments; it writes its status file and closes
// the project's form closeAfterMs after the form is first shown.
inline void startLauncher(QProcess &launcher, const QString &program, const QStringList &arguments,
                          const QString &statusFile, int closeAfterMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUENVARIS_TEST_STATUS_FILE"), statusFile);
    environment.insert(QStringLiteral("QUENVARIS_TEST_CLOSE_AFTER_MS"),
                       QString::number(closeAfterMs));
    launcher.setProcessEnvironment(environment);
    launcher.start(program, arguments);
}

} // namespace quenvaris::testing
