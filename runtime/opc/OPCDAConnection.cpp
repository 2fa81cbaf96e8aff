/*
 * Mirrors a device's groups and items onto an OPC DA server through the client, using three maps:
 * group to server group handle, item to its entry (group handle, item handle, and the id and
 * active flag as added), and item handle back to item. A group is created on demand when an item
 * needs it, and removing a group drops its items' entries. The client's data-change callback maps
 * handles back to items, sets their readings and passes the affected items to the server object's
 * DataChange in one list. Entries hold guarded pointers, so an entry whose group or item has been
 * freed is recognised and replaced.
 */
#include "OPCDAConnection.h"

#include "runtime/opc/Group.h"
#include "runtime/opc/Item.h"
#include "runtime/opc/Server.h"

#include "platform/variant/OleDate.h"

#include <stdexcept>

namespace quenvaris::runtime {

using platform::opcda::ItemChange;

namespace {
// "bad", sub-status "ConfigurationError": the server does not know the item.
constexpr int kQualityConfigurationError = 4;
} // namespace

OPCDAConnection::OPCDAConnection(TMyOPCServer *server)
    : m_server(server)
    , m_client(new platform::opcda::Client)
{
    // The handler captures this, which is why the destructor clears it before anything else.
    m_client->setDataChangeHandler(
        [this](Handle group, const std::vector<ItemChange> &changes) { dataChange(group, changes); });
}

OPCDAConnection::~OPCDAConnection()
{
    // With the handler cleared first, no report raised while disconnecting can call into this
    // connection.
    m_client->setDataChangeHandler({});
    m_client->disconnectFromServer();
    // A receiver of the client's own report may have deactivated the device.
    if (m_client->isDelivering())
        m_client->deleteLater();
    else
        delete m_client;
}

void OPCDAConnection::Connect(const Target &target)
{
    m_client->connectToServer(target.serverName, target.computerName);
}

void OPCDAConnection::Disconnect()
{
    m_client->disconnectFromServer();
    // Handles from the ended session mean nothing afterwards, so every map is emptied.
    m_groups.clear();
    m_items.clear();
    m_itemsByHandle.clear();
}

OPCDAConnection::Handle OPCDAConnection::groupHandle(TMyOPCGroup *group)
{
    auto it = m_groups.find(group);
    // An entry whose group has been freed falls through to addGroup, which replaces it.
    if (it != m_groups.end() && it->second.group)
        return it->second.handle;
    addGroup(group);
    return m_groups[group].handle;
}

void OPCDAConnection::addGroup(TMyOPCGroup *group)
{
    auto it = m_groups.find(group);
    if (it != m_groups.end()) {
        if (it->second.group)
            return;
        removeGroup(group); // an entry left by a group that has gone
    }
    // The server group takes the group's current update rate and active state; updateGroup keeps
    // them in step afterwards.
    const Handle handle = m_client->addGroup(group->UpdateRate(), group->IsActive());
    m_groups[group] = {group, handle};
}

void OPCDAConnection::removeGroup(TMyOPCGroup *group)
{
    auto it = m_groups.find(group);
    if (it == m_groups.end())
        return;
    const Handle handle = it->second.handle;
    m_groups.erase(it);
    // Every item entry under the removed handle is erased from both item maps, without removing
    // each item on the server, before the group itself is removed there.
    for (auto item = m_items.begin(); item != m_items.end();) {
        if (item->second.group == handle) {
            m_itemsByHandle.erase(item->second.handle);
            item = m_items.erase(item);
        } else {
            ++item;
        }
    }
    m_client->removeGroup(handle);
}

void OPCDAConnection::updateGroup(TMyOPCGroup *group)
{
    auto it = m_groups.find(group);
    if (it != m_groups.end() && it->second.group)
        m_client->setGroupState(it->second.handle, group->UpdateRate(), group->IsActive());
}

void OPCDAConnection::addItem(TMyOPCItem *item)
{
    TMyOPCGroup *group = item->Group();
    if (!group)
        return;
    // Any earlier entry is forgotten first, so adding again under a new id never leaves the old
    // server item or handle behind.
    forgetItem(item);
    const Handle groupOnServer = groupHandle(group);
    const platform::opcda::ItemResult result =
        m_client->addItem(groupOnServer, item->ItemID(), item->IsActive());
    // A refused item still gets an entry with handle 0, so updateItem can retry it under a new id
    // and writeAsync refuses it, but it stays out of m_itemsByHandle and never receives reports.
    m_items[item] = {item, groupOnServer, result.error.isEmpty() ? result.handle : 0,
                     item->ItemID(), item->IsActive()};
    if (!result.error.isEmpty()) {
        item->MarkRead(kQualityConfigurationError, platform::oleNow());
        qWarning("OPC server %s: item %s: %s", qPrintable(m_client->progId()),
                 qPrintable(item->ItemID()), qPrintable(result.error));
        return;
    }
    m_itemsByHandle[result.handle] = item;
    item->SetCanonicalDatatype(result.canonicalType);
}

void OPCDAConnection::forgetItem(TMyOPCItem *item)
{
    auto it = m_items.find(item);
    if (it == m_items.end())
        return;
    const ItemEntry entry = it->second;
    m_items.erase(it);
    // Handle 0 marks an item the server refused, so there is nothing to remove on the server.
    if (!entry.handle)
        return;
    m_itemsByHandle.erase(entry.handle);
    m_client->removeItem(entry.group, entry.handle);
}

void OPCDAConnection::removeItem(TMyOPCItem *item)
{
    forgetItem(item);
}

void OPCDAConnection::updateItem(TMyOPCItem *item)
{
    auto it = m_items.find(item);
    if (it == m_items.end() || !it->second.item)
        return;
    ItemEntry &entry = it->second;
    // A changed id needs a new server item: addItem forgets the old one and adds the new id.
    if (entry.itemId != item->ItemID()) {
        addItem(item); // under its new id
        return;
    }
    // Otherwise only the active flag is synchronised, and only when it differs; for a refused item
    // the flag is just recorded.
    if (entry.active == item->IsActive())
        return;
    entry.active = item->IsActive();
    if (entry.handle)
        m_client->setItemActive(entry.group, entry.handle, entry.active);
}

QStringList OPCDAConnection::browseFlat()
{
    return m_client->browseFlat();
}

void OPCDAConnection::writeAsync(TMyOPCItem *item, const platform::Variant &value)
{
    auto it = m_items.find(item);
    // Raises for an item never added, one whose object has gone, or one the server refused.
    if (it == m_items.end() || !it->second.item || !it->second.handle)
        throw std::runtime_error("Cannot write Items: " + item->ItemID().toStdString()
                                 + " is not on the OPC server");
    m_client->writeAsync(it->second.group, it->second.handle, value);
}

void OPCDAConnection::dataChange(Handle, const std::vector<ItemChange> &changes)
{
    TMyOPCItemList list;
    list.reserve(int(changes.size()));
    for (const ItemChange &change : changes) {
        // Handles unknown here, such as items forgotten since the report was queued, are skipped.
        auto byHandle = m_itemsByHandle.find(change.item);
        if (byHandle == m_itemsByHandle.end())
            continue;
        auto entry = m_items.find(byHandle->second);
        TMyOPCItem *item = entry == m_items.end() ? nullptr : entry->second.item.data();
        // A report queued before the item or its group was deactivated is not delivered.
        if (!item || !item->IsActive() || !item->Group() || !item->Group()->IsActive())
            continue;
        // Each accepted change sets the item's reading first; the whole list is then fanned out
        // once.
        item->SetReading(change.value, change.quality, change.timeStamp);
        list.Add(item);
    }
    if (list.isEmpty())
        return;
    // The fan-out may deactivate the device and free this connection: nothing of it is
    // touched afterwards.
    TMyOPCServer *server = m_server;
    server->DataChange(server, list);
}

} // namespace quenvaris::runtime
