#pragma once

#include "platform/core/Component.h"
#include "platform/ide/dialogs/Dialogs.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/designer/FormDesigners.h"
#include "platform/ide/project/ProjectStorage.h"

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
class TIDEPaletteToolbar;

struct RegisteredComponent
{
    QString page;
    const QMetaObject *componentClass;
    QString usedUnits;
};

// The script IDE kit's engine: the project (files, active file, main unit, name and folder),
// its files on disk, the open and save dialogs and the palette registrations. The designer,
// memo and inspector attach to it.
class TIDEEngine : public TComponent
{
    Q_OBJECT
public:
    TIDEEngine();
    ~TIDEEngine() override;

    // Project state.
    TIDEProjectFiles &Files() { return m_files; }
    const TIDEProjectFiles &Files() const { return m_files; }
    TIDEProjectFile *ActiveFile() const { return m_activeFile; }
    virtual void SetActiveFile(TIDEProjectFile *file);
    TIDEProjectFile *MainUnit() const { return m_mainUnit; }
    void SetMainUnit(TIDEProjectFile *file) { m_mainUnit = file; }
    QString ProjectName() const { return m_projectName; }
    void SetProjectName(const QString &name) { m_projectName = name; }
    // The project folder with a trailing "/", or empty for a project never saved or opened.
    QString BasePath() const { return m_basePath; }
    bool ProjectModified() const { return m_projectModified; }
    void SetProjectModified(bool value) { m_projectModified = value; }
    bool ProjectSaved() const { return m_projectSaved; }

    QString ProjectExt = QStringLiteral(".ssproj");
    QString FileExtPascalUnit = QStringLiteral(".psc");
    QString FileExtBasicUnit = QStringLiteral(".bas");
    QString FileExtForm = QStringLiteral(".sfm");

    QString unitExtension(TScriptLanguage language) const;
    // Full paths of a project file's unit and form files.
    QString unitFileName(const TIDEProjectFile *file) const;
    QString formFileName(const TIDEProjectFile *file) const;
    QString projectFileName() const;

    void setDialogs(std::shared_ptr<IDEDialogs> dialogs) { m_dialogs = std::move(dialogs); }
    IDEDialogs *dialogs() const { return m_dialogs.get(); }

    // Called before each save dialog is shown (the engine prepares folders there).
    std::function<void(FileDialogRequest &)> OnSaveDialog;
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

    // The same, asking the user where needed; false (or none) when the user cancels.
    bool DlgNewProject();
    bool DlgOpenProject();
    bool DlgSaveFile(TIDEProjectFile *file);
    bool DlgSaveActiveFile();
    bool DlgSaveProject();
    bool DlgSaveAll();
    bool DlgCloseAll();
    TIDEProjectFile *DlgOpenFile();
    bool DlgRemoveFile(TIDEProjectFile *file);

    FileDialogRequest openProjectRequest() const;
    FileDialogRequest saveProjectRequest() const;
    FileDialogRequest saveUnitRequest(const TIDEProjectFile *file) const;
    FileDialogRequest openUnitRequest() const;

    // Palette registrations.
    void BeginRegisterComponents() { ++m_registerBatch; }
    void EndRegisterComponents();
    void UnregisterTab(const QString &page);
    void RegisterComponent(const QString &page, const QMetaObject *componentClass,
                           const QString &usedUnits);
    const std::vector<RegisteredComponent> &RegisteredComps() const { return m_registered; }
    void SetPaletteToolbar(TIDEPaletteToolbar *toolbar);
    TIDEPaletteToolbar *PaletteToolbar() const { return m_palette; }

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


protected:
    // The design form of a form unit; the system's engine makes its own form class.
    virtual Component *createDesignForm();
    // Text of a new form unit and of a new project's main unit.
    virtual QString formUnitText(TScriptLanguage language, const QString &formClass,
                                 const QString &formFile) const;
    virtual QString mainUnitText(TScriptLanguage language, const QString &formUnit,
                                 const QString &formClass) const;
    // Rebuilds the attached palette from the registrations.
    virtual void paletteChanged();
    // Sets up a designer when it is made: the engine answers its questions (editors, pictures).
    virtual void prepareDesigner(TIDEFormDesigner *designer) const { (void)designer; }
    // Shows the active file on the attached surface.
    void showActiveFile();

    QString relativeFolder(const QString &absoluteFolder) const
    {
        return relativeFolder(absoluteFolder, m_basePath);
    }
    // The folder as a project in basePath stores it: relative with a trailing "/", empty for
    // the project folder itself, absolute while the project has no folder.
    static QString relativeFolder(const QString &absoluteFolder, const QString &basePath);
    QString absoluteFolder(const TIDEProjectFile *file) const;
    QString firstFreeUnitName() const;
    QString firstFreeFormName(int preferred) const;
    DialogAnswer ask(const QString &text, DialogButtons buttons) const;

private:
    // Reads and writes the project's files with the extensions currently set.
    ProjectStorage storage();
    QString askSaveName(FileDialogRequest request);
    void loadUnit(TIDEProjectFile *file, const QString &unitPath);
    void renameUnit(TIDEProjectFile *file, const QString &newPath);

    TIDEProjectFiles m_files;
    TIDEProjectFile *m_activeFile = nullptr;
    TIDEProjectFile *m_mainUnit = nullptr;
    QString m_projectName = QStringLiteral("Project1");
    QString m_basePath;
    bool m_projectModified = false;
    bool m_projectSaved = false;
    std::shared_ptr<IDEDialogs> m_dialogs;
    std::vector<RegisteredComponent> m_registered;
    int m_registerBatch = 0;
    TIDEPaletteToolbar *m_palette = nullptr;
    FormDesigners m_designers;
    std::unique_ptr<EngineCodeHook> m_codeHook;
};

} // namespace quenvaris::platform
