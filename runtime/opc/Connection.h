#pragma once

#include "platform/variant/Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quenvaris::runtime {

class TMyOPCGroup;
class TMyOPCItem;
class TMyOPCServer;

// What the server object needs of a connection to an OPC DA server. Every call may throw;
// the server object passes failures on to whoever activated it.
class OPCConnection
{
public:
    struct Target
    {
        QString clientName;
        QString serverName;
        QString computerName;
        QStringList params;
        int connectDelay = 0;
    };

    virtual ~OPCConnection() = default;
    virtual void Connect(const Target &target) = 0;
    virtual void Disconnect() {}
    virtual void addGroup(TMyOPCGroup *) {}
    virtual void removeGroup(TMyOPCGroup *) {}
    // The group's activation or update rate changed.
    virtual void updateGroup(TMyOPCGroup *) {}
    virtual void addItem(TMyOPCItem *) {}
    virtual void removeItem(TMyOPCItem *) {}
    // The item's id or activation changed.
    virtual void updateItem(TMyOPCItem *) {}
    // Item ids of a flat browse of the server's address space.
    virtual QStringList browseFlat() { return {}; }
    // Hands the value to the server, which reports it back later; a refusal raises an error
    // whose text begins "Cannot write Items:".
    virtual void writeAsync(TMyOPCItem *item, const platform::Variant &value);
};

// The connection of the system's own devices: connects to nothing and never fails.
class TMyFakeConnection final : public OPCConnection
{
public:
    void Connect(const Target &) override {}
};

// Connections to real OPC DA servers: by default through the OPC DA client layer, which finds
// servers by program identifier. Tests may install a factory of their own (an empty one puts
// the default back); a factory that answers none means the server cannot be found.
using RealOPCConnectionFactory = std::function<std::unique_ptr<OPCConnection>(TMyOPCServer *)>;
void setRealOPCConnectionFactory(RealOPCConnectionFactory factory);
std::unique_ptr<OPCConnection> createRealOPCConnection(TMyOPCServer *server);

} // namespace quenvaris::runtime
