/*
 * A two-level Qt item model. Top-level indexes carry a null internal pointer; item indexes carry
 * the DeviceRow they sit under. m_devices gives the device row order, and m_deviceRows maps each
 * device object to its row. Each DeviceRow keeps its items in order, with an item-to-row hash.
 * m_itemOwners maps an item to its DeviceRow. showItem adds rows, and the destroyed signal of a
 * device or item removes them, renumbering the hash entries of the rows that follow.
 */
#include "InstallationTreeModel.h"

#include "runtime/opc/CustomDeviceI.h"
#include "runtime/opc/Item.h"

#include "platform/text/ShownText.h"
#include "platform/variant/VariantText.h"

namespace quenvaris::runtime {

InstallationTreeModel::InstallationTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{}

InstallationTreeModel::~InstallationTreeModel()
{
    // The model owns only the DeviceRow records; devices and items are not deleted here.
    qDeleteAll(m_devices);
}

QModelIndex InstallationTreeModel::showItem(TMyOPCItem *item)
{
    // Rows are keyed by the item's owning device object, while the IZELCustomDevice pointer is
    // kept to read the device name. A null item gives a null device and an invalid index.
    QObject *deviceObject = item ? item->OwningDevice() : nullptr;
    IZELCustomDevice *device = item ? item->Device() : nullptr;
    // An item outside a device has no row to go under.
    if (!device)
        return {};
    QModelIndex newDevice;
    DeviceRow *row = nullptr;
    if (auto it = m_deviceRows.constFind(deviceObject); it != m_deviceRows.constEnd()) {
        row = m_devices[size_t(*it)];
    } else {
        // A new device row is appended after the last one. The insert notifications bracket the
        // push, so views see the count change between them.
        const int r = int(m_devices.size());
        beginInsertRows({}, r, r);
        row = new DeviceRow;
        row->key = deviceObject;
        row->object = deviceObject;
        row->device = device;
        m_devices.push_back(row);
        m_deviceRows.insert(deviceObject, r);
        endInsertRows();
        // Connected once per new device row; its destruction removes the row and all its items.
        connect(deviceObject, &QObject::destroyed, this, [this](QObject *gone) {
            dropDevice(gone);
        });
        newDevice = index(r, 0);
    }
    const int deviceRow = m_deviceRows.value(deviceObject);
    const QModelIndex parentIndex = index(deviceRow, 0);
    // An item already shown only has its TimeStamp to Quality cells refreshed; its name cell stays
    // as it is.
    if (auto it = row->itemRows.constFind(item); it != row->itemRows.constEnd()) {
        emit dataChanged(index(*it, TimeStampColumn, parentIndex),
                         index(*it, QualityColumn, parentIndex));
        return newDevice;
    }
    const int r = int(row->items.size());
    beginInsertRows(parentIndex, r, r);
    row->items.push_back(item);
    row->itemRows.insert(item, r);
    // Recorded so that dropItem can find the owning row from the item alone.
    m_itemOwners.insert(item, row);
    endInsertRows();
    connect(item, &QObject::destroyed, this, [this](QObject *gone) { dropItem(gone); });
    return newDevice;
}

int InstallationTreeModel::itemCount(int deviceRow) const
{
    // A device row out of range has no items.
    if (deviceRow < 0 || deviceRow >= deviceCount())
        return 0;
    return int(m_devices[size_t(deviceRow)]->items.size());
}

QString InstallationTreeModel::text(int deviceRow, int itemRow, int column) const
{
    if (deviceRow < 0 || deviceRow >= deviceCount())
        return {};
    const DeviceRow *row = m_devices[size_t(deviceRow)];
    // A device row shows only its name, and only while the device object is alive; the QPointer
    // turns null once it is destroyed.
    if (itemRow < 0) {
        if (column != NameColumn || !row->object)
            return {};
        return row->device->DeviceName();
    }
    if (itemRow >= int(row->items.size()))
        return {};
    const TMyOPCItem *item = row->items[size_t(itemRow)];
    switch (column) {
    case NameColumn:
        return item->ItemID();
    case TimeStampColumn: {
        const TItemReading reading = item->Reading();
        // A time stamp is shown only for a good reading; otherwise the cell is empty.
        return reading.quality == kQualityGood ? platform::dateTimeToStr(reading.timeStamp)
                                               : QString();
    }
    case ValueColumn:
        // The value's shown text, a space, then the unit.
        return platform::shownText(item->ValueStr()) + QLatin1Char(' ') + item->TheUnit();
    case QualityColumn:
        return platform::qualityText(item->Quality());
    default:
        return {};
    }
}

void InstallationTreeModel::dropItem(QObject *item)
{
    // take() removes the owner entry, so an item that is not shown returns at once.
    DeviceRow *row = m_itemOwners.take(item);
    if (!row)
        return;
    const int r = row->itemRows.take(item);
    beginRemoveRows(index(deviceRowOf(row), 0), r, r);
    row->items.erase(row->items.begin() + r);
    // The items after the removed one move up one row. For example, dropping b from [a, b, c]
    // leaves c at row 1.
    for (size_t i = size_t(r); i < row->items.size(); ++i)
        row->itemRows[row->items[i]] = int(i);
    endRemoveRows();
}

void InstallationTreeModel::dropDevice(QObject *device)
{
    const auto it = m_deviceRows.constFind(device);
    if (it == m_deviceRows.constEnd())
        return;
    const int r = *it;
    beginRemoveRows({}, r, r);
    DeviceRow *row = m_devices[size_t(r)];
    // The owner entries of the device's items are cleared, so their later destroyed signals find
    // nothing to drop.
    for (const TMyOPCItem *item : row->items)
        m_itemOwners.remove(item);
    m_deviceRows.remove(device);
    m_devices.erase(m_devices.begin() + r);
    // Devices after r move up one row and their hash entries are renumbered before the record is
    // freed.
    for (size_t i = size_t(r); i < m_devices.size(); ++i)
        m_deviceRows[m_devices[i]->key] = int(i);
    delete row;
    endRemoveRows();
}

int InstallationTreeModel::deviceRowOf(const DeviceRow *row) const
{
    // Answers -1 when the row's key is no longer in the table.
    return m_deviceRows.value(row->key, -1);
}

QModelIndex InstallationTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    if (!parent.isValid())
        return row < deviceCount() ? createIndex(row, column, nullptr) : QModelIndex();
    // Only a device index, with a null pointer, can be a parent; item indexes have no children.
    if (parent.internalPointer() || parent.row() >= deviceCount())
        return {};
    DeviceRow *device = m_devices[size_t(parent.row())];
    return row < int(device->items.size()) ? createIndex(row, column, device) : QModelIndex();
}

QModelIndex InstallationTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || !child.internalPointer())
        return {};
    // An item's device row is found through its DeviceRow's key; -1 leaves it without a parent.
    const int r = deviceRowOf(static_cast<const DeviceRow *>(child.internalPointer()));
    return r < 0 ? QModelIndex() : createIndex(r, 0, nullptr);
}

int InstallationTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return deviceCount();
    // Only column 0 of a device row has children.
    if (parent.internalPointer() || parent.column() != 0)
        return 0;
    return itemCount(parent.row());
}

int InstallationTreeModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant InstallationTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    if (!index.internalPointer())
        return text(index.row(), -1, index.column());
    const int deviceRow = deviceRowOf(static_cast<const DeviceRow *>(index.internalPointer()));
    return text(deviceRow, index.row(), index.column());
}

QVariant InstallationTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeStampColumn:
        return QStringLiteral("TimeStamp");
    case ValueColumn:
        return QStringLiteral("Value");
    case QualityColumn:
        return QStringLiteral("Quality");
    default:
        // The Name column's header is empty.
        return QString();
    }
}

} // namespace quenvaris::runtime
