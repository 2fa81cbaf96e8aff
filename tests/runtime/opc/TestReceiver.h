/*
 * Two components that implement the receiver roles and push each delivered item into a log vector
 * owned by the test, as "<name> <item id>" or "<name>.<target> <item id>". TestReceiver also has
 * the per-target and multiple-components roles and can be told to throw after logging.
 * PlainTestReceiver has only the plain role, so it shows how a receiver without per-target
 * delivery is treated. Q_INTERFACES makes the roles reachable through qobject_cast.
 */
#pragma once

#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/Item.h"

#include "platform/core/Component.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

namespace quenvaris::testing {

// A control stand-in with the receiver roles: writes "<name> <item id>" (or "<name>.<target>
// <item id>") to a shared log, and throws when told to.
class TestReceiver : public platform::TComponent,
                     public runtime::IZELOPCReceiver,
                     public runtime::IControlToProperty,
                     public runtime::IMultipleComponentsReceiver
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver quenvaris::runtime::IControlToProperty
                 quenvaris::runtime::IMultipleComponentsReceiver)

public:
    Q_INVOKABLE TestReceiver() = default;

    // The receiver does not own the log, and a null log means nothing is recorded.
    std::vector<QString> *log = nullptr;
    QStringList targets;
    // The throw comes after counting and logging, so the log and the count show the call even when
    // it fails.
    bool throwOnReceive = false;
    // Counts every delivery, including ones that then throw.
    int received = 0;

    void ReceiveOPCItem(runtime::TMyOPCItem *item) override
    {
        ++received;
        if (log)
            log->push_back(name() + QLatin1Char(' ') + item->ItemID());
        if (throwOnReceive)
            throw std::runtime_error("receiver broke");
    }
    void ReceiveOPCItemToProperty(runtime::TMyOPCItem *item, const QString &target) override
    {
        ++received;
        if (log)
            log->push_back(name() + QLatin1Char('.') + target + QLatin1Char(' ') + item->ItemID());
        if (throwOnReceive)
            throw std::runtime_error("receiver broke");
    }
    // Appends the configured target names to the caller's list without clearing it.
    void GetComponentNames(QStringList &list) override { list += targets; }
    // No target name ever resolves to a component here.
    QObject *FindComponentByName(const QString &) override { return nullptr; }
};

// A plain receiver without per-target delivery, as labels and LEDs are.
class PlainTestReceiver : public platform::TComponent, public runtime::IZELOPCReceiver
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver)

public:
    Q_INVOKABLE PlainTestReceiver() = default;

    std::vector<QString> *log = nullptr;
    // Counts deliveries through the plain role.
    int received = 0;

    void ReceiveOPCItem(runtime::TMyOPCItem *item) override
    {
        ++received;
        if (log)
            log->push_back(name() + QLatin1Char(' ') + item->ItemID());
    }
};

} // namespace quenvaris::testing
