#include "ModbusClient.h"

#include <modbus/modbus.h>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quenvaris::runtime {

namespace {

void setTimeout(modbus_t *context, int ms)
{
    modbus_set_response_timeout(context, uint32_t(ms / 1000), uint32_t(ms % 1000) * 1000);
}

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
    if (family != AF_INET)
        return;
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    const int lowDelay = IPTOS_LOWDELAY;
    ::setsockopt(socket, IPPROTO_IP, IP_TOS, &lowDelay, sizeof lowDelay);
}

const QString kAborted = QStringLiteral("Connection closed by the program");

} // namespace

ModbusClient::ModbusClient() = default;

ModbusClient::~ModbusClient()
{
    close();
}

void ModbusClient::setResponseTimeoutMs(int value)
{
    m_responseTimeoutMs = value;
    if (m_context)
        setTimeout(m_context, value);
}

void ModbusClient::open(const QString &host, quint16 port)
{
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
    if (const int rc = ::getaddrinfo(node.constData(), service.constData(), &hints, &found))
        fail(QStringLiteral("host name not found (%1)")
                 .arg(QString::fromLocal8Bit(gai_strerror(rc))));
    m_addresses.clear();
    for (const addrinfo *a = found; a; a = a->ai_next) {
        Address address{};
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        address.family = a->ai_family;
        address.protocol = a->ai_protocol;
        m_addresses.push_back(address);
    }
    ::freeaddrinfo(found);

    // The context frames the requests; the connection is made here, where abort() can end it.
    modbus_t *context = modbus_new_tcp_pi(node.constData(), service.constData());
    if (!context)
        fail(QString::fromUtf8(modbus_strerror(errno)));
    modbus_set_slave(context, m_unitId);
    setTimeout(context, m_responseTimeoutMs);
    {
        std::lock_guard lock(m_socketLock);
        m_aborted = false;
    }
    const int socket = connectToServer();
    if (socket < 0) {
        modbus_free(context);
        fail(m_lastError);
    }
    modbus_set_socket(context, socket);
    m_context = context;
    m_broken.store(false, std::memory_order_release);
    m_stale = false;
}

int ModbusClient::connectToServer()
{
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
        if (watchSocket(socket) && connectSocket(socket, address) && !aborted())
            return socket;
        watchSocket(-1);
        ::close(socket);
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
    int error = ::connect(socket, to, address.length) == 0 ? 0 : errno;
    // An abort() that came before the connection began found nothing to end yet.
    if (error == EINPROGRESS && !aborted()) {
        pollfd writable{socket, POLLOUT, 0};
        int ready = 0;
        do {
            ready = ::poll(&writable, 1, m_connectTimeoutMs);
        } while (ready < 0 && errno == EINTR);
        socklen_t size = sizeof error;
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
    watchSocket(-1);
    modbus_close(m_context);
    modbus_free(m_context);
    m_context = nullptr;
}

bool ModbusClient::finish(int result)
{
    m_garbled = false;
    if (result != -1)
        return true;
    const int error = errno;
    m_lastError = QString::fromUtf8(modbus_strerror(error));
    if (breaksLink(error)) {
        m_broken.store(true, std::memory_order_release);
    } else if (error < MODBUS_ENOBASE + 1 || error > MODBUS_ENOBASE + 11) {
        m_stale = true; // anything but an exception response leaves the stream out of step
        m_garbled = error != ETIMEDOUT;
    }
    return false;
}

bool ModbusClient::reconnect()
{
    if (!isOpen())
        return false;
    m_stale = false;
    watchSocket(-1);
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

bool ModbusClient::readCoils(int start, int count, std::vector<std::uint8_t> &out)
{
    if (!ready())
        return false;
    out.resize(size_t(count));
    return finish(modbus_read_bits(m_context, start, count, out.data()));
}

bool ModbusClient::readHoldingRegisters(int start, int count, std::vector<std::uint16_t> &out)
{
    if (!ready())
        return false;
    out.resize(size_t(count));
    return finish(modbus_read_registers(m_context, start, count, out.data()));
}

bool ModbusClient::writeCoil(int address, bool value)
{
    if (!ready())
        return false;
    return finish(modbus_write_bit(m_context, address, value ? 1 : 0));
}

bool ModbusClient::writeRegister(int address, std::uint16_t value)
{
    if (!ready())
        return false;
    return finish(modbus_write_register(m_context, address, value));
}

} // namespace quenvaris::runtime
