/*
 * Runs a device's OPC server object. SetActive builds a connection (a real OPC DA one when the
 * owning device says so, otherwise a fake one), connects it and adds every group and item, while
 * deactivate removes the groups and disconnects. DataChange fans a change round out to the
 * internal listener, the device's observer and receiver roles, and each item's bound controls, and
 * keeps only the first exception as a status text reported after the round. A depth counter marks
 * rounds in progress, so prepareRemoval can refuse removals that would pull items from under one.
 * A request to activate during loading is recorded and carried out in loaded().
 */
#include "Server.h"

#include "runtime/component/ComponentStatus.h"
#include "runtime/opc/GUIItem.h"
#include "runtime/opc/IReceiverItem.h"

#include "platform/core/Roles.h"

#include <optional>
#include <stdexcept>

namespace quenvaris::runtime {

namespace {

// Names an object for messages: its objectName, otherwise its class name; null stands for the
// internal listener.
QString nameOf(const QObject *object)
{
    if (!object)
        return QStringLiteral("The change listener");
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

} // namespace

TMyOPCServer::TMyOPCServer()
    : m_groups(new TMyOPCGroups(this))
{}

TMyOPCServer::~TMyOPCServer() = default;

void TMyOPCServer::initialize(platform::Component *owner)
{
    TComponent::initialize(owner);
    // The host role is looked up once; without it IsRealOPCServer answers false.
    m_host = platform::supports<IOPCServerHost>(OwningDevice());
}

void TMyOPCServer::loaded()
{
    TComponent::loaded();
    // The recorded flag is cleared before activating, so it does not stay set when SetActive
    // throws.
    if (m_activeWhenLoaded) {
        m_activeWhenLoaded = false;
        SetActive(true);
    }
}

bool TMyOPCServer::isPropertyStored(const char *propertyName) const
{
    // Params are stored only when non-empty.
    if (qstrcmp(propertyName, "Params") == 0)
        return !m_params.isEmpty();
    return TComponent::isPropertyStored(propertyName);
}

void TMyOPCServer::SetServerName(const QString &value)
{
    // A running connection was made with the old name, so it is dropped, and activating again is
    // up to the caller.
    if (!isLoading() && m_active)
        SetActive(false);
    m_serverName = value;
}

void TMyOPCServer::SetActive(bool value)
{
    if (isLoading()) {
        // While loading, only the last requested state is kept for loaded().
        m_activeWhenLoaded = value;
        return;
    }
    if (value == m_active)
        return;
    if (!value) {
        deactivate();
        return;
    }
    std::unique_ptr<OPCConnection> connection;
    if (IsRealOPCServer())
        connection = createRealOPCConnection(this);
    else
        connection = std::make_unique<TMyFakeConnection>();
    // A null real connection is raised as a server that was not found.
    if (!connection)
        throw std::runtime_error("OPC server " + m_serverName.toStdString() + " not found");
    connection->Connect({m_clientName, m_serverName, m_computerName, m_params, m_connectDelay});
    // The connection is stored and m_active set before groups are added, so a failure below can be
    // undone by deactivate.
    m_connection = std::move(connection);
    m_active = true;
    try {
        for (int g = 0; g < m_groups->count(); ++g) {
            TMyOPCGroup *group = m_groups->GetItem(g);
            m_connection->addGroup(group);
            for (int i = 0; i < group->OPCItems()->count(); ++i)
                m_connection->addItem(group->OPCItems()->GetItem(i));
        }
    } catch (...) {
        // A failing group or item rolls back the whole activation, then the exception goes on to
        // the caller.
        deactivate();
        throw;
    }
}

void TMyOPCServer::deactivate()
{
    if (!m_connection) {
        m_active = false;
        return;
    }
    // The connection leaves m_connection and m_active clears first, so isConnected is false while
    // the groups are removed; the connection is freed on return.
    std::unique_ptr<OPCConnection> connection = std::move(m_connection);
    m_active = false;
    for (int g = 0; g < m_groups->count(); ++g)
        connection->removeGroup(m_groups->GetItem(g));
    connection->Disconnect();
}

void TMyOPCServer::beforeDestruction()
{
    // A failed disconnect is only logged, so that the base class's beforeDestruction still runs.
    try {
        deactivate();
    } catch (const std::exception &e) {
        qWarning("%s: disconnecting failed: %s", qPrintable(nameOf(OwningDevice())), e.what());
    } catch (...) {
        qWarning("%s: disconnecting failed", qPrintable(nameOf(OwningDevice())));
    }
    TComponent::beforeDestruction();
}

bool TMyOPCServer::IsRealOPCServer() const
{
    return m_host && m_host->IsRealOPCClient();
}

QObject *TMyOPCServer::OwningDevice() const
{
    return owner() ? owner()->object() : nullptr;
}

QStringList TMyOPCServer::Browse() const
{
    return isConnected() ? m_connection->browseFlat() : QStringList();
}

void TMyOPCServer::SetOnMyDatachange(TMyOnOPCDataChangeEvent value)
{
    FOnInternalDatachange = std::move(value);
}

void TMyOPCServer::ArtificialOPCItemChange(const TMyOPCItemList &list)
{
    DataChange(this, list);
}

void TMyOPCServer::DataChange(QObject *sender, const TMyOPCItemList &list)
{
    struct DepthGuard
    {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    };
    // Held in an optional so the depth can drop before reportRoundFailure, which then runs outside
    // the round.
    std::optional<DepthGuard> depth(std::in_place, m_fanOutDepth);
    QString firstFailure;
    // Runs one delivery; a failure is noted and the round goes on.
    auto deliver = [&](QObject *receiver, auto &&call) {
        try {
            call();
        } catch (const std::exception &e) {
            if (firstFailure.isEmpty())
                firstFailure = QStringLiteral("%1 failed in a change round: %2")
                                   .arg(nameOf(receiver), QString::fromUtf8(e.what()));
        } catch (...) {
            if (firstFailure.isEmpty())
                firstFailure = QStringLiteral("%1 failed in a change round").arg(nameOf(receiver));
        }
    };

    if (FOnInternalDatachange) {
        const TMyOnOPCDataChangeEvent listener = FOnInternalDatachange; // may replace itself
        deliver(nullptr, [&] { listener(sender, list); });
    }
    QObject *device = OwningDevice();
    // The device's roles are looked up once per round; either may be missing.
    IZELOPCReceiver *deviceReceiver = platform::supports<IZELOPCReceiver>(device);
    IFlowItemsObserver *observer = platform::supports<IFlowItemsObserver>(device);
    // The observer brackets the round: StartChangesRound before any item is delivered,
    // EndChangesRound after all of them.
    if (observer)
        deliver(device, [&] { observer->StartChangesRound(list); });
    for (TMyOPCItem *item : list) {
        if (deviceReceiver)
            deliver(device, [&] { deviceReceiver->ReceiveOPCItem(item); });
        // By index over the live list: a receiver may free a control, and with it its links.
        const QList<TdGUIItem *> &links = item->links();
        for (qsizetype i = 0; i < links.size(); ++i) {
            TdGUIItem *link = links[i];
            QObject *control = link->Control();
            if (!control)
                continue;
            // A link with a property name and a property role sets that property; otherwise the
            // control's receiver role, if any, gets the whole item, and a control with neither
            // gets nothing.
            if (!link->CtrlPropName().isEmpty() && link->toPropertyRole()) {
                IControlToProperty *target = link->toPropertyRole();
                // Role and name are taken before the delivery, so the lambda does not read the
                // link again.
                const QString name = link->CtrlPropName();
                deliver(control, [&] { target->ReceiveOPCItemToProperty(item, name); });
            } else if (IZELOPCReceiver *receiver = link->receiverRole()) {
                deliver(control, [&] { receiver->ReceiveOPCItem(item); });
            }
        }
    }
    if (observer)
        deliver(device, [&] { observer->EndChangesRound(list); });
    depth.reset();
    if (!firstFailure.isEmpty())
        reportRoundFailure(firstFailure);
}

void TMyOPCServer::reportRoundFailure(const QString &text)
{
    // Without a status role, or when setting it throws, the text goes to the log.
    if (auto *status = platform::supports<IIDEComponentStatus>(OwningDevice())) {
        try {
            status->SetNotifyInformation(text);
        } catch (...) {
            qWarning("%s", qPrintable(text));
        }
    } else {
        qWarning("%s", qPrintable(text));
    }
}

bool TMyOPCServer::HasToPropagate(const TMyOPCItem *item) const
{
    // An item matters when a control is bound to it or when it is active.
    return !item->links().isEmpty() || item->IsActive();
}

void TMyOPCServer::itemChanged(TMyOPCItem *item)
{
    if (isConnected())
        m_connection->updateItem(item);
}

void TMyOPCServer::groupChanged(TMyOPCGroup *group)
{
    if (isConnected())
        m_connection->updateGroup(group);
}

void TMyOPCServer::prepareRemoval()
{
    // Example: inside DataChange the depth is 1, so a removal asked for by a receiver throws here
    // and the guard is not run.
    if (m_fanOutDepth > 0)
        throw std::logic_error("groups and items cannot be removed during a change round");
    if (m_removalGuard)
        m_removalGuard();
}

} // namespace quenvaris::runtime
