/*
 * Test devices that act as a component owning a TMyOPCServer and a TMyOPCGui, recording into a
 * caller-supplied log what the runtime hands them. BareDevice creates both objects when
 * initialized and links the gui to the server; addGroup and item then build and look up items on
 * that server. RecordingDevice adds the receiver, round observer and value sender roles: received
 * items and round starts and ends become log lines, and writes are kept in written.
 * ReceivingOnlyDevice logs only received items. Each role logs only while log is non-null.
 */
#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/MyOPCGUIUnit.h"
#include "runtime/opc/SenderItemValue.h"
#include "runtime/opc/Server.h"

#include <vector>

namespace quenvaris::testing {

// The owner of a server object and a binding object, as a device is, writing what reaches it
// to a log. Roles it lacks are those of the subclasses below.
class BareDevice : public runtime::TZELIDEComponent, public runtime::IOPCServerHost
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IOPCServerHost)

public:
    // Q_INVOKABLE makes the default constructor reachable through the meta-object system, so the
    // device can be created by type.
    Q_INVOKABLE BareDevice() = default;

    void initialize(platform::Component *owner) override
    {
        // The base is initialized first so the device is set up as a component before it becomes
        // the owner of the two objects below.
        TZELIDEComponent::initialize(owner);
        server = platform::createComponent<runtime::TMyOPCServer>(this);
        // The server is created before the gui because SetOPCServer links the gui to it right
        // away.
        gui = platform::createComponent<runtime::TMyOPCGui>(this);
        gui->SetOPCServer(server);
    }
    // Answers realClient, which stays false unless the test sets it before the runtime asks.
    bool IsRealOPCClient() override { return realClient; }

    // Adds a group with items of the given ids.
    runtime::TMyOPCGroup *addGroup(const QString &name, const QStringList &ids)
    {
        // Each item id is added to the new group in list order; an empty list leaves the group
        // without items.
        runtime::TMyOPCGroup *group = server->OPCGroups()->Add(name);
        for (const QString &id : ids)
            group->OPCItems()->AddItem(id);
        return group;
    }
    runtime::TMyOPCItem *item(const QString &group, const QString &id) const
    {
        // Both the group and the item must exist: the group found by name is dereferenced without
        // a check.
        return server->OPCGroups()->GetOPCGroup(group)->OPCItems()->FindOPCItem(id);
    }

    runtime::TMyOPCServer *server = nullptr;
    runtime::TMyOPCGui *gui = nullptr;
    bool realClient = false;
    // Not owned: the test points it at its own vector, which must outlive the device; while null,
    // nothing is logged.
    std::vector<QString> *log = nullptr;
};

// Log lines read "device <id>" for a received item and "start N" / "end N" for a round, N being
// the round list's Count(), so a round of 3 items gives "start 3" and "end 3".
class RecordingDevice : public BareDevice,
                        public runtime::IZELOPCReceiver,
                        public runtime::IFlowItemsObserver,
                        public runtime::ISenderItemValue
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver quenvaris::runtime::IFlowItemsObserver
                     quenvaris::runtime::ISenderItemValue)

public:
    Q_INVOKABLE RecordingDevice() = default;

    void ReceiveOPCItem(runtime::TMyOPCItem *item) override
    {
        if (log)
            log->push_back(QStringLiteral("device ") + item->ItemID());
    }
    void StartChangesRound(const runtime::TdOPCItemList &list) override
    {
        if (log)
            log->push_back(QStringLiteral("start %1").arg(list.Count()));
    }
    void EndChangesRound(const runtime::TdOPCItemList &list) override
    {
        if (log)
            log->push_back(QStringLiteral("end %1").arg(list.Count()));
    }
    // Accepts every write: the pair is recorded and true returned, with no log line.
    bool SendItemValue(runtime::TMyOPCItem *item, const platform::Variant &value) override
    {
        written.push_back({item, value});
        return true;
    }

    // Writes in the order SendItemValue received them.
    std::vector<std::pair<runtime::TMyOPCItem *, platform::Variant>> written;
};

// A device that receives items but observes no rounds.
class ReceivingOnlyDevice : public BareDevice, public runtime::IZELOPCReceiver
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver)

public:
    Q_INVOKABLE ReceivingOnlyDevice() = default;

    // Uses the same "device <id>" line as RecordingDevice, so logs from both kinds of device can
    // be compared line by line.
    void ReceiveOPCItem(runtime::TMyOPCItem *item) override
    {
        if (log)
            log->push_back(QStringLiteral("device ") + item->ItemID());
    }
};

} // namespace quenvaris::testing
