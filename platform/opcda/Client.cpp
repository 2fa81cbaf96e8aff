#include "Client.h"

#include "platform/opcda/OpcError.h"
#include "platform/opcda/ServerRegistry.h"
#include "platform/variant/OleDate.h"

#include <QSysInfo>
#include <QDateTime>
#include <QPointer>

#include <algorithm>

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
    // Reports stop before this object goes (removeGroup), and a call still queued then is
    // dropped with it.
    const Handle group = server().addGroup(
        updateRate, active,
        [this](Handle g, std::vector<ItemChange> changes) { receive(g, std::move(changes)); });
    m_groups.insert(group);
    return group;
}

void Client::receive(Handle group, std::vector<ItemChange> changes)
{
    std::lock_guard lock(m_inboxLock);
    const bool wasEmpty = m_inbox.empty();
    // While the main thread is busy, a group's reports merge into one with each item's latest
    // value, so that what waits stays as small as the group.
    for (Report &waiting : m_inbox) {
        if (waiting.group != group)
            continue;
        for (ItemChange &change : changes) {
            auto same = std::find_if(waiting.changes.begin(), waiting.changes.end(),
                                     [&](const ItemChange &c) { return c.item == change.item; });
            if (same != waiting.changes.end())
                *same = std::move(change);
            else
                waiting.changes.push_back(std::move(change));
        }
        return;
    }
    m_inbox.push_back({group, std::move(changes)});
    // Queued under the lock, which deliverReports() takes: so the queued event, which the
    // main thread frees, is made before anything there touches it, as race checkers see it.
    if (wasEmpty)
        QMetaObject::invokeMethod(this, "deliverReports", Qt::QueuedConnection);
}

std::optional<Variant> Client::waitingValue(Handle group, Handle item) const
{
    std::lock_guard lock(m_inboxLock);
    for (const Report &waiting : m_inbox) {
        if (waiting.group != group)
            continue;
        for (const ItemChange &change : waiting.changes) {
            if (change.item == item)
                return change.value;
        }
    }
    return std::nullopt;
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

void Client::deliverReports()
{
    std::vector<Report> reports;
    {
        std::lock_guard lock(m_inboxLock);
        reports.swap(m_inbox);
    }
    // Stamped here: local time comes from the time-zone data, which this thread alone reads.
    const qint64 nowUtcMs = QDateTime::currentMSecsSinceEpoch();
    const double now = oleNow();
    for (Report &report : reports) {
        for (ItemChange &change : report.changes)
            change.timeStamp = now - double(nowUtcMs - change.timeUtcMs) / 86400000.0;
    }
    QPointer<Client> self(this);
    for (const Report &report : reports) {
        // Nothing more once a handler has deleted the client; reports of groups removed
        // since are dropped.
        if (!self)
            return;
        if (!m_groups.count(report.group) || !m_handler)
            continue;
        const DataChangeHandler handler = m_handler; // the handler may replace itself
        ++m_delivering;
        try {
            handler(report.group, report.changes);
        } catch (const std::exception &e) {
            qWarning("OPC data change of %s failed: %s", qPrintable(m_progId), e.what());
        } catch (...) {
            qWarning("OPC data change of %s failed", qPrintable(m_progId));
        }
        if (self)
            --m_delivering;
    }
}

} // namespace quenvaris::platform::opcda
