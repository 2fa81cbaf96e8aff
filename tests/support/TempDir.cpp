/*
 * File helpers resolved under the scratch folder through file(). write creates missing parent
 * folders and then replaces the file's content, read answers an empty array when the file cannot
 * be opened, and mkdir creates the folder with its parents.
 */
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quenvaris::testing {

TempDir::TempDir() = default;

QString TempDir::write(const QString &relative, const QByteArray &content) const
{
    const QString path = file(relative);
    // mkpath creates every missing folder on the way, so "a/b/c.txt" works in an empty scratch
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return path;
}

QByteArray TempDir::read(const QString &relative) const
{
    QFile f(file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TempDir::mkdir(const QString &relative) const
{
    QDir().mkpath(file(relative));
    return file(relative);
}

} // namespace quenvaris::testing
