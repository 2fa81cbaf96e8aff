#pragma once

#include <QObject>

#include <functional>

namespace quenvaris::platform {

// Runs `call` later on the thread of `receiver`, through Qt's event queue; dropped when the
// receiver is destroyed first. The hand-over also passes a lock of ours, so that race checkers,
// which cannot see the event queue's own locking, see the queueing ordered before the call.
void queueOnThreadOf(QObject *receiver, std::function<void()> call);

} // namespace quenvaris::platform
