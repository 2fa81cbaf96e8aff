/*
 * Initializes the runtime and the design editors, builds the launcher window from the command-line
 * arguments without the program name, runs the event loop, then frees the window before exiting.
 */
#include "LauncherWindow.h"
#include "TestHooks.h"

#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/Initialization.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    quenvaris::runtime::initializeRuntime();
    quenvaris::runtime::registerDesignEditors();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    auto *window = new quenvaris::launcher::TZELYORLauncherMainForm(arguments);
    quenvaris::launcher::installTestHooks(window);
    window->show();
    const int code = app.exec();
    // A nonzero exit code set by the window wins over the event loop's.
    const int exitCode = window->exitCode() != 0 ? window->exitCode() : code;
    window->free();
    return exitCode;
}
