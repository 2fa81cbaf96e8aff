#pragma once

#include "platform/core/Component.h"

#include <QStringList>
#include <QWidget>

class QLabel;

namespace quenvaris::runtime {
class IMyEngine;
}

namespace quenvaris::launcher {

// The launcher's small window in the bottom right corner: it opens the project named on the
// command line (or chosen in the open dialog), runs it and closes when the run ends.
class TZELYORLauncherMainForm : public QWidget, public platform::Component
{
    Q_OBJECT
public:
    explicit TZELYORLauncherMainForm(QStringList arguments);
    QObject *object() override { return this; }

    QString projectText() const;
    // The exit code of the program: non-zero when the project could not be opened or run.
    int exitCode() const { return m_exitCode; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static constexpr int firstPaintWaitMs = 500;

    void openProjectOnce();
    void FormShow();
    void start(); // throws on any failure to open or start the project
    void DoAppFinished();
    void fail(const QString &message);
    static QString whyNotOpened(const QString &project);

    QStringList m_arguments;
    QLabel *m_lblProject = nullptr;
    runtime::IMyEngine *MyEngine = nullptr;
    bool m_started = false;
    bool m_opening = false;
    bool m_starting = false;
    bool m_finishedWhileStarting = false;
    int m_exitCode = 0;
};

} // namespace quenvaris::launcher
