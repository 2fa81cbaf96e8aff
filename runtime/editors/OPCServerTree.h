#pragma once

#include "runtime/opc/Server.h"

#include <QTreeView>

#include <functional>

namespace quenvaris::runtime {

class ComponentWatch;
class IZELCustomOPCDispatcher;
class OPCServerTreeModel;
class TMyOPCGroup;

namespace OPCServerTreeView {

using TOnEditGroupEvent = std::function<void(QObject *sender, TMyOPCGroup *group)>;

// The live view of one device in its items form: server row, groups, items with their active
// flag, time stamp, quality, type, value and engineering units. While attached it listens to
// the device's change rounds and repaints the rows on screen.
class TZELOPCServerTree : public QTreeView
{
    Q_OBJECT

public:
    explicit TZELOPCServerTree(QWidget *parent = nullptr);
    ~TZELOPCServerTree() override;

    IZELCustomOPCDispatcher *IDEComponentOPCServer() const { return fIDEComponentOPCServer; }
    // Attaches the tree to the device: columns, the change listener, one root row.
    void SetIDEComponentOPCServer(IZELCustomOPCDispatcher *device);
    // Rebuilds the rows from the device's groups and items and expands them all.
    void Refresh();

    TOnEditGroupEvent OnEditGroup;

    OPCServerTreeModel *treeModel() const { return m_model; }
    // The handling of a double-click on a cell, also for keyboard and tests.
    void cellDoubleClicked(const QModelIndex &index);

private:
    void detach();
    void repaintVisibleRows();

    TMyOnOPCDataChangeEvent fOldOnOPCDataChangeEvent;
    IZELCustomOPCDispatcher *fIDEComponentOPCServer = nullptr;
    TMyOPCServer *m_server = nullptr;
    OPCServerTreeModel *m_model;
    ComponentWatch *m_watch;
};

} // namespace OPCServerTreeView
} // namespace quenvaris::runtime
