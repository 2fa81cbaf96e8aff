// The form designer on a form of 1,000 controls (25 panels of 39 labels, LEDs and edits): delete,
// paste, move and their undo and redo, each against a 0.2 s aim, with every control checked to
// be shown after each step; and the memory of the SystemMonitor demo form in the designer
// against the same form loaded as a run loads it.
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

// Blocks of 25 panels, each holding 13 rows of a label, a LED and an edit: 1,000 controls.
QString largeFormBlocks()
{
    QString text;
    int label = 0, led = 0, edit = 0;
    for (int p = 0; p < 25; ++p) {
        const int left = 8 + (p % 5) * 232, top = 8 + (p / 5) * 330;
        text += QStringLiteral("object MyPanel%1: TMyPanel\r\n  Left = %2\r\n  Top = %3\r\n"
                               "  Width = 224\r\n  Height = 322\r\n")
                    .arg(p + 1).arg(left).arg(top);
        for (int row = 0; row < 13; ++row) {
            const int y = 4 + row * 24;
            text += QStringLiteral("  object MyLabel%1: TMyLabel\r\n    Left = 4\r\n    Top = %2\r\n"
                                   "    Caption = 'Value %1'\r\n  end\r\n")
                        .arg(++label).arg(y + 4);
            text += QStringLiteral("  object MyLed%1: TMyLed\r\n    Left = 80\r\n    Top = %2\r\n"
                                   "    Width = 20\r\n    Height = 20\r\n  end\r\n")
                        .arg(++led).arg(y);
            text += QStringLiteral("  object MyEdit%1: TMyEdit\r\n    Left = 108\r\n    Top = %2\r\n"
                                   "    Width = 108\r\n    Height = 21\r\n  end\r\n")
                        .arg(++edit).arg(y);
        }
        text += QStringLiteral("end\r\n");
    }
    return text;
}

// Controls of the form that are shown and drawn (not only marked visible).
int shownControls(platform::TIDEFormDesigner *designer)
{
    int shown = 0;
    for (platform::Component *component : designer->form()->components()) {
        auto *widget = qobject_cast<QWidget *>(component->object());
        shown += widget && widget->isVisible() && !widget->isHidden() ? 1 : 0;
    }
    return shown;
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

    // A new form in the designer, shown on the surface below the palette, filled by one paste.
    QWidget window;
    window.resize(1200, 900);
    auto *palette = new platform::TIDEPaletteToolbar(&window);
    auto *surface = new platform::TIDEFormDesignControl(&window);
    surface->setGeometry(0, 60, 1200, 840);
    engine->SetPaletteToolbar(palette);
    engine->SetDesignControl(surface);
    window.show();
    QApplication::processEvents();
    engine->NewFormUnit(platform::slPascal);
    platform::TIDEFormDesigner *designer = engine->Designer();
    const QString text = largeFormBlocks();
    const double fill = seconds([&] { designer->paste(text); });
    designer->undoStack()->clear();
    const int controls = shownControls(designer);
    std::printf("controls on the form: %d (%d shown)\n",
                int(designer->form()->componentCount()), controls);

    struct Step
    {
        const char *name;
        std::function<void()> run;
    };
    QString copied;
    const Step steps[] = {
        {"delete a label", [&] {
             designer->selectNames({QStringLiteral("MyLabel1")});
             designer->deleteSelection();
         }},
        {"undo the delete", [&] { designer->undoStack()->undo(); }},
        {"redo the delete", [&] { designer->undoStack()->redo(); }},
        {"undo the delete again", [&] { designer->undoStack()->undo(); }},
        {"paste a panel of 39 controls", [&] { designer->paste(copied); }},
        {"undo the paste", [&] { designer->undoStack()->undo(); }},
        {"redo the paste", [&] { designer->undoStack()->redo(); }},
        {"move all", [&] {
             designer->selectAll();
             designer->moveSelection({8, 8});
         }},
        {"undo the move", [&] { designer->undoStack()->undo(); }},
        {"redo the move", [&] { designer->undoStack()->redo(); }},
    };
    designer->selectNames({QStringLiteral("MyPanel1")});
    copied = designer->selectionText();
    report("fill the form (one paste)", fill, 1.0);
    bool allShown = controls == int(designer->form()->componentCount());
    for (const Step &step : steps) {
        const double time = seconds(step.run);
        const int shown = shownControls(designer);
        const int count = int(designer->form()->componentCount());
        report(step.name, time, 0.2);
        if (shown != count) {
            std::printf("    only %d of %d controls shown\n", shown, count);
            allShown = false;
        }
    }
    std::printf("every control shown after every step: %s\n", allShown ? "yes" : "NO");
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
