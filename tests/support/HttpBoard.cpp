/*
 * Runs the server's socket work on its own thread with a Qt event loop, while tests set replies
 * and read the requests seen under m_lock. start blocks until the thread reports its port, and
 * stop queues a quit to that loop and joins the thread.
 */
#include "HttpBoard.h"

#include "DeepCopy.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <future>

namespace quenvaris::testing {

HttpBoard::HttpBoard() = default;

HttpBoard::~HttpBoard()
{
    stop();
}

// The system picks a free port for the listen, and the port is released at once, so connecting to
// it is refused; the result is 0 when the listen failed.
quint16 HttpBoard::closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

bool HttpBoard::start()
{
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    // A plain thread: its join is what the race checker sees ordering the server's work before
    // this object's end.
    m_thread = std::thread([this, &listening] {
        QEventLoop loop;
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost)) {
            listening.set_value(0);
            return;
        }
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // One buffer per connection, kept across readyRead calls, holds a head split over
                // two reads until its blank line arrives.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                 &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [=, this] {
                    buffer->append(socket->readAll());
                    qsizetype end;
                    // Each complete head is served in order and removed, so two requests arriving
                    // in one read get two replies.
                    while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
                        const QByteArray head = buffer->left(end);
                        buffer->remove(0, end + 4);
                        serve(head, socket);
                    }
                });
            }
        });
        // Set before the port is handed over, so once start returns, stop sees the loop.
        m_loop = &loop;
        listening.set_value(server.serverPort());
        loop.exec();
    });
    m_port = port.get();
    return m_port != 0;
}

void HttpBoard::stop()
{
    if (!m_thread.joinable())
        return;
    // Queued, so quit runs on the server's thread, where the loop lives.
    if (m_loop)
        QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    m_thread.join();
    m_loop = nullptr;
}

void HttpBoard::setReply(const QByteArray &path, const Reply &reply)
{
    std::lock_guard lock(m_lock);
    m_replies[deepCopy(path)] = {reply.status, deepCopy(reply.body), reply.delayMs};
}

QList<QByteArray> HttpBoard::targets() const
{
    std::lock_guard lock(m_lock);
    return deepCopy(m_targets);
}

QList<QByteArray> HttpBoard::hosts() const
{
    std::lock_guard lock(m_lock);
    return deepCopy(m_hosts);
}

void HttpBoard::serve(const QByteArray &head, QTcpSocket *socket)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    const QByteArray target = request.value(1);
    QByteArray host;
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("host:"))
            host = line.mid(5).trimmed();
    }
    Reply reply{404, "not found"};
    {
        std::lock_guard lock(m_lock);
        m_targets << deepCopy(target);
        m_hosts << deepCopy(host);
        // Matched on the exact target, query included; unknown targets get the 404 above.
        reply = m_replies.value(target, reply);
        reply.body = deepCopy(reply.body);
    }
    const QByteArray text = "HTTP/1.1 " + QByteArray::number(reply.status) + " Reply\r\n"
                            "Content-Type: application/json\r\nContent-Length: "
                            + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
    // The timer's context is the socket, so the reply is dropped if the socket is deleted first;
    // an undelayed later request on the same connection is answered before it.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, [socket, text] { socket->write(text); });
    else
        socket->write(text);
}

} // namespace quenvaris::testing
