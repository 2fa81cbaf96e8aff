// Forms with many controls against bare Qt windows holding the same widgets, each side a fresh
// process timed the same way (wall clock, CPU time of the whole process, resident memory), the
// runs of the sides alternating:
// - a 16,000-control form (400 panels of 13 rows of a label, a LED and an edit): first shown by
//   the launcher (from the process start) and in the studio's designer (from the open command
//   to the form painted on the design surface), against the bare widgets shown from the process
//   start; then Select All in the designer until the surface and the inspector have painted;
// - 2,000 labels bound to the items of two load devices read every second, run in the launcher
//   and in the studio, against a bare window setting 2,000 labels once a second: the CPU of the
//   process over a measured stretch of seconds.
// Aims: first show within 3x, memory within 2x, Select All under 0.5 s, 1 Hz updates within 2x
// of the bare CPU. The studio runs on a fresh settings folder and projects folder, and any
// question it asks ends its run with the question printed, so that no run waits for an answer.
// An argument "show" or "updates" runs only that half; "--write FOLDER" only writes the two
// projects there (to profile one side: "--child launcher-updates FOLDER/Bound/Bound.IoT").
#include "launcher/LauncherWindow.h"

#include "studio/FileTabs.h"
#include "studio/MainForm.h"
#include "studio/StudioCommands.h"
#include "studio/StudioSettings.h"

#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/Initialization.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ScriptForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace quenvaris;

namespace {

constexpr int runs = 3;
constexpr int panels = 400;
constexpr int rows = 13;
constexpr int boundLabels = 2000;
constexpr int updateSeconds = 10;

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// --- The projects --------------------------------------------------------------------------

QString bigForm()
{
    QString text;
    int n = 0;
    for (int p = 0; p < panels; ++p) {
        text += QStringLiteral("  object MyPanel%1: TMyPanel\r\n    Left = %2\r\n    Top = %3\r\n"
                               "    Width = 224\r\n    Height = 322\r\n")
                    .arg(p + 1)
                    .arg(8 + (p % 20) * 232)
                    .arg(8 + (p / 20) * 330);
        for (int row = 0; row < rows; ++row) {
            const int y = 4 + row * 24;
            ++n;
            text += QStringLiteral(
                        "    object MyLabel%1: TMyLabel\r\n      Left = 4\r\n      Top = %2\r\n"
                        "      Caption = 'Value %1'\r\n    end\r\n"
                        "    object MyLed%1: TMyLed\r\n      Left = 80\r\n      Top = %3\r\n"
                        "      Width = 20\r\n      Height = 20\r\n    end\r\n"
                        "    object MyEdit%1: TMyEdit\r\n      Left = 108\r\n      Top = %3\r\n"
                        "      Width = 108\r\n      Height = 21\r\n    end\r\n")
                        .arg(n)
                        .arg(y + 4)
                        .arg(y);
        }
        text += QStringLiteral("  end\r\n");
    }
    return text;
}

QString boundForm()
{
    QString text;
    for (int i = 1; i <= boundLabels; ++i)
        text += QStringLiteral("  object L%1: TMyLabel\r\n    Left = %2\r\n    Top = %3\r\n"
                               "    Caption = '0'\r\n  end\r\n")
                    .arg(i)
                    .arg(8 + (i - 1) % 40 * 30)
                    .arg(8 + (i - 1) / 40 * 17);
    for (int d = 0; d < boundLabels / 1000; ++d) {
        text += QStringLiteral("  object Load%1: TMyBigDevice\r\n    ActivateOnDesign = False\r\n"
                               "    AutoActivateOnRun = True\r\n"
                               "    OPCServer.ServerName = 'TMyBigDevice'\r\n"
                               "    OPCServer.Active = False\r\n    OPCServer.OPCGroups = <\r\n"
                               "      item\r\n        Name = 'default'\r\n"
                               "        IsActive = True\r\n        UpdateRate = 1000\r\n"
                               "        OPCItems = <")
                    .arg(d + 1);
        for (int k = 0; k < 1000; ++k)
            text += QStringLiteral("\r\n          item\r\n            ItemID = 'item%1'\r\n"
                                   "            IsActive = True\r\n"
                                   "            CanonicalDatatype = 3\r\n          end")
                        .arg(k);
        text += QStringLiteral(">\r\n      end>\r\n    OPCGUI.Items = <");
        for (int k = 0; k < 1000; ++k)
            text += QStringLiteral("\r\n      item\r\n        Control = L%1\r\n"
                                   "        CtrlPropName = 'L%1'\r\n"
                                   "        OPCGroup = 'default'\r\n        OPCItem = 'item%2'\r\n"
                                   "      end")
                        .arg(d * 1000 + k + 1)
                        .arg(k);
        text += QStringLiteral(">\r\n    UpdateRate = 1000\r\n    Left = 8\r\n    Top = 860\r\n"
                               "  end\r\n");
    }
    return text;
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// A Basic project whose main unit shows the form of its second unit.
QString writeProject(const QString &folder, const QString &name, const QString &formBody)
{
    QDir().mkpath(folder);
    const QString project = folder + u'/' + name + QStringLiteral(".IoT");
    writeFile(project,
              QStringLiteral("[Files]\r\nFile1=Unit1.basic\r\nLanguage1=1\r\n"
                             "File2=Unit2.basic\r\nLanguage2=1\r\nFileCount=2\r\n"
                             "MainUnit=Unit1\r\n"));
    writeFile(folder + QStringLiteral("/Unit1.basic"),
              QStringLiteral("USES\r\n  Classes, Graphics, Controls, Forms, Dialogs, Unit2\r\n\r\n"
                             "DIM MainForm AS TForm2\r\n\r\n"
                             "MainForm = TForm2.Create(MyApplication)\r\nMainForm.Show\r\n"));
    writeFile(folder + QStringLiteral("/Unit2.basic"),
              QStringLiteral("#FORM TForm2, Unit2.form\r\n\r\nUSES\r\n"
                             "  Classes, Graphics, Controls, Forms, Dialogs\r\n"));
    writeFile(folder + QStringLiteral("/Unit2.form"),
              QStringLiteral("object Form2: TZELScriptForm\r\n  Caption = 'Bench'\r\n"
                             "  ClientWidth = 1200\r\n  ClientHeight = 900\r\n")
                  + formBody + QStringLiteral("end\r\n"));
    return project;
}

// --- The bare sides ------------------------------------------------------------------------

class BareLed : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0, 160, 0));
        painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
};

QWidget *bareBigForm()
{
    auto *form = new QWidget;
    form->resize(1200, 900);
    int n = 0;
    for (int p = 0; p < panels; ++p) {
        auto *panel = new QFrame(form);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setGeometry(8 + (p % 20) * 232, 8 + (p / 20) * 330, 224, 322);
        for (int row = 0; row < rows; ++row) {
            const int y = 4 + row * 24;
            ++n;
            auto *label = new QLabel(QStringLiteral("Value %1").arg(n), panel);
            label->move(4, y + 4);
            (new BareLed(panel))->setGeometry(80, y, 20, 20);
            (new QLineEdit(panel))->setGeometry(108, y, 108, 21);
        }
    }
    return form;
}

QWidget *bareBoundForm()
{
    auto *form = new QWidget;
    form->resize(1200, 900);
    QList<QLabel *> labels;
    for (int i = 0; i < boundLabels; ++i) {
        auto *label = new QLabel(QStringLiteral("0"), form);
        label->setGeometry(8 + i % 40 * 30, 8 + i / 40 * 17, 28, 15);
        labels << label;
    }
    auto *timer = new QTimer(form);
    QObject::connect(timer, &QTimer::timeout, form, [labels] {
        for (QLabel *label : labels)
            label->setNum(int(QRandomGenerator::global()->bounded(1000)));
    });
    timer->start(1000);
    return form;
}

// --- The measured processes ----------------------------------------------------------------

// Prints wall ms and CPU s since the start, and resident MiB, at the first paint of a widget
// that `isTarget` picks, and the resident MiB the process had at the start.
class FirstPaint : public QObject
{
public:
    FirstPaint(const QElapsedTimer &clock,
               std::function<bool(QObject *)> isTarget,
               std::function<void()> then)
        : m_clock(clock)
        , m_baseline(residentMiB())
        , m_isTarget(std::move(isTarget))
        , m_then(std::move(then))
    {}

    // Counts from now: the clock is restarted by the caller, CPU and memory are taken here.
    void restart()
    {
        m_cpuAtStart = processCpuSeconds();
        m_baseline = residentMiB();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && m_isTarget(watched)) {
            m_done = true;
            std::printf("%.1f %.3f %.1f %.1f\n",
                        m_clock.nsecsElapsed() / 1e6,
                        processCpuSeconds() - m_cpuAtStart,
                        residentMiB(),
                        m_baseline);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, m_then);
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    double m_baseline = 0;
    double m_cpuAtStart = 0;
    std::function<bool(QObject *)> m_isTarget;
    std::function<void()> m_then;
    bool m_done = false;
};

bool isRunForm(QObject *object)
{
    auto *form = qobject_cast<runtime::TZELScriptForm *>(object);
    return form && form->isWindow();
}

// The measured form on the design surface, not the new project's form shown before it.
bool isDesignedForm(QObject *object)
{
    auto *form = qobject_cast<runtime::TZELScriptForm *>(object);
    return form && !form->isWindow() && form->children().size() >= panels;
}

// A question waits for an answer that no one gives here. The studio's new project is left
// unsaved, as a user leaves it; any other question ends the run, saying what was asked.
class AnswerQuestions : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() != QEvent::Show || !dialog)
            return false;
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box && box->text().startsWith(QLatin1String("Save changes to Project"))
            && box->button(QMessageBox::No)) {
            QMetaObject::invokeMethod(
                box, [box] { box->button(QMessageBox::No)->click(); }, Qt::QueuedConnection);
            return false;
        }
        std::fprintf(stderr,
                     "the studio asked: %s\n",
                     qPrintable(box ? box->text() : dialog->windowTitle()));
        std::_Exit(3);
    }
};

// After the first paint: the CPU the process spends over the next seconds, then the end.
void measureUpdates()
{
    QTimer::singleShot(2000, qApp, [] {
        const double start = processCpuSeconds();
        QTimer::singleShot(updateSeconds * 1000, qApp, [start] {
            std::printf("%.3f\n", processCpuSeconds() - start);
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
}

// Select All in the designer, as the command runs it, until what it changes has painted.
void measureSelectAll(studio::TZELYORMainForm *window)
{
    QAction *selectAll = window->commands()->acSelectAll;
    if (!selectAll->isEnabled()) {
        std::fprintf(stderr, "Select All is not enabled\n");
        std::_Exit(4);
    }
    QElapsedTimer clock;
    clock.start();
    selectAll->trigger();
    QApplication::processEvents();
    QApplication::processEvents();
    std::printf("%.1f\n", clock.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    std::_Exit(0);
}

// Calls `work` once the studio has made its new project, as it does when it first shows.
void whenStudioReady(studio::TZELYORMainForm *window, std::function<void()> work)
{
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, work] {
        if (window->fileTabs()->count() < 2)
            return;
        poll->deleteLater();
        work();
    });
    poll->start(10);
}

int studioChild(QElapsedTimer &clock, bool updates, const QString &project)
{
    // Beside the project, in the folder that the measuring process removes at its end.
    const QDir settings(QFileInfo(project).absolutePath()
                        + QStringLiteral("/../studio%1").arg(QCoreApplication::applicationPid()));
    runtime::setProjectsFolderOverride(settings.filePath(QStringLiteral("projects")));
    studio::setStudioIniFileOverride(settings.filePath(QStringLiteral("QuenvarisStudio.ini")));
    AnswerQuestions answers;
    qApp->installEventFilter(&answers);
    runtime::initializeRuntime();
    runtime::registerDesignEditors();
    auto *window = new studio::TZELYORMainForm;
    std::unique_ptr<FirstPaint> filter;
    if (updates) {
        filter = std::make_unique<FirstPaint>(clock, isRunForm, measureUpdates);
    } else {
        filter = std::make_unique<FirstPaint>(clock, isDesignedForm, [window] {
            QTimer::singleShot(0, window, [window] { measureSelectAll(window); });
        });
    }
    whenStudioReady(window, [&, window, updates, project] {
        qApp->installEventFilter(filter.get());
        clock.restart();
        filter->restart();
        if (!window->OpenProjectFromMenu(project)) {
            std::fprintf(stderr, "the project did not open\n");
            std::_Exit(4);
        }
        if (updates) {
            window->commands()->acRun->trigger();
            return;
        }
        // The form's tab, as the user clicks it.
        window->fileTabs()->setCurrentIndex(1);
    });
    window->show();
    return qApp->exec();
}

int child(int argc, char **argv, const QString &mode, const QString &project)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const bool updates = mode.endsWith(QLatin1String("-updates"));
    auto then = [updates] {
        if (updates)
            measureUpdates();
        else
            std::_Exit(0);
    };
    if (mode.startsWith(QLatin1String("bare"))) {
        QWidget *form = nullptr;
        FirstPaint filter(
            clock, [&form](QObject *o) { return o == form; }, then);
        form = updates ? bareBoundForm() : bareBigForm();
        form->installEventFilter(&filter);
        form->show();
        return app.exec();
    }
    if (mode.startsWith(QLatin1String("launcher"))) {
        FirstPaint filter(clock, isRunForm, then);
        runtime::initializeRuntime();
        runtime::registerDesignEditors();
        app.installEventFilter(&filter);
        auto *window = new launcher::TZELYORLauncherMainForm({project});
        window->show();
        return app.exec();
    }
    if (mode.startsWith(QLatin1String("studio")))
        return studioChild(clock, updates, project);
    return 2;
}

QList<double> runChild(const QString &self, const QString &mode, const QString &project)
{
    QProcess process;
    process.start(self, {QStringLiteral("--child"), mode, project});
    if (!process.waitForFinished(180'000)) {
        process.kill();
        process.waitForFinished();
        return {};
}
if (process.exitCode() != 0)
    std::fprintf(stderr, "%s: %s", qPrintable(mode), process.readAllStandardError().constData());
QList<double> values;
for (const QByteArray &field : process.readAllStandardOutput().simplified().split(' '))
    values << field.toDouble();
return values;
}

struct Figure
{
    double ours = 1e99;
    double bare = 1e99;
    void keep(double a, double b)
    {
        ours = std::min(ours, a);
        bare = std::min(bare, b);
    }
};

// The children's figures, each the first-paint line and what follows it.
struct Run
{
    QList<double> bare, launcher, studio;
};

// `studioExtra`: the figures the studio prints after the first-paint line beyond the others.
Run runSides(const QString &self,
             const QString &what,
             const QString &project,
             int expected,
             int studioExtra = 0)
{
    Run run;
    run.bare = runChild(self, QStringLiteral("bare") + what, QString());
    run.launcher = runChild(self, QStringLiteral("launcher") + what, project);
    run.studio = runChild(self, QStringLiteral("studio") + what, project);
    if (run.bare.size() < expected || run.launcher.size() < expected
        || run.studio.size() < expected + studioExtra) {
        std::fprintf(stderr, "a run of%s failed\n", qPrintable(what));
        std::_Exit(2);
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir dir;
    const bool writeOnly = argc >= 3 && qstrcmp(argv[1], "--write") == 0;
    const QDir folder(writeOnly ? QString::fromLocal8Bit(argv[2]) : dir.path());
    const QString big = writeProject(folder.filePath(QStringLiteral("Big")),
                                     QStringLiteral("Big"),
                                     bigForm());
    const QString bound = writeProject(folder.filePath(QStringLiteral("Bound")),
                                       QStringLiteral("Bound"),
                                       boundForm());
    if (writeOnly)
        return 0;

    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool shows = only.isEmpty() || only == QLatin1String("show");
    const bool updates = only.isEmpty() || only == QLatin1String("updates");
    Figure launcherMs, launcherCpu, launcherMiB, studioMs, studioCpu, studioMiB, selectAllMs;
    Figure launcherUpdates, studioUpdates;
    for (int run = 0; run < runs; ++run) {
        if (shows) {
            const Run r = runSides(self, QString(), big, 4, 1);
            launcherMs.keep(r.launcher[0], r.bare[0]);
            launcherCpu.keep(r.launcher[1], r.bare[1]);
            launcherMiB.keep(r.launcher[2], r.bare[2]);
            // The studio counts from its open command, the bare side from its start.
            studioMs.keep(r.studio[0], r.bare[0]);
            studioCpu.keep(r.studio[1], r.bare[1]);
            studioMiB.keep(r.studio[2] - r.studio[3], r.bare[2] - r.bare[3]);
            selectAllMs.keep(r.studio[4], 500);
        }
        if (updates) {
            const Run r = runSides(self, QStringLiteral("-updates"), bound, 5);
            launcherUpdates.keep(r.launcher[4], r.bare[4]);
            studioUpdates.keep(r.studio[4], r.bare[4]);
        }
    }
    bool within = true;
    auto row = [&](const char *what, const Figure &f, double aim) {
        const double ratio = f.ours / f.bare;
        std::printf("| %s | %.2f | %.2f | %.2f | %.1f |\n", what, f.ours, f.bare, ratio, aim);
        within = within && ratio <= aim;
    };
    std::printf("least of %d runs, each side a fresh process\n\n", runs);
    std::printf("| what | Quenvaris | bare Qt | ratio | aim |\n|---|---|---|---|---|\n");
    if (shows) {
        row("16,000 controls: launcher, first show (ms)", launcherMs, 3.0);
        row("16,000 controls: launcher, CPU to first show (s)", launcherCpu, 3.0);
        row("16,000 controls: launcher, resident at first show (MiB)", launcherMiB, 2.0);
        row("16,000 controls: studio, open to shown in the designer (ms)", studioMs, 3.0);
        row("16,000 controls: studio, CPU of the open (s)", studioCpu, 3.0);
        row("16,000 controls: studio, resident growth of the open (MiB)", studioMiB, 2.0);
        row("16,000 controls: studio, Select All (ms, against 500 ms)", selectAllMs, 1.0);
    }
    if (updates) {
        row("2,000 bound labels at 1 Hz: launcher, CPU over 10 s (s)", launcherUpdates, 2.0);
        row("2,000 bound labels at 1 Hz: studio, CPU over 10 s (s)", studioUpdates, 2.0);
    }
    std::printf("\n%s\n", within ? "every aim met" : "NOT every aim met");
    return within ? 0 : 1;
}
