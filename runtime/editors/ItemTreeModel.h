#pragma once

#include "runtime/opc/GUIItem.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <memory>
#include <vector>

namespace quenvaris::platform {
class Component;
}

namespace quenvaris::runtime {

class IZELCustomOPCDispatcher;
class TMyOPCGroup;
class TMyOPCItem;

// The rows of the design-time item trees: a tree of rows that refer to a device's own objects
// (the device, its groups, items and links) and copy nothing of them. A subclass builds the rows
// in rebuild() and reads its cells from them. When what the rows refer to changes elsewhere,
// rebuildLater() drops them at once, so that none refers to what is being removed, and builds
// them again from the event loop once the change is over.
class ItemTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    struct Row
    {
        quint8 kind = 0;
        platform::Component *device = nullptr;
        IZELCustomOPCDispatcher *dispatcher = nullptr;
        TMyOPCGroup *group = nullptr;
        TMyOPCItem *item = nullptr;
        // Links can be freed by others (a control deleted): a row never reads a freed one.
        QPointer<TdGUIItem> link;
        Row *parent = nullptr;
        int position = 0;
        std::vector<std::unique_ptr<Row>> children;

        // A new last child of the kind, for the same device.
        Row *addChild(quint8 childKind);
        void renumber();
    };

    ItemTreeModel(int columnCount, QObject *parent);

    virtual void rebuild() = 0;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;

protected:
    Row *rowOf(const QModelIndex &index) const;
    Row *addRoot(quint8 kind);
    // Drops every row (between a reset's begin and end of the caller's, or with its own).
    void dropRows();
    void rebuildLater();
    bool hasRows() const { return !m_roots.empty(); }

    // Set by rebuild(): the later rebuild is no longer owed.
    bool m_rebuildPending = false;

private:
    std::vector<std::unique_ptr<Row>> m_roots;
    int m_columnCount;
};

} // namespace quenvaris::runtime
