#pragma once

#include "runtime/component/ComponentStatus.h"
#include "runtime/component/StatusHolder.h"

#include "platform/ide/project/ScriptFormBase.h"

#include <functional>

namespace quenvaris::runtime {

// The form class of every project form. A design form (made by the engine for a form unit) has
// no status object; a form created by a script has one and reports ropClosedForm when it closes.
class TZELScriptForm : public platform::TScriptForm,
                       public IExposeInternalComponent,
                       public TStatusHolder
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IExposeInternalComponent quenvaris::runtime::IIDEComponentStatus)
    Q_PROPERTY(QString Name READ name WRITE setName STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_CLASSINFO("SHOWININSPECTOR", "Name")
    Q_CLASSINFO("SHOWININSPECTOR", "Caption")
    // The events of the platform's form that a form file's SaveEvents may bind.
    Q_CLASSINFO("Events", "OnActivate OnClick OnClose OnCreate OnDblClick OnDeactivate")
    Q_CLASSINFO("Events", "OnDestroy OnHide OnKeyDown OnKeyPress OnKeyUp OnMouseDown")
    Q_CLASSINFO("Events", "OnMouseMove OnMouseUp OnPaint OnResize OnShow")

public:
    enum TCloseAction { caNone, caHide, caFree, caMinimize };
    Q_ENUM(TCloseAction)

    // The design form: 640 by 480, shown at the centre of the screen when it runs.
    Q_INVOKABLE TZELScriptForm();

    // Turns a form whose text has been read by a script into a run-time form.
    void makeRunTimeForm() { createStatus(this); }

    QObject *GetInternalComponent() override { return this; }
    // Script handlers of OnClose run here; they may change the close action.
    std::function<void(QObject *sender, int &action)> OnClose;

signals:
    // OnDestroy: the form is about to be freed; its components are still there.
    void destroying();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void beforeDestruction() override;

private:
    bool m_focusPlaced = false;
};

} // namespace quenvaris::runtime
