#pragma once

#include "platform/ide/project/ScriptLanguage.h"

#include <QString>

#include <vector>

namespace quenvaris::platform {

// The project file: section "Files" with File<i>, Language<i>, FileCount and MainUnit.
struct ProjectIni
{
    struct Entry
    {
        QString path; // as stored, with "/" separators; relative to the project folder or absolute
        TScriptLanguage language;
        // The value exactly as the file said it, written back while it still names the file.
        QString stored;
    };

    std::vector<Entry> files;
    QString mainUnit;

    // Throws std::invalid_argument for a FileCount the text cannot hold.
    static ProjectIni fromText(const QString &text);
    static ProjectIni read(const QString &fileName); // throws FileError
    QString toText() const;
    void write(const QString &fileName) const; // throws FileError

    // The dialect of a stored entry: its Language value when 0 or 1, else by the extension.
    static TScriptLanguage languageOf(int storedLanguage, const QString &path);
    // A stored path is absolute when it begins with "/" or carries a drive letter.
    static bool isAbsolute(const QString &path);
};

} // namespace quenvaris::platform
