#include "ReadRoundPool.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <mutex>

namespace quenvaris::runtime {

namespace {

struct PendingRounds
{
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

PendingRounds &pendingRounds()
{
    // Never destroyed: pool threads may still look at it while the program exits.
    static auto *pending = new PendingRounds;
    return *pending;
}

// Started once per queued task; takes the oldest. It holds no data of its own: the pool's
// thread reads nothing the starting thread wrote before the lock below.
class NextRound : public QRunnable
{
public:
    NextRound() { setAutoDelete(false); }

    void run() override
    {
        std::function<void()> task;
        {
            PendingRounds &pending = pendingRounds();
            const std::lock_guard lock(pending.mutex);
            if (pending.tasks.empty())
                return;
            task = std::move(pending.tasks.front());
            pending.tasks.pop_front();
        }
        task();
    }
};

} // namespace

QThreadPool &readRoundPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        // Rounds mostly wait for serial lines, HTTP and Modbus answers: more rounds than cores
        // may run at once.
        p->setMaxThreadCount(qMax(16, 4 * QThread::idealThreadCount()));
        // No pool name: Qt copies it into each new thread's name from that thread, unsynchronised
        // with the next thread doing the same.
        return p;
    }();
    return *pool;
}

void startReadRound(std::function<void()> task)
{
    static NextRound next;
    {
        PendingRounds &pending = pendingRounds();
        const std::lock_guard lock(pending.mutex);
        pending.tasks.push_back(std::move(task));
    }
    readRoundPool().start(&next);
}

} // namespace quenvaris::runtime
