#include "RunForms.h"

#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/MyApplication.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ScriptForm.h"

#include <QApplication>

namespace quenvaris::studio {

namespace {

bool isShownRunForm(QObject *object)
{
    auto *form = qobject_cast<runtime::TZELScriptForm *>(object);
    // Design forms live on the design surface; only a run's forms are windows of their own.
    return form && form->isWindow() && form->isVisible();
}

} // namespace

QList<QWidget *> runForms()
{
    QList<QWidget *> forms;
    // The application object's forms in the order the run made them, then any other (a form
    // a script made without an owner), in no particular order.
    auto *engine = dynamic_cast<runtime::TMyIDEEngine *>(runtime::GetMyEngine());
    if (runtime::TMyApplication *application = engine ? engine->currentApplication() : nullptr) {
        for (platform::Component *component : application->components()) {
            if (component && isShownRunForm(component->object()))
                forms << static_cast<QWidget *>(component->object());
        }
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (isShownRunForm(widget) && !forms.contains(widget))
            forms << widget;
    }
    return forms;
}

void bringRunFormsToFront(bool activate)
{
    const QList<QWidget *> forms = runForms();
    for (QWidget *form : forms) {
        if (form->isMinimized())
            form->showNormal();
        form->raise();
    }
    if (activate && !forms.isEmpty())
        forms.back()->activateWindow();
}

} // namespace quenvaris::studio
