#pragma once

#include "runtime/opc/Connection.h"

#include "platform/opcda/Client.h"

#include <QPointer>

#include <map>

namespace quenvaris::runtime {

class TMyOPCGroup;
class TMyOPCItem;

// The connection of a device to a real OPC DA server through the OPC DA client: the device's
// groups and items are created on the server, and the server's reports of changed values set
// the items and go through the server object's fan-out on the main thread.
class OPCDAConnection final : public OPCConnection
{
public:
    explicit OPCDAConnection(TMyOPCServer *server);
    ~OPCDAConnection() override;

    void Connect(const Target &target) override;
    void Disconnect() override;
    void addGroup(TMyOPCGroup *group) override;
    void removeGroup(TMyOPCGroup *group) override;
    void updateGroup(TMyOPCGroup *group) override;
    // An item the server does not know stays in its group with the quality
    // "badConfigurationError" and is never reported.
    void addItem(TMyOPCItem *item) override;
    void removeItem(TMyOPCItem *item) override;
    void updateItem(TMyOPCItem *item) override;
    QStringList browseFlat() override;
    void writeAsync(TMyOPCItem *item, const platform::Variant &value) override;

    platform::opcda::Client *client() const { return m_client; }

private:
    using Handle = platform::opcda::Handle;

    struct GroupEntry
    {
        QPointer<TMyOPCGroup> group;
        Handle handle = 0;
    };
    struct ItemEntry
    {
        QPointer<TMyOPCItem> item;
        Handle group = 0;
        Handle handle = 0; // 0: the server refused the item
        QString itemId;    // as added on the server
        bool active = false;
    };

    void dataChange(Handle group, const std::vector<platform::opcda::ItemChange> &changes);
    Handle groupHandle(TMyOPCGroup *group);
    void forgetItem(TMyOPCItem *item);

    TMyOPCServer *m_server;
    platform::opcda::Client *m_client;
    // Keyed by address; the entries' guarded pointers tell an entry whose object has gone.
    std::map<TMyOPCGroup *, GroupEntry> m_groups;
    std::map<TMyOPCItem *, ItemEntry> m_items;
    std::map<Handle, TMyOPCItem *> m_itemsByHandle;
};

} // namespace quenvaris::runtime
