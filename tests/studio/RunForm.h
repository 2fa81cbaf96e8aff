#pragma once

#include "runtime/engine/ScriptForm.h"

#include <QApplication>

namespace quenvaris::testing {

// The form of the project that runs in the studio, once it shows.
inline runtime::TZELScriptForm *runForm()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<runtime::TZELScriptForm *>(w); form && form->isVisible())
            return form;
    }
    return nullptr;
}

} // namespace quenvaris::testing
