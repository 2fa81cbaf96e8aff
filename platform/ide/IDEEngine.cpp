#include "IDEEngine.h"

#include "EngineCodeHook.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/palette/PaletteToolbar.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/text/FileLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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

// The kit's own texts name the third-party kit; what users see names the studio.
QString brandFilter(QString filter)
{
    static const QRegularExpression kit(QStringLiteral("TMS Scripter"),
                                        QRegularExpression::CaseInsensitiveOption);
    return filter.replace(kit, QStringLiteral("Quenvaris Studio"));
}

} // namespace

TIDEEngine::TIDEEngine()
    : m_codeHook(std::make_unique<EngineCodeHook>(*this))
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

DialogAnswer TIDEEngine::ask(const QString &text, DialogButtons buttons) const
{
    if (!m_dialogs)
        return buttons == DialogButtons::OkCancel ? DialogAnswer::Ok : DialogAnswer::No;
    return m_dialogs->ask(text, QStringLiteral("Confirm"), buttons);
}

void TIDEEngine::SetActiveFile(TIDEProjectFile *file)
{
    m_activeFile = file;
    showActiveFile();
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
        control->setPalette(m_palette);
}

TIDEFormDesigner *TIDEEngine::designerOf(TIDEProjectFile *file)
{
    if (!file || !file->IsForm())
        return nullptr;
    if (TIDEFormDesigner *existing = m_designers.existingDesigner(file->Form()))
        return existing;
    TIDEFormDesigner *designer = m_designers.designerOf(file->Form());
    // A file whose form was opened or saved unchanged is as saved again when its steps are
    // undone back to there and its unit's text is as it was.
    if (!file->Modified)
        m_designers.markSaved(file->Form(), file->Script);
    auto followSteps = [this, file] {
        file->Modified = !m_designers.isSavedState(file->Form(), file->Script);
    };
    // The stack has moved by the time it tells its index, not yet when the form changes.
    QObject::connect(designer->undoStack(), &QUndoStack::indexChanged, designer, followSteps);
    QObject::connect(designer, &TIDEFormDesigner::formChanged, designer, followSteps);
    designer->setCodeHook(m_codeHook.get());
    // A refused edit is said once the edit has unwound (an editor losing its focus to the box
    // would otherwise write again).
    QObject::connect(
        designer, &TIDEFormDesigner::errorOccurred, this,
        [this](const QString &message) {
            if (m_dialogs)
                m_dialogs->showMessage(message);
        },
        Qt::QueuedConnection);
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
    m_activeFile = nullptr;
    showActiveFile();
    m_mainUnit = nullptr;
    m_files.clear();
    m_basePath.clear();
    m_projectName = QStringLiteral("Project1");
    m_projectModified = false;
    m_projectSaved = false;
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
    if (!loaded.recovered.isEmpty() && m_dialogs)
        m_dialogs->showMessage(loaded.recovered.join(QLatin1Char('\n')));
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
    if (file->IsForm())
        m_designers.markSaved(file->Form(), file->Script);
}

void TIDEEngine::SaveProject()
{
    storage().writeProject(m_files, m_mainUnit, projectFileName());
    m_projectSaved = true;
    m_projectModified = false;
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
        if (newBase != oldBase)
            file->StoredName = ProjectStorage::storedNameInNewFolder(file.get());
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
    SetActiveFile(added);
    return added;
}

void TIDEEngine::CloseFile(TIDEProjectFile *file)
{
    file->Visible = false;
    if (!file->Saved)
        RemoveFile(file);
}

void TIDEEngine::RemoveFile(TIDEProjectFile *file)
{
    if (m_activeFile == file)
        SetActiveFile(nullptr);
    if (m_mainUnit == file)
        m_mainUnit = nullptr;
    m_files.remove(file);
    m_projectModified = true;
}

FileDialogRequest TIDEEngine::openProjectRequest() const
{
    FileDialogRequest r;
    r.title = QStringLiteral("Open project");
    r.defaultExt = ProjectExt;
    r.filter = QStringLiteral("Quenvaris Studio project (*%1)|*%1").arg(ProjectExt)
               + QStringLiteral("|Any file (*.*)|*.*");
    r.initialDir = projectsFolder();
    return r;
}

FileDialogRequest TIDEEngine::saveProjectRequest() const
{
    FileDialogRequest r;
    r.save = true;
    r.title = QStringLiteral("Save %1 as").arg(m_projectName);
    r.defaultExt = ProjectExt;
    r.filter = QStringLiteral("Quenvaris Studio project (*%1)|*%1").arg(ProjectExt);
    r.initialDir = projectsFolder() + QStringLiteral("/myprojects/") + m_projectName;
    r.fileName = m_projectName + ProjectExt;
    return r;
}

FileDialogRequest TIDEEngine::saveUnitRequest(const TIDEProjectFile *file) const
{
    FileDialogRequest r;
    r.save = true;
    r.title = QStringLiteral("Save %1 as").arg(file->UnitName);
    const QString ext = unitExtension(file->Language);
    r.defaultExt = ext;
    r.filter = brandFilter(QStringLiteral("TMS Scripter %1 unit (*%2)|*%2").arg(languageName(file->Language), ext)
                           + QStringLiteral("|Any file (*.*)|*.*"));
    r.initialDir = projectsFolder() + QStringLiteral("/myprojects/") + m_projectName;
    r.fileName = file->UnitName + ext;
    return r;
}

FileDialogRequest TIDEEngine::openUnitRequest() const
{
    FileDialogRequest r;
    r.title = QStringLiteral("Open");
    r.defaultExt = FileExtPascalUnit;
    const QString &p = FileExtPascalUnit;
    const QString &b = FileExtBasicUnit;
    r.filter = brandFilter(QStringList{QStringLiteral("TMS Scripter unit (*%1;*%2)|*%1;*%2").arg(p, b),
                                       QStringLiteral("TMS Scripter Pascal unit (*%1)|*%1").arg(p),
                                       QStringLiteral("TMS Scripter Basic unit (*%1)|*%1").arg(b)}
                               .join(QLatin1Char('|'))
                           + QStringLiteral("|Any file (*.*)|*.*"));
    return r;
}

QString TIDEEngine::askSaveName(FileDialogRequest request)
{
    if (OnSaveDialog)
        OnSaveDialog(request);
    if (!m_dialogs)
        return {};
    return m_dialogs->askFileName(request);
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

bool TIDEEngine::DlgSaveFile(TIDEProjectFile *file)
{
    if (!file->Saved) {
        for (;;) {
            const QString chosen = askSaveName(saveUnitRequest(file));
            if (chosen.isEmpty())
                return false;
            const QString name = QFileInfo(chosen).completeBaseName();
            if (const QString problem = ProjectStorage::unitPathProblem(chosen);
                !problem.isEmpty()) {
                if (m_dialogs)
                    m_dialogs->showMessage(problem);
                continue;
            }
            TIDEProjectFile *other = m_files.findByUnitName(name);
            if (other && other != file) {
                if (m_dialogs)
                    m_dialogs->showMessage(
                        QStringLiteral("A unit name \"%1\" already exists in project.").arg(name));
                continue;
            }
            renameUnit(file, chosen);
            break;
        }
    }
    SaveFile(file);
    return true;
}

bool TIDEEngine::DlgSaveActiveFile()
{
    return m_activeFile ? DlgSaveFile(m_activeFile) : false;
}

bool TIDEEngine::DlgSaveProject()
{
    if (!m_projectSaved || m_basePath.isEmpty()) {
        const QString chosen = askSaveName(saveProjectRequest());
        if (chosen.isEmpty())
            return false;
        SaveProjectAs(chosen);
        return true;
    }
    SaveProject();
    return true;
}

bool TIDEEngine::DlgSaveAll()
{
    const int count = m_files.Count();
    for (int i = 0; i < count && i < m_files.Count(); ++i) {
        TIDEProjectFile *file = m_files.Items(i);
        if (file == m_mainUnit)
            continue;
        if (!DlgSaveFile(file))
            return false;
    }
    if (m_mainUnit && !DlgSaveFile(m_mainUnit))
        return false;
    return DlgSaveProject();
}

bool TIDEEngine::DlgCloseAll()
{
    std::vector<TIDEProjectFile *> files;
    for (const auto &f : m_files)
        files.push_back(f.get());
    for (TIDEProjectFile *file : files) {
        if (file->Modified) {
            const DialogAnswer answer = ask(
                QStringLiteral("Save changes to %1?").arg(file->UnitName), DialogButtons::YesNoCancel);
            if (answer == DialogAnswer::Cancel)
                return false;
            if (answer == DialogAnswer::Yes && !DlgSaveFile(file))
                return false;
        }
        CloseFile(file);
    }
    if (m_projectModified) {
        const DialogAnswer answer = ask(QStringLiteral("Save changes to %1?").arg(m_projectName),
                                        DialogButtons::YesNoCancel);
        if (answer == DialogAnswer::Cancel)
            return false;
        if (answer == DialogAnswer::Yes)
            DlgSaveProject();
    }
    return true;
}

bool TIDEEngine::DlgNewProject()
{
    bool anyChange = m_projectModified;
    for (const auto &f : m_files)
        anyChange = anyChange || f->Modified;
    if (anyChange) {
        const DialogAnswer answer = ask(QStringLiteral("Save changes to %1?").arg(m_projectName),
                                        DialogButtons::YesNoCancel);
        if (answer == DialogAnswer::Cancel)
            return false;
        if (answer == DialogAnswer::Yes) {
            for (int i = 0; i < m_files.Count(); ++i) {
                TIDEProjectFile *file = m_files.Items(i);
                if ((file->Modified || !file->Saved) && !DlgSaveFile(file))
                    return false;
            }
            if (!DlgSaveProject())
                return false;
        }
    }
    ClearProject();
    return true;
}

bool TIDEEngine::DlgOpenProject()
{
    if (!m_dialogs)
        return false;
    const QString chosen = m_dialogs->askFileName(openProjectRequest());
    if (chosen.isEmpty())
        return false;
    if (!DlgNewProject())
        return false;
    return OpenProject(chosen);
}

TIDEProjectFile *TIDEEngine::DlgOpenFile()
{
    if (!m_dialogs)
        return nullptr;
    const QString chosen = m_dialogs->askFileName(openUnitRequest());
    if (chosen.isEmpty())
        return nullptr;
    return OpenFile(chosen);
}

bool TIDEEngine::DlgRemoveFile(TIDEProjectFile *file)
{
    if (!file)
        return false;
    if (ask(QStringLiteral("Remove unit \"%1\" from project?").arg(file->UnitName),
            DialogButtons::OkCancel)
        != DialogAnswer::Ok)
        return false;
    if (file->Modified) {
        const DialogAnswer answer = ask(QStringLiteral("Save changes to %1?").arg(file->UnitName),
                                        DialogButtons::YesNoCancel);
        if (answer == DialogAnswer::Cancel)
            return false;
        if (answer == DialogAnswer::Yes && !DlgSaveFile(file))
            return false;
    }
    RemoveFile(file);
    return true;
}

void TIDEEngine::EndRegisterComponents()
{
    if (m_registerBatch > 0 && --m_registerBatch == 0)
        paletteChanged();
}

void TIDEEngine::UnregisterTab(const QString &page)
{
    std::erase_if(m_registered, [&](const RegisteredComponent &r) {
        return r.page.compare(page, Qt::CaseInsensitive) == 0;
    });
    if (m_registerBatch == 0)
        paletteChanged();
}

void TIDEEngine::RegisterComponent(const QString &page, const QMetaObject *componentClass,
                                   const QString &usedUnits)
{
    m_registered.push_back({page, componentClass, usedUnits});
    ClassRegistry::instance().add(componentClass, [componentClass]() -> Component * {
        QObject *object = componentClass->newInstance();
        Component *component = Component::fromObject(object);
        if (!component) {
            delete object;
            throw ComponentError(QStringLiteral("Class %1 cannot be created")
                                     .arg(Component::classNameOf(componentClass)));
        }
        return component;
    });
    if (m_registerBatch == 0)
        paletteChanged();
}

void TIDEEngine::paletteChanged()
{
    if (!m_palette)
        return;
    std::vector<std::pair<QString, const QMetaObject *>> entries;
    for (const RegisteredComponent &registered : m_registered)
        entries.emplace_back(registered.page, registered.componentClass);
    m_palette->rebuild(entries);
}

void TIDEEngine::SetPaletteToolbar(TIDEPaletteToolbar *toolbar)
{
    m_palette = toolbar;
    if (TIDEFormDesignControl *control = m_designers.designControl())
        control->setPalette(toolbar);
    paletteChanged();
}

} // namespace quenvaris::platform
