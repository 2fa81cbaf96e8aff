#pragma once

#include "JournalFormat.h"

#include <QString>

#include <ctime>

namespace quenvaris::platform {

// Where one step of a recorded save stands against the files on disk.
struct StepCheck
{
    enum State {
        Done,    // the target holds what the step writes
        ToDo,    // the target is as the save left it: the step may be repeated
        Changed, // anything else: the step would destroy something, and is not done
    };
    State state = Changed;
    QString why; // for Changed
};

// Checks a step without changing anything. A record without stamps (written before saves kept
// them) can only tell a file unchanged by its time: a target changed after recordTime counts as
// changed, and an in-place write is never repeated.
StepCheck checkStep(const JournalAction &action, bool stamped, const timespec &recordTime);

// Repeats a step that checked ToDo; 0 or errno.
int repeatStep(const JournalAction &action);

} // namespace quenvaris::platform
