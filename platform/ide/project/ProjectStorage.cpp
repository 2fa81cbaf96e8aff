#include "ProjectStorage.h"

#include "platform/core/Component.h"
#include "platform/ide/project/ProjectIni.h"
#include "platform/streaming/ComponentText.h"
#include "platform/streaming/FormParser.h"
#include "platform/text/FileError.h"
#include "platform/text/FileLookup.h"
#include "platform/text/FolderLock.h"
#include "platform/text/SaveRecovery.h"
#include "platform/text/TextFile.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace quenvaris::platform {

namespace {

QString folderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Why the unit's form file cannot be followed when it is a symbolic link that leads nowhere
// (missing target, loop); empty otherwise.
QString brokenFormLink(const QString &formPath)
{
    const FileLookup form = lookUpIgnoringCase(formPath);
    const QFileInfo info(form.path);
    if (!info.isSymLink() || info.exists())
        return {};
    struct stat st{};
    const int error = ::stat(QFile::encodeName(form.path).constData(), &st) == 0 ? 0 : errno;
    return FileError(QStringLiteral("open"), form.path,
                     QString::fromLocal8Bit(std::strerror(error)))
        .message();
}

// The file name part of a stored entry, which may use either separator.
QString storedFileName(const QString &stored)
{
    const qsizetype cut = std::max(stored.lastIndexOf(QLatin1Char('/')),
                                   stored.lastIndexOf(QLatin1Char('\\')));
    return stored.mid(cut + 1);
}

bool holdsControlCharacter(const QString &path)
{
    return std::any_of(path.cbegin(), path.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
}

// Locks the folder that reading and saving a project exclude each other by.
FolderLock lockForReading(const QString &folder)
{
    FolderLock lock(folder);
    if (lock.state() == FolderLock::Busy)
        throw ProjectError(QStringLiteral("The files in \"%1\" are being saved by another "
                                          "program; open them again in a moment.")
                               .arg(folder));
    return lock;
}

// Finishes the saves cut short in scope when the user agrees. The folder is let go while the
// user is asked, and what was asked is checked again once it is held again.
QStringList recoverAsking(const RecoveryScope &scope, const QString &folder, FolderLock &lock,
                          const ProjectStorage::RecoveryQuestion &ask)
{
    auto recovery = std::make_unique<SaveRecovery>(scope);
    if (!recovery->hasChanges())
        return recovery->notices();
    const QString question = recovery->question();
    lock.release();
    const bool agreed = ask(question);
    lock = lockForReading(folder);
    if (!agreed)
        return recovery->notices();
    recovery = std::make_unique<SaveRecovery>(scope);
    if (recovery->question() != question)
        return recovery->notices()
               << QStringLiteral("The interrupted saves changed while you were asked; nothing was "
                                 "done. They are offered again at the next open.");
    const QStringList notices = recovery->notices();
    return recovery->carryOut() + notices;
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

void ProjectStorage::loadUnitAlone(TIDEProjectFile *file, const QString &unitPath,
                                   const RecoveryQuestion &ask, QStringList *recovered) const
{
    const QFileInfo unit(unitPath);
    FolderLock lock = lockForReading(unit.absolutePath());
    *recovered = recoverAsking({{unit.absolutePath()},
                                {unit.absoluteFilePath(),
                                 folderOf(unitPath) + unit.completeBaseName() + m_kinds.form},
                                unit.absolutePath()},
                               unit.absolutePath(), lock, ask);
    loadUnit(file, unitPath);
}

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
    if (m_formsAsText) {
        try {
            parseFormText(text, formPath);
        } catch (const std::exception &e) {
            throw ProjectError(QString::fromUtf8(e.what()));
        }
        file->FormText = text;
        file->FormFileName = formPath;
        return;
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

LoadedProject ProjectStorage::readProject(const QFileInfo &info, const RecoveryQuestion &ask) const
{
    // Another program saving the project is let finish first, and saves none meanwhile: each
    // unit is read beside the form of the same save.
    FolderLock lock = lockForReading(info.absolutePath());
    ProjectIni ini;
    try {
        ini = ProjectIni::read(info.absoluteFilePath());
    } catch (const FileError &e) {
        throw ProjectError(e.message());
    }

    LoadedProject loaded;
    loaded.basePath = folderOf(info.absoluteFilePath());
    loaded.name = info.completeBaseName();
    // Saves cut short (the program killed, the power gone) are finished before anything is
    // read, so that each unit is read beside the form of the same save.
    RecoveryScope scope{{loaded.basePath}, {}, loaded.basePath};
    for (const ProjectIni::Entry &entry : ini.files) {
        const QString unitPath = QDir::cleanPath(
            ProjectIni::isAbsolute(entry.path) ? entry.path : loaded.basePath + entry.path);
        const QFileInfo unit(lookUpIgnoringCase(unitPath).path);
        scope.folders << unit.absolutePath();
        scope.files << unit.absoluteFilePath()
                    << lookUpIgnoringCase(folderOf(unit.absoluteFilePath())
                                          + unit.completeBaseName() + m_kinds.form)
                           .path;
    }
    loaded.recovered = recoverAsking(scope, info.absolutePath(), lock, ask);
    try {
        readFiles(ini, &loaded);
    } catch (const ProjectError &e) {
        // What recovery did or left alone is said even when the project does not open.
        if (loaded.recovered.isEmpty())
            throw;
        throw ProjectError((loaded.recovered + QStringList{e.message()}).join(QLatin1Char('\n')));
    }
    return loaded;
}

void ProjectStorage::readFiles(const ProjectIni &ini, LoadedProject *project) const
{
    LoadedProject &loaded = *project;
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
        // A unit that is not there does not keep the rest of the project from opening; nor does
        // a form file that is a link leading nowhere, which stands for its unit as a whole.
        const QString brokenForm = brokenFormLink(folderOf(unitPath) + file->UnitName
                                                  + m_kinds.form);
        if (!QFileInfo::exists(unitPath)) {
            loaded.missing << QStringLiteral("Cannot open file \"%1\": No such file or directory")
                                  .arg(unitPath);
            file->Missing = true;
        } else if (!brokenForm.isEmpty()) {
            loaded.missing << brokenForm;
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

QString ProjectStorage::storedNameInNewFolder(const TIDEProjectFile *file)
{
    if (!file->Missing || file->StoredName.isEmpty())
        return {};
    return file->FilePath + storedFileName(file->StoredName);
}

QString ProjectStorage::unitPathProblem(const QString &path)
{
    // The project file holds one path a line: a line break would cut the entry in two.
    if (holdsControlCharacter(path))
        return QStringLiteral("A unit's name and folder cannot hold a line break or another "
                              "control character; choose another name.");
    return {};
}

QString ProjectStorage::projectPathProblem(const QString &path)
{
    // The list of recent projects keeps one path a line, and the name titles the window.
    if (holdsControlCharacter(path))
        return QStringLiteral("A project's name and folder cannot hold a line break or another "
                              "control character; choose another name.");
    return {};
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
        // A unit not found is written back as it was read: its name may carry another
        // extension, which is all that finds it again.
        if (!file->Missing && QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'))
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
