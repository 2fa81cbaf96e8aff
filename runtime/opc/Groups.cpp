/*
 * The server's group collection. Add refuses blank or taken names, creates the group and mirrors
 * it onto a connected server, deleting it again if that fails. The nameless Add picks the first
 * free "group" name. RemoveAll lets the server prepare, removes each group from a connected
 * server, then empties the collection.
 */
#include "Groups.h"

#include "runtime/opc/Server.h"

namespace quenvaris::runtime {

TMyOPCGroups::TMyOPCGroups(TMyOPCServer *server)
    : platform::TCollection(&TMyOPCGroup::staticMetaObject, server)
{}

TMyOPCServer *TMyOPCGroups::Server() const
{
    return static_cast<TMyOPCServer *>(owner());
}

TMyOPCGroup *TMyOPCGroups::Add(const QString &name)
{
    // Names compare case-sensitively, so "Group1" and "group1" can both exist.
    if (name.trimmed().isEmpty() || GetOPCGroup(name))
        throw EOPCGroupException(QStringLiteral("Group %1 already exists").arg(name));
    auto *group = static_cast<TMyOPCGroup *>(add());
    group->SetName(name);
    TMyOPCServer *server = Server();
    if (server && server->isConnected()) {
        try {
            server->connection()->addGroup(group);
        } catch (...) {
            delete group;
            throw;
        }
    }
    return group;
}

TMyOPCGroup *TMyOPCGroups::Add()
{
    // With group0 and group1 taken the result is group2; a name refused by the server-side Add is
    // skipped for the next number.
    for (int number = 0;; ++number) {
        const QString name = QStringLiteral("group%1").arg(number);
        if (GetOPCGroup(name))
            continue;
        try {
            return Add(name);
        } catch (const EOPCGroupException &) {
            continue;
        }
    }
}

TMyOPCGroup *TMyOPCGroups::GetOPCGroup(const QString &name) const
{
    for (int i = 0; i < count(); ++i) {
        TMyOPCGroup *group = GetItem(i);
        if (group->Name() == name)
            return group;
    }
    return nullptr;
}

void TMyOPCGroups::RemoveAll()
{
    TMyOPCServer *server = Server();
    if (server) {
        server->prepareRemoval();
        if (server->isConnected()) {
            // Every group is removed on the server before the collection is emptied below.
            for (int i = 0; i < count(); ++i)
                server->connection()->removeGroup(GetItem(i));
        }
    }
    clear();
}

} // namespace quenvaris::runtime
