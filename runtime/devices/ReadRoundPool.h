#pragma once

class QThreadPool;

namespace quenvaris::runtime {

// The worker threads of the polling devices' read rounds, apart from Qt's global pool so that
// slow protocol exchanges never starve other work.
QThreadPool &readRoundPool();

} // namespace quenvaris::runtime
