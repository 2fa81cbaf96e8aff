#pragma once

#include "platform/text/FileSteps.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quenvaris::testing {

// A save run in a child process that is killed (SIGKILL, as by a power loss or the task
// manager) just before the step-th system call of the save that changes the disk.
class KilledSave
{
public:
    enum Outcome { Killed, Finished, Failed };

    // faults, when given, answers an errno for steps that are to fail instead.
    static Outcome run(int step, const std::function<void()> &save,
                       platform::SaveStepHook faults = nullptr)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            s_stop = step;
            s_faults = faults;
            platform::setSaveStepHook(&KilledSave::hook);
            try {
                save();
            } catch (const std::exception &e) {
                std::fprintf(stderr, "KilledSave: %s\n", e.what());
                ::_exit(2);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return Killed;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Finished : Failed;
    }

private:
    static int hook(const char *step, const QString &path)
    {
        if (--s_stop == 0)
            ::kill(::getpid(), SIGKILL);
        return s_faults ? s_faults(step, path) : 0;
    }

    static inline int s_stop = 0;
    static inline platform::SaveStepHook s_faults = nullptr;
};

} // namespace quenvaris::testing
