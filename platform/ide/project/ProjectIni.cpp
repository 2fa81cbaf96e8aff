#include "ProjectIni.h"

#include "platform/ini/IniFile.h"
#include "platform/text/TextFile.h"

#include <stdexcept>

namespace quenvaris::platform {

namespace {
const QString kFiles = QStringLiteral("Files");

// Paths written on Windows use "\"; a drive letter makes them absolute there, and they stay
// as they are here (such a file simply will not be found).
QString normalisedPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}
} // namespace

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
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter();
}

ProjectIni ProjectIni::fromText(const QString &text)
{
    const IniFile ini = IniFile::fromText(text);
    // Every project file has its [Files] section, even an empty project: a file without one
    // is something else, not a project to open empty.
    if (!ini.sectionExists(kFiles))
        throw std::invalid_argument("it is not a project file (it has no [Files] section)");
    ProjectIni result;
    const int count = ini.readInteger(kFiles, QStringLiteral("FileCount"), 0);
    // Every file takes a line of its own: a larger count is damage, and counting up to it
    // would only keep the open busy.
    const qsizetype entries = ini.keys(kFiles).size();
    if (count > entries)
        throw std::invalid_argument(
            QStringLiteral("FileCount=%1 names more files than the project file holds "
                           "(%2 entries)")
                .arg(count)
                .arg(entries)
                .toStdString());
    for (int i = 1; i <= count; ++i) {
        const QString stored = ini.readString(kFiles, QStringLiteral("File%1").arg(i));
        const QString path = normalisedPath(stored);
        if (path.isEmpty())
            continue;
        const int language = ini.readInteger(kFiles, QStringLiteral("Language%1").arg(i), -1);
        result.files.push_back({path, languageOf(language, path), stored});
    }
    result.mainUnit = ini.readString(kFiles, QStringLiteral("MainUnit"));
    return result;
}

ProjectIni ProjectIni::read(const QString &fileName)
{
    const QString text = readTextFile(fileName);
    try {
        return fromText(text);
    } catch (const std::invalid_argument &e) {
        throw FileError(QStringLiteral("read"), fileName, QString::fromUtf8(e.what()));
    }
}

QString ProjectIni::toText() const
{
    IniFile ini;
    int i = 0;
    for (const Entry &entry : files) {
        ++i;
        QString value = entry.stored.isEmpty() ? entry.path : entry.stored;
        // The reader trims values: a name that begins with a blank keeps it behind "./".
        if (!value.isEmpty() && value.front().isSpace())
            value.prepend(QStringLiteral("./"));
        ini.writeString(kFiles, QStringLiteral("File%1").arg(i), value);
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
