#pragma once

#include <QAbstractItemModel>
#include <QTreeView>

#include <vector>

namespace quenvaris::platform {
class TIDEEngine;
class TIDEProjectFile;
} // namespace quenvaris::platform

namespace quenvaris::runtime {

class ProjectTreeModel;

// The project in the studio: the project node and under it one node per project file, in the
// engine's order, marked as unit, form or main unit. A double-click on a file node makes that file
// the engine's active file. The nodes are rebuilt from the engine by Refresh(), which the engine
// calls after each change to its files; the project node's text follows the engine's project name
// at every redraw.
class TZELIDEProjectTree : public QTreeView
{
    Q_OBJECT
public:
    enum NodeKind : quint8 { nkProject = 0, nkUnit = 1, nkForm = 2, nkMainUnit = 3 };

    explicit TZELIDEProjectTree(QWidget *parent = nullptr);
    ~TZELIDEProjectTree() override;

    void setIDEEngine(platform::TIDEEngine *engine);
    platform::TIDEEngine *IDEEngine() const { return fIDEEngine; }

    void Refresh();

    // The file a node stands for: found by its unit name, ignoring case; none for the project node
    // and for a file that has left the project since the last Refresh.
    platform::TIDEProjectFile *GetProjectFileFromnode(const QModelIndex &node) const;
    // The files of the selected nodes, in tree order (the project node stands for none).
    std::vector<platform::TIDEProjectFile *> selectedFiles() const;

    // For tests and the studio: the node of the i-th file, its kind, text and picture name.
    QModelIndex projectNode() const;
    QModelIndex fileNode(int i) const;
    NodeKind nodeKind(const QModelIndex &node) const;
    QString nodeText(const QModelIndex &node) const;
    QString nodePicture(const QModelIndex &node) const;
    // What a double-click on the node does.
    void activateNode(const QModelIndex &node);

private:
    platform::TIDEEngine *fIDEEngine = nullptr;
    ProjectTreeModel *m_model;
};

} // namespace quenvaris::runtime
