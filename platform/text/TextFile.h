#pragma once

#include "FileError.h"

#include <QString>

namespace quenvaris::platform {

// Larger files are refused: no project text comes near this, and reading one whole
// into memory would only stall the program.
inline constexpr qint64 kMaxTextFileSize = 64 * 1024 * 1024;

// Reads a project text file as decodeText() does. Throws FileError when the file cannot
// be opened or read, or is larger than kMaxTextFileSize.
QString readTextFile(const QString &path);

// Writes the text as encodeText() does. The file is replaced only once everything is
// written, so a failed write leaves the previous file as it was. Throws FileError.
void writeTextFile(const QString &path, const QString &text);

} // namespace quenvaris::platform
