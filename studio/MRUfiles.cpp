/*
 * Keeps ordered lists of project paths and mirrors each list into a menu. ProjectFilesMenu holds
 * the list, its limit and the menu, and every change ends in rebuild, which clears the menu and
 * adds one action per path using the virtual caption. TMRUFiles numbers its captions and loads or
 * saves the list as INI keys or as a text file; TDemoFilesMenu fills the list from a folder
 * search. Paths are matched without regard to case.
 */
#include "MRUfiles.h"

#include "runtime/engine/SystemUtils.h"

#include "platform/ini/IniFile.h"
#include "platform/text/FileError.h"
#include "platform/text/TextFile.h"

#include <QAction>
#include <QMenu>

namespace quenvaris::studio {

namespace {

// Linear search with case-insensitive comparison; returns -1 when the name is absent.
int indexOfIgnoringCase(const QStringList &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

void ProjectFilesMenu::SetMaxEntries(int value)
{
    // Values below 1 become 1. Only a lower limit shortens the list; raising it leaves the entries
    // as they are.
    value = qMax(1, value);
    if (value == FMaxEntries)
        return;
    FMaxEntries = value;
    if (FFiles.size() > FMaxEntries) {
        FFiles = FFiles.mid(0, FMaxEntries);
        rebuild();
    }
}

void ProjectFilesMenu::SetMenuItem(QMenu *menu)
{
    if (menu == FMenuItem)
        return;
    // The old menu loses the entries built for it before the new menu is filled.
    if (FMenuItem)
        FMenuItem->clear();
    FMenuItem = menu;
    rebuild();
}

void ProjectFilesMenu::SetFullPath(bool value)
{
    if (value == FFullPath)
        return;
    FFullPath = value;
    rebuild();
}

void ProjectFilesMenu::setFiles(const QStringList &files)
{
    FFiles = files;
    rebuild();
}

void ProjectFilesMenu::Add(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    QStringList files = FFiles;
    // The old copy is removed first, so the limit counts only the other paths.
    if (const int existing = indexOfIgnoringCase(files, fileName); existing >= 0)
        files.removeAt(existing);
    // Entries are dropped from the end until there is room. With a limit of 9 and 9 paths, the
    // ninth goes, then the new path is prepended, leaving 9.
    while (files.size() >= FMaxEntries)
        files.removeAt(FMaxEntries - 1);
    files.prepend(fileName);
    setFiles(files);
}

void ProjectFilesMenu::Remove(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    if (const int existing = indexOfIgnoringCase(FFiles, fileName); existing >= 0) {
        FFiles.removeAt(existing);
        rebuild();
    }
}

void ProjectFilesMenu::Rename(const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    // An empty old name means adding the new name, and an empty new name means removing the old
    // one.
    if (oldName.isEmpty()) {
        Add(newName);
        return;
    }
    if (newName.isEmpty()) {
        Remove(oldName);
        return;
    }
    // The entry keeps its position; an old name that is not in the list changes nothing.
    if (const int existing = indexOfIgnoringCase(FFiles, oldName); existing >= 0) {
        FFiles[existing] = newName;
        rebuild();
    }
}

void ProjectFilesMenu::Click(int index)
{
    // A call with no handler or an index out of range is ignored.
    if (OnClick && index >= 0 && index < FFiles.size())
        OnClick(this, FFiles[index]);
}

QString ProjectFilesMenu::shownName(int position) const
{
    QString name = FFiles[position];
    if (!FFullPath) {
        // Takes the later of the last slash and the last backslash. With neither, -1 gives mid(0),
        // the whole name; "C:\p\a.IoT" shows "a.IoT".
        const qsizetype separator = qMax(name.lastIndexOf(QLatin1Char('/')),
                                         name.lastIndexOf(QLatin1Char('\\')));
        name = name.mid(separator + 1);
    }
    // Doubling the ampersand makes the menu show it instead of using it as a mnemonic.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return name;
}

QString ProjectFilesMenu::caption(int position) const
{
    return shownName(position);
}

void ProjectFilesMenu::rebuild()
{
    if (!FMenuItem)
        return;
    FMenuItem->clear();
    // Last position first: the top entry is the oldest path, the bottom one the newest.
    for (int position = int(FFiles.size()) - 1; position >= 0; --position) {
        QAction *entry = FMenuItem->addAction(caption(position));
        entry->setData(position);
        // The position is checked again when the action fires, against the list as it is then.
        connect(entry, &QAction::triggered, this, [this, position] {
            if (OnMenuItem && position < FFiles.size())
                OnMenuItem(this, FFiles[position]);
        });
    }
}

void TMRUFiles::SetNumbered(bool value)
{
    if (value == FNumbered)
        return;
    FNumbered = value;
    rebuild();
}

void TMRUFiles::SetHint(const QString &value)
{
    if (value == FHint)
        return;
    FHint = value;
    rebuild();
}

QString TMRUFiles::caption(int position) const
{
    const QString name = shownName(position);
    if (!FNumbered)
        return name;
    // Only the first ten positions get an accelerator: position 0 shows "&1" and position 9 shows
    // "&10". Later entries are indented by two spaces.
    if (position < 10)
        return QStringLiteral("&%1 %2").arg(position + 1).arg(name);
    return QStringLiteral("  ") + name;
}

void TMRUFiles::LoadFromIni(const QString &iniFileName, const QString &section)
{
    QStringList files;
    try {
        const platform::IniFile ini = platform::IniFile::load(iniFileName);
        // Keys run Prefix1, Prefix2 and so on up to the limit. The first empty or missing value
        // ends the list, and a path that repeats is kept once.
        for (int n = 1; n <= FMaxEntries; ++n) {
            const QString value = ini.readString(section, FPrefix + QString::number(n));
            if (value.isEmpty())
                break;
            if (indexOfIgnoringCase(files, value) < 0)
                files << value;
        }
    } catch (const platform::FileError &) {
        // Any read error gives an empty list, which replaces the current one.
        files.clear();
    }
    setFiles(files);
}

void TMRUFiles::SaveToIni(const QString &iniFileName, const QString &section) const
{
    // Starts from the existing file so that its other sections are kept.
    platform::IniFile ini;
    try {
        ini = platform::IniFile::load(iniFileName);
    } catch (const platform::FileError &) {
        // A missing file is written new.
    }
    // The section is erased first, so higher-numbered keys left by a longer earlier list do not
    // survive.
    ini.eraseSection(section);
    for (int i = 0; i < FFiles.size(); ++i)
        ini.writeString(section, FPrefix + QString::number(i + 1), FFiles[i]);
    ini.save(iniFileName);
}

void TMRUFiles::LoadFromFile(const QString &fileName)
{
    QStringList files;
    try {
        const QString text = platform::readTextFile(fileName);
        // Lines may end in CRLF or LF, and blank lines are skipped. Unlike the INI load, this
        // checks neither the limit nor duplicates.
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            QString path = line;
            if (path.endsWith(QLatin1Char('\r')))
                path.chop(1);
            if (!path.isEmpty())
                files << path;
        }
    } catch (const platform::FileError &) {
        files.clear();
    }
    setFiles(files);
}

void TMRUFiles::SaveToFile(const QString &fileName) const
{
    // Each path goes on its own CRLF-ended line; an empty list writes a single CRLF.
    platform::writeTextFile(fileName, FFiles.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TDemoFilesMenu::LoadFromDir(const QString &aDirectory)
{
    QStringList files;
    runtime::FindFilesRecursive(files, aDirectory, QStringLiteral("*.IoT"));
    setFiles(files);
}

} // namespace quenvaris::studio
