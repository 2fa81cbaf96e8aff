#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QString>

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

// Replaces several files together (a unit and its form): every new text is written completely
// before any file is replaced, and a failure while replacing puts the files already replaced
// back. Each text goes to a temporary file with a short name beside its file; in a folder that
// takes no new files, the file is overwritten in place after a copy of it has been put aside in
// the temporary folder, and its old text is written back when the new one does not fit.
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
    std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace quenvaris::platform
