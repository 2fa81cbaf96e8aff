/*
 * Opens or inspects a file at a path that others may have put there, and refuses links,
 * non-regular files, files over a size limit, and other users' files when Owner::Me is asked.
 * openOwnFile runs its checks with fstat on the descriptor it opened, so the checks and the later
 * read concern the same file. readOpened reads by that size, and readOwnFile joins the two calls.
 */
#include "OwnFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quenvaris::platform {

using namespace filesteps;

namespace {

QString statusProblem(const struct stat &st, qint64 maxSize, Owner owner)
{
    // The checks run in this order, so a link is named as a link before its type is checked.
    // Example: a 3000-byte file with maxSize 2048 gives "it is larger than 2048 bytes".
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file");
    if (owner == Owner::Me && st.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if (st.st_size > maxSize)
        return QStringLiteral("it is larger than %1 bytes").arg(maxSize);
    return {};
}

} // namespace

OwnFile lookAtOwnFile(const QString &path, qint64 maxSize, Owner owner)
{
    OwnFile file;
    if (::lstat(encoded(path).constData(), &file.status) != 0) {
        const int error = errno;
        // Any lstat failure other than ENOENT means something is there that could not be examined,
        // so it exists with a problem.
        file.exists = error != ENOENT;
        if (file.exists)
            file.problem = errnoText(error);
        return file;
    }
    file.exists = true;
    file.problem = statusProblem(file.status, maxSize, owner);
    return file;
}

OwnFile openOwnFile(const QString &path, qint64 maxSize, Owner owner)
{
    OwnFile file;
    // O_NONBLOCK: a FIFO put in a file's place opens at once instead of waiting for a writer.
    file.fd.reset(
        ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd.get() < 0) {
        const int error = errno;
        file.exists = error != ENOENT;
        // O_NOFOLLOW makes open fail with ELOOP on a link, which is reported in the same words
        // lstat's check uses.
        file.problem = error == ELOOP ? QStringLiteral("it is a symbolic link") : errnoText(error);
        return file;
    }
    file.exists = true;
    if (::fstat(file.fd.get(), &file.status) != 0)
        file.problem = errnoText(errno);
    else
        file.problem = statusProblem(file.status, maxSize, owner);
    // The descriptor stays open only for a file that passed every check.
    if (!file.problem.isEmpty())
        file.fd.reset();
    return file;
}

QByteArray readOpened(const OwnFile &file, QString *problem)
{
    // The buffer is sized from fstat, so a file that grew since is read only up to that size, and
    // a shorter one is truncated to what was read.
    QByteArray bytes(qsizetype(file.status.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(file.fd.get(), bytes.data() + done,
                                  size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *problem = errnoText(errno);
            return {};
        }
        if (n == 0)
            break; // cut meanwhile: what is there
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

QByteArray readOwnFile(const QString &path, qint64 maxSize, QString *problem, Owner owner)
{
    const OwnFile file = openOwnFile(path, maxSize, owner);
    *problem = file.problem;
    if (!file.problem.isEmpty())
        return {};
    return readOpened(file, problem);
}

} // namespace quenvaris::platform
