#include "TextFile.h"

#include "TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quenvaris::platform {

static QString tooLargeReason()
{
    return QStringLiteral("the file is larger than %1 MiB").arg(kMaxTextFileSize / (1024 * 1024));
}

QString readTextFile(const QString &path)
{
    // QFile opens folders on Linux; say what is wrong instead of reading nothing.
    if (QFileInfo(path).isDir())
        throw FileError(QStringLiteral("open"), path, QStringLiteral("Is a directory"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("open"), path, file.errorString());
    if (file.size() > kMaxTextFileSize)
        throw FileError(QStringLiteral("read"), path, tooLargeReason());
    // Files that report no size (pipes, /proc) are read up to the same limit.
    const QByteArray bytes = file.read(kMaxTextFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("read"), path, file.errorString());
    if (bytes.size() > kMaxTextFileSize)
        throw FileError(QStringLiteral("read"), path, tooLargeReason());
    return decodeText(bytes);
}

void writeTextFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    // In a folder that takes no new files the file itself may still be writable.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("create"), path, file.errorString());
    const QByteArray bytes = encodeText(text);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("write"), path, file.errorString());
}

} // namespace quenvaris::platform
