/*
 * Shows the items an installation reports in a read-only tree view that fills the control.
 * SetMyInstallation subscribes to the installation's item-changed and change-round events and
 * links the control to it, and undoes the same for the previous installation. The destructor and a
 * Remove notice for the installation both clear the link, so no handler is left registered on an
 * installation for a control that is gone. Each reported item is handed to the model, and a branch
 * the model returns is expanded.
 */
#include "MyInstallationTree.h"

#include "InstallationTreeModel.h"

#include "runtime/devices/MyCustomIntallation.h"

#include <QHeaderView>
#include <QTreeView>

namespace quenvaris::runtime {

TMyInstallationTree::TMyInstallationTree()
    : m_model(new InstallationTreeModel(this))
    , m_view(new QTreeView(this))
{
    hearSiblingNotices();
    resize(690, 300);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformRowHeights(true);
    m_view->setAlternatingRowColors(true);
    m_view->setRootIsDecorated(true);
    QHeaderView *header = m_view->header();
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(20);
    // The name column keeps a fixed 200 pixels, while the last column stretches to the view's
    // width.
    header->setSectionResizeMode(InstallationTreeModel::NameColumn, QHeaderView::Fixed);
    header->resizeSection(InstallationTreeModel::NameColumn, 200);
    header->resizeSection(InstallationTreeModel::TimeStampColumn, 150);
    header->resizeSection(InstallationTreeModel::ValueColumn, 200);
    header->resizeSection(InstallationTreeModel::QualityColumn, 100);
    // The view covers the control; resizeEvent keeps it that way.
    m_view->setGeometry(rect());
}

TMyInstallationTree::~TMyInstallationTree()
{
    SetMyInstallation(nullptr);
}

void TMyInstallationTree::SetMyInstallation(TMyCustomInstallation *value)
{
    // Setting the same installation again returns early, so its handlers are never registered
    // twice.
    if (value == fMyInstallation)
        return;
    if (value) {
        // The handlers are registered with this as receiver, so removeReceiver(this) can later
        // drop them.
        value->OnOPCItemChangedEvent().add(
            [this](TMyOPCItem *item) { ReceiveOPCItem(item); }, this);
        value->OnStartChangesRound().add(
            [this](IZELCustomDevice *, const TdOPCItemList &list) { StartChangesRound(list); },
            this);
        value->OnEndChangesRound().add(
            [this](IZELCustomDevice *, const TdOPCItemList &list) { EndChangesRound(list); },
            this);
        value->AddLinked(this);
    }
    if (fMyInstallation) {
        fMyInstallation->OnOPCItemChangedEvent().removeReceiver(this);
        fMyInstallation->OnStartChangesRound().removeReceiver(this);
        fMyInstallation->OnEndChangesRound().removeReceiver(this);
        fMyInstallation->RemoveLinked(this);
    }
    fMyInstallation = value;
}

void TMyInstallationTree::ReceiveOPCItem(TMyOPCItem *item)
{
    // Only a valid returned index is expanded, and then with all its children.
    const QModelIndex newDevice = m_model->showItem(item);
    if (newDevice.isValid())
        m_view->expandRecursively(newDevice);
}

void TMyInstallationTree::notification(platform::Component *component,
                                       platform::ComponentOperation op)
{
    TControl::notification(component, op);
    // The removed component is compared as a Component pointer; when it is the linked
    // installation, the control unlinks itself before the installation goes away.
    if (op == platform::ComponentOperation::Remove && fMyInstallation
        && component == static_cast<platform::Component *>(fMyInstallation))
        SetMyInstallation(nullptr);
}

void TMyInstallationTree::resizeEvent(QResizeEvent *event)
{
    m_view->setGeometry(rect());
    TControl::resizeEvent(event);
}

} // namespace quenvaris::runtime
