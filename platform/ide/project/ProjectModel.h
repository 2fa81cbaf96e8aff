#pragma once

#include "platform/ide/project/ProjectFile.h"

#include <QString>

namespace quenvaris::platform {

// A project as the kit holds it: its files in project order, the main unit among them, its
// name and folder, and whether it changed since it was last saved. Units and forms are named
// here ("Unit<n>", "Form<n>"), and unit folders are kept relative to the project's folder.
class ProjectModel
{
public:
    TIDEProjectFiles files;
    TIDEProjectFile *mainUnit = nullptr;
    QString name = QStringLiteral("Project1");
    // The project folder with a trailing "/", or empty for a project never saved or opened.
    QString basePath;
    bool modified = false;
    bool saved = false;

    // No files, no folder, the first name, nothing to save.
    void clear();
    // The project or one of its files has changes not saved yet.
    bool hasUnsavedChanges() const;
    // The shown file that comes to the front when this one goes: the next one, else the one
    // before; none when it was the last.
    TIDEProjectFile *neighbourOf(const TIDEProjectFile *file) const;
    QString firstFreeUnitName() const;
    // "Form<preferred>" when free, else the first free "Form<n>".
    QString firstFreeFormName(int preferred) const;
    // A form has the name, or a unit's form directive names its class ("T" and the name).
    bool formNameTaken(const QString &name) const;

    // The unit's folder, absolute.
    QString absoluteFolder(const TIDEProjectFile *file) const;
    // The folder as this project stores it.
    QString relativeFolder(const QString &absoluteFolder) const
    {
        return relativeFolder(absoluteFolder, basePath);
    }
    // The folder as a project in basePath stores it: relative with a trailing "/", empty for
    // the project folder itself, absolute while the project has no folder.
    static QString relativeFolder(const QString &absoluteFolder, const QString &basePath);
};

// The folder with a trailing "/" (an empty one stays empty).
QString withSlash(const QString &folder);

} // namespace quenvaris::platform
