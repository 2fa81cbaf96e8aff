#include "ScriptForm.h"

#include <QCloseEvent>

namespace quenvaris::runtime {

TZELScriptForm::TZELScriptForm()
{
    resize(640, 480);
    setSaveProp(QStringLiteral("Position"), QStringLiteral("poScreenCenter"));
}

void TZELScriptForm::closeEvent(QCloseEvent *event)
{
    int action = caHide;
    try {
        if (OnClose)
            OnClose(this, action);
    } catch (const std::exception &e) {
        qWarning("OnClose of %s failed: %s", qPrintable(name()), e.what());
    }
    if (action == caNone)
        event->ignore();
    else
        event->accept();
    // Reported whatever the handlers chose: closing a form of the run ends the run.
    SetRunOperation(ropClosedForm);
}

} // namespace quenvaris::runtime
