#pragma once

#include "ItemTreeModel.h"

#include <vector>

namespace quenvaris::runtime {

// The rows of a device item tree: the device's server object as the one root row, its groups
// under it and each group's items under their group. Rows refer to the device's own groups and
// items and copy nothing of them; every cell is read when it is drawn. The rows are rebuilt
// whenever a group or item collection of the device changes, so that no row outlives its
// object.
class OPCServerTreeModel : public ItemTreeModel
{
    Q_OBJECT

public:
    enum Column {
        NameColumn,
        ActiveColumn,
        TimeStampColumn,
        QualityColumn,
        TypeColumn,
        ValueColumn,
        EUColumn,
        ColumnCount
    };
    enum Kind : quint8 { ServerRow, GroupRow, ItemRow };

    explicit OPCServerTreeModel(QObject *parent = nullptr);
    ~OPCServerTreeModel() override;

    // The device shown (its server object's groups), or none.
    void setDevice(IZELCustomOPCDispatcher *device);
    // Rebuilds every row from the device's current groups and items.
    void rebuild() override;
    // The device's server object went away: no row may refer into it any more.
    void dropDevice();

    Kind kind(const QModelIndex &index) const;
    TMyOPCGroup *group(const QModelIndex &index) const;
    TMyOPCItem *item(const QModelIndex &index) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The text and picture name of a cell, as the table of columns gives them.
    QString cellText(const QModelIndex &index) const;
    QString cellImageName(const QModelIndex &index) const;

private:
    void watchCollections();

    IZELCustomOPCDispatcher *m_device = nullptr;
    std::vector<QMetaObject::Connection> m_watches;
};

} // namespace quenvaris::runtime
