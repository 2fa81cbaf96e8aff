#pragma once

#include <functional>

class QThreadPool;

namespace quenvaris::runtime {

// The worker threads of the polling devices' read rounds, apart from Qt's global pool so that
// slow protocol exchanges never starve other work.
QThreadPool &readRoundPool();

// Runs the task on the read-round pool. The task goes to the worker through a queue under a
// standard lock, so that race checkers see everything done before the start ordered before the
// task (Qt's pool hands its work over through locks that they cannot see).
void startOnReadRoundPool(std::function<void()> task);

} // namespace quenvaris::runtime
