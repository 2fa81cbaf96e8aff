#pragma once

#include <QTreeView>

#include <functional>

namespace quenvaris::runtime {

class DeviceTreeModel;
class IZELCustomInstallation;
class TdGUIItem;

namespace DeviceTreeView {

using TOnOPCItemSelected = std::function<void(QObject *sender, TdGUIItem *link)>;

// The left pane of the bind controls form: an installation's devices, their groups and items,
// and under each item its links to controls. Items are marked for the database here, and links
// are added, pointed at a control and deleted.
class TZELOPCServerTree : public QTreeView
{
    Q_OBJECT

public:
    explicit TZELOPCServerTree(QWidget *parent = nullptr);
    ~TZELOPCServerTree() override;

    IZELCustomInstallation *Installation() const;
    void SetInstallation(IZELCustomInstallation *installation);

    int SelectedOPCItemsCount() const;
    int SelectedGUIItemsCount() const;

    // A new link under the one selected item row, selected; the link names this tree as its
    // control until one is chosen.
    void AddSmartNode();
    // Frees the link of the one selected link row and removes the row.
    void DeleteSelectedNode();
    void SetControlAndPropToGUIINode(QObject *control, const QString &propName);

    TOnOPCItemSelected OnOPCItemSelected;

    DeviceTreeModel *treeModel() const { return m_model; }
    void cellDoubleClicked(const QModelIndex &index);

protected:
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    QModelIndex singleSelectedRow() const;
    int countSelected(int kind) const;
    void dropPlaceholderLinks();

    DeviceTreeModel *m_model;
    QPersistentModelIndex fSelectedNode;
};

} // namespace DeviceTreeView
} // namespace quenvaris::runtime
