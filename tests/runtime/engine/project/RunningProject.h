#pragma once

#include "runtime/engine/EngineInstance.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/engine/Scripter.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

namespace quenvaris::testing {

// A project run in this process with the palette's classes, as the launcher runs it: what its
// scripts write and the errors they meet are collected, and the form it shows is found.
class RunningProject
{
public:
    RunningProject()
        : engine(static_cast<runtime::TMyIDEEngine *>(runtime::CreateMyEngine(nullptr)))
    {
        runtime::RegisterPaletteComponents(engine);
        engine->setFormsAsText(true);
        engine->scripter()->OnOutput = [this](const QString &text) { output << text; };
        engine->scripter()->OnError = [this](const platform::script::ScriptError &error) {
            errors << error.text();
        };
    }
    ~RunningProject() { engine->free(); }
    RunningProject(const RunningProject &) = delete;
    RunningProject &operator=(const RunningProject &) = delete;

    // False when the project does not open; the shown form stays empty when none is shown.
    bool run(const QString &projectFile)
    {
        if (!engine->OpenProject(projectFile))
            return false;
        engine->RunMyProject(runtime::rmExternally);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *f = qobject_cast<runtime::TZELScriptForm *>(w);
            if (f && f->isVisible() && f->hasStatus())
                form = f;
        }
        return true;
    }

    runtime::TMyIDEEngine *engine;
    QPointer<runtime::TZELScriptForm> form;
    QStringList output;
    QStringList errors;
};

} // namespace quenvaris::testing
