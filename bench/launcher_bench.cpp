// The launcher's first paint: how long after its start the launcher's window first paints
// itself, on each demo, against a bare Qt window of the same size, and whether the project had
// already been opened by then (it should open only after the window is on screen). Each figure
// is the least of several runs, each run a fresh process, the runs of both sides alternating.
#include "launcher/LauncherWindow.h"

#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/Initialization.h"
#include "runtime/engine/ScriptForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int runs = 5;

const char *const demos[] = {"Tracker/Tracker.IoT", "SystemMonitor/SystemMonitor.IoT"};

bool anyRunForm()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<quenvaris::runtime::TZELScriptForm *>(widget))
            return true;
    }
    return false;
}

// Prints the milliseconds to the first paint and whether a project form existed then, and ends.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &clock)
        : m_clock(clock)
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            std::printf("%.2f %d\n", m_clock.nsecsElapsed() / 1e6, anyRunForm() ? 1 : 0);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

int child(int argc, char **argv, const QString &project)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QWidget *window = nullptr;
    if (project.isEmpty()) {
        window = new QWidget;
        window->setFixedSize(419, 97);
    } else {
        quenvaris::runtime::initializeRuntime();
        quenvaris::runtime::registerDesignEditors();
        window = new quenvaris::launcher::TZELYORLauncherMainForm({project});
    }
    FirstPaint filter(clock);
    window->installEventFilter(&filter);
    window->show();
    return app.exec();
}

struct Paint
{
    double ms = 1e9;
    bool projectFirst = false;
};

void runOnce(const QString &self, const QString &project, Paint &best)
{
    QProcess process;
    process.start(self, {QStringLiteral("--child"), project});
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return;
    }
    const QStringList fields = QString::fromUtf8(process.readAllStandardOutput()).split(u' ');
    if (fields.size() < 2)
        return;
    best.ms = std::min(best.ms, fields[0].toDouble());
    best.projectFirst = best.projectFirst || fields[1].trimmed() == QLatin1String("1");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("first paint after the start, least of %d runs\n\n", runs);
    std::printf("| window | ms | bare Qt window ms | ratio | project opened before the paint |\n");
    bool paintsFirst = true;
    for (const char *demo : demos) {
        const QString project = QStringLiteral(QUENVARIS_SOURCE_DIR "/projects/demos/")
                                + QLatin1String(demo);
        Paint launcher, bare;
        for (int run = 0; run < runs; ++run) {
            runOnce(self, project, launcher);
            runOnce(self, QString(), bare);
        }
        std::printf("| launcher on %s | %.1f | %.1f | %.2f | %s |\n", demo, launcher.ms, bare.ms,
                    launcher.ms / bare.ms, launcher.projectFirst ? "yes" : "no");
        paintsFirst = paintsFirst && !launcher.projectFirst && launcher.ms < 1e9;
    }
    std::printf("\n%s\n", paintsFirst ? "the window paints first, then the project opens"
                                      : "NOT: the project opens before the window paints");
    return paintsFirst ? 0 : 1;
}
