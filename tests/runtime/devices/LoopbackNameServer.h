#pragma once

#include "support/TempDir.h"

#include <QRandomGenerator>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quenvaris::testing {

// A name server of the test's own on a loopback address, the only one the process asks while
// it lives: /etc/resolv.conf is replaced by a file naming it, in a mount namespace of the
// process's own, so the machine's file and other processes are untouched. Threads started
// afterwards by the thread that made it ask it too. It answers every question for an IPv4
// address with 127.0.0.1 (and has no IPv6 address), or says that no such name exists, after a
// delay; or it never answers. Names in /etc/hosts (localhost) are found without asking it.
class LoopbackNameServer
{
public:
    enum Answer { Address, NoSuchName, Never };

    // Why the name server cannot be put in place here (a private mount namespace needs root);
    // empty when it can.
    static QString unavailable()
    {
        static const QString why = [] {
            if (::unshare(CLONE_NEWNS) != 0)
                return QStringLiteral("no mount namespace of the test's own: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
            // Nothing mounted here may reach the machine's own namespace.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QStringLiteral("cannot keep mounts private: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return QString();
        }();
        return why;
    }

    LoopbackNameServer(Answer answer, int delayMs)
        : m_answer(answer)
        , m_delayMs(delayMs)
    {
        if (!unavailable().isEmpty())
            throw std::runtime_error(unavailable().toStdString());
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Port 53 on an address of the loopback range that nothing else uses.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        for (int tries = 0; tries < 20; ++tries) {
            const quint32 host = (127u << 24) | (83u << 16)
                                 | QRandomGenerator::global()->bounded(1u, 0xfffeu);
            address.sin_addr.s_addr = htonl(host);
            if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
                break;
            address.sin_addr.s_addr = 0;
        }
        if (address.sin_addr.s_addr == 0)
            throw std::runtime_error("no loopback address for the name server");
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
        // One try with a short time-out: a look-up that gets no answer ends within seconds.
        const QString conf = m_dir.write(QStringLiteral("resolv.conf"),
                                         QByteArray("nameserver ") + text
                                             + "\noptions timeout:3 attempts:1\n");
        if (::mount(conf.toLocal8Bit().constData(), kResolvConf, nullptr, MS_BIND, nullptr) != 0)
            throw std::runtime_error(std::string("cannot put the name server in place: ")
                                     + std::strerror(errno));
        m_thread = std::thread([this] { serve(); });
    }

    ~LoopbackNameServer()
    {
        m_stop = true;
        m_thread.join();
        ::umount2(kResolvConf, MNT_DETACH);
        ::close(m_socket);
    }

    LoopbackNameServer(const LoopbackNameServer &) = delete;
    LoopbackNameServer &operator=(const LoopbackNameServer &) = delete;

    int questions() const { return m_questions; }

private:
    static constexpr const char *kResolvConf = "/etc/resolv.conf";
    using Clock = std::chrono::steady_clock;

    struct Reply
    {
        Clock::time_point due;
        sockaddr_in to;
        QByteArray bytes;
    };

    // The question as answered: the header's flags and counts set, the question kept, an
    // address record for a question for an IPv4 address (type 1) when there is one to give.
    QByteArray reply(const QByteArray &query) const
    {
        qsizetype end = 12;
        while (end < query.size() && query[end] != 0)
            end += 1 + quint8(query[end]);
        end += 1 + 4; // the root label, the type and the class
        if (end > query.size())
            return {};
        const bool wantsAddress = query[end - 4] == 0 && query[end - 3] == 1;
        const bool found = m_answer == Address;
        const bool answered = found && wantsAddress;
        QByteArray out = query.left(end);
        out[2] = char(0x81);                // a response to a query that asked for recursion
        out[3] = char(found ? 0x80 : 0x83); // recursion available; no such name
        const char counts[] = {0, 1, 0, char(answered ? 1 : 0), 0, 0, 0, 0};
        out.replace(4, 8, QByteArray(counts, 8));
        if (answered) {
            const char record[] = {char(0xc0), 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
            out.append(record, sizeof record);
        }
        return out;
    }

    void serve()
    {
        std::vector<Reply> waiting;
        while (!m_stop) {
            pollfd ready{m_socket, POLLIN, 0};
            if (::poll(&ready, 1, 10) > 0) {
                QByteArray query(512, Qt::Uninitialized);
                Reply r{Clock::now() + std::chrono::milliseconds(m_delayMs), {}, {}};
                socklen_t size = sizeof r.to;
                const ssize_t n = ::recvfrom(m_socket,
                                             query.data(),
                                             size_t(query.size()),
                                             0,
                                             reinterpret_cast<sockaddr *>(&r.to),
                                             &size);
                if (n > 12) {
                    ++m_questions;
                    r.bytes = reply(query.left(n));
                    if (m_answer != Never && !r.bytes.isEmpty())
                        waiting.push_back(r);
                }
            }
            const auto now = Clock::now();
            for (auto it = waiting.begin(); it != waiting.end();) {
                if (it->due > now) {
                    ++it;
                    continue;
                }
                ::sendto(m_socket,
                         it->bytes.constData(),
                         size_t(it->bytes.size()),
                         0,
                         reinterpret_cast<const sockaddr *>(&it->to),
                         sizeof it->to);
                it = waiting.erase(it);
            }
        }
    }

    Answer m_answer;
    int m_delayMs;
    TempDir m_dir;
    int m_socket = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_questions{0};
    std::thread m_thread;
};

} // namespace quenvaris::testing
