/*
 * Shows one device as a tree over OPCServerTreeModel. SetIDEComponentOPCServer sets up the
 * columns, saves the data-change handler the device already had and installs a chain that repaints
 * this tree and then calls the saved handler. Reattaching and the destructor put the saved handler
 * back, and a ComponentWatch detaches the tree when the server component goes. A double-click
 * edits a group through OnEditGroup or switches an item's active flag.
 */
#include "OPCServerTree.h"

#include "ComponentWatch.h"
#include "OPCServerTreeModel.h"
#include "RowHeightDelegate.h"

#include "runtime/opc/Dispatcher.h"
#include "runtime/opc/Item.h"

#include <QHeaderView>
#include <QPointer>

namespace quenvaris::runtime::OPCServerTreeView {

namespace {

struct ColumnWidth
{
    int min;
    int max;
};
// One min/max pair per model column, in column order; only column 0 uses different values.
constexpr ColumnWidth kColumnWidths[OPCServerTreeModel::ColumnCount] = {
    {250, 300}, {45, 45}, {150, 150}, {100, 100}, {80, 80}, {150, 150}, {150, 150}};

} // namespace

TZELOPCServerTree::TZELOPCServerTree(QWidget *parent)
    : QTreeView(parent)
    , m_model(new OPCServerTreeModel(this))
    , m_watch(platform::createComponent<ComponentWatch>(nullptr))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setIconSize(QSize(20, 20));
    setItemDelegate(new RowHeightDelegate(22, this));
    header()->hide();
    resize(1000, 250);
    connect(this, &QTreeView::doubleClicked, this, &TZELOPCServerTree::cellDoubleClicked);
    // Only the server this tree is attached to triggers detach; other components leaving are
    // ignored.
    m_watch->onGone = [this](platform::Component *gone) {
        if (m_server && gone == static_cast<platform::Component *>(m_server))
            detach();
    };
}

TZELOPCServerTree::~TZELOPCServerTree()
{
    // Puts back the handler found at attach, which takes this tree's link out of the device's
    // chain.
    if (m_server)
        m_server->SetOnMyDatachange(fOldOnOPCDataChangeEvent);
    m_watch->free();
}

void TZELOPCServerTree::SetIDEComponentOPCServer(IZELCustomOPCDispatcher *device)
{
    if (m_server) {
        m_server->SetOnMyDatachange(fOldOnOPCDataChangeEvent);
        m_watch->unwatch(m_server);
    }
    fIDEComponentOPCServer = device;
    m_server = device ? device->GetOPCServer() : nullptr;
    // With no server, the saved handler is empty.
    fOldOnOPCDataChangeEvent = m_server ? device->GetOnMyDatachange() : TMyOnOPCDataChangeEvent();

    header()->show();
    // The names keep their width and the last column takes what is left; a narrow window
    // scrolls sideways rather than cutting the item ids short.
    header()->setStretchLastSection(true);
    for (int c = 0; c < OPCServerTreeModel::ColumnCount; ++c) {
        header()->setSectionResizeMode(c, c == 0 ? QHeaderView::Interactive : QHeaderView::Fixed);
        // Column 0 starts at 250 + 10 = 260 and can be resized by the user; the others stay fixed
        // at their max, e.g. 45 for column 1.
        header()->resizeSection(c, c == 0 ? kColumnWidths[c].min + 10 : kColumnWidths[c].max);
    }
    // No section can be narrower than 45, the smallest min in the table.
    header()->setMinimumSectionSize(kColumnWidths[1].min);

    if (m_server) {
        m_watch->watch(m_server);
        // Every open tree of the device stays live: each one passes the round on to the listener
        // it found, and a listener whose tree has gone does nothing.
        QPointer<TZELOPCServerTree> self(this);
        TMyOnOPCDataChangeEvent previous = fOldOnOPCDataChangeEvent;
        m_server->SetOnMyDatachange([self, previous](QObject *sender, const TMyOPCItemList &list) {
            if (self)
                self->repaintVisibleRows();
            if (previous)
                previous(sender, list);
        });
    }
    // The model receives the device only when it has a server; otherwise it shows none.
    m_model->setDevice(device && m_server ? device : nullptr);
    expandAll();
}

void TZELOPCServerTree::Refresh()
{
    // Drawing is paused during the rebuild and expansion, so the tree is drawn once at the end.
    setUpdatesEnabled(false);
    m_model->rebuild();
    expandAll();
    setUpdatesEnabled(true);
}

void TZELOPCServerTree::detach()
{
    // The saved handler is not put back here: the server is leaving, so only the references are
    // dropped.
    m_watch->unwatch(m_server);
    m_server = nullptr;
    fIDEComponentOPCServer = nullptr;
    fOldOnOPCDataChangeEvent = {};
    m_model->dropDevice();
}

void TZELOPCServerTree::repaintVisibleRows()
{
    // Only what is on screen is drawn again; rows out of view are read when they come back.
    viewport()->update();
}

void TZELOPCServerTree::cellDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    switch (m_model->kind(index)) {
    case OPCServerTreeModel::GroupRow:
        if (index.column() == OPCServerTreeModel::NameColumn && OnEditGroup)
            OnEditGroup(this, m_model->group(index));
        break;
    case OPCServerTreeModel::ItemRow:
        if (index.column() == OPCServerTreeModel::ActiveColumn) {
            TMyOPCItem *item = m_model->item(index);
            // Switches the item's active flag on a double-click in the active column, then redraws
            // the visible rows.
            item->SetActive(!item->Active());
            viewport()->update();
        }
        break;
    case OPCServerTreeModel::ServerRow:
        break;
    }
}

} // namespace quenvaris::runtime::OPCServerTreeView
