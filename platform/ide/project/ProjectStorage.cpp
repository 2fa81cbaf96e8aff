#include "ProjectStorage.h"

#include "platform/core/Component.h"
#include "platform/ide/project/ProjectIni.h"
#include "platform/streaming/ComponentText.h"
#include "platform/text/FileLookup.h"
#include "platform/text/TextFile.h"

#include <QDir>

namespace quenvaris::platform {

namespace {

QString folderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

ProjectError::ProjectError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

TScriptLanguage ProjectFileKinds::languageOf(const QFileInfo &unitFile) const
{
    return unitFile.suffix().compare(basicUnit.mid(1), Qt::CaseInsensitive) == 0 ? slBasic
                                                                                : slPascal;
}

QString LoadedProject::missingReport() const
{
    const bool one = missing.size() == 1;
    return missing.join(QLatin1Char('\n'))
           + QStringLiteral("\nThe project was opened without %1; remove %2 from the project or "
                            "add the file again.")
                 .arg(one ? QStringLiteral("this unit") : QStringLiteral("these units"),
                      one ? QStringLiteral("it") : QStringLiteral("them"));
}

ProjectStorage::ProjectStorage(ProjectFileKinds kinds, FormFactory createDesignForm)
    : m_kinds(std::move(kinds))
    , m_createDesignForm(std::move(createDesignForm))
{}

void ProjectStorage::loadUnit(TIDEProjectFile *file, const QString &unitPath) const
{
    QString formPath;
    try {
        file->Script = readTextFile(unitPath);
        const FileLookup form =
            lookUpIgnoringCase(folderOf(unitPath) + file->UnitName + m_kinds.form);
        if (!form.found && form.ambiguous.isEmpty())
            return;
        formPath = resolveIgnoringCase(form.path);
    } catch (const FileError &e) {
        throw ProjectError(e.message());
    }
    QString text;
    try {
        text = readTextFile(formPath);
    } catch (const FileError &e) {
        throw ProjectError(e.message());
    }
    Component *form = m_createDesignForm();
    form->setDesigning(true); // before reading, so that what the text creates is designed too
    file->setForm(form); // owned from here on, freed with the file on failure
    try {
        readComponentText(text, form, formPath);
    } catch (const std::exception &e) {
        throw ProjectError(QString::fromUtf8(e.what()));
    }
    file->ViewMode = vmForm;
}

LoadedProject ProjectStorage::readProject(const QFileInfo &info) const
{
    ProjectIni ini;
    try {
        ini = ProjectIni::read(info.absoluteFilePath());
    } catch (const FileError &e) {
        throw ProjectError(e.message());
    }

    LoadedProject loaded;
    loaded.basePath = folderOf(info.absoluteFilePath());
    loaded.name = info.completeBaseName();
    for (const ProjectIni::Entry &entry : ini.files) {
        TIDEProjectFile *file = loaded.files.add();
        file->Language = entry.language;
        QString unitPath = QDir::cleanPath(
            ProjectIni::isAbsolute(entry.path) ? entry.path : loaded.basePath + entry.path);
        try {
            unitPath = resolveIgnoringCase(unitPath);
        } catch (const FileError &e) {
            throw ProjectError(e.message());
        }
        file->UnitName = QFileInfo(unitPath).completeBaseName();
        file->StoredName = entry.stored;
        if (loaded.files.findByUnitName(file->UnitName) != file)
            throw ProjectError(QStringLiteral("An unit named \"%1\" already exists in project.")
                                   .arg(file->UnitName));
        // A unit that is not there does not keep the rest of the project from opening.
        if (!QFileInfo::exists(unitPath)) {
            loaded.missing << QStringLiteral("Cannot open file \"%1\": No such file or directory")
                                  .arg(unitPath);
            file->Missing = true;
        } else {
            loadUnit(file, unitPath);
        }
        file->FilePath = folderOf(unitPath); // made relative once the base is set
        file->Saved = true;
        file->Modified = false;
        if (!loaded.mainUnit && !ini.mainUnit.isEmpty()
            && file->UnitName.compare(ini.mainUnit, Qt::CaseInsensitive) == 0)
            loaded.mainUnit = file;
    }
    return loaded;
}

void ProjectStorage::saveUnit(const TIDEProjectFile *file, const QString &unitPath,
                              const QString &formPath) const
{
    try {
        QDir().mkpath(folderOf(unitPath));
        // Both texts are complete on disk before either file is replaced: a unit never stands
        // beside a form of another state.
        TextFileBatch batch;
        batch.add(unitPath, file->Script);
        if (file->IsForm())
            batch.add(formPath, writeComponentText(file->Form()));
        batch.commit();
    } catch (const FileError &e) {
        throw ProjectError(e.message());
    }
}

void ProjectStorage::writeProject(const TIDEProjectFiles &files, const TIDEProjectFile *mainUnit,
                                  const QString &projectPath) const
{
    ProjectIni ini;
    for (const auto &file : files) {
        if (!file->Saved)
            continue;
        const QString path = file->FilePath + file->UnitName
                             + m_kinds.unitExtension(file->Language);
        QString stored = file->StoredName;
        if (QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'))
                .compare(path, Qt::CaseInsensitive)
            != 0)
            stored.clear();
        ini.files.push_back({path, file->Language, stored});
    }
    ini.mainUnit = mainUnit ? mainUnit->UnitName : QString();
    try {
        ini.write(projectPath);
    } catch (const FileError &e) {
        throw ProjectError(e.message());
    }
}

} // namespace quenvaris::platform
