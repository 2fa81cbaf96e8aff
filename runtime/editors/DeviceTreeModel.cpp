/*
 * Builds the rows of the installation item tree from the installation's linked devices and keeps
 * them current. Each device whose dispatcher has an OPC server gets group, item and link rows, and
 * each link is shown once. After each rebuild the model connects to the group, item and link
 * collections and watches the installation and devices through a ComponentWatch. A change made
 * elsewhere asks for a later rebuild, while addLink and deleteLink set m_ownChange around their
 * own changes and patch the rows in place. The text, warning colour, icon and tooltip of a link
 * row come from isOrphan and targetProblem.
 */
#include "DeviceTreeModel.h"

#include "ComponentWatch.h"
#include "ItemRowLook.h"

#include "runtime/devices/MyCustomIntallationI.h"
#include "runtime/opc/CustomDeviceI.h"
#include "runtime/opc/Dispatcher.h"
#include "runtime/opc/GUIItem.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/Item.h"
#include "runtime/opc/MyOPCGUIUnit.h"

#include "platform/core/Roles.h"

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QStyle>

namespace quenvaris::runtime {

namespace {

// A link names its item by group name and item id.
bool namesItem(const TdGUIItem *link, const TMyOPCGroup *group, const TMyOPCItem *item)
{
    // Both names must be non-blank after trimming, so a link with an empty group or item name
    // never matches any item. The comparison itself uses the untrimmed names and is
    // case-sensitive.
    return !link->OPCGroup().trimmed().isEmpty() && !link->OPCItem().trimmed().isEmpty()
           && link->OPCGroup() == group->Name() && link->OPCItem() == item->ItemID();
}

QString nameKey(const QString &group, const QString &itemId)
{
    // QChar(0) separates the two names so that pairs cannot run together: group "ab" with item "c"
    // and group "a" with item "bc" give different keys.
    return group + QChar(0) + itemId;
}

} // namespace

DeviceTreeModel::DeviceTreeModel(QObject *parent)
    : ItemTreeModel(ColumnCount, parent)
    , m_watch(platform::createComponent<ComponentWatch>(nullptr))
{
    // When the installation or one of its devices goes, the installation pointer is cleared only
    // if it was that one, so the next rebuild shows nothing instead of reading a freed object.
    // somethingChanged then asks for a rebuild unless the model itself is making the change.
    m_watch->onGone = [this](platform::Component *gone) {
        if (gone == dynamic_cast<platform::Component *>(m_installation))
            m_installation = nullptr;
        somethingChanged();
    };
}

// Connections are dropped before the watch is freed. The watch was created with no parent, so it
// is freed explicitly here.
DeviceTreeModel::~DeviceTreeModel()
{
    unwatchAll();
    m_watch->free();
}

// The rows are rebuilt at once, not later, so the new installation's rows exist as soon as this
// returns.
void DeviceTreeModel::setInstallation(IZELCustomInstallation *installation)
{
    m_installation = installation;
    rebuild();
}

void DeviceTreeModel::clear()
{
    // m_installation is cleared as well, so any rebuild that still runs afterwards finds nothing
    // and builds no rows.
    unwatchAll();
    m_installation = nullptr;
    beginResetModel();
    dropRows();
    endResetModel();
}

void DeviceTreeModel::rebuild()
{
    m_rebuildPending = false;
    // The old connections go before the reset: the rows are rebuilt from scratch, and watchAll
    // then connects to the collections as they are afterwards.
    unwatchAll();
    beginResetModel();
    dropRows();
    // Entries whose link or item has been destroyed are dropped. A QPointer becomes null when its
    // object is deleted, so the entries that remain refer to live objects.
    std::erase_if(m_addedHere, [](const AddedLink &added) { return !added.link || !added.item; });
    if (m_installation) {
        for (platform::Component *linked : m_installation->GetLinkedtome()) {
            auto *dispatcher = platform::supports<IZELCustomOPCDispatcher>(linked->object());
            // A device without a dispatcher, or whose dispatcher has no OPC server, gets no row.
            // watchAll applies the same test, so the rows and the connections match.
            if (!dispatcher || !dispatcher->GetOPCServer())
                continue;
            Row *root = addRoot(DeviceRow);
            root->device = linked;
            root->dispatcher = dispatcher;
            addGroupRows(root);
        }
    }
    endResetModel();
    watchAll();
}

void DeviceTreeModel::addGroupRows(Row *deviceRow)
{
    // rowOfItem finds an item's row by its object. firstRowOfName keeps only the first row for
    // each group-and-item name pair, so when two items share a group name and id, the earlier one
    // is found.
    QHash<const TMyOPCItem *, Row *> rowOfItem;
    QHash<QString, Row *> firstRowOfName;
    TMyOPCGroups *groups = deviceRow->dispatcher->GetOPCGroups();
    for (int g = 0; g < groups->Count(); ++g) {
        Row *groupRow = deviceRow->addChild(GroupRow);
        groupRow->group = groups->GetItem(g);
        TMyOPCItems *items = groupRow->group->OPCItems();
        for (int i = 0; i < items->Count(); ++i) {
            Row *itemRow = groupRow->addChild(ItemRow);
            itemRow->item = items->GetItem(i);
            rowOfItem.insert(itemRow->item, itemRow);
            const QString key = nameKey(groupRow->group->Name(), itemRow->item->ItemID());
            if (!firstRowOfName.contains(key))
                firstRowOfName.insert(key, itemRow);
        }
    }
    // Links come from the device's binding object. A device with no binding object adds no link
    // rows.
    TMyOPCGui *gui = TMyOPCGui::of(deviceRow->device);
    for (int l = 0; gui && l < gui->linkCount(); ++l) {
        TdGUIItem *link = gui->link(l);
        // Each link shows once: under the item it is resolved to, under the item it was added
        // to here, or else under the first item its names find (as a run resolves it). Links
        // that find no item show under their device, to be deleted or kept.
        Row *itemRow = link->Item() ? rowOfItem.value(link->Item()) : nullptr;
        // Every matching entry overwrites itemRow, so when one link was added more than once, the
        // last entry decides. An entry whose item is not in this device gives null, and the name
        // lookup runs next.
        if (!itemRow) {
            for (const AddedLink &added : m_addedHere) {
                if (added.link == link)
                    itemRow = rowOfItem.value(added.item);
            }
        }
        if (!itemRow)
            itemRow = firstRowOfName.value(nameKey(link->OPCGroup(), link->OPCItem()));
        // Whichever lookup found the row, the link must still name that row's group and item;
        // otherwise it goes under the device row, where isOrphan reports it. For example, a link
        // resolved to an item whose group has since been renamed no longer names it and shows as
        // an orphan.
        if (itemRow && !namesItem(link, itemRow->parent->group, itemRow->item))
            itemRow = nullptr;
        (itemRow ? itemRow : deviceRow)->addChild(LinkRow)->link = link;
    }
}

// Runs only after a rebuild's reset, because it connects to the collections of the rows that were
// just built.
void DeviceTreeModel::watchAll()
{
    if (!m_installation)
        return;
    // The installation and every linked device are watched, including devices without an OPC
    // server, so the loss of any of them reaches somethingChanged.
    m_watch->watch(dynamic_cast<platform::Component *>(m_installation));
    auto watch = [this](platform::TCollection *collection) {
        // Each connection is stored so that unwatchAll drops exactly these. Connections are made
        // per collection, so a group added later is watched only after the rebuild that its
        // addition causes.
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
        if (TMyOPCGui *gui = TMyOPCGui::of(linked))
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
    // Changes made by addLink and deleteLink are already applied row by row. A rebuild on them
    // would reset the model, and a model reset clears the view's selection, including the new row.
    if (!m_ownChange)
        rebuildLater();
}

DeviceTreeModel::Kind DeviceTreeModel::kind(const QModelIndex &index) const
{
    // An index that has no row reports DeviceRow, the same as a real device row.
    const Row *row = rowOf(index);
    return row ? Kind(row->kind) : DeviceRow;
}

platform::Component *DeviceTreeModel::device(const QModelIndex &index) const
{
    // These accessors return null when the index has no row.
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
    // Returns an invalid index unless the row is an item row that has a dispatcher.
    if (!row || row->kind != ItemRow || !row->dispatcher)
        return {};
    // m_ownChange is set around AddGUIItem so that the collection change it causes does not ask
    // for a rebuild. On an exception the flag is reset before rethrowing, so later changes are
    // noticed again.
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
    // Kept so that later rebuilds place the link under this item row and not under the first item
    // with the same names.
    m_addedHere.push_back({link, row->item});
    // Child rows hang under column 0, so a To DB cell index is moved to column 0 before it is used
    // as the parent.
    const QModelIndex parentIndex = itemRow.siblingAtColumn(0);
    // The link is appended as the last child. Its position is the current child count, for example
    // 2 when the item already has two links.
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
    // The removal is announced before the link is freed, so the views drop the row while its data
    // is still valid.
    beginRemoveRows(parent(linkRow), position, position);
    // Freeing the link changes its collection. m_ownChange keeps that change from starting a
    // rebuild, since the row is removed here.
    m_ownChange = true;
    // If the link is already gone, the QPointer is null and deleting it does nothing.
    delete row->link.data();
    m_ownChange = false;
    parentRow->children.erase(parentRow->children.begin() + position);
    // The later siblings each move up one place, so their stored positions are renumbered before
    // endRemoveRows tells the views.
    parentRow->renumber();
    endRemoveRows();
}

bool DeviceTreeModel::isOrphan(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    // Link rows sit under a device row only when addGroupRows found no item whose names the link
    // matches.
    return row && row->kind == LinkRow && row->parent && row->parent->kind == DeviceRow;
}

void DeviceTreeModel::linkChanged(const QModelIndex &linkRow)
{
    // Both columns of the row are reported as changed, since the link's text and warning mark
    // depend on its control and property name.
    const QModelIndex first = linkRow.siblingAtColumn(0);
    emit dataChanged(first, first.siblingAtColumn(ColumnCount - 1));
}

QString DeviceTreeModel::cellText(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    // Only the name column has text; the To DB column of an item row shows an image instead.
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
    case LinkRow:
        if (!row->link)
            return {};
        // The orphan text is checked first, so an orphan row never shows a target problem as well.
        if (isOrphan(index)) {
            return QStringLiteral("%1: no item \"%2\" in group \"%3\"")
                .arg(linkText(row->link), row->link->OPCItem(), row->link->OPCGroup());
        }
        if (const QString problem = targetProblem(index); !problem.isEmpty())
            return QStringLiteral("%1: %2").arg(linkText(row->link), problem);
        return linkText(row->link);
    }
    return {};
}

QString DeviceTreeModel::targetProblem(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    const TdGUIItem *link = row && row->kind == LinkRow ? row->link.data() : nullptr;
    QObject *control = link ? link->Control() : nullptr;
    // Only a link to a real control that offers IMultipleComponentsReceiver can have a problem.
    // The placeholder, plain controls and links with no control all give empty text.
    auto *targets = control && control != m_placeholder
                        ? platform::supports<IMultipleComponentsReceiver>(control)
                        : nullptr;
    if (!targets)
        return {};
    const platform::Component *component = platform::Component::fromObject(control);
    const QString controlName = component ? component->name() : control->objectName();
    const QString text = link->CtrlPropName();
    const QString prefix = controlName + QLatin1Char('.');
    // The target is the text after the control's name and a dot, compared without case, or else
    // the text after the last dot. With control Chart1: "chart1.Temp" gives "Temp", "Other.Temp"
    // gives "Temp", "Temp" with no dot gives "Temp", and "Chart1.A.B" gives "A.B", which fails the
    // next test.
    const QString target = text.startsWith(prefix, Qt::CaseInsensitive)
                               ? text.mid(prefix.size())
                               : text.mid(text.lastIndexOf(QLatin1Char('.')) + 1);
    if (target.contains(QLatin1Char('.')))
        return QStringLiteral("a series title cannot hold \".\"");
    // A target that the control cannot find by name, for example a deleted series, is reported
    // with the control's name.
    if (!targets->FindComponentByName(target))
        return QStringLiteral("%1 has no series \"%2\"").arg(controlName, target);
    return {};
}

QString DeviceTreeModel::linkText(const TdGUIItem *link) const
{
    // The text falls back from the property name to the control's component name and then to its
    // object name. A link with no control, or one pointing at the placeholder, reads as new.
    QObject *control = link->Control();
    if (!control || control == m_placeholder)
        return QStringLiteral("New link created");
    if (!link->CtrlPropName().isEmpty())
        return link->CtrlPropName();
    if (const platform::Component *c = platform::Component::fromObject(control))
        return c->name();
    return control->objectName();
}

QString DeviceTreeModel::cellImageName(const QModelIndex &index) const
{
    const Row *row = rowOf(index);
    // Only item rows have an image, and only in the To DB column. The image name follows the
    // item's ToDB flag.
    if (!row || row->kind != ItemRow || index.column() != ToDBColumn)
        return {};
    return row->item->ToDB() ? QStringLiteral("TTREEDBYES") : QStringLiteral("TTREEDBNO");
}

QVariant DeviceTreeModel::data(const QModelIndex &index, int role) const
{
    const Row *row = rowOf(index);
    if (!row)
        return {};
    // Display text for every column comes from cellText, so the view and the hint read the same
    // text.
    if (role == Qt::DisplayRole)
        return cellText(index);
    // Warning styling applies only to the name cell of a link row, and only when cellText also
    // reports a problem, so the colour and the text agree.
    if (index.column() == NameColumn && row->kind == LinkRow) {
        const bool orphan = isOrphan(index);
        if (orphan || !targetProblem(index).isEmpty()) {
            if (role == Qt::ForegroundRole)
                return QColor(0xb0, 0x1c, 0x1c);
            if (role == Qt::DecorationRole)
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            // The orphan tooltip is tested first, so a link that is both an orphan and has a
            // target problem shows the orphan tooltip.
            if (role == Qt::ToolTipRole && orphan)
                return QStringLiteral("This link names an item the device no longer has; "
                                      "it delivers nothing. Delete it or get the item back.");
            if (role == Qt::ToolTipRole)
                return QStringLiteral("This link names a target its control does not have; "
                                      "it delivers nothing. Choose another one or delete it.");
        }
    }
    // Every other role falls through to itemRowLook, which gets an item only for item rows.
    return itemRowLook(role, row->kind == ItemRow ? row->item : nullptr, cellImageName(index));
}

QVariant DeviceTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the To DB column has a title; the name column's header is left blank.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == ToDBColumn ? QStringLiteral("To DB") : QString();
}

} // namespace quenvaris::runtime
