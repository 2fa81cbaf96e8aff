#pragma once

#include <functional>

namespace quenvaris::runtime {

// Runs the task on the worker threads of the polling devices' read rounds: threads apart from
// Qt's pools so that slow protocol exchanges never starve other work. Rounds mostly wait for
// serial lines, HTTP and Modbus answers, so more rounds than cores may run at once; a new thread
// starts when every thread is busy, and an idle one ends after a while.
// The workers are plain standard threads handed their tasks under a standard lock: race checkers
// see all that was done before a start ordered before the task (Qt's pools hand work over and
// name their threads in ways that they cannot see).
void startOnReadRoundPool(std::function<void()> task);

} // namespace quenvaris::runtime
