// Loading and freeing a form with many components: labels placed on the form as a project's
// form file holds them. Prints the time for 1,000 to 10,000 labels and the growth between
// doublings (2.0 is linear); the target is 10,000 labels loaded in under a second.
#include "runtime/controls/MyLabel.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ScriptForm.h"

#include "platform/core/Component.h"
#include "platform/streaming/ComponentText.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;

namespace {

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

struct Timing
{
    double loadMs;
    double freeMs;
};

Timing measure(int labels)
{
    const QString text = formText(labels);
    QElapsedTimer timer;
    auto *form = platform::createComponent<TZELScriptForm>(nullptr);
    timer.start();
    platform::readComponentText(text, form, QStringLiteral("Bench.form"));
    const double load = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    form->free();
    const double freed = double(timer.nsecsElapsed()) / 1e6;
    return {load, freed};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto *engine = platform::createComponent<TMyIDEEngine>(nullptr);
    RegisterPaletteComponents(engine);
    measure(100); // warm up

    Timing previous{};
    for (int labels : {1000, 2000, 4000, 8000, 10000}) {
        const Timing t = measure(labels);
        std::printf("%6d labels: load %8.1f ms, free %8.1f ms", labels, t.loadMs, t.freeMs);
        if (previous.loadMs > 0 && labels != 10000)
            std::printf("  (doubling: load x%.2f, free x%.2f)", t.loadMs / previous.loadMs,
                        t.freeMs / previous.freeMs);
        std::printf("\n");
        previous = t;
        if (labels == 10000)
            std::printf("10,000 labels: load %.2f of the 1 s target\n", t.loadMs / 1000.0);
    }
    engine->free();
    return 0;
}
