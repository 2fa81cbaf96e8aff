/*
 * Pieces of the serial transport. toLineBytes narrows text to bytes. TZELSerial wraps a port
 * object so that open, close and port changes run under the exchange lock, while the port name and
 * the last failure sit under a separate state lock. After each port operation, publishState copies
 * the port's connected and hung-up flags into atomics that can be read without either lock.
 */
#include "ICustomSerial.h"

namespace quenvaris::runtime {

QByteArray toLineBytes(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return bytes;
}

TZELSerial::TZELSerial()
{
    m_portName = m_port.port();
    // Port errors are stored, and takeFailure hands each one out once.
    m_port.setErrorHandler([this](const QString &message) { recordFailure(message); });
}

void TZELSerial::recordFailure(const QString &message)
{
    std::lock_guard lock(m_stateLock);
    m_failure = message;
}

QString TZELSerial::takeFailure()
{
    std::lock_guard lock(m_stateLock);
    return std::exchange(m_failure, QString());
}

void TZELSerial::publishState()
{
    // Release stores pair with acquire loads elsewhere, so readers see flags that are no older
    // than the last port operation.
    m_connected.store(m_port.connected(), std::memory_order_release);
    m_lineGone.store(m_port.hungUp(), std::memory_order_release);
}

bool TZELSerial::Open()
{
    Exchange lock(m_exchange);
    m_port.open();
    publishState();
    return m_port.connected();
}

void TZELSerial::Close()
{
    Exchange lock(m_exchange);
    m_port.close();
    publishState();
}

QString TZELSerial::Port() const
{
    std::lock_guard lock(m_stateLock);
    return m_portName;
}

void TZELSerial::SetPort(const QString &name)
{
    Exchange lock(m_exchange);
    {
        std::lock_guard state(m_stateLock);
        m_portName = name;
    }
    m_port.setPort(name);
    publishState();
}

qint64 TZELSerial::sendBytes(const QByteArray &bytes)
{
    // Pending buffers are cleared before each write, so bytes left from earlier traffic are not
    // read after this command.
    m_port.clearBuffers();
    const qint64 written = m_port.write(bytes);
    publishState();
    return written;
}

int TZELSerial::readByte(char &byte)
{
    const int n = m_port.readByte(byte);
    // A successful read skips the republish; only a read of zero bytes refreshes the connected and
    // hung-up flags.
    if (!n)
        publishState();
    return n;
}

} // namespace quenvaris::runtime
