#pragma once

#include "platform/opcda/Server.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace quenvaris::platform::opcda {

// What the registry tells of a server, as a server browser lists it.
struct ServerInfo
{
    QString progId;  // the program identifier clients connect by
    QString caption; // a descriptive name
    QString classId; // the class identifier, in braces
};

// Starts a server, or answers the one that is running.
using ServerFactory = std::function<std::shared_ptr<Server>()>;

// The servers installed on this machine, by program identifier. Program identifiers compare
// without regard to case, as the system registry of the original platform compares them. The
// simulation server "dOPCSim.Kassl.Simulation" is always registered.
void registerServer(const ServerInfo &info, ServerFactory factory);
void unregisterServer(const QString &progId);
// Each server once, in the order of registration.
QList<ServerInfo> registeredServers();
// The running server of that program identifier, started if need be; none when no server is
// registered under it.
std::shared_ptr<Server> startServer(const QString &progId);

// The simulation server's program identifier.
QString simulationProgId();

} // namespace quenvaris::platform::opcda
