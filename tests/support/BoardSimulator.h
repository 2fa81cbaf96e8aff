#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quenvaris::testing {

// Two linked pseudo-terminals made by socat: the program under test opens hostPath(), a board
// simulator opens boardPath(). Stopping socat is pulling the cable: both ends hang up and the
// two names go; starting it again plugs a board back in under the same names.
class PtyPair
{
public:
    explicit PtyPair(const QString &folder);
    ~PtyPair();

    bool start();
    void stop();
    QString hostPath() const { return m_hostPath; }
    QString boardPath() const { return m_boardPath; }
    // Until the host's end holds at least `count` bytes that the program has not read yet.
    bool waitForBytesAtHost(int count, int timeoutMs = 5000) const;

private:
    QString m_hostPath;
    QString m_boardPath;
    // Started with posix_spawn: a forked copy of this process that runs code of its own before
    // exec confuses the thread-race checker's view of the parent.
    int m_socat = 0;
};

// A board's sketch on the far end of a serial line. It answers "id CR" with the item's reply
// bytes, stores "id=value CR" (the item then answers value CR LF) and answers a lone CR with
// its catalogue frame. An item without reply bytes stays silent, and so does the whole board
// while silent() is set; reply bytes are sent as given, so a test can cut a reply short, send
// garbage or bytes above 127.
class BoardSimulator
{
public:
    explicit BoardSimulator(const QString &devicePath);
    ~BoardSimulator();

    bool start();
    void stop();

    // The item answers value CR LF.
    void setValue(const QByteArray &id, const QByteArray &value);
    // The item answers exactly these bytes (none: silence).
    void setReply(const QByteArray &id, const QByteArray &bytes);
    void setCatalogue(const QByteArray &frame);
    void setSilent(bool silent) { m_silent.store(silent); }
    // Paces what the line carries: every byte received or sent takes 1/charsPerSecond, as on
    // a real line (a pseudo-terminal has none of its own). 0: no pacing.
    void setLineRate(int charsPerSecond) { m_lineRate.store(charsPerSecond); }
    // Sends bytes that nobody asked for.
    void sendUnasked(const QByteArray &bytes);

    // Every command received, without its CR, in order.
    QList<QByteArray> commands() const;
    // Until `count` commands have been received.
    bool waitForCommands(int count, int timeoutMs = 5000) const;
    QByteArray value(const QByteArray &id) const;
    // The board's end hung up (the line was cut).
    bool lineGone() const { return m_lineGone.load(); }

private:
    void run();
    void answer(const QByteArray &command);
    void send(const QByteArray &bytes);
    // False when the line failed or stop() was called while the line was full.
    bool writeByte(char byte);
    void pace(qsizetype bytes);

    QString m_path;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_lineGone{false};
    std::atomic<int> m_lineRate{0};
    std::chrono::steady_clock::time_point m_lineFree;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_received;
    QMap<QByteArray, QByteArray> m_replies; // under m_lock
    QByteArray m_catalogue;                  // under m_lock
    QList<QByteArray> m_commands;            // under m_lock
};

} // namespace quenvaris::testing
