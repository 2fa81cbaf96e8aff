#pragma once

#include <QWidget>

class QAction;
class QStatusBar;
class QTimer;
class QToolBar;

namespace quenvaris::runtime {

class ComponentWatch;
class IZELCustomOPCDispatcher;
class TGroupEditorForm;
class TMyOPCGroup;

namespace OPCServerTreeView {
class TZELOPCServerTree;
}

// The device items form: a device's groups and items with live values, and the commands to
// connect, build the item map from the device's catalogue, switch every item on or off and edit
// a group. Closing it deactivates the device and marks the design changed; it frees itself.
// When the device goes away while the form is open, the form closes.
class TIDEComponentOPCServerEditorForm : public QWidget
{
    Q_OBJECT

public:
    explicit TIDEComponentOPCServerEditorForm(QWidget *parent = nullptr);
    ~TIDEComponentOPCServerEditorForm() override;

    void SetOPCDispacher(IZELCustomOPCDispatcher *device);
    IZELCustomOPCDispatcher *OPCDispacher() const { return fOPCDispacher; }

    OPCServerTreeView::TZELOPCServerTree *tree() const { return fOPCServerTree; }
    // Refreshes the actions' state, as the program does when idle.
    void updateActions();

    QAction *acConnect;
    QAction *actOPCWizard;
    QAction *actActivateAll;
    QAction *acDeactivateAll;

private:
    void acConnectExecute();
    // Activates the device unless it is active and asks whether it reaches its peer; says why
    // not and answers false when it does not.
    bool connectDevice();
    // After a new item map: links follow their item id, and links left without an item are
    // counted and offered for removal.
    void settleLinksAfterNewMap();
    void actOPCWizardExecute();
    void setAllActive(bool active);
    void editGroup(TMyOPCGroup *group);
    bool hasGroups() const;
    void deviceGone();

    OPCServerTreeView::TZELOPCServerTree *fOPCServerTree;
    IZELCustomOPCDispatcher *fOPCDispacher = nullptr;
    QToolBar *m_toolBar;
    QStatusBar *m_statusBar;
    QTimer *m_idleUpdate;
    ComponentWatch *m_watch;
};

} // namespace quenvaris::runtime
