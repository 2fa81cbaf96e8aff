#pragma once

#include "FileSteps.h"
#include "JournalFormat.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quenvaris::platform {

// The folder, private to the user, that holds the journals of running saves and the copies of
// files saved in place; empty when the user has no data folder.
QString saveJournalFolder();
void setSaveJournalFolder(const QString &folder); // empty: the default under the user's data
// Makes the folder, readable by the user alone; 0 or errno.
int makeSaveJournalFolder();

// The record of a save that changes more than one file, or a file in place: once it is on disk
// the save is decided, and an interrupted one is completed by the next recovery.
class SaveJournal
{
public:
    SaveJournal() = default;
    SaveJournal(const SaveJournal &) = delete;
    SaveJournal &operator=(const SaveJournal &) = delete;

    // Writes the journal as a whole, replacing the one written before; 0 or errno.
    // undo: the actions take back a save that failed half-way. When the journal folder cannot
    // be used, the journal goes to the fallback folder if one is given (where the files are),
    // which recovery searches too; it then names the files by their names in that folder, and
    // cannot name files of another.
    int write(const std::vector<JournalAction> &actions, bool undo,
              const QString &fallbackFolder = QString());
    int remove();
    bool active() const { return !m_path.isEmpty(); }

private:
    QString m_path;
    bool m_beside = false; // in the fallback folder
    filesteps::Fd m_lock;
};

// Whether a name is one of the temporary files saves make beside the files they replace.
bool isSaveTemporary(const QString &fileName);

} // namespace quenvaris::platform
