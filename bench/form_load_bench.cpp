// Loading a form of labels from its form text, against bare Qt creating the same QLabels on a
// plain QWidget, at 1,000 to 16,000 labels. Rounds of the two sides alternate; each side's
// figure is its least CPU time over the rounds and the heap the loaded form keeps. Aims: at most
// 4x the time and 2x the memory of the bare labels per label; freeing is printed beside.
#include "BenchMeasure.h"

#include "runtime/controls/MyLabel.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/core/Component.h"
#include "platform/streaming/ComponentText.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;

namespace {

constexpr int rounds = 5;
constexpr double timeAim = 4.0;
constexpr double memoryAim = 2.0;

// Lays the labels out 50 to a row at 10-pixel steps; label 123, for example, gets Left = 123 % 50
// * 10 = 230 and Top = 123 / 50 * 10 = 20, the same spots the bare side moves its QLabels to.
QString formText(int labels)
{
    QString text = QStringLiteral("object Form2: TZELScriptForm\r\n  Caption = 'Bench'\r\n");
    for (int i = 1; i <= labels; ++i) {
        text += QStringLiteral("  object MyLabel%1: TMyLabel\r\n    Left = %2\r\n    Top = %3\r\n"
                               "    Caption = 'Label %1'\r\n  end\r\n")
                    .arg(i)
                    .arg(i % 50 * 10)
                    .arg(i / 50 * 10);
    }
    return text + QStringLiteral("end\r\n");
}

// The same Side is passed to every round, so load and free gather their figures across the rounds,
// while heap is overwritten each time and holds only the last round's value.
struct Side
{
    bench::BestTime load;
    bench::BestTime free;
    std::size_t heap = 0;
};

void loadForm(const QString &text, Side &side)
{
    // The heap count starts before the empty form is created, so it includes the form itself, and
    // it is read before the free so that it is what the loaded form keeps.
    const std::size_t before = bench::heapInUse();
    auto *form = platform::createComponent<TZELScriptForm>(nullptr);
    side.load.measure([&] { platform::readComponentText(text, form, QStringLiteral("Bench.form")); });
    side.heap = bench::heapInUse() - before;
    side.free.measure([&] { form->free(); });
}

void createQtLabels(int labels, Side &side)
{
    // As on the form side, the parent widget is counted in the heap, but only the title and the
    // labels fall inside the timed part.
    const std::size_t before = bench::heapInUse();
    auto *form = new QWidget;
    side.load.measure([&] {
        form->setWindowTitle(QStringLiteral("Bench"));
        for (int i = 1; i <= labels; ++i) {
            auto *label = new QLabel(QStringLiteral("Label %1").arg(i), form);
            label->setObjectName(QStringLiteral("MyLabel%1").arg(i));
            label->move(i % 50 * 10, i / 50 * 10);
        }
    });
    side.heap = bench::heapInUse() - before;
    side.free.measure([&] { delete form; });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The engine is created and the palette registered before any form text is read, and the
    // engine is freed only after the last size.
    auto *engine = platform::createComponent<TMyIDEEngine>(nullptr);
    RegisterPaletteComponents(engine);
    {
        // Both paths run once at 100 labels before the table; these figures are dropped when the
        // block ends.
        Side warm;
        loadForm(formText(100), warm);
        createQtLabels(100, warm);
    }

    std::printf("least CPU time of %d alternating rounds; per label: microseconds and heap bytes\n\n",
                rounds);
    std::printf("%7s %10s %10s %7s %10s %10s %7s %10s %10s\n", "labels", "load us", "Qt us",
                "ratio", "load B", "Qt B", "ratio", "free us", "Qt free");
    bool withinAims = true;
    for (int labels : {1000, 2000, 4000, 8000, 16000}) {
        const QString text = formText(labels);
        Side ours, qt;
        for (int round = 0; round < rounds; ++round) {
            loadForm(text, ours);
            createQtLabels(labels, qt);
        }
        // The totals are divided here, which gives the same ratio as the per-label figures
        // printed; 16,000 labels loaded in 0.8 s, for example, print as 50 microseconds per label.
        const double timeRatio = ours.load.seconds() / qt.load.seconds();
        const double memoryRatio = double(ours.heap) / double(qt.heap);
        std::printf("%7d %10.2f %10.2f %7.2f %10.0f %10.0f %7.2f %10.2f %10.2f\n", labels,
                    ours.load.seconds() * 1e6 / labels, qt.load.seconds() * 1e6 / labels,
                    timeRatio, double(ours.heap) / labels, double(qt.heap) / labels, memoryRatio,
                    ours.free.seconds() * 1e6 / labels, qt.free.seconds() * 1e6 / labels);
        // Every size must meet both aims; the free times are printed only and do not count.
        withinAims = withinAims && timeRatio <= timeAim && memoryRatio <= memoryAim;
    }
    std::printf("\n%s (aims: time %.0fx, memory %.0fx)\n",
                withinAims ? "within the aims at every size" : "NOT within the aims at every size",
                timeAim, memoryAim);
    engine->free();
    return withinAims ? 0 : 1;
}
