/*
 * Posts a call to a receiver's thread, holding one mutex while posting and taking the same mutex
 * again before the call runs.
 */
#include "QueuedCall.h"

#include <mutex>

namespace quenvaris::platform {

namespace {

std::mutex &handOverLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

void queueOnThreadOf(QObject *receiver, std::function<void()> call)
{
    std::lock_guard handOver(handOverLock());
    QMetaObject::invokeMethod(
        receiver,
        [call = std::move(call)] {
            {
                // Released at once, so the call itself runs without the lock.
                std::lock_guard handedOver(handOverLock());
            }
            call();
        },
        Qt::QueuedConnection);
}

} // namespace quenvaris::platform
