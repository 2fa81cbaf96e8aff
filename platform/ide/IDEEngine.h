#pragma once

#include "platform/core/Component.h"
#include "platform/ide/designer/FormDesigners.h"
#include "platform/ide/ProjectDialogs.h"
#include "platform/ide/palette/PaletteRegistry.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/project/ProjectModel.h"
#include "platform/ide/project/ProjectStorage.h"
#include "platform/text/FolderLock.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace quenvaris::platform {

class EngineCodeHook;
class TIDEFormDesignControl;
class TIDEFormDesigner;
class TIDEMemo;
class TIDEPaletteToolbar;

// The script IDE kit's engine, one face over parts with one job each: the project model
// (ProjectModel), its files on disk (ProjectStorage), the questions to the user
// (ProjectDialogs), the designers of the forms (FormDesigners) and the palette's registrations
// (PaletteRegistry). It keeps which file is active and shows it; the memo and the inspector
// attach to it.
class TIDEEngine : public TComponent
{
    Q_OBJECT
public:
    TIDEEngine();
    ~TIDEEngine() override;

    // Project state.
    const ProjectModel &project() const { return m_project; }
    TIDEProjectFiles &Files() { return m_project.files; }
    const TIDEProjectFiles &Files() const { return m_project.files; }
    TIDEProjectFile *ActiveFile() const { return m_activeFile; }
    virtual void SetActiveFile(TIDEProjectFile *file);
    TIDEProjectFile *MainUnit() const { return m_project.mainUnit; }
    // The unit a run starts with: a change of the project, written into its file on save.
    void SetMainUnit(TIDEProjectFile *file);
    QString ProjectName() const { return m_project.name; }
    void SetProjectName(const QString &name) { m_project.name = name; }
    // The project folder with a trailing "/", or empty for a project never saved or opened.
    QString BasePath() const { return m_project.basePath; }
    bool ProjectModified() const { return m_project.modified; }
    // The project or one of its files has changes not saved yet.
    bool HasUnsavedChanges() const { return m_project.hasUnsavedChanges(); }
    void SetProjectModified(bool value) { m_project.modified = value; }
    bool ProjectSaved() const { return m_project.saved; }

    QString ProjectExt = QStringLiteral(".ssproj");
    QString FileExtPascalUnit = QStringLiteral(".psc");
    QString FileExtBasicUnit = QStringLiteral(".bas");
    QString FileExtForm = QStringLiteral(".sfm");

    QString unitExtension(TScriptLanguage language) const;
    // Full paths of a project file's unit and form files.
    QString unitFileName(const TIDEProjectFile *file) const;
    QString formFileName(const TIDEProjectFile *file) const;
    QString projectFileName() const;

    // The questions the project operations ask the user.
    ProjectDialogs &projectDialogs() { return m_projectDialogs; }
    void setDialogs(std::shared_ptr<IDEDialogs> dialogs) { m_projectDialogs.setDialogs(dialogs); }
    IDEDialogs *dialogs() const { return m_projectDialogs.dialogs(); }
    // For a program that only runs projects: the projects opened from here on keep their forms
    // as text (TIDEProjectFile::FormText) and have no design forms.
    void setFormsAsText(bool value) { m_formsAsText = value; }

    std::function<void(QObject *)> OnViewModeChanged;
    std::function<void(QObject *, bool)> OnRunningChanged;

    // Project operations.
    void ClearProject();
    void CreateMainUnits(TScriptLanguage language);
    TIDEProjectFile *NewUnit(TScriptLanguage language, bool makeActive);
    TIDEProjectFile *NewFormUnit(TScriptLanguage language);
    bool OpenProject(const QString &fileName); // throws ProjectError; see the source
    void SaveFile(TIDEProjectFile *file);      // to its current name; throws ProjectError
    void SaveProjectAs(const QString &fileName);
    void SaveProject();
    TIDEProjectFile *OpenFile(const QString &fileName);
    void CloseFile(TIDEProjectFile *file);
    void RemoveFile(TIDEProjectFile *file);

    // Takes the unit's new file name: its name, folder and the form directive follow, and so
    // do the uses clauses of the project's other units.
    void renameUnit(TIDEProjectFile *file, const QString &newPath);

    // The same, asking the user where needed; false (or none) when the user cancels.
    bool DlgNewProject() { return m_projectDialogs.newProject(); }
    bool DlgOpenProject() { return m_projectDialogs.openProject(); }
    bool DlgSaveFile(TIDEProjectFile *file) { return m_projectDialogs.saveFile(file); }
    bool DlgSaveActiveFile() { return m_projectDialogs.saveActiveFile(); }
    bool DlgSaveProject() { return m_projectDialogs.saveProject(); }
    bool DlgSaveAll() { return m_projectDialogs.saveAll(); }
    bool DlgCloseAll() { return m_projectDialogs.closeAll(); }
    TIDEProjectFile *DlgOpenFile() { return m_projectDialogs.openFile(); }
    bool DlgRemoveFile(TIDEProjectFile *file) { return m_projectDialogs.removeFile(file); }

    // Palette registrations.
    PaletteRegistry &palette() { return m_palette; }
    void BeginRegisterComponents() { m_palette.beginBatch(); }
    void EndRegisterComponents() { m_palette.endBatch(); }
    void UnregisterTab(const QString &page) { m_palette.unregisterPage(page); }
    void RegisterComponent(const QString &page,
                           const QMetaObject *componentClass,
                           const QString &usedUnits)
    {
        m_palette.registerComponent(page, componentClass, usedUnits);
    }
    const std::vector<RegisteredComponent> &RegisteredComps() const
    {
        return m_palette.registered();
    }
    void SetPaletteToolbar(TIDEPaletteToolbar *toolbar);
    TIDEPaletteToolbar *PaletteToolbar() const { return m_palette.toolbar(); }

    // A script editor shows the units of this project and follows the changes the engine makes
    // to their text.
    void attachMemo(TIDEMemo *memo);

    // The inspector's and the designers' way into the units of the project's forms.
    EngineCodeHook &codeHook() { return *m_codeHook; }
    // The designers of the project's forms, their options and lock.
    FormDesigners &designers() { return m_designers; }
    const FormDesigners &designers() const { return m_designers; }
    // The designer: the surface shows the active file's form while it is in form view.
    void SetDesignControl(TIDEFormDesignControl *control);
    TIDEFormDesignControl *DesignControl() const { return m_designers.designControl(); }
    // The designer of the active file in form view, else none.
    TIDEFormDesigner *Designer() const { return m_designers.front(); }
    // The designer of a form unit, made (and prepared) when first asked for.
    TIDEFormDesigner *designerOf(TIDEProjectFile *file);
    void ToggleViewMode();
    void UndoDesigner();
    void RedoDesigner();
    QString NextUndoDesignerAction() const;
    QString NextRedoDesignerAction() const;
    // Records what changed on the active form as a step of that name and marks the file modified.
    void NotifyDesignerChange(const QString &stepName);
    // The windowless component selected alone in the active form's designer, else none.
    Component *singleSelectedComponent() const;
    // The options dialog; accepted options hold for every designer of the project.
    bool ShowDesignerOptions();
    void ShowAlignmentPalette();

    // The folder "projects" of the program, where project dialogs start.
    virtual QString projectsFolder() const;

signals:
    // The designer of the active form changed (another file, view mode, none): the inspector
    // follows its selection.
    void activeDesignerChanged(quenvaris::platform::TIDEFormDesigner *designer);
    // Another file is active, or none.
    void activeFileChanged();
    // Files came or went, or the project was replaced, renamed or saved.
    void projectChanged();
    // A unit's text was changed by the engine, not typed: an editor showing it reads it again.
    void unitTextChanged(quenvaris::platform::TIDEProjectFile *file);

protected:
    // The design form of a form unit; the system's engine makes its own form class.
    virtual Component *createDesignForm();
    // Text of a new form unit and of a new project's main unit.
    virtual QString formUnitText(TScriptLanguage language, const QString &formClass,
                                 const QString &formFile) const;
    virtual QString mainUnitText(TScriptLanguage language,
                                 const QString &formUnit,
                                 const QString &formClass) const;
    // Sets up a designer when it is made: the engine answers its questions (editors, pictures).
    virtual void prepareDesigner(TIDEFormDesigner *designer) const { (void)designer; }
    // Shows the active file on the attached surface.
    void showActiveFile();

private:
    // Reads and writes the project's files with the extensions currently set.
    ProjectStorage storage();
    void loadUnit(TIDEProjectFile *file, const QString &unitPath);
    ProjectStorage::RecoveryQuestion recoveryQuestion() const;
    // Held while a file is saved; throws ProjectError when another program reads too long.
    FolderLock lockForSaving() const;
    void renameInOtherUnitsUses(const TIDEProjectFile *renamed, const QString &oldName);

    ProjectModel m_project;
    TIDEProjectFile *m_activeFile = nullptr;
    ProjectDialogs m_projectDialogs{*this};
    PaletteRegistry m_palette;
    FormDesigners m_designers;
    std::unique_ptr<EngineCodeHook> m_codeHook;
    bool m_formsAsText = false;
};

} // namespace quenvaris::platform
