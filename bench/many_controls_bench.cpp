// Forms with many controls against bare Qt windows holding the same widgets, each side a fresh
// process timed the same way (wall clock from the process start, CPU time of the whole process,
// resident memory), the runs of the sides alternating:
// - a 16,000-control form (400 panels of 13 rows of a label, a LED and an edit): first shown by
//   the launcher against the bare widgets shown;
// - 2,000 labels bound to the items of two load devices read every second, in the launcher,
//   against a bare window setting 2,000 labels once a second: the CPU of the process over a
//   measured stretch of seconds.
// Aims: first show within 3x, memory within 2x, 1 Hz updates within 2x of the bare CPU.
#include "launcher/LauncherWindow.h"

#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/Initialization.h"
#include "runtime/engine/ScriptForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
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

// Prints wall ms, CPU s and resident MiB at the first paint of a window that `isTarget` picks,
// and the resident MiB the process had before it made any window.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && m_isTarget(watched)) {
            m_done = true;
            std::printf("%.1f %.3f %.1f %.1f\n",
                        m_clock.nsecsElapsed() / 1e6,
                        processCpuSeconds(),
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
    std::function<bool(QObject *)> m_isTarget;
    std::function<void()> m_then;
    bool m_done = false;
};

bool isRunForm(QObject *object)
{
    return qobject_cast<runtime::TZELScriptForm *>(object) != nullptr;
}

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
    const QString big = writeProject(dir.filePath(QStringLiteral("Big")),
                                     QStringLiteral("Big"),
                                     bigForm());
    const QString bound = writeProject(dir.filePath(QStringLiteral("Bound")),
                                       QStringLiteral("Bound"),
                                       boundForm());

    Figure showMs, showCpu, showMiB, updateCpu;
    for (int run = 0; run < runs; ++run) {
        const QList<double> bare = runChild(self, QStringLiteral("bare"), QString());
        const QList<double> launcher = runChild(self, QStringLiteral("launcher"), big);
        if (bare.size() < 4 || launcher.size() < 4) {
            std::fprintf(stderr, "a run failed\n");
            return 2;
        }
        showMs.keep(launcher[0], bare[0]);
        showCpu.keep(launcher[1], bare[1]);
        showMiB.keep(launcher[2], bare[2]);
        const QList<double> bareUpdates = runChild(self, QStringLiteral("bare-updates"), QString());
        const QList<double> updates = runChild(self, QStringLiteral("launcher-updates"), bound);
        if (bareUpdates.size() < 5 || updates.size() < 5) {
            std::fprintf(stderr, "an update run failed\n");
            return 2;
        }
        updateCpu.keep(updates[4], bareUpdates[4]);
    }
    bool within = true;
    auto row = [&](const char *what, const Figure &f, double aim) {
        const double ratio = f.ours / f.bare;
        std::printf("| %s | %.1f | %.1f | %.2f | %.1f |\n", what, f.ours, f.bare, ratio, aim);
        within = within && ratio <= aim;
    };
    std::printf("least of %d runs, each side a fresh process\n\n", runs);
    std::printf("| what | Quenvaris | bare Qt | ratio | aim |\n|---|---|---|---|---|\n");
    row("16,000 controls: launcher, first show (ms)", showMs, 3.0);
    row("16,000 controls: launcher, CPU to first show (s)", showCpu, 3.0);
    row("16,000 controls: launcher, resident at first show (MiB)", showMiB, 2.0);
    row("2,000 bound labels at 1 Hz: CPU over 10 s (s)", updateCpu, 2.0);
    std::printf("\n%s\n", within ? "every aim met" : "NOT every aim met");
    return within ? 0 : 1;
}
