#pragma once

#include "platform/ide/project/ScriptLanguage.h"

#include <QString>

#include <memory>
#include <vector>

namespace quenvaris::platform {

class Component;

enum TViewMode : quint8 { vmUnit, vmForm };

// One script unit of a project, with its design form when it has one.
class TIDEProjectFile
{
public:
    TIDEProjectFile();
    ~TIDEProjectFile();
    TIDEProjectFile(const TIDEProjectFile &) = delete;
    TIDEProjectFile &operator=(const TIDEProjectFile &) = delete;

    QString UnitName;
    // The unit's folder relative to the project folder, with a trailing "/"; empty when the unit
    // lies in the project folder; absolute when there is no relative path.
    QString FilePath;
    QString Script;
    // The project file's entry for this unit as it was read; written back while it still names
    // the same file (Windows wrote names in any letter case).
    QString StoredName;
    TScriptLanguage Language = slPascal;
    bool Saved = false;
    // Listed in the project file but not found on opening: kept in the project (its entry is
    // written back, nothing is written over it) until the user removes or locates it.
    bool Missing = false;
    bool Modified = false;
    TViewMode ViewMode = vmUnit;
    bool Visible = true;

    // A program that designs nothing (the launcher) keeps the text of the form file read beside
    // the unit instead of a design form, and the file's path; both are empty otherwise.
    QString FormText;
    QString FormFileName;

    Component *Form() const { return m_form; }
    void setForm(Component *form); // takes ownership; frees the previous form
    bool IsForm() const { return m_form != nullptr; }
    QString FormName() const;

private:
    Component *m_form = nullptr;
};

// The project's files, in project order.
class TIDEProjectFiles
{
public:
    int Count() const { return int(m_files.size()); }
    TIDEProjectFile *Items(int index) const { return m_files.at(size_t(index)).get(); }
    TIDEProjectFile *add();
    TIDEProjectFile *add(std::unique_ptr<TIDEProjectFile> file);
    void remove(TIDEProjectFile *file);
    void clear() { m_files.clear(); }
    int indexOf(const TIDEProjectFile *file) const;
    TIDEProjectFile *findByUnitName(const QString &unitName) const; // ignoring case
    TIDEProjectFile *findByFormName(const QString &formName) const; // ignoring case
    void swap(TIDEProjectFiles &other) noexcept { m_files.swap(other.m_files); }

    auto begin() const { return m_files.begin(); }
    auto end() const { return m_files.end(); }

private:
    std::vector<std::unique_ptr<TIDEProjectFile>> m_files;
};

} // namespace quenvaris::platform
