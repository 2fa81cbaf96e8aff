/*
 * Holds the IDE's project and its active file, and ties them to the form designers, the script
 * editor and the files on disk. Files enter the project model through NewUnit, NewFormUnit,
 * OpenFile and OpenProject. SetActiveFile decides which file shows and whether its form designer
 * is in front. Saves write through a ProjectStorage made fresh per call, under the folder lock of
 * lockForSaving. Each form designer reports its undo steps back, so its file's Modified flag
 * follows the saved state. Changes to the file list are announced with projectChanged, changes to
 * a unit's text with unitTextChanged.
 */
#include "IDEEngine.h"

#include "EngineCodeHook.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/memo/IDEMemo.h"
#include "platform/ide/project/UsesClause.h"
#include "platform/text/FileLookup.h"
#include "platform/text/FolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quenvaris::platform {

namespace {

QString folderOf(const QString &path)
{
    return withSlash(QFileInfo(path).absolutePath());
}

} // namespace

TIDEEngine::TIDEEngine()
    : m_codeHook(std::make_unique<EngineCodeHook>(*this))
{
    // The engine re-emits the designers' change of front as its own activeDesignerChanged.
    QObject::connect(&m_designers, &FormDesigners::frontChanged, this,
                     &TIDEEngine::activeDesignerChanged);
}

TIDEEngine::~TIDEEngine()
{
    // Derived engines are gone by now: the forms freed below must not reach their slots.
    QObject::disconnect(&m_designers, nullptr, this, nullptr);
    m_designers.setDesignControl(nullptr);
    // Dropped before the project is cleared, so no pointer is left at a file being freed.
    m_activeFile = nullptr;
    m_project.clear();
}

QString TIDEEngine::unitExtension(TScriptLanguage language) const
{
    return language == slBasic ? FileExtBasicUnit : FileExtPascalUnit;
}

QString TIDEEngine::unitFileName(const TIDEProjectFile *file) const
{
    const QString path = m_project.absoluteFolder(file) + file->UnitName
                         + unitExtension(file->Language);
    return lookUpIgnoringCase(path).path;
}

QString TIDEEngine::formFileName(const TIDEProjectFile *file) const
{
    return lookUpIgnoringCase(m_project.absoluteFolder(file) + file->UnitName + FileExtForm).path;
}

QString TIDEEngine::projectFileName() const
{
    // A project never saved has no folder: its file name is then "/" and the name.
    const QString folder = m_project.basePath.isEmpty() ? QStringLiteral("/")
                                                        : withSlash(m_project.basePath);
    return folder + m_project.name + ProjectExt;
}

QString TIDEEngine::projectsFolder() const
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/projects");
}

void TIDEEngine::SetActiveFile(TIDEProjectFile *file)
{
    // The designer front is refreshed even when the same file is set again, which
    // ToggleViewMode-like callers rely on; activeFileChanged is sent only for a different file.
    const bool other = file != m_activeFile;
    m_activeFile = file;
    showActiveFile();
    if (other)
        emit activeFileChanged();
}

void TIDEEngine::SetMainUnit(TIDEProjectFile *file)
{
    // Setting the same main unit again leaves the project unmodified and sends nothing.
    if (file == m_project.mainUnit)
        return;
    m_project.mainUnit = file;
    m_project.modified = true;
    emit projectChanged();
}

void TIDEEngine::showActiveFile()
{
    TIDEProjectFile *file = m_activeFile;
    // Only a file in form view brings a designer to the front, made on first use by designerOf;
    // unit view or no active file leaves none in front.
    m_designers.setFront(file && file->ViewMode == vmForm ? designerOf(file) : nullptr);
}

void TIDEEngine::SetDesignControl(TIDEFormDesignControl *control)
{
    m_designers.setDesignControl(control);
    // A newly attached control gets the palette toolbar already known; null just detaches the
    // current control.
    if (control)
        control->setPalette(m_palette.toolbar());
}

TIDEFormDesigner *TIDEEngine::designerOf(TIDEProjectFile *file)
{
    if (!file || !file->IsForm())
        return nullptr;
    // An existing designer is returned as it is, so the wiring below runs once per form.
    if (TIDEFormDesigner *existing = m_designers.existingDesigner(file->Form()))
        return existing;
    TIDEFormDesigner *designer = m_designers.designerOf(file->Form());
    // A file whose form was opened or saved unchanged is as saved again when its steps are
    // undone back to there and its unit's text is as it was.
    if (!file->Modified)
        m_designers.markSaved(file->Form(), file->Script);
    // Run after every undo-stack move and form change, so Modified is recomputed rather than only
    // set: a step back onto the saved state clears it again.
    auto followSteps = [this, file] {
        file->Modified = !m_designers.isSavedState(file->Form(), file->Script);
    };
    // The stack has moved by the time it tells its index, not yet when the form changes.
    QObject::connect(designer->undoStack(), &QUndoStack::indexChanged, designer, followSteps);
    QObject::connect(designer, &TIDEFormDesigner::formChanged, designer, followSteps);
    // Handler questions from this designer go to the engine's code hook, which works on this
    // engine's project.
    designer->setCodeHook(m_codeHook.get());
    // A refused edit is said once the edit has unwound (an editor losing its focus to the box
    // would otherwise write again).
    QObject::connect(
        designer, &TIDEFormDesigner::errorOccurred, this,
        [this](const QString &message) {
            if (IDEDialogs *shown = dialogs())
                shown->showMessage(message);
        },
        Qt::QueuedConnection);
    prepareDesigner(designer);
    return designer;
}

void TIDEEngine::attachMemo(TIDEMemo *memo)
{
    memo->setProjectFiles(&Files());
    // UniqueConnection keeps a memo attached twice from getting each change twice.
    QObject::connect(this, &TIDEEngine::unitTextChanged, memo, &TIDEMemo::unitTextChanged,
                     Qt::UniqueConnection);
}

void TIDEEngine::ToggleViewMode()
{
    TIDEProjectFile *file = m_activeFile;
    // Only form files switch between form and unit view; unit-only files and no active file are
    // ignored.
    if (!file || !file->IsForm())
        return;
    file->ViewMode = file->ViewMode == vmForm ? vmUnit : vmForm;
    showActiveFile();
    if (OnViewModeChanged)
        OnViewModeChanged(this);
}

void TIDEEngine::UndoDesigner()
{
    m_designers.undo();
}

void TIDEEngine::RedoDesigner()
{
    m_designers.redo();
}

QString TIDEEngine::NextUndoDesignerAction() const
{
    return m_designers.nextUndoAction();
}

QString TIDEEngine::NextRedoDesignerAction() const
{
    return m_designers.nextRedoAction();
}

void TIDEEngine::NotifyDesignerChange(const QString &stepName)
{
    if (TIDEFormDesigner *designer = Designer())
        designer->notifyChanged(stepName);
    // The active file is marked modified even when no designer is in front.
    if (m_activeFile)
        m_activeFile->Modified = true;
}

bool TIDEEngine::ShowDesignerOptions()
{
    return m_designers.showOptionsDialog();
}

void TIDEEngine::ShowAlignmentPalette()
{
    m_designers.showAlignmentPalette();
}

Component *TIDEEngine::singleSelectedComponent() const
{
    return m_designers.singleSelectedWindowless();
}

void TIDEEngine::ClearProject()
{
    // The active file is dropped first, so the designer front goes before the files it belongs to
    // are freed.
    SetActiveFile(nullptr);
    m_project.clear();
    emit projectChanged();
}

Component *TIDEEngine::createDesignForm()
{
    return ClassRegistry::instance().create(QStringLiteral("TScriptForm"), nullptr);
}

QString TIDEEngine::formUnitText(TScriptLanguage language, const QString &formClass,
                                 const QString &formFile) const
{
    // The texts use CRLF line ends; a Basic unit of class TForm1 starts "#FORM TForm1, " and a
    // Pascal one "{$FORM TForm1, ", each followed by the form file name.
    if (language == slBasic) {
        return QStringLiteral("#FORM %1, %2\r\n\r\nUSES\r\n  Classes, Graphics, Controls, Forms, Dialogs\r\n")
            .arg(formClass, formFile);
    }
    return QStringLiteral("{$FORM %1, %2}\r\n\r\nuses\r\n  Classes, Graphics, Controls, Forms, Dialogs;\r\n"
                          "\r\nbegin\r\nend;\r\n")
        .arg(formClass, formFile);
}

QString TIDEEngine::mainUnitText(TScriptLanguage language, const QString &formUnit,
                                 const QString &formClass) const
{
    QStringList lines;
    if (language == slBasic) {
        lines << QStringLiteral("USES")
              << QStringLiteral("  Classes, Graphics, Controls, Forms, Dialogs, %1").arg(formUnit)
              << QString() << QStringLiteral("DIM MainForm AS %1").arg(formClass) << QString()
              << QStringLiteral("MainForm = %1.Create(Application)").arg(formClass)
              << QStringLiteral("MainForm.Show");
    } else {
        lines << QStringLiteral("uses")
              << QStringLiteral("  Classes, Graphics, Controls, Forms, Dialogs, %1;").arg(formUnit)
              << QString() << QStringLiteral("var") << QStringLiteral("  MainForm: %1;").arg(formClass)
              << QStringLiteral("begin")
              << QStringLiteral("  MainForm := %1.Create(Application);").arg(formClass)
              << QStringLiteral("  MainForm.Show;") << QStringLiteral("end;");
    }
    return lines.join(QStringLiteral("\r\n"));
}

TIDEProjectFile *TIDEEngine::NewUnit(TScriptLanguage language, bool makeActive)
{
    TIDEProjectFile *file = m_project.files.add();
    file->UnitName = m_project.firstFreeUnitName();
    file->Language = language;
    file->ViewMode = vmUnit;
    // A new unit changes the project: it is saved with it, or asked about before it goes.
    m_project.modified = true;
    emit projectChanged();
    if (makeActive)
        SetActiveFile(file);
    return file;
}

TIDEProjectFile *TIDEEngine::NewFormUnit(TScriptLanguage language)
{
    TIDEProjectFile *file = NewUnit(language, false);
    // Read from the name after its first four characters: a name "Unit3" gives 3, and a tail that
    // is not a number gives 0.
    const int number = file->UnitName.mid(4).toInt();
    Component *form = createDesignForm();
    form->setDesigning(true);
    // Naming may throw; the form is freed and the new file taken out of the project again before
    // the error is passed on.
    try {
        form->setName(m_project.firstFreeFormName(number));
    } catch (...) {
        form->free();
        m_project.files.remove(file);
        throw;
    }
    file->setForm(form);
    // The class is "T" and the form's name, so a form Form3 gives TForm3; the directive names the
    // unit's form file.
    file->Script = formUnitText(language, QLatin1Char('T') + form->name(),
                                file->UnitName + FileExtForm);
    file->ViewMode = vmForm;
    SetActiveFile(file);
    return file;
}

void TIDEEngine::CreateMainUnits(TScriptLanguage language)
{
    // The main unit is added first, so it comes first in the file list. NewFormUnit makes the form
    // unit active, and the main unit takes over at the end.
    TIDEProjectFile *main = NewUnit(language, false);
    TIDEProjectFile *formUnit = NewFormUnit(language);
    main->Script = mainUnitText(language, formUnit->UnitName, QLatin1Char('T') + formUnit->FormName());
    m_project.mainUnit = main;
    SetActiveFile(main);
}

ProjectStorage TIDEEngine::storage()
{
    // A new storage per call, knowing the project, unit and form extensions, creating forms
    // through createDesignForm and carrying the current forms-as-text setting.
    ProjectStorage storage({ProjectExt, FileExtPascalUnit, FileExtBasicUnit, FileExtForm},
                           [this] { return createDesignForm(); });
    storage.setFormsAsText(m_formsAsText);
    return storage;
}

void TIDEEngine::loadUnit(TIDEProjectFile *file, const QString &unitPath)
{
    // As when a project opens: a save cut short is finished (or taken back) before the unit is
    // read, so that it is read whole and beside the form of the same save.
    QStringList recovered;
    auto tell = [&] {
        if (!recovered.isEmpty())
            m_projectDialogs.showMessage(recovered.join(QLatin1Char('\n')));
    };
    // The recovery report is shown whether or not the load succeeds, and a failure is passed on
    // after it.
    try {
        storage().loadUnitAlone(file, unitPath, recoveryQuestion(), &recovered);
    } catch (...) {
        tell();
        throw;
    }
    tell();
}

ProjectStorage::RecoveryQuestion TIDEEngine::recoveryQuestion() const
{
    return [this](const QString &question) {
        return m_projectDialogs.ask(question, DialogButtons::YesNo) == DialogAnswer::Yes;
    };
}

FolderLock TIDEEngine::lockForSaving() const
{
    // A project with no folder yet takes no lock.
    if (m_project.basePath.isEmpty())
        return {};
    FolderLock lock(m_project.basePath);
    if (lock.state() == FolderLock::Busy)
        throw ProjectError(QStringLiteral("The project is being read by another program; save "
                                          "again in a moment."));
    // The lock lasts as long as the returned object; SaveFile and SaveProject keep it until their
    // writes are done.
    return lock;
}

bool TIDEEngine::OpenProject(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A missing path or a folder gives false without touching the project; a failed read below
    // throws instead.
    if (!info.exists() || !info.isFile())
        return false;

    // Loaded into a project of its own and taken over only when everything loaded: a failed
    // open must leave the current project whole, or a later save would write it back with
    // entries missing.
    LoadedProject loaded = storage().readProject(info, recoveryQuestion());
    ClearProject();
    m_project.files.swap(loaded.files);
    m_project.basePath = loaded.basePath;
    m_project.name = loaded.name;
    // Loaded paths become folders relative to the project's base.
    for (const auto &file : m_project.files)
        file->FilePath = m_project.relativeFolder(file->FilePath);
    m_project.mainUnit = loaded.mainUnit;
    m_project.saved = true;
    m_project.modified = false;
    // The main unit becomes active, else the first file, else none.
    SetActiveFile(m_project.files.Count()
                      ? (m_project.mainUnit ? m_project.mainUnit : m_project.files.Items(0))
                      : nullptr);
    if (!loaded.recovered.isEmpty())
        m_projectDialogs.showMessage(loaded.recovered.join(QLatin1Char('\n')));
    emit projectChanged();
    // Missing units are reported only after the project has been taken over, so it is open when
    // the error is thrown.
    if (!loaded.missing.isEmpty())
        throw ProjectError(loaded.missingReport());
    return true;
}

void TIDEEngine::SaveFile(TIDEProjectFile *file)
{
    // Nothing was read: writing would put an empty unit in place of the one the user may
    // still bring back.
    if (file->Missing)
        return;
    const FolderLock lock = lockForSaving();
    storage().saveUnit(file, unitFileName(file), formFileName(file));
    // A unit's first save marks the project modified; later saves leave the project flag alone.
    if (!file->Saved)
        m_project.modified = true;
    file->Saved = true;
    file->Modified = false;
    // Gives the designer the form and text just written as its saved state, which followSteps in
    // designerOf compares against.
    if (file->IsForm())
        m_designers.markSaved(file->Form(), file->Script);
}

void TIDEEngine::SaveProject()
{
    const FolderLock lock = lockForSaving();
    storage().writeProject(m_project.files, m_project.mainUnit, projectFileName());
    m_project.saved = true;
    m_project.modified = false;
    emit projectChanged();
}

void TIDEEngine::SaveProjectAs(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString oldBase = m_project.basePath;
    const QString oldName = m_project.name;
    // The old folders and stored names are kept in file order, so a failed save can restore each
    // file.
    std::vector<QString> oldFolders;
    for (const auto &file : m_project.files)
        oldFolders.push_back(file->FilePath);

    const QString newBase = folderOf(info.absoluteFilePath());
    std::vector<QString> oldStored;
    for (const auto &file : m_project.files) {
        oldStored.push_back(file->StoredName);
        // Each file's folder is recomputed relative to the new base, so it still names the same
        // place on disk.
        file->FilePath = ProjectModel::relativeFolder(m_project.absoluteFolder(file.get()), newBase);
        // Stored names change only when the project moves to another folder.
        if (newBase != oldBase)
            file->StoredName = ProjectStorage::storedNameInNewFolder(file.get());
    }
    m_project.basePath = newBase;
    m_project.name = info.completeBaseName();
    try {
        SaveProject();
    } catch (...) {
        m_project.basePath = oldBase;
        m_project.name = oldName;
        for (int i = 0; i < m_project.files.Count(); ++i) {
            m_project.files.Items(i)->FilePath = oldFolders.at(size_t(i));
            m_project.files.Items(i)->StoredName = oldStored.at(size_t(i));
        }
        throw;
    }
}

TIDEProjectFile *TIDEEngine::OpenFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString unitName = info.completeBaseName();
    TIDEProjectFile *existing = m_project.files.findByUnitName(unitName);
    // A unit name already in the project leads to one of three cases. The same file on disk is
    // just activated, and a unit marked Missing is re-read from the new place. Any other file of
    // that name is refused.
    if (existing && !existing->Missing
        && QFileInfo(unitFileName(existing)).absoluteFilePath() == info.absoluteFilePath()) {
        SetActiveFile(existing);
        return existing;
    }
    if (existing) {
        if (existing->Missing) {
            // Located again: the unit takes its place in the project.
            existing->Language = storage().kinds().languageOf(info);
            loadUnit(existing, info.absoluteFilePath());
            existing->UnitName = unitName;
            existing->FilePath = m_project.relativeFolder(folderOf(info.absoluteFilePath()));
            existing->StoredName.clear();
            existing->Missing = false;
            existing->Saved = true;
            m_project.modified = true;
            SetActiveFile(existing);
            return existing;
        }
        throw ProjectError(
            QStringLiteral("An unit named \"%1\" already exists in project.").arg(unitName));
    }
    auto file = std::make_unique<TIDEProjectFile>();
    file->UnitName = unitName;
    file->Language = storage().kinds().languageOf(info);
    // The unit is read before it joins the project, so a failed read leaves the project unchanged.
    loadUnit(file.get(), info.absoluteFilePath());
    file->FilePath = m_project.relativeFolder(folderOf(info.absoluteFilePath()));
    file->Saved = true;
    TIDEProjectFile *added = m_project.files.add(std::move(file));
    m_project.modified = true;
    emit projectChanged();
    SetActiveFile(added);
    return added;
}

void TIDEEngine::CloseFile(TIDEProjectFile *file)
{
    file->Visible = false;
    // A file never saved is removed from the project on close; a saved one stays in it, hidden,
    // and a neighbour becomes active if it was active.
    if (!file->Saved)
        RemoveFile(file);
    else if (m_activeFile == file)
        SetActiveFile(m_project.neighbourOf(file));
    emit projectChanged();
}

void TIDEEngine::RemoveFile(TIDEProjectFile *file)
{
    // The neighbour is activated before the file is removed, so the active pointer never names a
    // freed file.
    if (m_activeFile == file)
        SetActiveFile(m_project.neighbourOf(file));
    if (m_project.mainUnit == file)
        m_project.mainUnit = nullptr;
    m_project.files.remove(file);
    m_project.modified = true;
    emit projectChanged();
}

void TIDEEngine::renameUnit(TIDEProjectFile *file, const QString &newPath)
{
    const QFileInfo info(newPath);
    const QString oldName = file->UnitName;
    const QString oldFormFile = file->UnitName + FileExtForm;
    file->UnitName = info.completeBaseName();
    file->FilePath = m_project.relativeFolder(folderOf(info.absoluteFilePath()));
    if (file->IsForm()) {
        // The form directive names the form file, which follows the unit's name.
        file->Script.replace(oldFormFile, file->UnitName + FileExtForm, Qt::CaseInsensitive);
        emit unitTextChanged(file);
    }
    // Uses clauses elsewhere change only when the name changes beyond letter case.
    if (oldName.compare(file->UnitName, Qt::CaseInsensitive) != 0)
        renameInOtherUnitsUses(file, oldName);
    emit projectChanged();
}

void TIDEEngine::renameInOtherUnitsUses(const TIDEProjectFile *renamed, const QString &oldName)
{
    for (const auto &other : m_project.files) {
        if (other.get() == renamed || other->Missing)
            continue;
        QString text
            = renameInUsesClauses(other->Script, other->Language, oldName, renamed->UnitName);
        if (text == other->Script)
            continue;
        // A change of the user's text like any other: shown, undoable, saved when the user
        // saves.
        other->Script = std::move(text);
        other->Modified = true;
        emit unitTextChanged(other.get());
    }
}

void TIDEEngine::SetPaletteToolbar(TIDEPaletteToolbar *toolbar)
{
    // The toolbar goes to the current control and is remembered for any control attached later
    // through SetDesignControl.
    if (TIDEFormDesignControl *control = m_designers.designControl())
        control->setPalette(toolbar);
    m_palette.setToolbar(toolbar);
}

} // namespace quenvaris::platform
