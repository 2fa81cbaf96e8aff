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
    virtual void addItem(TMyOPCItem *) {}
    virtual void removeItem(TMyOPCItem *) {}
    // The item's id or activation changed.
    virtual void updateItem(TMyOPCItem *) {}
    // Item ids of a flat browse of the server's address space.
    virtual QStringList browseFlat() { return {}; }
};

// The connection of the system's own devices: connects to nothing and never fails.
class TMyFakeConnection final : public OPCConnection
{
public:
    void Connect(const Target &) override {}
};

// Connections to real OPC DA servers come from the OPC client layer, which installs a factory
// here; without one (or when it answers none) a real server cannot be found.
using RealOPCConnectionFactory = std::function<std::unique_ptr<OPCConnection>(TMyOPCServer *)>;
void setRealOPCConnectionFactory(RealOPCConnectionFactory factory);
std::unique_ptr<OPCConnection> createRealOPCConnection(TMyOPCServer *server);

} // namespace quenvaris::runtime
