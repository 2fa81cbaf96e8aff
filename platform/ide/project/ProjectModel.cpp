#include "ProjectModel.h"

#include <QDir>

namespace quenvaris::platform {

QString withSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

void ProjectModel::clear()
{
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
    for (int n = 1;; ++n) {
        const QString unit = QStringLiteral("Unit%1").arg(n);
        if (!files.findByUnitName(unit))
            return unit;
    }
}

QString ProjectModel::firstFreeFormName(int preferred) const
{
    const QString wanted = QStringLiteral("Form%1").arg(preferred);
    if (!files.findByFormName(wanted))
        return wanted;
    for (int n = 1;; ++n) {
        const QString form = QStringLiteral("Form%1").arg(n);
        if (!files.findByFormName(form))
            return form;
    }
}

QString ProjectModel::absoluteFolder(const TIDEProjectFile *file) const
{
    if (QDir::isAbsolutePath(file->FilePath))
        return file->FilePath;
    return basePath + file->FilePath;
}

QString ProjectModel::relativeFolder(const QString &absoluteFolder, const QString &basePath)
{
    if (basePath.isEmpty())
        return withSlash(absoluteFolder);
    const QString relative = QDir(basePath).relativeFilePath(absoluteFolder);
    if (relative == QLatin1String("."))
        return {};
    return withSlash(relative);
}

} // namespace quenvaris::platform
