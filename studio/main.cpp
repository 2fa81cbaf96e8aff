#include "MainForm.h"

#include "runtime/editors/EditorRegistrations.h"
#include "runtime/engine/Initialization.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // No display name: the platform would add it to every window title, the product's name
    // twice in the main window's.
    quenvaris::runtime::initializeRuntime();
    quenvaris::runtime::registerDesignEditors();
    auto *window = new quenvaris::studio::TZELYORMainForm;
    window->showMaximized();
    const int code = app.exec();
    delete window;
    return code;
}
