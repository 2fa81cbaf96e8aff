#pragma once

#include "runtime/arduino/Arduino.h"

#include "platform/serial/SerialPort.h"

#include <atomic>
#include <mutex>

namespace quenvaris::runtime {

// A board on a serial port. The port starts closed, named "COM1", at 9600 baud. Port errors
// never raise: the link keeps the last one for its device to report.
//
// Threads: the device's read round runs its exchanges on a worker thread while opening,
// closing, renaming, value writes and the catalogue come from the main thread. One lock around
// each whole exchange (command and reply) keeps a main-thread command from taking the reply a
// read is waiting for, and closing or renaming waits for the exchange under way.
class TZELSerial : public TZELGenericArduinoProtocol
{
public:
    TZELSerial();

    // Answers whether the port is open afterwards; does nothing when it is open.
    bool Open();
    void Close();
    bool Connected() const { return m_connected.load(std::memory_order_acquire); }
    QString Port() const;
    // An open port moves to the new name; a closed one only records it.
    void SetPort(const QString &name);

    // The last port error since the previous call, or empty; for status texts.
    QString takeFailure();
    // Whether the other end went away while the port was open.
    bool lineGone() const { return m_lineGone.load(std::memory_order_acquire); }

protected:
    // Held for the whole of one exchange.
    using Exchange = std::lock_guard<std::mutex>;
    std::mutex &exchangeLock() { return m_exchange; }

    // Port primitives; the caller holds the exchange lock.
    // Clears the input buffer, then writes one byte per character (the low 8 bits of each UTF-16
    // code unit) and waits until they have left.
    qint64 sendBytes(const QByteArray &bytes);
    // 1 and the byte, or 0 after 100 ms of silence or a failed read.
    int readByte(char &byte);

    platform::SerialPort &ComPort() { return m_port; }

private:
    void recordFailure(const QString &message);
    void publishState();

    std::mutex m_exchange;
    platform::SerialPort m_port; // under m_exchange

    mutable std::mutex m_stateLock;
    QString m_portName;           // under m_stateLock; a copy for the main thread
    QString m_failure;            // under m_stateLock
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_lineGone{false};
};

// The low 8 bits of each UTF-16 code unit, as the boards read them.
QByteArray toLineBytes(const QString &text);

} // namespace quenvaris::runtime
