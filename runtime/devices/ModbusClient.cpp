/*
 * Implements a Modbus TCP client. A libmodbus context holds the socket and supplies the constants
 * and error texts, while connecting, framing, sending and receiving are done here on a
 * non-blocking socket. open() resolves the host once, keeps every address and connects to the
 * first one that accepts; reconnect() reuses that list. transact() is the single request path:
 * ready() first reconnects when the last exchange left the stream out of step, then the request is
 * framed, sent, and its answer read against one deadline and checked. abort() may come from
 * another thread and shuts the watched socket down under m_socketLock. failed() records each kind
 * of error in m_broken, m_stale or m_garbled.
 */
#include "ModbusClient.h"
#include "ModbusFrame.h"

#include <modbus/modbus.h>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quenvaris::runtime {

namespace {

// After these errors the connection is gone. A recv error outside this set is treated as a garbled
// stream instead.
bool breaksLink(int error)
{
    return error == ECONNRESET || error == EPIPE || error == EBADF || error == ENOTCONN
           || error == ECONNABORTED || error == ECONNREFUSED;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The options libmodbus sets on the sockets it opens itself.
void setSocketOptions(int socket, int family)
{
    // Only IPv4 sockets get these options; IPv6 sockets are left as opened.
    if (family != AF_INET)
        return;
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    const int lowDelay = IPTOS_LOWDELAY;
    ::setsockopt(socket, IPPROTO_IP, IP_TOS, &lowDelay, sizeof lowDelay);
}

// Waits until the socket is ready for events or the deadline passes: 1, 0 on the deadline,
// -1 with errno on an error.
int waitFor(int socket, short events, std::chrono::steady_clock::time_point deadline)
{
    // The loop makes a wait cut short by EINTR, or a poll that returns 0 before the deadline, wait
    // again for the time still left.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // This check comes first, so a deadline already past returns 0 without polling.
        if (left.count() <= 0)
            return 0;
        pollfd watched{socket, events, 0};
        // Each poll waits at most 60 s, and the time left is recomputed on every pass, so a long
        // deadline is waited out in parts.
        const int ready = ::poll(&watched, 1, int(std::min<long long>(left.count(), 60000)));
        if (ready > 0)
            return 1;
        if (ready < 0 && errno != EINTR)
            return -1;
    }
}

const QString kAborted = QStringLiteral("Connection closed by the program");

} // namespace

ModbusClient::ModbusClient() = default;

ModbusClient::~ModbusClient()
{
    close();
}

void ModbusClient::open(const QString &host, quint16 port)
{
    // Any earlier connection is closed first, so open() may be called again on an open client.
    close();
    const QByteArray node = host.toUtf8();
    const QByteArray service = QByteArray::number(port);
    const QString where = host + QLatin1Char(':') + QString::number(port);
    const auto fail = [&where](const QString &reason) {
        throw std::runtime_error(
            QStringLiteral("Cannot connect to %1: %2").arg(where, reason).toStdString());
    };
    if (host.isEmpty())
        throw std::runtime_error("Cannot connect to a Modbus server: no host given");
    addrinfo hints{};
    hints.ai_flags = AI_ADDRCONFIG;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    // getaddrinfo returns nonzero on failure, and fail() throws, so the loop below runs only with
    // a result.
    if (const int rc = ::getaddrinfo(node.constData(), service.constData(), &hints, &found))
        fail(QStringLiteral("host name not found (%1)")
                 .arg(QString::fromLocal8Bit(gai_strerror(rc))));
    m_addresses.clear();
    for (const addrinfo *a = found; a; a = a->ai_next) {
        Address address{};
        // Each address is copied together with its length, so the list stays usable after
        // freeaddrinfo.
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        address.family = a->ai_family;
        address.protocol = a->ai_protocol;
        m_addresses.push_back(address);
    }
    ::freeaddrinfo(found);

    // The context holds the connection, which is made here, where abort() can end it; requests
    // and answers are framed by transact().
    modbus_t *context = modbus_new_tcp_pi(node.constData(), service.constData());
    // Creating the context makes no connection; connectToServer below does.
    if (!context)
        fail(QString::fromUtf8(modbus_strerror(errno)));
    {
        std::lock_guard lock(m_socketLock);
        // The abort flag is cleared under the lock before connecting. An abort() made before this
        // open does not stop it, but one made during the connect does.
        m_aborted = false;
    }
    const int socket = connectToServer();
    // The context is freed here because m_context is not set yet, so close() would not reach it.
    if (socket < 0) {
        modbus_free(context);
        fail(m_lastError);
    }
    // libmodbus takes over the connected socket, so a later modbus_close closes it.
    modbus_set_socket(context, socket);
    m_context = context;
    m_broken.store(false, std::memory_order_release);
    m_stale = false;
}

int ModbusClient::connectToServer()
{
    // This text stays as the error only when the list is empty. Otherwise each failing address
    // overwrites it, so the reason given by the last address is reported.
    m_lastError = QStringLiteral("no address");
    for (const Address &address : m_addresses) {
        const int socket = ::socket(address.family,
                                    SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                    address.protocol);
        if (socket < 0) {
            m_lastError = errorText(errno);
            continue;
        }
        setSocketOptions(socket, address.family);
        // watchSocket registers the socket before connecting, so abort() can shut it down while
        // the connect is under way. An abort that arrives after the connect still discards the
        // socket.
        if (watchSocket(socket) && connectSocket(socket, address) && !aborted())
            return socket;
        watchSocket(-1);
        ::close(socket);
        // An abort stops the search through further addresses and reports kAborted instead of the
        // socket error.
        if (aborted()) {
            m_lastError = kAborted;
            break;
        }
    }
    return -1;
}

bool ModbusClient::connectSocket(int socket, const Address &address)
{
    const auto *to = reinterpret_cast<const sockaddr *>(&address.address);
    // The socket is non-blocking, so connect normally returns EINPROGRESS, and completion is
    // awaited with poll.
    int error = ::connect(socket, to, address.length) == 0 ? 0 : errno;
    // An abort() that came before the connection began found nothing to end yet.
    if (error == EINPROGRESS && !aborted()) {
        pollfd writable{socket, POLLOUT, 0};
        int ready = 0;
        do {
            // Unlike the waits in sendAll and receive, the connect time-out starts again in full
            // after each EINTR.
            ready = ::poll(&writable, 1, m_connectTimeoutMs);
        } while (ready < 0 && errno == EINTR);
        socklen_t size = sizeof error;
        // A ready of 0 means the time-out passed. Otherwise SO_ERROR gives the connect result,
        // which is 0 on success.
        if (ready == 0)
            error = ETIMEDOUT;
        else if (ready < 0 || ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
    }
    if (error != 0)
        m_lastError = errorText(error);
    return error == 0;
}

bool ModbusClient::watchSocket(int socket)
{
    std::lock_guard lock(m_socketLock);
    m_socket = socket;
    // The flag is read under the same lock that sets the socket, so an abort() either finds the
    // socket to shut down or is reported here.
    return !m_aborted;
}

bool ModbusClient::aborted()
{
    std::lock_guard lock(m_socketLock);
    return m_aborted;
}

void ModbusClient::abort()
{
    std::lock_guard lock(m_socketLock);
    m_aborted = true;
    // Also a connection under way: its wait ends at once.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

void ModbusClient::close()
{
    if (!m_context)
        return;
    // The socket is unwatched first, so an abort() arriving now does not shut down a descriptor
    // that is being closed.
    watchSocket(-1);
    modbus_close(m_context);
    modbus_free(m_context);
    m_context = nullptr;
}

bool ModbusClient::failed(Failure failure, const QString &reason)
{
    m_lastError = reason;
    // LinkBroken marks the connection as dead. TimedOut and Garbled only mark it stale, so the
    // next transact() reconnects. Refused and NotSent leave the link in use.
    switch (failure) {
    case Failure::LinkBroken:
        m_broken.store(true, std::memory_order_release);
        break;
    case Failure::TimedOut:
    case Failure::Garbled:
        // The answer, or its rest, may still come: the stream is out of step.
        m_stale = true;
        m_garbled = failure == Failure::Garbled;
        break;
    case Failure::Refused:
    case Failure::NotSent:
        break;
    }
    // Always returns false, so callers can write return failed(...).
    return false;
}

bool ModbusClient::reconnect()
{
    if (!isOpen())
        return false;
    // m_stale is cleared even when the reconnect fails; m_broken then records the failure.
    m_stale = false;
    watchSocket(-1);
    // modbus_close closes the old socket but keeps the context, which takes the new socket.
    modbus_close(m_context);
    const int socket = connectToServer();
    if (socket >= 0)
        modbus_set_socket(m_context, socket);
    m_broken.store(socket < 0, std::memory_order_release);
    return socket >= 0;
}

bool ModbusClient::ready()
{
    if (!isConnected()) {
        m_lastError = QStringLiteral("Not connected");
        return false;
    }
    // After a request that got no answer in time, or a garbled one, the answer may still
    // come, or its rest: a new connection makes sure it is not taken for the next answer.
    return !m_stale || reconnect();
}

bool ModbusClient::sendAll(int socket, const std::vector<std::uint8_t> &bytes, Deadline deadline)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer return EPIPE instead of raising SIGPIPE, which would
        // end the process.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        // Only a full send buffer is waited for; any other error counts as a broken link.
        if (error != EAGAIN && error != EWOULDBLOCK)
            return failed(Failure::LinkBroken, errorText(error));
        const int ready = waitFor(socket, POLLOUT, deadline);
        // A request not fully sent before the deadline may be partly on the wire, so it is marked
        // stale like a missed answer.
        if (ready == 0)
            return failed(Failure::TimedOut, errorText(ETIMEDOUT));
        if (ready < 0)
            return failed(Failure::LinkBroken, errorText(errno));
    }
    return true;
}

bool ModbusClient::receive(int socket, std::uint8_t *into, int size, Deadline deadline)
{
    int received = 0;
    while (received < size) {
        // The time-out bounds the whole answer: a server that sends it a byte at a time
        // cannot hold the device past it.
        const int ready = waitFor(socket, POLLIN, deadline);
        if (ready == 0)
            return failed(Failure::TimedOut, errorText(ETIMEDOUT));
        if (ready < 0)
            return failed(Failure::LinkBroken, errorText(errno));
        // Reads at most the bytes still missing, so any later bytes stay in the socket.
        const ssize_t n = ::recv(socket, into + received, size_t(size - received), 0);
        if (n > 0) {
            received += int(n);
        } else if (n == 0) {
            // A recv of 0 means the peer closed the connection, which is reported with the text
            // for ECONNRESET.
            return failed(Failure::LinkBroken, errorText(ECONNRESET));
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int error = errno;
            return failed(breaksLink(error) ? Failure::LinkBroken : Failure::Garbled,
                          errorText(error));
        }
    }
    return true;
}

bool ModbusClient::transact(const std::vector<std::uint8_t> &pdu,
                            int answerPduSize,
                            std::vector<std::uint8_t> &answer)
{
    // Reset on every call, so m_garbled describes only this exchange.
    m_garbled = false;
    if (!ready())
        return false;
    const int socket = modbus_get_socket(m_context);
    // Each request gets the next transaction id, and checkAnswer compares it with the id in the
    // answer.
    const auto request = modbus::frame(++m_transaction, std::uint8_t(m_unitId), pdu);
    // One deadline covers the send and both reads. With a 1000 ms time-out, 400 ms spent sending
    // leaves 600 ms for the whole answer.
    const Deadline deadline = std::chrono::steady_clock::now()
                              + std::chrono::milliseconds(m_responseTimeoutMs);
    if (!sendAll(socket, request, deadline))
        return false;
    // The header is read first, because answerSize takes the length of the whole answer from it.
    std::vector<std::uint8_t> whole(modbus::kHeaderSize);
    if (!receive(socket, whole.data(), modbus::kHeaderSize, deadline))
        return false;
    const int size = modbus::answerSize(whole.data());
    // An answerSize of 0 means the header is not a Modbus TCP answer.
    if (size == 0)
        return failed(Failure::Garbled, QStringLiteral("Invalid data: no Modbus TCP answer"));
    // size includes the header, so the part read next is size - kHeaderSize bytes.
    whole.resize(size_t(size));
    if (!receive(socket, whole.data() + modbus::kHeaderSize, size - modbus::kHeaderSize, deadline))
        return false;
    const modbus::AnswerCheck check = modbus::checkAnswer(request, whole, answerPduSize);
    switch (check.fault) {
    case modbus::AnswerFault::None:
        // Only the PDU is handed out; the header is dropped.
        answer.assign(whole.begin() + modbus::kHeaderSize, whole.end());
        return true;
    case modbus::AnswerFault::Exception:
        // Exception codes 1 to 11 get the libmodbus text at MODBUS_ENOBASE plus the code; any
        // other code shows its number. A refusal leaves the link in use.
        return failed(Failure::Refused,
                      check.exceptionCode >= 1 && check.exceptionCode <= 11
                          ? QString::fromUtf8(modbus_strerror(MODBUS_ENOBASE + check.exceptionCode))
                          : QStringLiteral("Exception %1").arg(check.exceptionCode));
    case modbus::AnswerFault::OtherTransaction:
        return failed(Failure::Garbled, QStringLiteral("Invalid data: answer to another request"));
    case modbus::AnswerFault::OtherUnit:
        return failed(Failure::Garbled,
                      QStringLiteral("Invalid data: answer from unit %1 to a request for unit %2")
                          .arg(check.unit)
                          .arg(m_unitId));
    case modbus::AnswerFault::OtherFunction:
        return failed(Failure::Garbled, QStringLiteral("Invalid data: answer of another function"));
    case modbus::AnswerFault::Malformed:
        break;
    }
    return failed(Failure::Garbled, QStringLiteral("Invalid data: answer of a wrong length"));
}

namespace {

std::vector<std::uint8_t> pduOf(int function, int first, int second)
{
    // Builds the function code followed by two 16-bit big-endian fields, so pduOf(3, 0x0102, 10)
    // gives 03 01 02 00 0A.
    return {std::uint8_t(function),
            std::uint8_t(first >> 8),
            std::uint8_t(first),
            std::uint8_t(second >> 8),
            std::uint8_t(second)};
}

// A read's answer (its size already checked) gives the count of the data bytes after the
// function code.
bool byteCountFits(const std::vector<std::uint8_t> &answer, int bytes)
{
    // answer[0] is the function code and answer[1] the byte count of the data.
    return answer[1] == bytes;
}

} // namespace

bool ModbusClient::readCoils(int start, int count, std::vector<std::uint8_t> &out)
{
    // A count outside the protocol's limit is refused before anything is sent, with libmodbus's
    // EMBMDATA text.
    if (count < 1 || count > MODBUS_MAX_READ_BITS)
        return failed(Failure::NotSent, QString::fromUtf8(modbus_strerror(EMBMDATA)));
    // Coils come packed eight to a byte, so 10 coils need (10 + 7) / 8 = 2 data bytes.
    const int bytes = (count + 7) / 8;
    std::vector<std::uint8_t> answer;
    if (!transact(pduOf(MODBUS_FC_READ_COILS, start, count), 2 + bytes, answer))
        return false;
    if (!byteCountFits(answer, bytes))
        return failed(Failure::Garbled, QStringLiteral("Invalid data: wrong byte count"));
    out.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        out[size_t(i)] = (answer[size_t(2 + i / 8)] >> (i % 8)) & 1;
    return true;
}

bool ModbusClient::readHoldingRegisters(int start, int count, std::vector<std::uint16_t> &out)
{
    if (count < 1 || count > MODBUS_MAX_READ_REGISTERS)
        return failed(Failure::NotSent, QString::fromUtf8(modbus_strerror(EMBMDATA)));
    std::vector<std::uint8_t> answer;
    if (!transact(pduOf(MODBUS_FC_READ_HOLDING_REGISTERS, start, count), 2 + 2 * count, answer))
        return false;
    if (!byteCountFits(answer, 2 * count))
        return failed(Failure::Garbled, QStringLiteral("Invalid data: wrong byte count"));
    out.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        out[size_t(i)] = std::uint16_t((answer[size_t(2 + 2 * i)] << 8) | answer[size_t(3 + 2 * i)]);
    return true;
}

bool ModbusClient::writeCoil(int address, bool value)
{
    // A coil is set with 0xFF00 and cleared with 0.
    return writeSingle(MODBUS_FC_WRITE_SINGLE_COIL, address, value ? 0xFF00 : 0);
}

bool ModbusClient::writeRegister(int address, std::uint16_t value)
{
    return writeSingle(MODBUS_FC_WRITE_SINGLE_REGISTER, address, value);
}

bool ModbusClient::writeSingle(int function, int address, int value)
{
    const auto pdu = pduOf(function, address, value);
    std::vector<std::uint8_t> answer;
    // The expected answer size is the size of the request PDU itself, 5 bytes.
    if (!transact(pdu, int(pdu.size()), answer))
        return false;
    // The server answers a single write with the request itself.
    if (answer != pdu)
        return failed(Failure::Garbled, QStringLiteral("Invalid data: the write was not echoed"));
    return true;
}

} // namespace quenvaris::runtime
