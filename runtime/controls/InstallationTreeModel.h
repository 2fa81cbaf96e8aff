#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>

#include <vector>

namespace quenvaris::runtime {

class IZELCustomDevice;
class TMyOPCItem;

// The rows of a live installation tree: one per device, under it one per item of that device
// that has changed, with time stamp, value and quality. Rows are found through hash tables,
// so that a round of many items costs one look-up per item; a row goes when its device or item
// is destroyed.
class InstallationTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, TimeStampColumn, ValueColumn, QualityColumn, ColumnCount };

    explicit InstallationTreeModel(QObject *parent = nullptr);
    ~InstallationTreeModel() override;

    // Adds the item's row, and its device's row when new, or refreshes the item's row. Answers
    // the index of a new device row, else an invalid index.
    QModelIndex showItem(TMyOPCItem *item);

    int deviceCount() const { return int(m_devices.size()); }
    int itemCount(int deviceRow) const;
    // The cell text of an item row or a device row (itemRow -1).
    QString text(int deviceRow, int itemRow, int column) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct DeviceRow
    {
        const QObject *key = nullptr;
        QPointer<QObject> object;
        IZELCustomDevice *device = nullptr;
        std::vector<TMyOPCItem *> items;
        QHash<const QObject *, int> itemRows;
    };

    void dropItem(QObject *item);
    void dropDevice(QObject *device);
    int deviceRowOf(const DeviceRow *row) const;

    std::vector<DeviceRow *> m_devices;
    QHash<const QObject *, int> m_deviceRows;
    // Which device row shows an item, for removal.
    QHash<const QObject *, DeviceRow *> m_itemOwners;
};

} // namespace quenvaris::runtime
