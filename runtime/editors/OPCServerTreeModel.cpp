/*
 * Builds a three-level tree model from a dispatcher: one server root, one row per group and one
 * row per item of each group. rebuild resets the model, recreates every row from the device's
 * current collections and then calls watchCollections. watchCollections connects the group
 * collection and each group's item collection to rebuildLater, and keeps the connections in
 * m_watches so that they can be cut before reconnecting, in dropDevice and in the destructor. data
 * and the cell methods read the referenced group or item each time they are asked.
 */
#include "OPCServerTreeModel.h"

#include "ItemRowLook.h"

#include "runtime/opc/Dispatcher.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"

#include "platform/text/ShownText.h"
#include "platform/variant/VariantText.h"

namespace quenvaris::runtime {

OPCServerTreeModel::OPCServerTreeModel(QObject *parent)
    : ItemTreeModel(ColumnCount, parent)
{}

OPCServerTreeModel::~OPCServerTreeModel()
{
    // Cuts every collection watch so that a collection that outlives the model no longer calls
    // into it.
    for (const auto &c : m_watches)
        disconnect(c);
}

void OPCServerTreeModel::setDevice(IZELCustomOPCDispatcher *device)
{
    m_device = device;
    // A null device still rebuilds: the tree ends up empty, and watchCollections returns before
    // connecting anything.
    rebuild();
}

void OPCServerTreeModel::dropDevice()
{
    beginResetModel();
    // The watches are cut before the device is forgotten, inside the reset, so views see the empty
    // model only once.
    for (const auto &c : m_watches)
        disconnect(c);
    m_watches.clear();
    m_device = nullptr;
    dropRows();
    endResetModel();
}

void OPCServerTreeModel::rebuild()
{
    m_rebuildPending = false;
    beginResetModel();
    dropRows();
    // A device without a server object gets no rows at all, not even the root.
    if (m_device && m_device->GetOPCServer()) {
        Row *server = addRoot(ServerRow);
        TMyOPCGroups *groups = m_device->GetOPCGroups();
        for (int g = 0; g < groups->Count(); ++g) {
            Row *groupRow = server->addChild(GroupRow);
            groupRow->group = groups->GetItem(g);
            TMyOPCItems *items = groupRow->group->OPCItems();
            for (int i = 0; i < items->Count(); ++i)
                groupRow->addChild(ItemRow)->item = items->GetItem(i);
        }
    }
    endResetModel();
    // The watches are rebuilt after each reset because the set of item collections follows the
    // current groups.
    watchCollections();
}

void OPCServerTreeModel::watchCollections()
{
    for (const auto &c : m_watches)
        disconnect(c);
    m_watches.clear();
    if (!m_device || !m_device->GetOPCServer())
        return;
    auto watch = [this](platform::TCollection *collection) {
        // A rebuild of the device's map changes its collections many times in a row.
        m_watches.push_back(connect(collection, &platform::TCollection::changed, this,
                                    &OPCServerTreeModel::rebuildLater));
    };
    TMyOPCGroups *groups = m_device->GetOPCGroups();
    watch(groups);
    for (int g = 0; g < groups->Count(); ++g)
        watch(groups->GetItem(g)->OPCItems());
}

OPCServerTreeModel::Kind OPCServerTreeModel::kind(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    // Invalid and unknown indexes answer ServerRow, the same as the root.
    return row ? Kind(row->kind) : ServerRow;
}

TMyOPCGroup *OPCServerTreeModel::group(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    // rebuild sets group only on group rows and item only on item rows.
    return row ? row->group : nullptr;
}

TMyOPCItem *OPCServerTreeModel::item(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    return row ? row->item : nullptr;
}

QString OPCServerTreeModel::cellText(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    if (!row)
        return {};
    // With no device, the server row's name is empty.
    if (index.column() == NameColumn) {
        switch (row->kind) {
        case ServerRow:
            return m_device ? m_device->ServerName() : QString();
        case GroupRow:
            return row->group->Name();
        case ItemRow:
            return row->item->ItemID();
        }
    }
    // Server and group rows show only a name.
    if (row->kind != ItemRow)
        return {};
    const TMyOPCItem *item = row->item;
    switch (index.column()) {
    case TimeStampColumn:
        // An item never read has no time of its own to show.
        return item->TimeStamp() == 0 ? QString() : platform::dateTimeToStr(item->TimeStamp());
    case QualityColumn:
        return platform::qualityText(item->Quality());
    case TypeColumn:
        return platform::varTypeName(platform::VarType(item->CanonicalDatatype()));
    case ValueColumn:
        // Example: a value text of "12.5" with the unit "bar" shows "12.5 bar".
        return platform::shownText(item->ValueStr()) + QLatin1Char(' ') + item->TheUnit();
    case EUColumn:
        // Any EU type code other than 0, 1 or 2 shows nothing.
        switch (item->EUType()) {
        case 0:
            return QStringLiteral("not available");
        case 1:
            return QStringLiteral("analog scale");
        case 2:
            return QStringLiteral("enumerated");
        default:
            return {};
        }
    default:
        return {};
    }
}

QString OPCServerTreeModel::cellImageName(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    if (!row || row->kind != ItemRow)
        return {};
    const TMyOPCItem *item = row->item;
    // Only item rows have pictures. The names are built from the quality text or the type name, so
    // a type named X gives "varX".
    switch (index.column()) {
    case ActiveColumn:
        return item->Active() ? QStringLiteral("OPCITEMACTIVEYES")
                              : QStringLiteral("OPCITEMACTIVENO");
    case QualityColumn:
        return QStringLiteral("OPC_QUALITY_") + platform::qualityText(item->Quality());
    case TypeColumn:
        return QStringLiteral("var")
               + platform::varTypeName(platform::VarType(item->CanonicalDatatype()));
    case ValueColumn:
        // An item whose pin is neither input nor output shows no pin picture.
        if (item->PinMode == pmInput)
            return QStringLiteral("PINTYPE_INPUT");
        if (item->PinMode == pmOutput)
            return QStringLiteral("PINTYPE_OUTPUT");
        return {};
    default:
        return {};
    }
}

QVariant OPCServerTreeModel::data(const QModelIndex &index, int role) const
{
    const Row *row = rowOf(index);
    if (!row)
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index);
    // Every role other than display goes to itemRowLook, which gets the item only for item rows,
    // together with the cell's picture name.
    return itemRowLook(role, row->kind == ItemRow ? row->item : nullptr, cellImageName(index));
}

QVariant OPCServerTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The captions are indexed by Column, and the name column has an empty caption.
    static const char *const captions[ColumnCount] = {
        "", "Active", "Time stamp", "Quality", "Type", "Value", "Engineering Units"};
    // Sections outside 0 to ColumnCount - 1 get an empty caption.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section])
                                                 : QString();
}

} // namespace quenvaris::runtime
