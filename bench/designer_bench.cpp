// The form designer on the SystemMonitor demo (about 1,000 stored items): opening its form in
// the designer, select all, move, undo and redo, each against a 0.2 s aim; and the memory of
// the form in the designer against the same form loaded as a run loads it.
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"

#include "platform/ide/palette/PaletteToolbar.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/streaming/ComponentText.h"
#include "platform/text/TextFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include <malloc.h>

#include <cstdio>
#include <functional>

using namespace quenvaris;

namespace {

const char *const demoFolder = QUENVARIS_SOURCE_DIR "/projects/demos/SystemMonitor/";

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Runs the step and lets the surface repaint, as the user would wait for it.
double seconds(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e9;
}

void report(const char *what, double value, double aim)
{
    std::printf("%-34s %9.4f s   aim %.2f s   ratio %.2f\n", what, value, aim, value / aim);
}

// The heap that the shown form takes: loaded as a run loads it, or opened in the designer on
// its surface. Both start from the same window already shown.
int memoryOnly(runtime::TMyIDEEngine *engine, const QString &formText, bool inDesigner)
{
    QWidget window;
    window.resize(1200, 900);
    auto *palette = new platform::TIDEPaletteToolbar(&window);
    auto *surface = new platform::TIDEFormDesignControl(&window);
    surface->setGeometry(0, 60, 1200, 840);
    engine->SetPaletteToolbar(palette);
    engine->SetDesignControl(surface);
    window.show();
    QApplication::processEvents();
    const size_t before = heapInUse();
    if (inDesigner) {
        engine->OpenProject(QLatin1String(demoFolder) + "SystemMonitor.IoT");
        engine->SetActiveFirstForm();
        engine->Designer()->selectAll();
    } else {
        platform::Component *form = platform::readComponentRoot(formText, nullptr);
        qobject_cast<QWidget *>(form->object())->show();
    }
    QApplication::processEvents();
    std::printf("%zu\n", heapInUse() - before);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto *engine = platform::createComponent<runtime::TMyIDEEngine>(nullptr);
    runtime::RegisterPaletteComponents(engine);
    const QString formText = platform::readTextFile(QLatin1String(demoFolder) + "Unit2.form");
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (!mode.isEmpty())
        return memoryOnly(engine, formText, mode == QLatin1String("--designer-memory"));
    std::printf("form text: %lld characters\n", qint64(formText.size()));

    // The same form in the designer, shown on the surface below the palette.
    QWidget window;
    window.resize(1200, 900);
    auto *palette = new platform::TIDEPaletteToolbar(&window);
    auto *surface = new platform::TIDEFormDesignControl(&window);
    surface->setGeometry(0, 60, 1200, 840);
    engine->SetPaletteToolbar(palette);
    engine->SetDesignControl(surface);
    window.show();
    QApplication::processEvents();
    platform::TIDEFormDesigner *designer = nullptr;
    const double open = seconds([&] {
        engine->OpenProject(QLatin1String(demoFolder) + "SystemMonitor.IoT");
        engine->SetActiveFirstForm();
        designer = engine->Designer();
    });
    if (!designer) {
        std::printf("the demo form did not open in the designer\n");
        return 1;
    }
    const QString opened = designer->formText();
    const double selectAll = seconds([&] { designer->selectAll(); });
    const int selected = int(designer->selection().size());
    const double move = seconds([&] { designer->moveSelection({8, 8}); });
    const QString moved = designer->formText();
    const double undo = seconds([&] { designer->undoStack()->undo(); });
    const bool undoExact = designer->formText() == opened;
    const double redo = seconds([&] { designer->undoStack()->redo(); });
    const bool redoExact = designer->formText() == moved;
    designer->selectNames({QStringLiteral("Figures")});
    const double del = seconds([&] { designer->deleteSelection(); });
    const double undoDelete = seconds([&] { designer->undoStack()->undo(); });
    const bool undoDeleteExact = designer->formText() == moved;

    std::printf("components selected: %d\n", selected);
    report("open project in the designer", open, 0.2);
    report("select all", selectAll, 0.2);
    report("move the selection", move, 0.2);
    report("undo the move", undo, 0.2);
    report("redo the move", redo, 0.2);
    report("delete a panel (whole-form step)", del, 0.2);
    report("undo the delete", undoDelete, 0.2);
    std::printf("undo, redo, undo of delete give the exact text: %s %s %s\n",
                undoExact ? "yes" : "NO", redoExact ? "yes" : "NO", undoDeleteExact ? "yes" : "NO");
    engine->SetDesignControl(nullptr);
    engine->free();

    // Memory: each side in a process of its own, so that neither inherits the other's caches.
    auto measure = [&](const char *mode) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QLatin1String(mode)});
        process.waitForFinished(60000);
        return process.readAllStandardOutput().trimmed().toDouble();
    };
    const double runBytes = measure("--run-memory");
    const double designBytes = measure("--designer-memory");
    std::printf("heap: run form %.1f MiB, designer %.1f MiB, ratio %.2f (aim 2.00)\n",
                runBytes / (1 << 20), designBytes / (1 << 20), designBytes / runBytes);
    return 0;
}
