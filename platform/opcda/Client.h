#pragma once

#include "platform/opcda/Server.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace quenvaris::platform::opcda {

// A client's connection to one OPC DA server, used from the thread it lives in (the main
// thread). Data-change reports, which servers send from threads of their own, are handed to
// that thread with a queued call and delivered there.
//
// A client must not be deleted while it delivers a report (isDelivering()); deleteLater() it
// instead.
class Client : public QObject
{
    Q_OBJECT

public:
    using DataChangeHandler = std::function<void(Handle group, const std::vector<ItemChange> &)>;

    explicit Client(QObject *parent = nullptr);
    ~Client() override;

    // Finds the server by program identifier and starts it if need be. A server that is not
    // registered, or a computer other than this one, raises OpcError.
    void connectToServer(const QString &progId, const QString &computerName = QString());
    void disconnectFromServer();
    bool isConnected() const { return m_server != nullptr; }
    QString progId() const { return m_progId; }

    // Calls on a client that is not connected raise OpcError.
    Handle addGroup(int updateRate, bool active);
    void removeGroup(Handle group);
    void setGroupState(Handle group, int updateRate, bool active);
    ItemResult addItem(Handle group, const QString &itemId, bool active);
    void removeItem(Handle group, Handle item);
    void setItemActive(Handle group, Handle item, bool active);
    QStringList browseFlat();
    // Returns before the server has written; a refused write raises OpcError with the text
    // "Cannot write Items: " and the server's reason.
    void writeAsync(Handle group, Handle item, const Variant &value);

    // Called on the client's thread for each report of a group of this client. An exception
    // that the handler lets out is logged and goes no further.
    void setDataChangeHandler(DataChangeHandler handler) { m_handler = std::move(handler); }
    bool isDelivering() const { return m_delivering > 0; }
    // The latest value of an item that waits to be delivered, if one does; safe from any
    // thread (diagnostics, and tests that keep the main thread busy on purpose).
    std::optional<Variant> waitingValue(Handle group, Handle item) const;

private:
    struct Report
    {
        Handle group;
        std::vector<ItemChange> changes;
    };

    Server &server();
    // On the server's thread: keeps the report (merged into one of the same group that still
    // waits) and, when the inbox was empty, queues a call
    // of deliverReports(). The call carries nothing; the reports pass through the inbox's
    // lock, which race checkers see (Qt's event queue is not instrumented).
    void receive(Handle group, std::vector<ItemChange> changes);
    Q_INVOKABLE void deliverReports();

    QString m_progId;
    std::shared_ptr<Server> m_server;
    std::set<Handle> m_groups;
    DataChangeHandler m_handler;
    int m_delivering = 0;
    mutable std::mutex m_inboxLock;
    std::vector<Report> m_inbox;
};

} // namespace quenvaris::platform::opcda
