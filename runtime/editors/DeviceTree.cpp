/*
 * Shows a device installation in a tree view backed by DeviceTreeModel, where item rows hold link
 * rows (TdGUIItem) that tie a control and property to an item. A link added by AddSmartNode gets
 * this tree as its control until SetControlAndPropToGUIINode sets the real one. Links still
 * pointing at the tree are deleted when the installation is cleared or the tree is destroyed.
 * Double-clicking the ToDB column of an item row toggles its flag, and selecting a link row
 * reports the link through OnOPCItemSelected.
 */
#include "DeviceTree.h"

#include "DeviceTreeModel.h"
#include "RowHeightDelegate.h"

#include "runtime/opc/GUIItem.h"
#include "runtime/opc/Item.h"

#include <QHeaderView>

namespace quenvaris::runtime::DeviceTreeView {

TZELOPCServerTree::TZELOPCServerTree(QWidget *parent)
    : QTreeView(parent)
    , m_model(new DeviceTreeModel(this))
{
    m_model->setPlaceholder(this);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setIconSize(QSize(20, 20));
    // Every row is 22 pixels high, matching setUniformRowHeights.
    setItemDelegate(new RowHeightDelegate(22, this));
    header()->hide();
    resize(400, height());
    connect(this, &QTreeView::doubleClicked, this, &TZELOPCServerTree::cellDoubleClicked);
}

TZELOPCServerTree::~TZELOPCServerTree()
{
    // Unfinished links are dropped while the model can still be walked to find them.
    dropPlaceholderLinks();
    m_model->clear();
}

void TZELOPCServerTree::dropPlaceholderLinks()
{
    // A link still waiting for its control was never finished: it must not be kept, nor saved
    // with this tree as its control.
    std::vector<TdGUIItem *> unfinished;
    // A std::function lets the lambda call itself. Link rows are treated as leaves, and every
    // other row is descended.
    std::function<void(const QModelIndex &)> collect = [&](const QModelIndex &parent) {
        for (int r = 0; r < m_model->rowCount(parent); ++r) {
            const QModelIndex row = m_model->index(r, 0, parent);
            if (m_model->kind(row) == DeviceTreeModel::LinkRow) {
                TdGUIItem *link = m_model->link(row);
                if (link && link->Control() == this)
                    unfinished.push_back(link);
            } else {
                collect(row);
            }
        }
    };
    collect({});
    // The model is cleared before the links are deleted, so no row is left pointing at freed
    // memory.
    m_model->clear();
    for (TdGUIItem *link : unfinished)
        delete link;
}

IZELCustomInstallation *TZELOPCServerTree::Installation() const
{
    return m_model->installation();
}

void TZELOPCServerTree::SetInstallation(IZELCustomInstallation *installation)
{
    // A null installation removes the unfinished links and empties the tree; the header settings
    // stay as they were.
    if (!installation) {
        dropPlaceholderLinks();
        return;
    }
    header()->show();
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(DeviceTreeModel::NameColumn, QHeaderView::Stretch);
    header()->setSectionResizeMode(DeviceTreeModel::ToDBColumn, QHeaderView::Fixed);
    header()->setMinimumSectionSize(40);
    header()->resizeSection(DeviceTreeModel::ToDBColumn, 40);
    m_model->setInstallation(installation);
    expandAll();
    // UniqueConnection keeps repeated SetInstallation calls from connecting twice. Every model
    // reset expands the whole tree again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &QTreeView::expandAll,
            Qt::UniqueConnection);
}

QModelIndex TZELOPCServerTree::singleSelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    // No selection, or more than one selected row, gives an invalid index.
    return rows.size() == 1 ? rows.front() : QModelIndex();
}

int TZELOPCServerTree::countSelected(int kind) const
{
    int count = 0;
    for (const QModelIndex &row : selectionModel()->selectedRows(0)) {
        if (m_model->kind(row) == kind)
            ++count;
    }
    return count;
}

int TZELOPCServerTree::SelectedOPCItemsCount() const
{
    return countSelected(DeviceTreeModel::ItemRow);
}

int TZELOPCServerTree::SelectedGUIItemsCount() const
{
    return countSelected(DeviceTreeModel::LinkRow);
}

void TZELOPCServerTree::AddSmartNode()
{
    const QModelIndex row = singleSelectedRow();
    if (!row.isValid())
        return;
    const QModelIndex added = m_model->addLink(row, this);
    // An invalid index means the model added no link, so selection and expansion stay unchanged.
    if (!added.isValid())
        return;
    expand(row);
    selectionModel()->setCurrentIndex(added, QItemSelectionModel::ClearAndSelect
                                                 | QItemSelectionModel::Rows);
}

void TZELOPCServerTree::DeleteSelectedNode()
{
    const QModelIndex row = singleSelectedRow();
    if (!row.isValid() || m_model->kind(row) != DeviceTreeModel::LinkRow)
        return;
    // The parent is taken before the delete, because the link's own index is no longer valid
    // afterwards.
    const QModelIndex itemRow = row.parent();
    m_model->deleteLink(row);
    selectionModel()->setCurrentIndex(itemRow, QItemSelectionModel::ClearAndSelect
                                                   | QItemSelectionModel::Rows);
}

void TZELOPCServerTree::SetControlAndPropToGUIINode(QObject *control, const QString &propName)
{
    const QModelIndex row = singleSelectedRow();
    if (!row.isValid() || m_model->kind(row) != DeviceTreeModel::LinkRow)
        return;
    TdGUIItem *link = m_model->link(row);
    if (!link)
        return;
    link->SetControl(control);
    link->SetCtrlPropName(propName);
    // The model is told so the row shows the new control and property.
    m_model->linkChanged(row);
}

void TZELOPCServerTree::cellDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || index.column() != DeviceTreeModel::ToDBColumn
        || m_model->kind(index) != DeviceTreeModel::ItemRow)
        return;
    // The row was checked to be an item row, so the model returns its item.
    TMyOPCItem *item = m_model->item(index);
    item->SetToDB(!item->ToDB());
    viewport()->update();
}

void TZELOPCServerTree::selectionChanged(const QItemSelection &selected,
                                         const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    for (const QModelIndex &index : selected.indexes()) {
        if (index.column() != 0)
            continue;
        // Only first-column indexes count. Reselecting the row held in fSelectedNode does not
        // report the link again.
        const bool sameAsLast = fSelectedNode.isValid() && QModelIndex(fSelectedNode) == index;
        fSelectedNode = index;
        if (!sameAsLast && m_model->kind(index) == DeviceTreeModel::LinkRow && OnOPCItemSelected)
            OnOPCItemSelected(this, m_model->link(index));
    }
}

} // namespace quenvaris::runtime::DeviceTreeView
