#pragma once

#include "FileSteps.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quenvaris::platform {

// One step of a save that recovery can repeat: each does nothing when it was already done.
struct JournalAction
{
    enum Kind : char {
        Rename = 'R',    // rename source to target while source exists
        Overwrite = 'W', // write target in place with the text of the file source
        Remove = 'D',    // remove target
    };
    Kind kind;
    QString source;
    QString target;
};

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
    // which recovery searches too.
    int write(const std::vector<JournalAction> &actions, bool undo,
              const QString &fallbackFolder = QString());
    int remove();
    bool active() const { return !m_path.isEmpty(); }

private:
    QString m_path;
    filesteps::Fd m_lock;
};

// Completes (or, for a save that failed half-way, undoes) every save recorded in a journal of
// the journal folder or of folders and left unfinished, then removes the temporary files no save
// holds any more from them. Answers
// one line for the user for each save it finished or could not finish.
QStringList recoverInterruptedSaves(const QStringList &folders);

// Whether a name is one of the temporary files saves make beside the files they replace.
bool isSaveTemporary(const QString &fileName);

} // namespace quenvaris::platform
