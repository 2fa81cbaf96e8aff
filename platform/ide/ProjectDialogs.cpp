/*
 * Asks the user the questions the engine's project operations need, then drives the engine to
 * save, save as, save all, close all, start, open or remove. Saving a file or project that was
 * never saved loops on a file-name dialog until the user cancels or picks a name that passes the
 * storage's path check; a unit's name must also be free of clashes with the project's other units.
 * Only then is the file renamed or saved through the engine. Without a dialogs object, file
 * dialogs yield no name and confirmations get fixed answers. The OnSaveDialog, OnCountChanges and
 * OnLeavingProject hooks run at fixed points when set.
 */
#include "ProjectDialogs.h"

#include "platform/ide/IDEEngine.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/project/ProjectStorage.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quenvaris::platform {

namespace {

// The kit's own texts name the third-party kit; what users see names the studio.
QString brandFilter(QString filter)
{
    // The match ignores case, and replace swaps every occurrence of the kit's name in the filter
    // for the studio's name.
    static const QRegularExpression kit(QStringLiteral("TMS Scripter"),
                                        QRegularExpression::CaseInsensitiveOption);
    return filter.replace(kit, QStringLiteral("Quenvaris Studio"));
}

// Filters are "description|pattern" pairs joined by "|"; for example, ".ssproj" gives a
// description ending in "(*.ssproj)" followed by "|*.ssproj".
QString projectFilter(const QString &ext)
{
    return QStringLiteral("Quenvaris Studio project (*%1)|*%1").arg(ext);
}

} // namespace

// Without dialogs, an OkCancel question counts as Ok, so a removal goes ahead. A YesNoCancel
// question counts as No, so unsaved changes are dropped rather than saved or the operation
// cancelled.
DialogAnswer ProjectDialogs::ask(const QString &text, DialogButtons buttons) const
{
    if (!m_dialogs)
        return buttons == DialogButtons::OkCancel ? DialogAnswer::Ok : DialogAnswer::No;
    return m_dialogs->ask(text, QStringLiteral("Confirm"), buttons);
}

void ProjectDialogs::showMessage(const QString &text) const
{
    if (m_dialogs)
        m_dialogs->showMessage(text);
}

FileDialogRequest ProjectDialogs::openProjectRequest() const
{
    FileDialogRequest r;
    r.title = QStringLiteral("Open project");
    r.defaultExt = m_engine.ProjectExt;
    r.filter = projectFilter(m_engine.ProjectExt) + QStringLiteral("|Any file (*.*)|*.*");
    r.initialDir = m_engine.projectsFolder();
    return r;
}

FileDialogRequest ProjectDialogs::saveProjectRequest() const
{
    FileDialogRequest r;
    r.save = true;
    r.title = QStringLiteral("Save %1 as").arg(m_engine.ProjectName());
    r.defaultExt = m_engine.ProjectExt;
    r.filter = projectFilter(m_engine.ProjectExt);
    // This is only the fallback folder; askSaveName replaces it with the folder the project
    // already lives in, when there is one.
    r.initialDir = m_engine.projectsFolder() + QStringLiteral("/myprojects/")
                   + m_engine.ProjectName();
    r.fileName = m_engine.ProjectName() + m_engine.ProjectExt;
    // A dialog that checks names itself can refuse the same paths that saveProject checks after
    // the dialog returns.
    r.refusal = &ProjectStorage::projectPathProblem;
    return r;
}

FileDialogRequest ProjectDialogs::saveUnitRequest(const TIDEProjectFile *file) const
{
    FileDialogRequest r;
    r.save = true;
    r.title = QStringLiteral("Save %1 as").arg(file->UnitName);
    const QString ext = m_engine.unitExtension(file->Language);
    r.defaultExt = ext;
    r.filter = brandFilter(
        QStringLiteral("TMS Scripter %1 unit (*%2)|*%2").arg(languageName(file->Language), ext)
        + QStringLiteral("|Any file (*.*)|*.*"));
    r.initialDir = m_engine.projectsFolder() + QStringLiteral("/myprojects/")
                   + m_engine.ProjectName();
    r.fileName = file->UnitName + ext;
    r.refusal = &ProjectStorage::unitPathProblem;
    return r;
}

FileDialogRequest ProjectDialogs::openUnitRequest() const
{
    FileDialogRequest r;
    r.title = QStringLiteral("Open");
    const QString &p = m_engine.FileExtPascalUnit;
    const QString &b = m_engine.FileExtBasicUnit;
    r.defaultExt = p;
    r.filter = brandFilter(
        QStringList{QStringLiteral("TMS Scripter unit (*%1;*%2)|*%1;*%2").arg(p, b),
                    QStringLiteral("TMS Scripter Pascal unit (*%1)|*%1").arg(p),
                    QStringLiteral("TMS Scripter Basic unit (*%1)|*%1").arg(b)}
            .join(QLatin1Char('|'))
        + QStringLiteral("|Any file (*.*)|*.*"));
    return r;
}

QString ProjectDialogs::askSaveName(FileDialogRequest request)
{
    // The hook sees the request before the saved folder replaces initialDir, and it runs even when
    // no dialogs are set.
    if (OnSaveDialog)
        OnSaveDialog(request);
    if (!m_dialogs)
        return {};
    // Where the project already lives wins over the folder a new project would get, so the
    // files the user saves one after the other land side by side.
    if (const QString home = savedFolder(); !home.isEmpty())
        request.initialDir = home;
    // The dialog starts in the project's own folder; a folder made only for that is gone
    // again when nothing was saved into it.
    const QString folder = request.initialDir;
    // Short-circuiting skips mkpath when the folder is empty or already exists, so made is true
    // only for a folder this call created.
    const bool made = !folder.isEmpty() && !QDir(folder).exists() && QDir().mkpath(folder);
    const QString chosen = m_dialogs->askFileName(request);
    if (made)
        QDir().rmdir(folder); // only while empty
    return chosen;
}

QString ProjectDialogs::savedFolder() const
{
    // cleanPath drops the trailing "/", so "C:/p/demo/" becomes "C:/p/demo".
    if (!m_engine.BasePath().isEmpty())
        return QDir::cleanPath(m_engine.BasePath());
    // For a project with no base path, the first saved, non-missing file whose folder still exists
    // supplies the folder.
    for (const auto &file : m_engine.Files()) {
        if (file->Saved && !file->Missing) {
            const QString folder = m_engine.project().absoluteFolder(file.get());
            if (QDir(folder).exists())
                return QDir::cleanPath(folder);
        }
    }
    return {};
}

bool ProjectDialogs::saveFile(TIDEProjectFile *file)
{
    // A file saved before keeps its name; only a never-saved file goes through the dialog loop.
    if (!file->Saved) {
        for (;;) {
            const QString chosen = askSaveName(saveUnitRequest(file));
            if (chosen.isEmpty())
                return false;
            // completeBaseName keeps everything before the last dot, so "Main.form.psc" gives the
            // unit name "Main.form".
            const QString name = QFileInfo(chosen).completeBaseName();
            if (const QString problem = ProjectStorage::unitPathProblem(chosen);
                !problem.isEmpty()) {
                showMessage(problem);
                continue;
            }
            TIDEProjectFile *other = m_engine.Files().findByUnitName(name);
            // Finding the file itself is allowed, so picking its current name again is not a
            // clash.
            if (other && other != file) {
                showMessage(
                    QStringLiteral("A unit name \"%1\" already exists in project.").arg(name));
                continue;
            }
            // Renaming comes first so that SaveFile below writes under the chosen name.
            m_engine.renameUnit(file, chosen);
            break;
        }
    }
    m_engine.SaveFile(file);
    return true;
}

bool ProjectDialogs::saveActiveFile()
{
    return m_engine.ActiveFile() ? saveFile(m_engine.ActiveFile()) : false;
}

bool ProjectDialogs::saveProject()
{
    // The dialog is also shown for a project marked saved but with no base path.
    if (!m_engine.ProjectSaved() || m_engine.BasePath().isEmpty()) {
        for (;;) {
            const QString chosen = askSaveName(saveProjectRequest());
            if (chosen.isEmpty())
                return false;
            // A dialog that does not check the name itself gets the refusal afterwards.
            if (const QString problem = ProjectStorage::projectPathProblem(chosen);
                !problem.isEmpty()) {
                showMessage(problem);
                continue;
            }
            m_engine.SaveProjectAs(chosen);
            return true;
        }
    }
    m_engine.SaveProject();
    return true;
}

bool ProjectDialogs::saveAll()
{
    TIDEProjectFile *main = m_engine.MainUnit();
    const int count = m_engine.Files().Count();
    // The loop stops at the smaller of the starting count and the current count, so files added
    // while saving are skipped and a shrinking list is not overrun.
    for (int i = 0; i < count && i < m_engine.Files().Count(); ++i) {
        TIDEProjectFile *file = m_engine.Files().Items(i);
        if (file != main && !saveFile(file))
            return false;
    }
    // The main unit is saved after all other files, and the project file comes last.
    if (main && !saveFile(main))
        return false;
    return saveProject();
}

bool ProjectDialogs::saveChangesFirst()
{
    // The hook runs before HasUnsavedChanges is read.
    if (OnCountChanges)
        OnCountChanges();
    if (m_engine.HasUnsavedChanges() && !askAndSaveChanges())
        return false;
    if (OnLeavingProject)
        OnLeavingProject();
    return true;
}

bool ProjectDialogs::askAndSaveChanges()
{
    const DialogAnswer answer
        = ask(QStringLiteral("Save changes to %1?").arg(m_engine.ProjectName()),
              DialogButtons::YesNoCancel);
    if (answer == DialogAnswer::Cancel)
        return false;
    // No means go on without saving anything.
    if (answer != DialogAnswer::Yes)
        return true;
    for (int i = 0; i < m_engine.Files().Count(); ++i) {
        TIDEProjectFile *file = m_engine.Files().Items(i);
        // Missing files are skipped; cancelling any save dialog stops the whole operation and
        // returns false.
        if ((file->Modified || !file->Saved) && !file->Missing && !saveFile(file))
            return false;
    }
    return saveProject();
}

bool ProjectDialogs::newProject()
{
    if (!saveChangesFirst())
        return false;
    m_engine.ClearProject();
    return true;
}

bool ProjectDialogs::closeAll()
{
    if (!saveChangesFirst())
        return false;
    // What was not saved was declined: closing drops it, and nothing asks about it again.
    std::vector<TIDEProjectFile *> files;
    // Closing works through a copy of the pointers, so the loop does not depend on changes
    // CloseFile makes to the engine's list.
    for (const auto &f : m_engine.Files())
        files.push_back(f.get());
    for (TIDEProjectFile *file : files) {
        file->Modified = false;
        m_engine.CloseFile(file);
    }
    m_engine.SetProjectModified(false);
    return true;
}

bool ProjectDialogs::openProject()
{
    if (!m_dialogs)
        return false;
    // The file is asked for before the question about saving, so cancelling the open dialog leaves
    // the current project untouched.
    const QString chosen = m_dialogs->askFileName(openProjectRequest());
    if (chosen.isEmpty())
        return false;
    if (!saveChangesFirst())
        return false;
    return m_engine.OpenProject(chosen);
}

TIDEProjectFile *ProjectDialogs::openFile()
{
    if (!m_dialogs)
        return nullptr;
    const QString chosen = m_dialogs->askFileName(openUnitRequest());
    if (chosen.isEmpty())
        return nullptr;
    // Opening a single unit asks nothing about unsaved changes and returns the engine's result as
    // it is.
    return m_engine.OpenFile(chosen);
}

bool ProjectDialogs::removeFile(TIDEProjectFile *file)
{
    if (!file)
        return false;
    if (ask(QStringLiteral("Remove unit \"%1\" from project?").arg(file->UnitName),
            DialogButtons::OkCancel)
        != DialogAnswer::Ok)
        return false;
    // Only a modified file gets the second question; cancelling it, or cancelling the save dialog
    // after Yes, keeps the file in the project.
    if (file->Modified) {
        const DialogAnswer answer = ask(QStringLiteral("Save changes to %1?").arg(file->UnitName),
                                        DialogButtons::YesNoCancel);
        if (answer == DialogAnswer::Cancel)
            return false;
        if (answer == DialogAnswer::Yes && !saveFile(file))
            return false;
    }
    m_engine.RemoveFile(file);
    return true;
}

} // namespace quenvaris::platform
