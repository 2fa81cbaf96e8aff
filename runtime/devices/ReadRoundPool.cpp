#include "ReadRoundPool.h"

#include <QThread>
#include <QRunnable>
#include <QThreadPool>

#include <deque>
#include <mutex>

namespace quenvaris::runtime {

namespace {

std::mutex &queueLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::function<void()>> &queue()
{
    static std::deque<std::function<void()>> tasks;
    return tasks;
}

// One call per task started; the tasks run in the order they were started.
void runNextTask()
{
    std::function<void()> task;
    {
        std::lock_guard lock(queueLock());
        task = std::move(queue().front());
        queue().pop_front();
    }
    task();
}

// Started once per task and never freed: nothing of the pool's own is made on one thread and
// freed on another.
class NextTask : public QRunnable
{
public:
    NextTask() { setAutoDelete(false); }
    void run() override { runNextTask(); }
};

} // namespace

void startOnReadRoundPool(std::function<void()> task)
{
    {
        std::lock_guard lock(queueLock());
        queue().push_back(std::move(task));
    }
    static NextTask next;
    readRoundPool().start(&next);
}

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

} // namespace quenvaris::runtime
