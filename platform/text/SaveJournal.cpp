#include "SaveJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace quenvaris::platform {

using namespace filesteps;

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

const QByteArray kHeader = "quenvaris-save 1";
const QString kJournalSuffix = QStringLiteral(".journal");

QByteArray field(const QString &text)
{
    return text.toUtf8().toBase64();
}

QByteArray serialized(const std::vector<JournalAction> &actions, bool undo)
{
    QByteArray out = kHeader + (undo ? " undo\n" : " forward\n");
    for (const JournalAction &action : actions)
        out += char(action.kind) + QByteArray(" ") + field(action.source) + ' '
               + field(action.target) + '\n';
    return out + "end\n";
}

struct ParsedJournal
{
    bool valid = false;
    bool undo = false;
    std::vector<JournalAction> actions;
};

ParsedJournal parse(const QByteArray &bytes)
{
    ParsedJournal journal;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3 || !lines.front().startsWith(kHeader + ' '))
        return journal;
    journal.undo = lines.front().endsWith(" undo");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line == "end") {
            journal.valid = i + 2 == lines.size() && lines.back().isEmpty();
            return journal;
        }
        const QList<QByteArray> parts = line.split(' ');
        const char kind = parts.front().size() == 1 ? parts.front().at(0) : 0;
        if (parts.size() != 3
            || (kind != JournalAction::Rename && kind != JournalAction::Overwrite
                && kind != JournalAction::Remove))
            return journal;
        journal.actions.push_back({JournalAction::Kind(kind),
                                   QString::fromUtf8(QByteArray::fromBase64(parts.at(1))),
                                   QString::fromUtf8(QByteArray::fromBase64(parts.at(2)))});
    }
    return journal;
}

QByteArray readAll(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QByteArray bytes = file.readAll();
    *ok = file.error() == QFileDevice::NoError;
    return bytes;
}

bool exists(const QString &path)
{
    struct stat st{};
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// Repeats one action; 0 or errno.
int apply(const JournalAction &action)
{
    switch (action.kind) {
    case JournalAction::Rename:
        return exists(action.source) ? renameFile(action.source, action.target) : 0;
    case JournalAction::Overwrite: {
        bool ok = false;
        const QByteArray text = readAll(action.source, &ok);
        return ok ? overwrite(action.target, text) : ENOENT;
    }
    case JournalAction::Remove:
        return removeFile(action.target);
    }
    return EINVAL;
}

QString quotedTargets(const std::vector<JournalAction> &actions)
{
    QStringList names;
    for (const JournalAction &action : actions) {
        const QString quoted = QLatin1Char('"') + action.target + QLatin1Char('"');
        if (!names.contains(quoted))
            names << quoted;
    }
    return names.join(QStringLiteral(", "));
}

QStringList entriesOf(const QString &folder, const QString &pattern)
{
    if (folder.isEmpty())
        return {}; // not the current folder
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
}

// Applies one journal found on disk; answers the line for the user, empty when there was none
// to apply. A journal that cannot be applied stays for the next recovery.
QString recover(const QString &journalPath, QSet<QString> *kept)
{
    Fd lock(::open(encoded(journalPath).constData(), O_RDONLY | O_CLOEXEC));
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return {}; // gone meanwhile, or its save is still running
    bool ok = false;
    const ParsedJournal journal = parse(readAll(journalPath, &ok));
    if (!ok || !journal.valid)
        return QStringLiteral("An unreadable record of an interrupted save is kept in \"%1\".")
            .arg(journalPath);
    QSet<QString> folders;
    for (const JournalAction &action : journal.actions) {
        if (int error = apply(action)) {
            for (const JournalAction &a : journal.actions)
                kept->insert(a.source);
            return QStringLiteral("An interrupted save of %1 could not be finished (%2); it is "
                                  "tried again at the next open. Its record is kept in \"%3\".")
                .arg(quotedTargets(journal.actions), errnoText(error), journalPath);
        }
        folders.insert(QFileInfo(action.target).absolutePath());
    }
    for (const QString &folder : folders)
        syncFolder(folder);
    removeFile(journalPath);
    syncFolder(QFileInfo(journalPath).absolutePath());
    return journal.undo ? QStringLiteral("An interrupted save of %1 was taken back: the files hold "
                                         "their previous text.")
                              .arg(quotedTargets(journal.actions))
                        : QStringLiteral("An interrupted save of %1 was completed.")
                              .arg(quotedTargets(journal.actions));
}

// Removes the temporary files of saves that ended without finishing (no lock holds them).
void clearLeftovers(const QString &folder, const QString &pattern, const QSet<QString> &kept)
{
    for (const QString &name : entriesOf(folder, pattern)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!kept.contains(path) && !lockedElsewhere(path))
            ::unlink(encoded(path).constData());
    }
}

} // namespace

QString saveJournalFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    // No user data folder (no home): no private place, rather than one in a shared folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/quenvaris/interrupted-saves");
}

void setSaveJournalFolder(const QString &folder)
{
    folderOverride() = folder;
}

int makeSaveJournalFolder()
{
    const QString folder = saveJournalFolder();
    if (folder.isEmpty())
        return ENOENT;
    if (!QDir().mkpath(folder))
        return EACCES;
    // The copies hold the user's texts: nobody else reads them.
    return ::chmod(encoded(folder).constData(), 0700) == 0 ? 0 : errno;
}

bool isSaveTemporary(const QString &fileName)
{
    return fileName.startsWith(QStringLiteral(".~qv")) && fileName.endsWith(QStringLiteral(".tmp"));
}

int SaveJournal::write(const std::vector<JournalAction> &actions, bool undo,
                       const QString &fallbackFolder)
{
    QString folder = m_path.isEmpty() ? saveJournalFolder() : QFileInfo(m_path).absolutePath();
    int error = m_path.isEmpty() ? makeSaveJournalFolder() : 0;
    if (error && !fallbackFolder.isEmpty()) {
        folder = fallbackFolder;
        error = 0;
    }
    if (error)
        return error;
    const QString written = temporaryName(folder, QStringLiteral(".tmp"));
    Fd fd;
    if ((error = createWhole(fd, written, serialized(actions, undo), 0600)))
        return error;
    const QString path = m_path.isEmpty() ? temporaryName(folder, kJournalSuffix) : m_path;
    if ((error = renameFile(written, path))) {
        ::unlink(encoded(written).constData());
        return error;
    }
    if ((error = syncFolder(folder)))
        return error;
    m_path = path;
    m_lock = std::move(fd); // the renamed file, still locked
    return 0;
}

int SaveJournal::remove()
{
    if (m_path.isEmpty())
        return 0;
    const int error = removeFile(m_path);
    if (!error)
        syncFolder(QFileInfo(m_path).absolutePath());
    m_path.clear();
    m_lock.reset();
    return error;
}

QStringList recoverInterruptedSaves(const QStringList &folders)
{
    QStringList report;
    QSet<QString> kept;
    const QStringList searched = QStringList{saveJournalFolder()} + folders;
    // Every journal first: one may still need a temporary file in any of the folders.
    for (const QString &folder : searched) {
        for (const QString &name : entriesOf(folder, QStringLiteral(".~qv*") + kJournalSuffix)) {
            const QString line = recover(folder + QLatin1Char('/') + name, &kept);
            if (!line.isEmpty())
                report << line;
        }
    }
    for (const QString &folder : searched)
        clearLeftovers(folder, QStringLiteral(".~qv*.tmp"), kept);
    return report;
}

} // namespace quenvaris::platform
