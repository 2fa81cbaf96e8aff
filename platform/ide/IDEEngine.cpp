#include "IDEEngine.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/text/FileLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quenvaris::platform {

namespace {

QString withSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString folderOf(const QString &path)
{
    return withSlash(QFileInfo(path).absolutePath());
}

} // namespace

TIDEEngine::TIDEEngine()
{
    QObject::connect(&m_designers, &FormDesigners::frontChanged, this,
                     &TIDEEngine::activeDesignerChanged);
}

TIDEEngine::~TIDEEngine()
{
    // Derived engines are gone by now: the forms freed below must not reach their slots.
    QObject::disconnect(&m_designers, nullptr, this, nullptr);
    m_designers.setDesignControl(nullptr);
    m_activeFile = nullptr;
    m_mainUnit = nullptr;
    m_files.clear();
}

QString TIDEEngine::unitExtension(TScriptLanguage language) const
{
    return language == slBasic ? FileExtBasicUnit : FileExtPascalUnit;
}

QString TIDEEngine::absoluteFolder(const TIDEProjectFile *file) const
{
    if (QDir::isAbsolutePath(file->FilePath))
        return file->FilePath;
    return m_basePath + file->FilePath;
}

QString TIDEEngine::unitFileName(const TIDEProjectFile *file) const
{
    const QString path = absoluteFolder(file) + file->UnitName + unitExtension(file->Language);
    return lookUpIgnoringCase(path).path;
}

QString TIDEEngine::formFileName(const TIDEProjectFile *file) const
{
    return lookUpIgnoringCase(absoluteFolder(file) + file->UnitName + FileExtForm).path;
}

QString TIDEEngine::projectFileName() const
{
    // A project never saved has no folder: its file name is then "/" and the name.
    const QString folder = m_basePath.isEmpty() ? QStringLiteral("/") : withSlash(m_basePath);
    return folder + m_projectName + ProjectExt;
}

QString TIDEEngine::relativeFolder(const QString &absoluteFolder, const QString &basePath)
{
    if (basePath.isEmpty())
        return withSlash(absoluteFolder);
    const QString relative = QDir(basePath).relativeFilePath(absoluteFolder);
    if (relative == QLatin1String("."))
        return {};
    return withSlash(relative);
}

QString TIDEEngine::projectsFolder() const
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/projects");
}

void TIDEEngine::SetActiveFile(TIDEProjectFile *file)
{
    const bool other = file != m_activeFile;
    m_activeFile = file;
    showActiveFile();
    if (other)
        emit activeFileChanged();
}

bool TIDEEngine::HasUnsavedChanges() const
{
    if (m_projectModified)
        return true;
    for (const auto &file : m_files) {
        if (file->Modified)
            return true;
    }
    return false;
}

void TIDEEngine::showActiveFile()
{
    TIDEProjectFile *file = m_activeFile;
    m_designers.setFront(file && file->ViewMode == vmForm ? designerOf(file) : nullptr);
}

void TIDEEngine::SetDesignControl(TIDEFormDesignControl *control)
{
    m_designers.setDesignControl(control);
    if (control)
        control->setPalette(m_palette.toolbar());
}

TIDEFormDesigner *TIDEEngine::designerOf(TIDEProjectFile *file)
{
    if (!file || !file->IsForm())
        return nullptr;
    if (TIDEFormDesigner *existing = m_designers.existingDesigner(file->Form()))
        return existing;
    TIDEFormDesigner *designer = m_designers.designerOf(file->Form());
    QObject::connect(designer, &TIDEFormDesigner::formChanged, designer,
                     [file] { file->Modified = true; });
    prepareDesigner(designer);
    return designer;
}

void TIDEEngine::ToggleViewMode()
{
    TIDEProjectFile *file = m_activeFile;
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
    SetActiveFile(nullptr);
    m_mainUnit = nullptr;
    m_files.clear();
    m_basePath.clear();
    m_projectName = QStringLiteral("Project1");
    m_projectModified = false;
    m_projectSaved = false;
    emit projectChanged();
}

QString TIDEEngine::firstFreeUnitName() const
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Unit%1").arg(n);
        if (!m_files.findByUnitName(name))
            return name;
    }
}

QString TIDEEngine::firstFreeFormName(int preferred) const
{
    const QString wanted = QStringLiteral("Form%1").arg(preferred);
    if (!m_files.findByFormName(wanted))
        return wanted;
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Form%1").arg(n);
        if (!m_files.findByFormName(name))
            return name;
    }
}

Component *TIDEEngine::createDesignForm()
{
    return ClassRegistry::instance().create(QStringLiteral("TScriptForm"), nullptr);
}

QString TIDEEngine::formUnitText(TScriptLanguage language, const QString &formClass,
                                 const QString &formFile) const
{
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
    TIDEProjectFile *file = m_files.add();
    file->UnitName = firstFreeUnitName();
    file->Language = language;
    file->ViewMode = vmUnit;
    // A new unit changes the project: it is saved with it, or asked about before it goes.
    m_projectModified = true;
    emit projectChanged();
    if (makeActive)
        SetActiveFile(file);
    return file;
}

TIDEProjectFile *TIDEEngine::NewFormUnit(TScriptLanguage language)
{
    TIDEProjectFile *file = NewUnit(language, false);
    const int number = file->UnitName.mid(4).toInt();
    Component *form = createDesignForm();
    form->setDesigning(true);
    try {
        form->setName(firstFreeFormName(number));
    } catch (...) {
        form->free();
        m_files.remove(file);
        throw;
    }
    file->setForm(form);
    file->Script = formUnitText(language, QLatin1Char('T') + form->name(),
                                file->UnitName + FileExtForm);
    file->ViewMode = vmForm;
    SetActiveFile(file);
    return file;
}

void TIDEEngine::CreateMainUnits(TScriptLanguage language)
{
    TIDEProjectFile *main = NewUnit(language, false);
    TIDEProjectFile *formUnit = NewFormUnit(language);
    main->Script = mainUnitText(language, formUnit->UnitName, QLatin1Char('T') + formUnit->FormName());
    m_mainUnit = main;
    SetActiveFile(main);
}

ProjectStorage TIDEEngine::storage()
{
    return ProjectStorage({ProjectExt, FileExtPascalUnit, FileExtBasicUnit, FileExtForm},
                          [this] { return createDesignForm(); });
}

void TIDEEngine::loadUnit(TIDEProjectFile *file, const QString &unitPath)
{
    storage().loadUnit(file, unitPath);
}

bool TIDEEngine::OpenProject(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        return false;

    // Loaded into a project of its own and taken over only when everything loaded: a failed
    // open must leave the current project whole, or a later save would write it back with
    // entries missing.
    LoadedProject loaded = storage().readProject(info);
    ClearProject();
    m_files.swap(loaded.files);
    m_basePath = loaded.basePath;
    m_projectName = loaded.name;
    for (const auto &file : m_files)
        file->FilePath = relativeFolder(file->FilePath);
    m_mainUnit = loaded.mainUnit;
    m_projectSaved = true;
    m_projectModified = false;
    SetActiveFile(m_files.Count() ? (m_mainUnit ? m_mainUnit : m_files.Items(0)) : nullptr);
    emit projectChanged();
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
    storage().saveUnit(file, unitFileName(file), formFileName(file));
    if (!file->Saved)
        m_projectModified = true;
    file->Saved = true;
    file->Modified = false;
}

void TIDEEngine::SaveProject()
{
    storage().writeProject(m_files, m_mainUnit, projectFileName());
    m_projectSaved = true;
    m_projectModified = false;
    emit projectChanged();
}

void TIDEEngine::SaveProjectAs(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString oldBase = m_basePath;
    const QString oldName = m_projectName;
    std::vector<QString> oldFolders;
    for (const auto &file : m_files)
        oldFolders.push_back(file->FilePath);

    const QString newBase = folderOf(info.absoluteFilePath());
    std::vector<QString> oldStored;
    for (const auto &file : m_files) {
        oldStored.push_back(file->StoredName);
        file->FilePath = relativeFolder(absoluteFolder(file.get()), newBase);
        // Names are written anew for another folder.
        if (newBase != oldBase)
            file->StoredName.clear();
    }
    m_basePath = newBase;
    m_projectName = info.completeBaseName();
    try {
        SaveProject();
    } catch (...) {
        m_basePath = oldBase;
        m_projectName = oldName;
        for (int i = 0; i < m_files.Count(); ++i) {
            m_files.Items(i)->FilePath = oldFolders.at(size_t(i));
            m_files.Items(i)->StoredName = oldStored.at(size_t(i));
        }
        throw;
    }
}

TIDEProjectFile *TIDEEngine::OpenFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString unitName = info.completeBaseName();
    if (TIDEProjectFile *existing = m_files.findByUnitName(unitName)) {
        if (existing->Missing) {
            // Located again: the unit takes its place in the project.
            existing->Language = storage().kinds().languageOf(info);
            loadUnit(existing, info.absoluteFilePath());
            existing->UnitName = unitName;
            existing->FilePath = relativeFolder(folderOf(info.absoluteFilePath()));
            existing->StoredName.clear();
            existing->Missing = false;
            existing->Saved = true;
            m_projectModified = true;
            SetActiveFile(existing);
            return existing;
        }
        if (QFileInfo(unitFileName(existing)).absoluteFilePath() == info.absoluteFilePath()) {
            SetActiveFile(existing);
            return existing;
        }
        throw ProjectError(
            QStringLiteral("An unit named \"%1\" already exists in project.").arg(unitName));
    }
    auto file = std::make_unique<TIDEProjectFile>();
    file->UnitName = unitName;
    file->Language = storage().kinds().languageOf(info);
    loadUnit(file.get(), info.absoluteFilePath());
    file->FilePath = relativeFolder(folderOf(info.absoluteFilePath()));
    file->Saved = true;
    TIDEProjectFile *added = m_files.add(std::move(file));
    m_projectModified = true;
    emit projectChanged();
    SetActiveFile(added);
    return added;
}

void TIDEEngine::CloseFile(TIDEProjectFile *file)
{
    file->Visible = false;
    if (!file->Saved)
        RemoveFile(file);
    else if (m_activeFile == file)
        SetActiveFile(neighbourOf(file));
    emit projectChanged();
}

void TIDEEngine::RemoveFile(TIDEProjectFile *file)
{
    if (m_activeFile == file)
        SetActiveFile(neighbourOf(file));
    if (m_mainUnit == file)
        m_mainUnit = nullptr;
    m_files.remove(file);
    m_projectModified = true;
    emit projectChanged();
}

TIDEProjectFile *TIDEEngine::neighbourOf(const TIDEProjectFile *file) const
{
    // The next shown file, else the one before: the tab that comes to the front.
    const int index = m_files.indexOf(file);
    for (int i = index + 1; i < m_files.Count(); ++i) {
        if (m_files.Items(i)->Visible)
            return m_files.Items(i);
    }
    for (int i = index - 1; i >= 0; --i) {
        if (m_files.Items(i)->Visible)
            return m_files.Items(i);
    }
    return nullptr;
}

void TIDEEngine::renameUnit(TIDEProjectFile *file, const QString &newPath)
{
    const QFileInfo info(newPath);
    const QString oldFormFile = file->UnitName + FileExtForm;
    file->UnitName = info.completeBaseName();
    file->FilePath = relativeFolder(folderOf(info.absoluteFilePath()));
    if (file->IsForm()) {
        // The form directive names the form file, which follows the unit's name.
        file->Script.replace(oldFormFile, file->UnitName + FileExtForm, Qt::CaseInsensitive);
    }
}

void TIDEEngine::SetPaletteToolbar(TIDEPaletteToolbar *toolbar)
{
    if (TIDEFormDesignControl *control = m_designers.designControl())
        control->setPalette(toolbar);
    m_palette.setToolbar(toolbar);
}

} // namespace quenvaris::platform
