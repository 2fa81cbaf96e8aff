// The form designer on the SystemMonitor demo (about 1,000 stored items): opening its form in
// the designer, select all, move, undo and redo, each against a 0.2 s aim; and the memory of
// the form in the designer against the same form loaded as a run loads it.
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"

#include "platform/ide/PaletteToolbar.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/streaming/ComponentText.h"
#include "platform/text/TextFile.h"

#include <QApplication>
#include <QElapsedTimer>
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto *engine = platform::createComponent<runtime::TMyIDEEngine>(nullptr);
    runtime::RegisterPaletteComponents(engine);
    const QString formText = platform::readTextFile(QLatin1String(demoFolder) + "Unit2.form");
    std::printf("form text: %lld characters\n", qint64(formText.size()));

    // The form as a run loads it, shown.
    size_t before = heapInUse();
    platform::Component *runForm = platform::readComponentRoot(formText, nullptr);
    qobject_cast<QWidget *>(runForm->object())->show();
    QApplication::processEvents();
    const size_t runBytes = heapInUse() - before;
    runForm->free();
    QApplication::processEvents();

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
    before = heapInUse();
    platform::TIDEFormDesigner *designer = nullptr;
    const double open = seconds([&] {
        engine->OpenProject(QLatin1String(demoFolder) + "SystemMonitor.IoT");
        engine->SetActiveFirstForm();
        designer = engine->Designer();
    });
    const size_t designBytes = heapInUse() - before;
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
    std::printf("heap: run form %.1f MiB, designer %.1f MiB, ratio %.2f (aim 2.00)\n",
                double(runBytes) / (1 << 20), double(designBytes) / (1 << 20),
                double(designBytes) / double(runBytes));
    engine->SetDesignControl(nullptr);
    engine->free();
    return 0;
}
