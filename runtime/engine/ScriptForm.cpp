#include "ScriptForm.h"

#include <QCloseEvent>
#include <QMouseEvent>

namespace quenvaris::runtime {

TZELScriptForm::TZELScriptForm()
{
    resize(640, 480);
    setSaveProp(QStringLiteral("Position"), QStringLiteral("poScreenCenter"));
}

void TZELScriptForm::closeEvent(QCloseEvent *event)
{
    int action = caHide;
    // A handler that frees the form does so once the close is handled.
    const platform::DeliveryGuard delivering(this);
    try {
        if (OnClose)
            OnClose(this, action);
    } catch (const std::exception &e) {
        qWarning("OnClose of %s failed: %s", qPrintable(name()), e.what());
    }
    switch (action) {
    case caNone:
        event->ignore();
        break;
    case caMinimize:
        event->ignore();
        showMinimized();
        break;
    case caFree:
        event->accept();
        // Freed once its close has been delivered, never inside it; a form freed meanwhile
        // (with the run's application object) takes the queued call with it.
        QMetaObject::invokeMethod(
            this, [this] { free(); }, Qt::QueuedConnection);
        break;
    default:
        event->accept();
        break;
    }
    // Reported whatever the handlers chose: closing a form of the run ends the run.
    SetRunOperation(ropClosedForm);
}

void TZELScriptForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // A handler that frees the form does so once the click is handled.
        const platform::DeliveryGuard delivering(this);
        emit clicked();
    }
    platform::TScriptForm::mouseReleaseEvent(event);
}

} // namespace quenvaris::runtime
