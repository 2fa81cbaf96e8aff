#include "FolderLock.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace quenvaris::platform {

using namespace filesteps;

FolderLock::FolderLock(const QString &folder, int timeoutMs)
{
    Fd fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return; // a folder that cannot be opened is read or written unguarded, as before
    const QDeadlineTimer deadline(timeoutMs);
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (deadline.hasExpired()) {
            m_state = Busy;
            return;
        }
        QThread::msleep(10);
    }
    m_fd = std::move(fd);
    m_state = Locked;
}

} // namespace quenvaris::platform
