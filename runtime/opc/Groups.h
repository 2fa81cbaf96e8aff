#pragma once

#include "runtime/opc/Group.h"

#include "platform/core/Collection.h"

#include <stdexcept>

namespace quenvaris::runtime {

class TMyOPCServer;

// A group name that is taken or blank.
class EOPCGroupException : public std::runtime_error
{
public:
    explicit EOPCGroupException(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// The server object's groups.
class TMyOPCGroups : public platform::TCollection
{
    Q_OBJECT

public:
    explicit TMyOPCGroups(TMyOPCServer *server);

    TMyOPCServer *Server() const;
    int Count() const { return count(); }
    TMyOPCGroup *GetItem(int index) const { return itemAs<TMyOPCGroup>(index); }

    // Adds a group of that name; throws EOPCGroupException "Group %s already exists" when the
    // name is taken or blank. On an active real server the group is created there too.
    TMyOPCGroup *Add(const QString &name);
    // Adds a group named "group" and the first free number from 0.
    TMyOPCGroup *Add();
    // The group whose name equals name exactly, or none.
    TMyOPCGroup *GetOPCGroup(const QString &name) const;
    // Removes every group with its items, after the device's read rounds have let go of them.
    void RemoveAll();
};

} // namespace quenvaris::runtime
