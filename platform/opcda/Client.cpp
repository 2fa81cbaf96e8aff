#include "Client.h"

#include "platform/opcda/OpcError.h"
#include "platform/opcda/ServerRegistry.h"

#include <QSysInfo>
#include <QPointer>

namespace quenvaris::platform::opcda {

namespace {

bool isThisComputer(const QString &computerName)
{
    const QString name = computerName.trimmed();
    return name.isEmpty() || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || name == QLatin1String("127.0.0.1") || name == QLatin1String(".")
           || name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace

Client::Client(QObject *parent)
    : QObject(parent)
{}

Client::~Client()
{
    disconnectFromServer();
}

void Client::connectToServer(const QString &progId, const QString &computerName)
{
    disconnectFromServer();
    // Servers on other computers were reached through the original platform's remote calls,
    // which this one does not have.
    if (!isThisComputer(computerName))
        throw OpcError(QStringLiteral("OPC server %1 on %2 cannot be reached")
                           .arg(progId, computerName));
    std::shared_ptr<Server> server = startServer(progId);
    if (!server)
        throw OpcError(QStringLiteral("OPC server %1 not found").arg(progId));
    m_server = std::move(server);
    m_progId = progId;
}

void Client::disconnectFromServer()
{
    if (!m_server)
        return;
    // Removing the groups first ends their reports before the server may go.
    for (Handle group : m_groups)
        m_server->removeGroup(group);
    m_groups.clear();
    m_server.reset();
    m_progId.clear();
}

Server &Client::server()
{
    if (!m_server)
        throw OpcError(QStringLiteral("The OPC client is not connected"));
    return *m_server;
}

Handle Client::addGroup(int updateRate, bool active)
{
    // Reports are posted to this object; they stop before it goes (removeGroup), and any
    // still queued then are dropped with it.
    const Handle group = server().addGroup(
        updateRate, active, [this](Handle g, std::vector<ItemChange> changes) {
            QMetaObject::invokeMethod(
                this, [this, g, changes = std::move(changes)] { deliver(g, changes); },
                Qt::QueuedConnection);
        });
    m_groups.insert(group);
    return group;
}

void Client::removeGroup(Handle group)
{
    if (m_groups.erase(group))
        server().removeGroup(group);
}

void Client::setGroupState(Handle group, int updateRate, bool active)
{
    server().setGroupState(group, updateRate, active);
}

ItemResult Client::addItem(Handle group, const QString &itemId, bool active)
{
    return server().addItem(group, itemId, active);
}

void Client::removeItem(Handle group, Handle item)
{
    server().removeItem(group, item);
}

void Client::setItemActive(Handle group, Handle item, bool active)
{
    server().setItemActive(group, item, active);
}

QStringList Client::browseFlat()
{
    return server().browseFlat();
}

void Client::writeAsync(Handle group, Handle item, const Variant &value)
{
    if (!m_server)
        throw OpcError(QStringLiteral("Cannot write Items: the OPC client is not connected"));
    const QString refused = m_server->writeAsync(group, item, value);
    if (!refused.isEmpty())
        throw OpcError(QStringLiteral("Cannot write Items: ") + refused);
}

void Client::deliver(Handle group, const std::vector<ItemChange> &changes)
{
    // A report queued before its group was removed is not delivered.
    if (!m_groups.count(group) || !m_handler)
        return;
    const DataChangeHandler handler = m_handler; // the handler may replace itself
    QPointer<Client> self(this);
    ++m_delivering;
    try {
        handler(group, changes);
    } catch (const std::exception &e) {
        qWarning("OPC data change of %s failed: %s", qPrintable(m_progId), e.what());
    } catch (...) {
        qWarning("OPC data change of %s failed", qPrintable(m_progId));
    }
    if (self)
        --m_delivering;
}

} // namespace quenvaris::platform::opcda
