#pragma once

#include "ComponentWatch.h"

#include <QWidget>

class QAction;
class QStatusBar;
class QTimer;
class QToolBar;

namespace quenvaris::platform {
class Component;
}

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
// a group. Closing it deactivates the device and marks the device's form changed; it frees
// itself. When the device goes away while the form is open, the form closes, unless the device
// comes back at once at its place (the designer's undo reads the form again): the form then
// shows the new device, connected again when the old one was.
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

    // The device's form counts as changed (the form may have changed the device).
    void countChanges();
    // The status line under the tree.
    QStatusBar *statusBar() const { return m_statusBar; }

    QAction *acConnect;
    QAction *actOPCWizard;
    QAction *actActivateAll;
    QAction *acDeactivateAll;

private:
    void acConnectExecute();
    // While a connection asked for is pending: connected at last, or its failure said.
    void followConnection(bool connected);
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
    // After the device went: the device now at its place, or the form closes.
    void findDeviceAgain();

    OPCServerTreeView::TZELOPCServerTree *fOPCServerTree;
    IZELCustomOPCDispatcher *fOPCDispacher = nullptr;
    QToolBar *m_toolBar;
    QStatusBar *m_statusBar;
    QTimer *m_idleUpdate;
    ComponentWatch *m_watch;
    platform::Component *m_deviceComponent = nullptr;
    ComponentPlace m_devicePlace;
    bool m_reconnect = false;
    bool m_awaitingConnection = false;
};

} // namespace quenvaris::runtime
