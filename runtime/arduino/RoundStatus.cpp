#include "RoundStatus.h"

#include "platform/core/QueuedCall.h"

namespace quenvaris::runtime {

RoundStatus::RoundStatus(QObject *device, std::function<void(const QString &)> show)
    : m_device(device)
    , m_show(std::move(show))
{}

void RoundStatus::failed(const QString &detail)
{
    {
        std::lock_guard lock(m_lock);
        if (detail == m_lastReported)
            return;
        m_lastReported = detail;
    }
    platform::queueOnThreadOf(m_device, [show = m_show, detail] {
        try {
            show(detail);
        } catch (...) {
            // A status text that cannot be shown is not worth ending the program for.
        }
    });
}

void RoundStatus::succeeded()
{
    std::lock_guard lock(m_lock);
    m_lastReported.clear();
}

} // namespace quenvaris::runtime
