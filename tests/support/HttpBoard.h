#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

#include <memory>
#include <mutex>
#include <thread>

class QEventLoop;
class QTcpSocket;

namespace quenvaris::testing {

// A small HTTP/1.1 server on a free loopback port, on a thread of its own, answering GET
// requests by path from a table (unknown paths: 404). Connections are kept alive.
class HttpBoard
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        int delayMs = 0; // before the reply is sent
    };

    HttpBoard();
    ~HttpBoard();

    bool start();
    void stop();
    quint16 port() const { return m_port; }

    void setReply(const QByteArray &path, const Reply &reply);
    void setJson(const QByteArray &path, const QByteArray &json) { setReply(path, {200, json}); }

    // The request line's target and the Host header of every request, in order.
    QList<QByteArray> targets() const;
    QList<QByteArray> hosts() const;

    // A loopback port on which nothing listens.
    static quint16 closedPort();

private:
    void serve(const QByteArray &head, QTcpSocket *socket);

    std::thread m_thread;
    QEventLoop *m_loop = nullptr;
    quint16 m_port = 0;

    mutable std::mutex m_lock;
    QMap<QByteArray, Reply> m_replies; // under m_lock
    QList<QByteArray> m_targets;       // under m_lock
    QList<QByteArray> m_hosts;         // under m_lock
};

} // namespace quenvaris::testing
