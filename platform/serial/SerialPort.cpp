/*
 * Drives a serial device through termios, keeping the descriptor non-blocking so that every wait
 * is bounded by poll() and a deadline. open() accepts only terminal character devices, then
 * configure() applies the line format from the settings on each open. write() loops until all
 * bytes are accepted and then watches the output queue until it empties, while readByte() waits
 * for a single byte. Failures go through fail() to the error handler, and end of file or EIO marks
 * the line as hung up. close() discards both queues before closing the descriptor.
 */
#include "SerialPort.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace quenvaris::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Only these standard rates are mapped. Any other rate returns 0, which configure() reports as
// unsupported instead of applying.
speed_t speedOf(int baudRate)
{
    switch (baudRate) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

// Any count other than 5, 6 or 7 falls back to 8 data bits without an error.
tcflag_t dataBitsFlag(int bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                            - Clock::now());
    // Rounds down to whole milliseconds and clamps a passed deadline to 0, which poll() treats as
    // "return at once".
    return left.count() > 0 ? int(left.count()) : 0;
}

// tcdrain() has no time-out: a board that holds the line with flow control would keep the
// caller waiting for ever. The output queue is watched instead, up to the write's deadline.
bool drainedBy(int fd, Clock::time_point deadline)
{
    for (;;) {
        int queued = 0;
        if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return true; // empty, or a driver that keeps no count: nothing to wait for
        const int left = remainingMs(deadline);
        // Once the deadline has passed, this gives up with bytes still queued. Otherwise the queue
        // is checked again after at most 2 ms, or after the remaining time when that is shorter.
        if (left == 0)
            return false;
        ::usleep(useconds_t(std::min(left, 2) * 1000));
    }
}

} // namespace

SerialPort::SerialPort() = default;

SerialPort::~SerialPort()
{
    close();
}

QString SerialPort::devicePath(const QString &name)
{
    // Names are prefixed, never translated: 'ttyUSB0' becomes '/dev/ttyUSB0' and 'COM3' becomes
    // '/dev/COM3'.
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

void SerialPort::setPort(const QString &name)
{
    if (name == m_port)
        return;
    // Whether the port was open is read before close(), so a port that was closed beforehand stays
    // closed under the new name.
    const bool wasOpen = connected();
    close();
    m_port = name;
    if (wasOpen)
        open();
}

void SerialPort::fail(const QString &what, int error)
{
    // Without a handler the error is simply dropped, since nothing here throws.
    if (!m_onError)
        return;
    QString message = what;
    // An error of 0 marks a failure that has no errno, such as a path that is not a terminal, so
    // no system text is appended.
    if (error)
        message += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    m_onError(message);
}

bool SerialPort::open()
{
    if (connected())
        return true;
    // The flag is reset on every attempt, so it only ever describes the current connection.
    m_hungUp = false;
    const QString path = devicePath(m_port);
    const QByteArray nativePath = QFile::encodeName(path);
    // Non-blocking from the start: opening a modem line must not wait for carrier.
    const int fd = ::open(nativePath.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(QStringLiteral("Cannot open ") + path, errno);
        return false;
    }
    struct stat info{};
    // fstat() and isatty() together rule out ordinary files and non-terminal devices before any
    // setting is written.
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) || !::isatty(fd)) {
        ::close(fd);
        fail(path + QStringLiteral(" is not a serial port"));
        return false;
    }
    m_fd = fd;
    // configure() has already reported why it failed. The descriptor is closed and m_fd is reset
    // so that connected() stays false.
    if (!configure()) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

bool SerialPort::configure()
{
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        fail(QStringLiteral("Cannot read the settings of ") + devicePath(m_port), errno);
        return false;
    }
    ::cfmakeraw(&tio);
    // Every format bit that the settings control is cleared first, so no value left by cfmakeraw
    // or by a previous user of the device survives.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem status lines, so a missing carrier neither blocks the port nor
    // hangs it up; CREAD enables the receiver.
    tio.c_cflag |= CLOCAL | CREAD | dataBitsFlag(m_settings.dataBits);
    if (m_settings.parity != SerialSettings::Parity::None)
        tio.c_cflag |= PARENB | (m_settings.parity == SerialSettings::Parity::Odd ? PARODD : 0);
    // Any stop-bit count other than 2 gives one stop bit.
    if (m_settings.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    if (m_settings.hardwareFlowControl)
        tio.c_cflag |= CRTSCTS;
    // With software flow control off in both directions, the XON and XOFF characters pass through
    // as ordinary data.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // One-byte reads that give up after a tenth of a second; reads below wait with poll(),
    // which keeps the same rule while the descriptor stays non-blocking for writes.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 1;
    const speed_t speed = speedOf(m_settings.baudRate);
    // The rate is checked before tcsetattr(), so an unsupported rate leaves the device's settings
    // untouched.
    if (!speed) {
        fail(QStringLiteral("Unsupported baud rate %1").arg(m_settings.baudRate));
        return false;
    }
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        fail(QStringLiteral("Cannot apply the settings of ") + devicePath(m_port), errno);
        return false;
    }
    // Another program opening the board at the same time would mix its bytes with ours.
    ::ioctl(m_fd, TIOCEXCL);
    if (!m_settings.hardwareFlowControl) {
        // Pseudo-terminals have no modem lines; their refusal changes nothing.
        int lines = TIOCM_RTS | TIOCM_DTR;
        ::ioctl(m_fd, TIOCMBIC, &lines);
    }
    return true;
}

void SerialPort::close()
{
    if (!connected())
        return;
    ::tcflush(m_fd, TCIOFLUSH);
    ::close(m_fd);
    m_fd = -1;
}

void SerialPort::clearBuffers()
{
    if (!connected()) {
        fail(QStringLiteral("The port is not open"));
        return;
    }
    if (::tcflush(m_fd, TCIFLUSH) != 0)
        fail(QStringLiteral("Cannot clear the buffers of ") + devicePath(m_port), errno);
}

qint64 SerialPort::write(const QByteArray &bytes)
{
    if (!connected()) {
        fail(QStringLiteral("The port is not open"));
        return 0;
    }
    // One deadline covers both the write and the drain after it. With the defaults, 10 bytes give
    // 1000 + 10 * 100 = 2000 ms.
    const auto deadline = Clock::now()
                          + std::chrono::milliseconds(m_settings.writeTotalConstantMs
                                                      + qint64(bytes.size())
                                                            * m_settings.writeTotalMultiplierMs);
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + written,
                                  size_t(bytes.size() - written));
        // A partial write only advances the count, and the loop then retries the rest of the
        // bytes.
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN means the output queue is full, so it falls through to poll() and waits for room.
        // Any other error stops with the count written so far, and EIO also marks the line as hung
        // up.
        if (n < 0 && errno != EAGAIN) {
            if (errno == EIO)
                m_hungUp = true;
            fail(QStringLiteral("Cannot write to ") + devicePath(m_port), errno);
            return written;
        }
        pollfd p{m_fd, POLLOUT, 0};
        // A poll() interrupted by a signal goes round the loop and retries the write with whatever
        // time remains.
        const int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready == 0) {
            fail(QStringLiteral("Writing to %1 timed out").arg(devicePath(m_port)));
            return written;
        }
        if (ready < 0 && errno != EINTR) {
            fail(QStringLiteral("Cannot write to ") + devicePath(m_port), errno);
            return written;
        }
    }
    // This is reached only after every byte has been accepted. A drain time-out is reported, but
    // the full count is still returned.
    if (!drainedBy(m_fd, deadline))
        fail(QStringLiteral("Writing to %1 timed out").arg(devicePath(m_port)));
    return written;
}

int SerialPort::readByte(char &byte)
{
    if (!connected()) {
        fail(QStringLiteral("The port is not open"));
        return 0;
    }
    // For one byte, the time-out is readTotalConstantMs + readTotalMultiplierMs, which is 0 + 100
    // = 100 ms with the defaults.
    const auto deadline = Clock::now()
                          + std::chrono::milliseconds(m_settings.readTotalConstantMs
                                                      + m_settings.readTotalMultiplierMs);
    for (;;) {
        const ssize_t n = ::read(m_fd, &byte, 1);
        if (n == 1)
            return 1;
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (n < 0 && errno != EAGAIN)) {
            // End of file or EIO: the other end is gone (a pseudo-terminal's master closed,
            // a USB adapter pulled out).
            m_hungUp = true;
            fail(QStringLiteral("The line of %1 is gone").arg(devicePath(m_port)),
                 n < 0 ? errno : 0);
            return 0;
        }
        // After EAGAIN the remaining time is checked. A passed deadline returns 0 without calling
        // the handler, since a byte that does not arrive is not treated as an error.
        const int wait = remainingMs(deadline);
        if (wait <= 0)
            return 0;
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        // A poll() time-out is also silent, so a return of 0 here means only that nothing came.
        if (ready == 0)
            return 0;
        if (ready < 0 && errno != EINTR) {
            fail(QStringLiteral("Cannot read from ") + devicePath(m_port), errno);
            return 0;
        }
    }
}

} // namespace quenvaris::platform
