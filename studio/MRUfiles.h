#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>


namespace quenvaris::studio {

using TMRUClickEvent = std::function<void(QObject *sender, const QString &FileName)>;
using TMRUMenuItemEvent = std::function<void(QObject *sender, const QString &aFileName)>;

// The shared part of the recent-projects and demo-projects lists: paths, most recent (or
// first found) first, shown in a submenu that is built anew whenever the list changes.
class ProjectFilesMenu : public QObject
{
    Q_OBJECT

public:
    explicit ProjectFilesMenu(QObject *parent = nullptr) : QObject(parent) {}

    const QStringList &Files() const { return FFiles; }
    int MaxEntries() const { return FMaxEntries; }
    // At least 1; entries past a lower limit are dropped.
    void SetMaxEntries(int value);
    QMenu *MenuItem() const { return FMenuItem; }
    void SetMenuItem(QMenu *menu);
    bool FullPath() const { return FFullPath; }
    void SetFullPath(bool value);

    // The name at the front; the same name (ignoring case) moves there without a duplicate.
    void Add(const QString &fileName);
    void Remove(const QString &fileName);
    void Rename(const QString &oldName, const QString &newName);
    void Click(int index);

    TMRUClickEvent OnClick;
    TMRUMenuItemEvent OnMenuItem;

protected:
    void setFiles(const QStringList &files);
    // The caption of the entry at position (its path or file name, "&" shown as itself).
    virtual QString caption(int position) const;
    QString shownName(int position) const;
    void rebuild();

    QStringList FFiles;
    int FMaxEntries = 9;
    QPointer<QMenu> FMenuItem;
    bool FFullPath = true;
};

// The recent projects, kept in an INI file section as Prefix1, Prefix2, ...
class TMRUFiles : public ProjectFilesMenu
{
    Q_OBJECT

public:
    explicit TMRUFiles(QObject *parent = nullptr) : ProjectFilesMenu(parent) {}

    bool Numbered() const { return FNumbered; }
    void SetNumbered(bool value);
    QString Hint() const { return FHint; }
    void SetHint(const QString &value);
    QString Prefix() const { return FPrefix; }
    void SetPrefix(const QString &value) { FPrefix = value; }

    // A missing or unreadable file loads an empty list.
    void LoadFromIni(const QString &iniFileName, const QString &section);
    // Throws platform::FileError when the file cannot be written.
    void SaveToIni(const QString &iniFileName, const QString &section) const;
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;

protected:
    QString caption(int position) const override;

private:
    bool FNumbered = true;
    QString FHint = QStringLiteral("Opens %s");
    QString FPrefix = QStringLiteral("File");
};

// The demo projects: every "*.IoT" below a folder, in the order they were found.
class TDemoFilesMenu : public ProjectFilesMenu
{
    Q_OBJECT

public:
    explicit TDemoFilesMenu(QObject *parent = nullptr) : ProjectFilesMenu(parent) {}

    void LoadFromDir(const QString &aDirectory);
};

} // namespace quenvaris::studio
