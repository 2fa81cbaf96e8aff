/*
 * Declares a runtime control that shows one installation's incoming values in a tree view. It
 * joins the platform's control with three interfaces: it observes flow items, takes items one at a
 * time through ReceiveOPCItem, and links to an installation through the MyInstallation property,
 * served by SetMyInstallation and GetMyInstallation. The rows live in a model that the control
 * shows in its own tree view.
 */
#pragma once

#include "runtime/devices/MyInstallationLinkProperty.h"
#include "runtime/opc/IReceiverItem.h"

#include "platform/widgets/Control.h"

// Only pointers to these types appear in the class, so forward declarations are enough and this
// header needs neither definition.
class QTreeView;

namespace quenvaris::runtime {

class InstallationTreeModel;
class TMyCustomInstallation;

// Shows, while a project runs, the values that reach one installation: a row per device and
// under it a row per changed item with time stamp, value and quality.
class TMyInstallationTree : public platform::TControl,
                            public IFlowItemsObserver,
                            public IZELOPCReceiver,
                            public IMyInstallationLinkProperty
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IFlowItemsObserver quenvaris::runtime::IZELOPCReceiver
                 quenvaris::runtime::IMyInstallationLinkProperty)
    Q_CLASSINFO("IDEHINT", "Show runtime information of the installation devices and measures")
    Q_PROPERTY(quenvaris::platform::TControl::TAlign Align READ Align WRITE setAlign)
    Q_CLASSINFO("Default.Align", "alNone")
    Q_CLASSINFO("SHOWININSPECTOR", "Align")
    // The events of the platform's tree view; its node events are kept, as the tree fills its
    // nodes itself.
    Q_CLASSINFO("Events", "OnAddition OnChanging OnClick OnCollapsed OnCollapsing OnContextPopup")
    Q_CLASSINFO("Events", "OnDblClick OnDeletion OnDragDrop OnDragOver OnEdited OnEditing")
    Q_CLASSINFO("Events", "OnEndDock OnEndDrag OnEnter OnExit OnExpanded OnExpanding OnGesture")
    Q_CLASSINFO("Events", "OnKeyDown OnKeyPress OnKeyUp OnMouseActivate OnMouseDown")
    Q_CLASSINFO("Events", "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock")
    Q_CLASSINFO("Events", "OnStartDrag")
    Q_PROPERTY(quenvaris::runtime::TMyCustomInstallation *MyInstallation READ GetMyInstallation
                   WRITE SetMyInstallation)
    Q_CLASSINFO("SHOWININSPECTOR", "MyInstallation")
    Q_PROPERTY(quenvaris::platform::TControl::TAnchors Anchors READ Anchors WRITE setAnchors)
    Q_CLASSINFO("Default.Anchors", "[akLeft, akTop]")
    Q_PROPERTY(bool Visible READ Visible WRITE setVisibleFlag)
    Q_CLASSINFO("Default.Visible", "True")
    Q_MOC_INCLUDE("runtime/devices/MyCustomIntallation.h")

public:
    Q_INVOKABLE TMyInstallationTree();
    ~TMyInstallationTree() override;

    void SetMyInstallation(TMyCustomInstallation *value) override;
    TMyCustomInstallation *GetMyInstallation() const override { return fMyInstallation; }

    void ReceiveOPCItem(TMyOPCItem *item) override;
    // Both round hooks are empty, so the tree reacts only to the single items that ReceiveOPCItem
    // hands it.
    void StartChangesRound(const TdOPCItemList &) override {}
    void EndChangesRound(const TdOPCItemList &) override {}

    // Return the held pointers as they are, so callers work on the control's own model and view.
    InstallationTreeModel *model() const { return m_model; }
    QTreeView *view() const { return m_view; }

protected:
    void notification(platform::Component *component, platform::ComponentOperation op) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Starts as null, so GetMyInstallation returns null until SetMyInstallation has run.
    TMyCustomInstallation *fMyInstallation = nullptr;
    // m_model and m_view have no initializer here, so the constructor must set them before model()
    // or view() is called.
    InstallationTreeModel *m_model;
    QTreeView *m_view;
};

} // namespace quenvaris::runtime
