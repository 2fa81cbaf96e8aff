#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <fstream>

namespace quenvaris::testing {

// How many times slower the thread-checked build runs the same code: bounds on CPU time are
// widened by it there.
#if defined(__SANITIZE_THREAD__)
constexpr double kCheckedBuildSlowdown = 4.0;
#else
constexpr double kCheckedBuildSlowdown = 1.0;
#endif

// Milliseconds the calling thread has spent ready to run while other programs had the
// processors (the kernel's run-queue wait): on a busy machine, that part of a late tick is
// not the program's doing. 0 where the kernel does not say.
inline qint64 runQueueWaitMs()
{
    std::ifstream stat("/proc/thread-self/schedstat");
    long long onCpuNs = 0;
    long long waitingNs = 0;
    if (!(stat >> onCpuNs >> waitingNs))
        return 0;
    return waitingNs / 1000000;
}

// How late the main thread answers a 100 ms timer, from construction (or restart()) on, not
// counting the time the machine kept it waiting for a processor.
struct TickWatch
{
    static constexpr int intervalMs = 100;
    QElapsedTimer sinceTick;
    qint64 waitedBefore = 0;
    qint64 longestGap = 0;
    QTimer ticker;

    TickWatch()
    {
        ticker.setInterval(intervalMs);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            const qint64 waited = runQueueWaitMs();
            longestGap = std::max(longestGap, sinceTick.restart() - (waited - waitedBefore));
            waitedBefore = waited;
        });
        restart();
    }
    void restart()
    {
        longestGap = 0;
        resume();
    }
    // Leaves out a stretch the caller keeps the main thread busy on purpose.
    void pause() { ticker.stop(); }
    void resume()
    {
        waitedBefore = runQueueWaitMs();
        sinceTick.start();
        ticker.start();
    }
    qint64 longestLate() const { return std::max<qint64>(0, longestGap - intervalMs); }
};

// Counts the paint events of the widgets it is installed on.
struct PaintCounter : QObject
{
    quint64 paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace quenvaris::testing
