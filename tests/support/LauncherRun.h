#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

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

// The file whose coming into being closes the run's forms, as a user closes them.
inline QString closeRequestFile(const QString &statusFile)
{
    return statusFile + QStringLiteral(".close");
}

inline void closeLauncherForms(const QString &statusFile)
{
    QFile(closeRequestFile(statusFile)).open(QIODevice::WriteOnly);
}

// Starts the launcher program offscreen on the arguments; it writes its status file, and its
// forms close once the test has seen what it waits for (closeLauncherForms).
inline void startLauncherUntilClosed(QProcess &launcher,
                                     const QString &program,
                                     const QStringList &arguments,
                                     const QString &statusFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUENVARIS_TEST_STATUS_FILE"), statusFile);
    environment.insert(QStringLiteral("QUENVARIS_TEST_CLOSE_FILE"), closeRequestFile(statusFile));
    launcher.setProcessEnvironment(environment);
    launcher.start(program, arguments);
}

// Lets the launcher run until done() holds (or the time is up), then closes its forms and waits
// for it to end. False (and the launcher killed) when it did not end.
inline bool runLauncherUntil(QProcess &launcher,
                             const QString &statusFile,
                             const std::function<bool()> &done,
                             int timeoutMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    while (launcher.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs && !done())
        launcher.waitForFinished(100);
    closeLauncherForms(statusFile);
    if (launcher.state() == QProcess::NotRunning || launcher.waitForFinished(60000))
        return true;
    launcher.kill();
    launcher.waitForFinished();
    return false;
}

} // namespace quenvaris::testing
