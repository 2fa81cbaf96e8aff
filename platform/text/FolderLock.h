#pragma once

#include "FileSteps.h"

#include <QString>

namespace quenvaris::platform {

// Keeps programs from reading a project's files while another one saves them, and from saving
// while another reads: an exclusive lock on the folder, which stays the same file when a save
// replaces the files in it. Waits at most timeoutMs for another program to let go.
class FolderLock
{
public:
    enum State { Locked, Busy, Unlockable };

    static constexpr int kDefaultWaitMs = 3000;

    FolderLock() = default;
    explicit FolderLock(const QString &folder, int timeoutMs = kDefaultWaitMs);
    State state() const { return m_state; }
    void release()
    {
        m_fd.reset();
        m_state = Unlockable;
    }

private:
    filesteps::Fd m_fd;
    State m_state = Unlockable;
};

} // namespace quenvaris::platform
