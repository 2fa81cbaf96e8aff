#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace quenvaris::platform {

// Line format and time-outs of a serial port; applied at every open.
struct SerialSettings
{
    enum class Parity { None, Odd, Even };

    int baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
    // RTS/CTS handshake; without it RTS and DTR are held inactive. XON/XOFF is never used.
    bool hardwareFlowControl = false;
    // A read of n bytes gives up after readTotalConstantMs + n * readTotalMultiplierMs.
    int readTotalConstantMs = 0;
    int readTotalMultiplierMs = 100;
    // Kept with the settings; reads of one byte never wait between bytes.
    int readIntervalMs = 1000;
    // A write of n bytes gives up after writeTotalConstantMs + n * writeTotalMultiplierMs.
    int writeTotalConstantMs = 1000;
    int writeTotalMultiplierMs = 100;
};

// A serial port on termios. Errors never raise: they go to the error handler, and the call
// that met them does nothing (open) or moves no byte (read, write). Not thread-safe: the owner
// serialises every call.
class SerialPort
{
public:
    using ErrorHandler = std::function<void(const QString &message)>;

    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort &) = delete;
    SerialPort &operator=(const SerialPort &) = delete;

    // "COM3" or "ttyUSB0" names a device under /dev/; a name beginning with "/" is a path.
    QString port() const { return m_port; }
    // A new name moves an open port: it is closed and opened again under that name.
    void setPort(const QString &name);
    static QString devicePath(const QString &name);

    SerialSettings &settings() { return m_settings; }
    const SerialSettings &settings() const { return m_settings; }

    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

    // Does nothing when open. Only character devices that are terminals are opened, so a name
    // that points at an ordinary file never has commands written into it.
    bool open();
    // Pending input and output are abandoned.
    void close();
    bool connected() const { return m_fd >= 0; }
    // Whether the other end went away since the port was opened (an unplugged board).
    bool hungUp() const { return m_hungUp; }

    // Discards received bytes not yet read. No written byte is ever pending here, as every
    // write waits until its bytes have left; discarding output as well would drop a command
    // that a pseudo-terminal had taken but not yet handed to its other end.
    void clearBuffers();
    // Writes all bytes and waits until they have left; answers how many were written.
    qint64 write(const QByteArray &bytes);
    // One byte into `byte`: 1, or 0 when none came within the read time-out or the read failed.
    int readByte(char &byte);

private:
    void fail(const QString &what, int error = 0);
    bool configure();

    QString m_port = QStringLiteral("COM1");
    SerialSettings m_settings;
    ErrorHandler m_onError;
    int m_fd = -1;
    bool m_hungUp = false;
};

} // namespace quenvaris::platform
