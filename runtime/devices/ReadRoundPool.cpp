#include "ReadRoundPool.h"

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quenvaris::runtime {

namespace {

constexpr auto kIdleLifetime = std::chrono::seconds(30);

class Pool
{
public:
    Pool()
        : m_maxThreads(qMax(16, 4 * QThread::idealThreadCount()))
    {}

    // Lives as long as the process: its threads end by themselves once idle.
    void start(std::function<void()> task)
    {
        std::lock_guard lock(m_lock);
        m_tasks.push_back(std::move(task));
        // An idle thread takes it, unless the idle ones are all spoken for already.
        if (int(m_tasks.size()) <= m_idle || m_threads >= m_maxThreads) {
            m_wake.notify_one();
            return;
        }
        ++m_threads;
        std::thread([this] { work(); }).detach();
    }

private:
    void work()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            if (m_tasks.empty()) {
                ++m_idle;
                const bool woken = m_wake.wait_for(lock, kIdleLifetime,
                                                   [this] { return !m_tasks.empty(); });
                --m_idle;
                if (!woken) {
                    --m_threads;
                    return;
                }
            }
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task(); // the tasks catch their own failures
            task = nullptr;
            lock.lock();
        }
    }

    const int m_maxThreads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    int m_threads = 0;
    int m_idle = 0;
};

Pool &pool()
{
    static Pool *instance = new Pool; // never freed: detached workers may still wait on it
    return *instance;
}

} // namespace

void startOnReadRoundPool(std::function<void()> task)
{
    pool().start(std::move(task));
}

} // namespace quenvaris::runtime
