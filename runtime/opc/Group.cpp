/*
 * The item collection of a group and the group itself. New items take their settings from the
 * group's default item and are mirrored onto the server connection when it is connected. Removal
 * first lets the server prepare, then tells a connected server and deletes the item. Group setters
 * notify the server only on a real change, and the server is reached through the owning group
 * collection.
 */
#include "Group.h"

#include "runtime/opc/Groups.h"
#include "runtime/opc/Server.h"

namespace quenvaris::runtime {

TMyOPCItems::TMyOPCItems(TMyOPCGroup *group)
    : platform::TCollection(&TMyOPCItem::staticMetaObject, group)
{}

TMyOPCGroup *TMyOPCItems::group() const
{
    // The cast holds because the constructor hands the group to the collection as its owner.
    return static_cast<TMyOPCGroup *>(owner());
}

TMyOPCItem *TMyOPCItems::AddItem(const QString &itemId, bool /*flag*/)
{
    auto *item = static_cast<TMyOPCItem *>(add());
    item->SetItemID(itemId);
    const TdOPCDefaultItem *defaults = group()->DefaultItem();
    // Activation is always copied; the access path only when not empty and the data type only when
    // not 0, so otherwise the item keeps its own defaults.
    item->SetIsActive(defaults->IsActive());
    if (!defaults->AccessPath().isEmpty())
        item->SetAccessPath(defaults->AccessPath());
    if (defaults->RequestDatatype() != 0)
        item->SetRequestDatatype(defaults->RequestDatatype());
    TMyOPCServer *server = group()->Server();
    if (server && server->isConnected()) {
        // If the server refuses, the item is deleted so the collection has no item the server
        // lacks, and the error goes on to the caller.
        try {
            server->connection()->addItem(item);
        } catch (...) {
            delete item;
            throw;
        }
    }
    return item;
}

TMyOPCItem *TMyOPCItems::FindOPCItem(const QString &itemId) const
{
    // A linear search; the first exact, case-sensitive match wins.
    for (int i = 0; i < count(); ++i) {
        TMyOPCItem *item = GetItem(i);
        if (item->ItemID() == itemId)
            return item;
    }
    return nullptr;
}

void TMyOPCItems::Remove(TMyOPCItem *item)
{
    // A null item or one from another collection is ignored.
    if (!item || item->collection() != this)
        return;
    TMyOPCServer *server = group()->Server();
    if (server) {
        // The server prepares before anything is deleted, so its read rounds have let go of the
        // item.
        server->prepareRemoval();
        if (server->isConnected())
            server->connection()->removeItem(item);
    }
    delete item;
}

TMyOPCGroup::TMyOPCGroup()
    : m_defaultItem(new TdOPCDefaultItem(this))
    , m_items(new TMyOPCItems(this))
{}

void TMyOPCGroup::SetIsActive(bool value)
{
    // An unchanged value sends no notice to the server.
    if (value == m_isActive)
        return;
    m_isActive = value;
    if (TMyOPCServer *server = Server())
        server->groupChanged(this);
}

void TMyOPCGroup::SetUpdateRate(int value)
{
    if (value == m_updateRate)
        return;
    m_updateRate = value;
    if (TMyOPCServer *server = Server())
        server->groupChanged(this);
}

TMyOPCServer *TMyOPCGroup::Server() const
{
    auto *groups = qobject_cast<TMyOPCGroups *>(collection());
    return groups ? groups->Server() : nullptr;
}

} // namespace quenvaris::runtime
