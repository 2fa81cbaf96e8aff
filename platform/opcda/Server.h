#pragma once

#include "platform/variant/Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quenvaris::platform::opcda {

// Handles that a server gives to its groups and items; 0 is none.
using Handle = quint32;

// Access rights of an item on its server, as OPC DA numbers them.
enum AccessRight : int { ReadAccess = 1, WriteAccess = 2 };

// One item of a data-change report.
struct ItemChange
{
    Handle item = 0;
    Variant value;
    int quality = 0;
    double timeStamp = 0; // OLE Automation date
};

// Receives one group's report. A server calls it on a thread of its own.
using ChangeSink = std::function<void(Handle group, std::vector<ItemChange> changes)>;

// The answer to adding one item.
struct ItemResult
{
    Handle handle = 0;
    QString error; // empty when the item was added
    VarType canonicalType = vt::Empty;
    int accessRights = 0;
};

// An OPC DA server as its clients see it: groups with an update rate, items in groups,
// subscribed reports of changed values, a flat browse of the address space and asynchronous
// writes. Every call is safe from any thread.
class Server
{
public:
    virtual ~Server() = default;

    // A group that reports its active items' changes to sink at the update rate (ms).
    virtual Handle addGroup(int updateRate, bool active, ChangeSink sink) = 0;
    // Once this returns, the group's sink is never called again.
    virtual void removeGroup(Handle group) = 0;
    virtual void setGroupState(Handle group, int updateRate, bool active) = 0;
    // An unknown item id or group is answered with an error, not thrown.
    virtual ItemResult addItem(Handle group, const QString &itemId, bool active) = 0;
    virtual void removeItem(Handle group, Handle item) = 0;
    virtual void setItemActive(Handle group, Handle item, bool active) = 0;
    // Every item id of the address space, branches walked, in the server's order.
    virtual QStringList browseFlat() = 0;
    // Checks the write and queues it; answers why it was refused, or an empty text. The new
    // value comes back in a later report of the group.
    virtual QString writeAsync(Handle group, Handle item, const Variant &value) = 0;
};

} // namespace quenvaris::platform::opcda
