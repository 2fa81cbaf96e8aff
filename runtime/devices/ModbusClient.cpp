#include "ModbusClient.h"

#include <modbus/modbus.h>

#include <sys/socket.h>

#include <cerrno>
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
    if (host.isEmpty())
        throw std::runtime_error("Cannot connect to a Modbus server: no host given");
    modbus_t *context = modbus_new_tcp_pi(node.constData(), service.constData());
    if (!context)
        throw std::runtime_error(
            QStringLiteral("Cannot connect to %1: %2").arg(where, QString::fromUtf8(
                                                                      modbus_strerror(errno)))
                .toStdString());
    modbus_set_slave(context, m_unitId);
    // libmodbus waits for the connection as long as for an answer.
    setTimeout(context, m_connectTimeoutMs);
    if (modbus_connect(context) == -1) {
        const QString reason = QString::fromUtf8(modbus_strerror(errno));
        modbus_free(context);
        throw std::runtime_error(
            QStringLiteral("Cannot connect to %1: %2").arg(where, reason).toStdString());
    }
    setTimeout(context, m_responseTimeoutMs);
    m_context = context;
    m_broken.store(false, std::memory_order_release);
    m_stale = false;
    m_socket.store(modbus_get_socket(context), std::memory_order_release);
}

void ModbusClient::abort()
{
    const int socket = m_socket.load(std::memory_order_acquire);
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

void ModbusClient::close()
{
    if (!m_context)
        return;
    m_socket.store(-1, std::memory_order_release);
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
    m_socket.store(-1, std::memory_order_release);
    modbus_close(m_context);
    setTimeout(m_context, m_connectTimeoutMs);
    const bool ok = modbus_connect(m_context) != -1;
    if (!ok)
        m_lastError = QString::fromUtf8(modbus_strerror(errno));
    setTimeout(m_context, m_responseTimeoutMs);
    m_broken.store(!ok, std::memory_order_release);
    if (ok)
        m_socket.store(modbus_get_socket(m_context), std::memory_order_release);
    return ok;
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
