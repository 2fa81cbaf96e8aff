/*
 * Converts a project's file list between INI text and a ProjectIni value: a list of entries, each
 * a path and a script language, plus the main unit name. Everything lives in the "Files" section
 * as FileCount, then File1..FileN with matching Language1..LanguageN keys, and MainUnit. fromText
 * and toText do the conversion, and read and write only wrap them with a text file.
 */
#include "ProjectIni.h"

#include "platform/ini/IniFile.h"
#include "platform/text/TextFile.h"

namespace quenvaris::platform {

namespace {
const QString kFiles = QStringLiteral("Files");

// Paths written on Windows use "\"; a drive letter makes them absolute there, and they stay
// as they are here (such a file simply will not be found).
QString normalisedPath(QString path)
{
    // Only the separators change, so "units\a.pas" becomes "units/a.pas" while a drive prefix such
    // as "C:" is left in place.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}
} // namespace

// A stored 0 or 1 wins; any other number decides by the extension instead. That includes the -1
// that fromText passes when no LanguageN key exists. For example, "Main.BASIC" with no key gives
// slBasic and "Main.pas" gives slPascal.
TScriptLanguage ProjectIni::languageOf(int storedLanguage, const QString &path)
{
    if (storedLanguage == 0)
        return slPascal;
    if (storedLanguage == 1)
        return slBasic;
    return path.endsWith(QLatin1String(".basic"), Qt::CaseInsensitive) ? slBasic : slPascal;
}

bool ProjectIni::isAbsolute(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return true;
    // One letter followed by a colon is enough, so "c:units/a.pas" counts as absolute even with no
    // separator after the drive.
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter();
}

ProjectIni ProjectIni::fromText(const QString &text)
{
    const IniFile ini = IniFile::fromText(text);
    ProjectIni result;
    const int count = ini.readInteger(kFiles, QStringLiteral("FileCount"), 0);
    // Keys are numbered from 1 up to FileCount. A missing or empty FileN is skipped, so the list
    // can be shorter than the count, and toText later renumbers the entries with no gap.
    for (int i = 1; i <= count; ++i) {
        const QString path = normalisedPath(ini.readString(kFiles, QStringLiteral("File%1").arg(i)));
        if (path.isEmpty())
            continue;
        const int language = ini.readInteger(kFiles, QStringLiteral("Language%1").arg(i), -1);
        result.files.push_back({path, languageOf(language, path)});
    }
    result.mainUnit = ini.readString(kFiles, QStringLiteral("MainUnit"));
    return result;
}

ProjectIni ProjectIni::read(const QString &fileName)
{
    return fromText(readTextFile(fileName));
}

QString ProjectIni::toText() const
{
    IniFile ini;
    int i = 0;
    for (const Entry &entry : files) {
        ++i;
        ini.writeString(kFiles, QStringLiteral("File%1").arg(i), entry.path);
        // Only slBasic is written as 1; every other language is written as 0 and so reads back as
        // slPascal.
        ini.writeInteger(kFiles, QStringLiteral("Language%1").arg(i), entry.language == slBasic ? 1 : 0);
    }
    ini.writeInteger(kFiles, QStringLiteral("FileCount"), int(files.size()));
    if (!mainUnit.isEmpty())
        ini.writeString(kFiles, QStringLiteral("MainUnit"), mainUnit);
    return ini.toText();
}

void ProjectIni::write(const QString &fileName) const
{
    writeTextFile(fileName, toText());
}

} // namespace quenvaris::platform
