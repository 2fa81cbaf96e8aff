/*
 * Implements the tree layout shared by the item-tree models. Each QModelIndex carries a raw
 * pointer to its Row, parent() is found through Row::parent and its stored position, and the roots
 * and each row's children are owned through unique_ptr vectors. Clearing the roots frees the whole
 * tree, so no index made before a reset may be used after it.
 */
#include "ItemTreeModel.h"

#include <QTimer>

namespace quenvaris::runtime {

ItemTreeModel::Row *ItemTreeModel::Row::addChild(quint8 childKind)
{
    auto row = std::make_unique<Row>();
    row->kind = childKind;
    row->parent = this;
    row->device = device;
    row->dispatcher = dispatcher;
    // position is the row's index among its parent's children, which parent() reports; renumber()
    // restores it when children are taken out of the middle.
    row->position = int(children.size());
    children.push_back(std::move(row));
    return children.back().get();
}

void ItemTreeModel::Row::renumber()
{
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->position = int(i);
}

ItemTreeModel::ItemTreeModel(int columnCount, QObject *parent)
    : QAbstractItemModel(parent)
    , m_columnCount(columnCount)
{}

ItemTreeModel::Row *ItemTreeModel::rowOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Row *>(index.internalPointer()) : nullptr;
}

ItemTreeModel::Row *ItemTreeModel::addRoot(quint8 kind)
{
    auto row = std::make_unique<Row>();
    row->kind = kind;
    row->position = int(m_roots.size());
    m_roots.push_back(std::move(row));
    return m_roots.back().get();
}

void ItemTreeModel::dropRows()
{
    m_roots.clear();
}

void ItemTreeModel::rebuildLater()
{
    // The reset is signalled only when there are rows, so a second call before the rebuild
    // notifies the views no more.
    if (!m_roots.empty()) {
        beginResetModel();
        m_roots.clear();
        endResetModel();
    }
    // Several calls before the event loop turns schedule one rebuild; the lambda skips it when
    // rebuild() has already run and cleared the flag.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPending)
            rebuild();
    });
}

QModelIndex ItemTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= m_columnCount || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(m_roots.size()) ? createIndex(row, column, m_roots[size_t(row)].get())
                                         : QModelIndex();
    const Row *p = rowOf(parent);
    if (!p || row >= int(p->children.size()))
        return {};
    return createIndex(row, column, p->children[size_t(row)].get());
}

QModelIndex ItemTreeModel::parent(const QModelIndex &child) const
{
    const Row *row = rowOf(child);
    // Roots have no parent and so get the invalid index; a child's parent index is made in column
    // 0 at the parent's stored position.
    if (!row || !row->parent)
        return {};
    return createIndex(row->parent->position, 0, row->parent);
}

int ItemTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_roots.size());
    // Only the cells of column 0 have children.
    if (parent.column() != 0)
        return 0;
    const Row *row = rowOf(parent);
    return row ? int(row->children.size()) : 0;
}

int ItemTreeModel::columnCount(const QModelIndex &) const
{
    return m_columnCount;
}

} // namespace quenvaris::runtime
