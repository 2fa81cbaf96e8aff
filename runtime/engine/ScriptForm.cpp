#include "ScriptForm.h"

#include "runtime/controls/TabOrder.h"

#include <QCloseEvent>
#include <QShowEvent>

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

// WindowState follows the window whoever changed it: a close action, the script or the user.
void TZELScriptForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const TWindowState state = isMinimized()   ? wsMinimized
                                   : isMaximized() ? wsMaximized
                                                   : wsNormal;
        if (state != WindowState())
            setWindowState(state);
    }
    platform::TScriptForm::changeEvent(event);
}

// A form of the run opens with the focus on its first control in tab order, unless its OnShow
// has given the focus elsewhere.
void TZELScriptForm::showEvent(QShowEvent *event)
{
    if (hasStatus() && !m_focusPlaced && !event->spontaneous()) {
        m_focusPlaced = true;
        if (!focusWidget())
            focusFirstControl(this);
    }
    platform::TScriptForm::showEvent(event);
}

void TZELScriptForm::beforeDestruction()
{
    emit destroying();
    platform::TScriptForm::beforeDestruction();
}

} // namespace quenvaris::runtime
