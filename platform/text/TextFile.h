#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace quenvaris::platform {

// Larger files are refused: no project text comes near this, and reading one whole
// into memory would only stall the program.
inline constexpr qint64 kMaxTextFileSize = 64 * 1024 * 1024;

// Reads a project text file as decodeText() does. Throws FileError when the file cannot
// be opened or read, is no regular file (a FIFO would block for ever), or is larger than
// kMaxTextFileSize.
QString readTextFile(const QString &path);

// Writes the text as encodeText() does. A failed write leaves the previous file as it was.
// Throws FileError.
void writeTextFile(const QString &path, const QString &text);

class SaveJournal;

// Replaces several files together (a unit and its form) as one change: every new text is
// written completely before any file is replaced, and from the moment the first file is replaced
// a journal records the change, so that a save interrupted (killed, power lost) is completed by
// recoverInterruptedSaves() and a failure half-way puts the files already replaced back.
// Each text goes to a temporary file beside its file that then takes the file's place, with the
// file's mode and owner. A file reached through a symbolic link is written at the link's target,
// the link stays. A file with other hard links, or in a folder that takes no new files, is
// overwritten in place, its old and new texts first copied to the user's private journal folder.
// A link that leads nowhere is refused.
class TextFileBatch
{
public:
    TextFileBatch();
    ~TextFileBatch(); // removes whatever was not committed
    TextFileBatch(const TextFileBatch &) = delete;
    TextFileBatch &operator=(const TextFileBatch &) = delete;

    void add(const QString &path, const QString &text); // throws FileError
    void commit();                                      // throws FileError

    struct Entry;

private:
    // Puts back what the commit replaced; answers the copies of old texts that could not be
    // written back, then the only whole ones.
    QStringList rollBack(SaveJournal &journal);

    std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace quenvaris::platform
