#include "RoundStatus.h"

#include <mutex>

namespace quenvaris::runtime {

RoundStatus::RoundStatus(QObject *device, std::function<void(const QString &)> show)
    : m_device(device)
    , m_show(std::move(show))
{}

namespace {

// Taken around handing a status text to the device's thread: the queue of Qt's events orders
// the two threads too, but the thread checker cannot see it.
std::mutex &handOverLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

void RoundStatus::failed(const QString &detail)
{
    {
        std::lock_guard lock(m_lock);
        if (detail == m_lastReported)
            return;
        m_lastReported = detail;
    }
    std::lock_guard handOver(handOverLock());
    QMetaObject::invokeMethod(
        m_device,
        [show = m_show, detail] {
            { std::lock_guard handedOver(handOverLock()); }
            try {
                show(detail);
            } catch (...) {
                // A status text that cannot be shown is not worth ending the program for.
            }
        },
        Qt::QueuedConnection);
}

void RoundStatus::succeeded()
{
    std::lock_guard lock(m_lock);
    m_lastReported.clear();
}

} // namespace quenvaris::runtime
