#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace quenvaris::platform {

// Called with the step's name and the file it acts on before each system call of a save that
// changes the disk; an answer other than 0 makes that step fail with it as errno. Tests stop or
// fail saves there.
using SaveStepHook = int (*)(const char *step, const QString &path);
void setSaveStepHook(SaveStepHook hook);

// The system calls of a save. Each answers 0 or the errno of its failure.
namespace filesteps {

class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {}
    ~Fd() { reset(); }
    Fd(Fd &&other) noexcept
        : m_fd(other.release())
    {}
    Fd &operator=(Fd &&other) noexcept;
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd;
};

QByteArray encoded(const QString &path);
QString errnoText(int error);

int step(const char *name, const QString &path);
// Opens with O_CLOEXEC added; a file made here holds an exclusive lock as long as it is open,
// which tells recovery in another process that its save is still running.
int createLocked(Fd &fd, const QString &path, mode_t mode);
int writeAll(int fd, const QByteArray &bytes);
int syncFile(int fd);
int renameFile(const QString &from, const QString &to);
int removeFile(const QString &path);
int linkFile(const QString &from, const QString &to);
int syncFolder(const QString &folder);
// Writes the file in place: all bytes from offset 0, then cut to their length, then synced.
int overwrite(const QString &path, const QByteArray &bytes);
// Writes a new file that holds the bytes on disk when this answers 0; the file stays locked.
int createWhole(Fd &fd, const QString &path, const QByteArray &bytes, mode_t mode);

// A short name in folder starting with ".~qv" and ending in suffix.
QString temporaryName(const QString &folder, const QString &suffix = QStringLiteral(".tmp"));
// Whether another process holds the file's lock (a save of its own still running).
bool lockedElsewhere(const QString &path);

} // namespace filesteps
} // namespace quenvaris::platform
