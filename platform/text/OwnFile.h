#pragma once

#include "FileSteps.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace quenvaris::platform {

// A file found in a folder that recovery searches, looked at without trusting it: never through
// a symbolic link, never waiting on a FIFO or a device, never reading more than a limit.
struct OwnFile
{
    filesteps::Fd fd;
    bool exists = false;
    QString problem; // empty: a regular file (of this user, when asked) within the limit
    struct stat status{};
};

enum class Owner { Me, Anyone };

// lstat only.
OwnFile lookAtOwnFile(const QString &path, qint64 maxSize, Owner owner = Owner::Me);
// Opened with O_NOFOLLOW | O_NONBLOCK and checked with fstat; fd is open when problem is empty.
OwnFile openOwnFile(const QString &path, qint64 maxSize, Owner owner = Owner::Me);
// The whole file, read by its size; *problem says why not.
QByteArray readOpened(const OwnFile &file, QString *problem);
QByteArray readOwnFile(const QString &path, qint64 maxSize, QString *problem,
                       Owner owner = Owner::Me);

} // namespace quenvaris::platform
