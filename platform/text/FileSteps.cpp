#include "FileSteps.h"

#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quenvaris::platform {

namespace {
std::atomic<SaveStepHook> g_hook{nullptr};
} // namespace

void setSaveStepHook(SaveStepHook hook)
{
    g_hook.store(hook);
}

namespace filesteps {

Fd &Fd::operator=(Fd &&other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

void Fd::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int step(const char *name, const QString &path)
{
    const SaveStepHook hook = g_hook.load();
    return hook ? hook(name, path) : 0;
}

int createLocked(Fd &fd, const QString &path, mode_t mode)
{
    if (int error = step("create", path))
        return error;
    Fd made(::open(encoded(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (made.get() < 0)
        return errno;
    // A new file nobody else has opened yet: the lock cannot be refused.
    ::flock(made.get(), LOCK_EX | LOCK_NB);
    fd = std::move(made);
    return 0;
}

int writeAll(int fd, const QByteArray &bytes)
{
    if (int error = step("write", QString()))
        return error;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done),
                                   off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

int syncFile(int fd)
{
    if (int error = step("fsync", QString()))
        return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int renameFile(const QString &from, const QString &to)
{
    if (int error = step("rename", to))
        return error;
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
}

int removeFile(const QString &path)
{
    if (int error = step("unlink", path))
        return error;
    return ::unlink(encoded(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

int linkFile(const QString &from, const QString &to)
{
    if (int error = step("link", to))
        return error;
    return ::link(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
}

int syncFolder(const QString &folder)
{
    if (int error = step("fsync folder", folder))
        return error;
    Fd fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    // Some file systems cannot sync a folder; their renames are then as safe as they get.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

int overwrite(const QString &path, const QByteArray &bytes)
{
    if (int error = step("open in place", path))
        return error;
    // Never through a link or into a FIFO: the file written is the one the save checked.
    Fd fd(::open(encoded(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    // Not truncated first: until the new text is complete the old one's blocks stay
    // allocated, so writing the old text back cannot run out of space.
    if (int error = writeAll(fd.get(), bytes))
        return error;
    if (int error = step("truncate", path))
        return error;
    if (::ftruncate(fd.get(), off_t(bytes.size())) != 0)
        return errno;
    return syncFile(fd.get());
}

int createWhole(Fd &fd, const QString &path, const QByteArray &bytes, mode_t mode)
{
    int error = createLocked(fd, path, mode);
    if (!error)
        error = writeAll(fd.get(), bytes);
    if (!error)
        error = syncFile(fd.get());
    if (error && fd.get() >= 0) {
        ::unlink(encoded(path).constData());
        fd.reset();
    }
    return error;
}

QString temporaryName(const QString &folder, const QString &suffix)
{
    // The process id keeps apart the names of a process and its forks, which go on from the
    // same state of the random generator.
    return folder
           + QStringLiteral("/.~qv%1-%2")
                 .arg(::getpid(), 0, 16)
                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
           + suffix;
}

bool lockedElsewhere(const QString &path)
{
    Fd fd(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return false;
    // Locks of one open file description: a file this process holds open reads as locked
    // too, through its own earlier descriptor.
    return ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

} // namespace filesteps
} // namespace quenvaris::platform
