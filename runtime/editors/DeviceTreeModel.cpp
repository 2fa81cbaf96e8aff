#include "DeviceTreeModel.h"

#include "ComponentWatch.h"
#include "ItemRowLook.h"

#include "runtime/devices/MyCustomIntallationI.h"
#include "runtime/opc/CustomDeviceI.h"
#include "runtime/opc/Dispatcher.h"
#include "runtime/opc/GUIItem.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"
#include "runtime/opc/MyOPCGUIUnit.h"

#include "platform/core/Roles.h"


namespace quenvaris::runtime {

namespace {

TMyOPCGui *bindingObjectOf(platform::Component *device)
{
    for (platform::Component *owned : device->components()) {
        if (auto *gui = qobject_cast<TMyOPCGui *>(owned->object()))
            return gui;
    }
    return nullptr;
}

// A link names its item by group name and item id. Links are found by those names rather than
// through the item's list of resolved links: a form in the designer resolves none.
bool namesItem(const TdGUIItem *link, const TMyOPCGroup *group, const TMyOPCItem *item)
{
    return !link->OPCGroup().trimmed().isEmpty() && !link->OPCItem().trimmed().isEmpty()
           && link->OPCGroup() == group->Name() && link->OPCItem() == item->ItemID();
}

} // namespace

DeviceTreeModel::DeviceTreeModel(QObject *parent)
    : ItemTreeModel(ColumnCount, parent)
    , m_watch(platform::createComponent<ComponentWatch>(nullptr))
{
    m_watch->onGone = [this](platform::Component *gone) {
        if (gone == dynamic_cast<platform::Component *>(m_installation))
            m_installation = nullptr;
        somethingChanged();
    };
}

DeviceTreeModel::~DeviceTreeModel()
{
    unwatchAll();
    m_watch->free();
}

void DeviceTreeModel::setInstallation(IZELCustomInstallation *installation)
{
    m_installation = installation;
    rebuild();
}

void DeviceTreeModel::clear()
{
    unwatchAll();
    m_installation = nullptr;
    beginResetModel();
    dropRows();
    endResetModel();
}

void DeviceTreeModel::rebuild()
{
    m_rebuildPending = false;
    unwatchAll();
    beginResetModel();
    dropRows();
    if (m_installation) {
        for (platform::Component *linked : m_installation->GetLinkedtome()) {
            auto *dispatcher = platform::supports<IZELCustomOPCDispatcher>(linked->object());
            if (!dispatcher || !dispatcher->GetOPCServer())
                continue;
            Row *root = addRoot(DeviceRow);
            root->device = linked;
            root->dispatcher = dispatcher;
            TMyOPCGui *gui = bindingObjectOf(linked);
            TMyOPCGroups *groups = dispatcher->GetOPCGroups();
            for (int g = 0; g < groups->Count(); ++g) {
                Row *groupRow = root->addChild(GroupRow);
                groupRow->group = groups->GetItem(g);
                TMyOPCItems *items = groupRow->group->OPCItems();
                for (int i = 0; i < items->Count(); ++i) {
                    Row *itemRow = groupRow->addChild(ItemRow);
                    itemRow->item = items->GetItem(i);
                    for (int l = 0; gui && l < gui->linkCount(); ++l) {
                        if (namesItem(gui->link(l), groupRow->group, itemRow->item))
                            itemRow->addChild(LinkRow)->link = gui->link(l);
                    }
                }
            }
        }
    }
    endResetModel();
    watchAll();
}

void DeviceTreeModel::watchAll()
{
    if (!m_installation)
        return;
    m_watch->watch(dynamic_cast<platform::Component *>(m_installation));
    auto watch = [this](platform::TCollection *collection) {
        m_watches.push_back(connect(collection, &platform::TCollection::changed, this,
                                    &DeviceTreeModel::somethingChanged));
    };
    for (platform::Component *linked : m_installation->GetLinkedtome()) {
        m_watch->watch(linked);
        auto *dispatcher = platform::supports<IZELCustomOPCDispatcher>(linked->object());
        if (!dispatcher || !dispatcher->GetOPCServer())
            continue;
        TMyOPCGroups *groups = dispatcher->GetOPCGroups();
        watch(groups);
        for (int g = 0; g < groups->Count(); ++g)
            watch(groups->GetItem(g)->OPCItems());
        // Links of the device's binding object: added or freed elsewhere (a control deleted).
        if (TMyOPCGui *gui = bindingObjectOf(linked))
            watch(gui->Items());
    }
}

void DeviceTreeModel::unwatchAll()
{
    for (const auto &c : m_watches)
        disconnect(c);
    m_watches.clear();
    m_watch->unwatchAll();
}

void DeviceTreeModel::somethingChanged()
{
    if (!m_ownChange)
        rebuildLater();
}

DeviceTreeModel::Kind DeviceTreeModel::kind(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    return row ? Kind(row->kind) : DeviceRow;
}

platform::Component *DeviceTreeModel::device(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    return row ? row->device : nullptr;
}

TMyOPCGroup *DeviceTreeModel::group(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    return row ? row->group : nullptr;
}

TMyOPCItem *DeviceTreeModel::item(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    return row ? row->item : nullptr;
}

TdGUIItem *DeviceTreeModel::link(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    return row ? row->link : nullptr;
}

QModelIndex DeviceTreeModel::addLink(const QModelIndex &itemRow, QObject *placeholderControl)
{
    Row *row = rowOf(itemRow);
    if (!row || row->kind != ItemRow || !row->dispatcher)
        return {};
    m_ownChange = true;
    TdGUIItem *link = nullptr;
    try {
        link = row->dispatcher->AddGUIItem(row->item, placeholderControl, QString());
    } catch (...) {
        m_ownChange = false;
        throw;
    }
    // A link that names no item never joins the item's list; no row may refer to it.
    if (link && !namesItem(link, row->parent->group, row->item)) {
        delete link;
        link = nullptr;
    }
    m_ownChange = false;
    if (!link)
        return {};
    const QModelIndex parentIndex = itemRow.siblingAtColumn(0);
    const int position = int(row->children.size());
    beginInsertRows(parentIndex, position, position);
    row->addChild(LinkRow)->link = link;
    endInsertRows();
    return index(position, 0, parentIndex);
}

void DeviceTreeModel::deleteLink(const QModelIndex &linkRow)
{
    Row *row = rowOf(linkRow);
    if (!row || row->kind != LinkRow)
        return;
    Row *parentRow = row->parent;
    const int position = row->position;
    beginRemoveRows(parent(linkRow), position, position);
    m_ownChange = true;
    delete row->link;
    m_ownChange = false;
    parentRow->children.erase(parentRow->children.begin() + position);
    parentRow->renumber();
    endRemoveRows();
}

void DeviceTreeModel::linkChanged(const QModelIndex &linkRow)
{
    const QModelIndex first = linkRow.siblingAtColumn(0);
    emit dataChanged(first, first.siblingAtColumn(ColumnCount - 1));
}

QString DeviceTreeModel::cellText(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    if (!row || index.column() != NameColumn)
        return {};
    switch (row->kind) {
    case DeviceRow:
        if (auto *device = platform::supports<IZELCustomDevice>(row->device->object()))
            return device->DeviceName();
        return row->device->name();
    case GroupRow:
        return row->group->Name();
    case ItemRow:
        return row->item->ItemID();
    case LinkRow: {
        QObject *control = row->link->Control();
        if (!control || control == m_placeholder)
            return QStringLiteral("New link created");
        if (!row->link->CtrlPropName().isEmpty())
            return row->link->CtrlPropName();
        if (const platform::Component *c = platform::Component::fromObject(control))
            return c->name();
        return control->objectName();
    }
    }
    return {};
}

QString DeviceTreeModel::cellImageName(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    if (!row || row->kind != ItemRow || index.column() != ToDBColumn)
        return {};
    return row->item->ToDB() ? QStringLiteral("TTREEDBYES") : QStringLiteral("TTREEDBNO");
}

QVariant DeviceTreeModel::data(const QModelIndex &index, int role) const
{
    const Row *row = rowOf(index);
    if (!row)
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index);
    return itemRowLook(role, row->kind == ItemRow ? row->item : nullptr, cellImageName(index));
}

QVariant DeviceTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == ToDBColumn ? QStringLiteral("To DB") : QString();
}

} // namespace quenvaris::runtime
