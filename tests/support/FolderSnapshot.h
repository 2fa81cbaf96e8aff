#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <sys/stat.h>

namespace quenvaris::testing {

// What a folder holds, to the byte: each entry under it by its relative path, with its kind,
// mode and content (a link's target, a file's bytes). Two equal snapshots mean nothing changed.
inline QMap<QString, QByteArray> snapshotFolder(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st{};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QByteArray what = QByteArray::number(st.st_mode, 8) + ' ';
        if (S_ISLNK(st.st_mode)) {
            what += QFile::encodeName(QFile::symLinkTarget(path));
        } else if (S_ISREG(st.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                what += file.readAll();
        }
        entries.insert(QDir(folder).relativeFilePath(path), what);
    }
    return entries;
}

} // namespace quenvaris::testing
