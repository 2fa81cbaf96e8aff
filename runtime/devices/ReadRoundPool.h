#pragma once

#include <functional>

class QThreadPool;

namespace quenvaris::runtime {

// The worker threads of the polling devices' read rounds, apart from Qt's global pool so that
// slow protocol exchanges never starve other work.
QThreadPool &readRoundPool();

// Runs `task` on a thread of that pool. The task passes through a queue of ours under a lock
// that race checkers see, so that what the caller did before visibly happens before the task
// (Qt hands work to its threads under locks they cannot see).
void startReadRound(std::function<void()> task);

} // namespace quenvaris::runtime
