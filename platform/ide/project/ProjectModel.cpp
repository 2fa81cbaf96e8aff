/*
 * Holds a project's state and answers naming and folder questions from its file list. Unit and
 * form names are the first free numbered ones, checked without regard to letter case. A form name
 * also counts as taken when any unit's form directive names its class. Folders are stored relative
 * to basePath with a trailing "/", and joining them to basePath makes them absolute again.
 */
#include "ProjectModel.h"

#include "platform/script/syntax/Parser.h"

#include <QDir>

namespace quenvaris::platform {

QString withSlash(const QString &folder)
{
    // An empty folder stays empty, so that empty can keep meaning the project folder itself.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

void ProjectModel::clear()
{
    // mainUnit points into files; it is dropped first so that it never dangles.
    mainUnit = nullptr;
    files.clear();
    basePath.clear();
    name = QStringLiteral("Project1");
    modified = false;
    saved = false;
}

bool ProjectModel::hasUnsavedChanges() const
{
    if (modified)
        return true;
    for (const auto &file : files) {
        if (file->Modified)
            return true;
    }
    return false;
}

TIDEProjectFile *ProjectModel::neighbourOf(const TIDEProjectFile *file) const
{
    // For a file not in the list, index is -1: the search starts at the first file and the
    // backward loop does nothing. Example: with A, hidden B and C, the neighbour of A is C.
    const int index = files.indexOf(file);
    for (int i = index + 1; i < files.Count(); ++i) {
        if (files.Items(i)->Visible)
            return files.Items(i);
    }
    for (int i = index - 1; i >= 0; --i) {
        if (files.Items(i)->Visible)
            return files.Items(i);
    }
    return nullptr;
}

QString ProjectModel::firstFreeUnitName() const
{
    // With Unit1 and Unit3 present this returns Unit2. The loop ends because only finitely many
    // names can be taken.
    for (int n = 1;; ++n) {
        const QString unit = QStringLiteral("Unit%1").arg(n);
        if (!files.findByUnitName(unit))
            return unit;
    }
}

// Taken by a form, or by a unit's form directive: a renamed form keeps the class its units were
// written with ({$FORM TForm2, ...}, TForm2.Create), and a second form of that class would
// stand in for it at the run.
bool ProjectModel::formNameTaken(const QString &name) const
{
    if (files.findByFormName(name))
        return true;
    // Example: "Form2" gives the class "TForm2".
    const QString formClass = QLatin1Char('T') + name;
    for (const auto &file : files) {
        // The directive is scanned with each unit's own dialect.
        const auto dialect = file->Language == slBasic ? script::ast::Dialect::Basic
                                                       : script::ast::Dialect::Pascal;
        const auto directive = script::scanFormDirective(file->Script, dialect);
        if (directive && directive->className.compare(formClass, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ProjectModel::firstFreeFormName(int preferred) const
{
    // Example: for preferred 3, with Form3 taken and Form1 free, the result is Form1.
    const QString wanted = QStringLiteral("Form%1").arg(preferred);
    if (!formNameTaken(wanted))
        return wanted;
    for (int n = 1;; ++n) {
        const QString form = QStringLiteral("Form%1").arg(n);
        if (!formNameTaken(form))
            return form;
    }
}

QString ProjectModel::absoluteFolder(const TIDEProjectFile *file) const
{
    if (QDir::isAbsolutePath(file->FilePath))
        return file->FilePath;
    // Both parts end in "/" unless empty, so "/p/" + "src/" gives "/p/src/".
    return basePath + file->FilePath;
}

QString ProjectModel::relativeFolder(const QString &absoluteFolder, const QString &basePath)
{
    // A project without a folder keeps the folder absolute.
    if (basePath.isEmpty())
        return withSlash(absoluteFolder);
    // Base "/p/" with folder "/p/src" gives "src", returned as "src/". The same folder gives ".",
    // returned as empty.
    const QString relative = QDir(basePath).relativeFilePath(absoluteFolder);
    if (relative == QLatin1String("."))
        return {};
    return withSlash(relative);
}

} // namespace quenvaris::platform
