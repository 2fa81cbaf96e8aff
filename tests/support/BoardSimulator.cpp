/*
 * Simulates a serial board for tests. PtyPair runs socat to join two pseudo-terminals under the
 * paths host and board, and BoardSimulator opens the board end and serves the host from its own
 * thread. That thread reads bytes, paces them to a line rate, and treats each carriage return as
 * the end of a command. answer() records each command and replies from the replies and catalogue
 * that tests set under m_lock. stop(), which the destructor also runs, joins the thread before
 * closing the descriptor.
 */
#include "BoardSimulator.h"

#include "DeepCopy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace quenvaris::testing {

PtyPair::PtyPair(const QString &folder)
    : m_hostPath(folder + QStringLiteral("/host"))
    , m_boardPath(folder + QStringLiteral("/board"))
{}

PtyPair::~PtyPair()
{
    stop();
}

// Any earlier socat is stopped first. A false return after spawning still leaves m_socat set, so
// stop() or the destructor ends it.
bool PtyPair::start()
{
    stop();
    const QByteArray host = "pty,raw,echo=0,link=" + QFile::encodeName(m_hostPath);
    const QByteArray board = "pty,raw,echo=0,link=" + QFile::encodeName(m_boardPath);
    // raw,echo=0 passes bytes unchanged and does not echo the host's writes back to it.
    char *argv[] = {const_cast<char *>("socat"), const_cast<char *>(host.constData()),
                    const_cast<char *>(board.constData()), nullptr};
    // socat keeps no output pipe of the test open: a test that dies leaves no reader waiting.
    posix_spawn_file_actions_t files;
    ::posix_spawn_file_actions_init(&files);
    ::posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "socat", &files, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return false;
    m_socat = pid;
    QElapsedTimer clock;
    clock.start();
    // socat creates the links shortly after it starts, so their existence is polled every 5 ms for
    // up to 5 s.
    while (clock.elapsed() < 5000) {
        if (QFileInfo::exists(m_hostPath) && QFileInfo::exists(m_boardPath))
            return true;
        QThread::msleep(5);
    }
    return false;
}

void PtyPair::stop()
{
    if (!m_socat)
        return;
    ::kill(m_socat, SIGTERM);
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    // WNOHANG lets a stuck socat be killed after 5 s, and every path still reaps the child.
    while (::waitpid(m_socat, &status, WNOHANG) == 0) {
        // A socat stopped or starved by a loaded machine must not hold the test for ever.
        if (clock.elapsed() > 5000) {
            ::kill(m_socat, SIGKILL);
            ::waitpid(m_socat, &status, 0);
            break;
        }
        QThread::msleep(5);
    }
    m_socat = 0;
    // Removing the links keeps a later start() from mistaking stale links for fresh ones.
    QFile::remove(m_hostPath);
    QFile::remove(m_boardPath);
}

// Returns true as soon as at least count bytes wait unread at the host. It returns false on
// time-out or if the path cannot be opened.
bool PtyPair::waitForBytesAtHost(int count, int timeoutMs) const
{
    // A second descriptor of the host's terminal sees the same input queue, without taking
    // anything from it.
    const int fd = ::open(QFile::encodeName(m_hostPath).constData(),
                          O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    bool there = false;
    while (!there && clock.elapsed() < timeoutMs) {
        int waiting = 0;
        there = ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting >= count;
        if (!there)
            QThread::msleep(2);
    }
    ::close(fd);
    return there;
}

BoardSimulator::BoardSimulator(const QString &devicePath)
    : m_path(devicePath)
{}

BoardSimulator::~BoardSimulator()
{
    stop();
}

bool BoardSimulator::start()
{
    // Stopping first means a second start() joins the old thread and closes the old descriptor.
    stop();
    // Non-blocking: a host that stops reading fills the line, and a write blocked on it would
    // keep stop() from ever joining the thread (socat holds what it cannot pass on).
    m_fd = ::open(QFile::encodeName(m_path).constData(),
                  O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        return false;
    // Raw mode turns off line editing and CR translation, so each '\r' that ends a command arrives
    // as sent.
    termios tio{};
    ::tcgetattr(m_fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_fd, TCSANOW, &tio);
    m_stop = false;
    m_lineGone = false;
    m_lineFree = std::chrono::steady_clock::now();
    m_thread = std::thread([this] { run(); });
    return true;
}

void BoardSimulator::stop()
{
    // run() and writeByte() check m_stop at least every 20 ms, so the join returns soon after.
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void BoardSimulator::setValue(const QByteArray &id, const QByteArray &value)
{
    // The CRLF ends the line as the board would; value() strips it again.
    setReply(id, value + "\r\n");
}

void BoardSimulator::setReply(const QByteArray &id, const QByteArray &bytes)
{
    std::lock_guard lock(m_lock);
    m_replies[id] = deepCopy(bytes);
}

void BoardSimulator::setCatalogue(const QByteArray &frame)
{
    std::lock_guard lock(m_lock);
    m_catalogue = deepCopy(frame);
}

void BoardSimulator::sendUnasked(const QByteArray &bytes)
{
    send(bytes);
}

QList<QByteArray> BoardSimulator::commands() const
{
    std::lock_guard lock(m_lock);
    return deepCopy(m_commands);
}

bool BoardSimulator::waitForCommands(int count, int timeoutMs) const
{
    // The predicate is checked under the lock, so commands received before the call count too. The
    // result is false if fewer than count arrive within the time-out.
    std::unique_lock lock(m_lock);
    return m_received.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return m_commands.size() >= count; });
}

QByteArray BoardSimulator::value(const QByteArray &id) const
{
    std::lock_guard lock(m_lock);
    QByteArray reply = deepCopy(m_replies.value(id));
    if (reply.endsWith("\r\n"))
        reply.chop(2);
    return reply;
}

void BoardSimulator::pace(qsizetype bytes)
{
    const int rate = m_lineRate.load();
    // A rate of zero or below turns pacing off.
    if (rate <= 0)
        return;
    // The line carries one byte after the other: a byte starts when the previous has left.
    // A sleep ends a little late; only a line idle for longer than a byte starts afresh, so
    // those late wake-ups do not add up over a reply.
    const auto byteTime = std::chrono::nanoseconds(1000000000LL / rate);
    const auto now = std::chrono::steady_clock::now();
    if (m_lineFree + byteTime < now)
        m_lineFree = now;
    m_lineFree += byteTime * bytes;
    std::this_thread::sleep_until(m_lineFree);
}

void BoardSimulator::send(const QByteArray &bytes)
{
    if (m_fd < 0)
        return;
    // A failed write abandons the rest of the reply.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        pace(1);
        if (!writeByte(bytes[i]))
            return;
    }
}

bool BoardSimulator::writeByte(char byte)
{
    while (!m_stop.load()) {
        const ssize_t n = ::write(m_fd, &byte, 1);
        if (n == 1)
            return true;
        // EAGAIN means socat cannot take more yet, so the loop polls up to 20 ms for room and
        // retries until stop is asked.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{m_fd, POLLOUT, 0};
        ::poll(&p, 1, 20);
    }
    return false;
}

void BoardSimulator::answer(const QByteArray &command)
{
    QByteArray reply;
    {
        std::lock_guard lock(m_lock);
        m_commands << deepCopy(command);
        m_received.notify_all();
        // A bare CR gets the catalogue. "id=value" stores value plus CRLF and sends nothing, and
        // any other command gets its stored reply. An unknown id yields an empty reply, so nothing
        // is sent.
        if (command.isEmpty()) {
            reply = deepCopy(m_catalogue);
        } else if (const qsizetype eq = command.indexOf('='); eq >= 0) {
            m_replies[command.left(eq)] = command.mid(eq + 1) + "\r\n";
            return;
        } else {
            reply = deepCopy(m_replies.value(command));
        }
    }
    // Sending outside the lock keeps a slow paced reply from blocking tests that call setReply()
    // or commands(). m_silent drops replies but still records the commands.
    if (!m_silent.load())
        send(reply);
}

void BoardSimulator::run()
{
    // pending carries the bytes since the last CR across reads.
    QByteArray pending;
    while (!m_stop.load()) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 20);
        if (ready <= 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // A read of 0 or a hard error means the line has closed, so m_lineGone is set and the
        // thread ends.
        if (n <= 0) {
            m_lineGone = true;
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            // Incoming bytes are paced on the same m_lineFree clock as sending, so receiving a
            // command takes line time before it is answered.
            pace(1);
            if (buffer[i] == '\r') {
                answer(pending);
                pending.clear();
            } else {
                pending += buffer[i];
            }
        }
    }
}

} // namespace quenvaris::testing
