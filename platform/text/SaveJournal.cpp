/*
 * Writes the journal of a save as a whole file under a temporary name, renames it to its journal
 * name and syncs the folder. The journal goes to a private folder under the user's data, or beside
 * the saved files when that folder cannot be made and the caller gives a fallback, in which case
 * paths are stored as bare names. A written SaveJournal keeps its path and descriptor until remove
 * deletes the file.
 */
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
    // An empty value means the default folder under the user's data.
    static QString folder;
    return folder;
}

const QString kJournalSuffix = QStringLiteral(".journal");

// The actions with each file named by its name in folder, or none when one lies elsewhere.
bool nameWithin(const QString &folder, std::vector<JournalAction> *actions)
{
    for (JournalAction &action : *actions) {
        for (QString *path : {&action.source, &action.target, &action.beforeCopy}) {
            if (path->isEmpty())
                continue;
            const QFileInfo info(*path);
            // Only files directly inside the folder pass. recorded is a copy, so a partial rewrite
            // before a rejection does not reach the caller.
            if (info.absolutePath() != folder)
                return false;
            *path = info.fileName();
        }
    }
    return true;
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
    // Once a journal exists it keeps its folder: a later write replaces that file, and m_beside
    // remembers whether it lies in the fallback folder.
    int error = m_path.isEmpty() ? makeSaveJournalFolder() : 0;
    bool beside = m_beside;
    // Only a failure to make the private folder leads to the fallback; without a fallback, that
    // error is returned.
    if (error && !fallbackFolder.isEmpty()) {
        folder = QFileInfo(fallbackFolder).absoluteFilePath();
        beside = true;
        error = 0;
    }
    if (error)
        return error;
    std::vector<JournalAction> recorded = actions;
    if (beside && !nameWithin(folder, &recorded))
        return EXDEV;
    const QString written = temporaryName(folder, QStringLiteral(".tmp"));
    Fd fd;
    // The record is written whole under a temporary name before the rename, so the journal name
    // never appears on a partial record.
    if ((error = createWhole(fd, written, serializeJournal(recorded, undo), 0600)))
        return error;
    const QString path = m_path.isEmpty() ? temporaryName(folder, kJournalSuffix) : m_path;
    if ((error = renameFile(written, path))) {
        ::unlink(encoded(written).constData());
        return error;
    }
    if ((error = syncFolder(folder)))
        return error;
    m_path = path;
    m_beside = beside;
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
    // The state is cleared even when the removal fails, so active() becomes false either way.
    m_path.clear();
    m_beside = false;
    m_lock.reset();
    return error;
}

} // namespace quenvaris::platform
