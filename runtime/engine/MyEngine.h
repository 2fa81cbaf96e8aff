/*
 * Declares the studio's engine, which implements IMyEngine mostly by forwarding to the kit's
 * TIDEEngine and adds the state of a run. That state is three members: fMyApplication is the
 * application of the run in progress, fReleasedApplication is the one being freed until its
 * destruction is reported, and fRunMode spans from the scripter's first running change until the
 * run ends. View pointers such as the memo, inspector, tree and tab control are plain members set
 * by their setters. SelectedTreeFiles and MainUnitRunner are callbacks that other parts install.
 */
#pragma once

#include "runtime/component/ComponentStatus.h"
#include "runtime/component/StatusHolder.h"
#include "runtime/engine/EditorWindows.h"
#include "runtime/engine/IMyEngine.h"

#include "platform/ide/IDEEngine.h"

#include <QPointer>

#include <memory>

namespace quenvaris::runtime {

class TMyApplication;
class TZELScripter;

// The system's project engine: the kit engine with the system's extensions, project folders,
// new-project texts, palette hints and the run of a project.
class TMyIDEEngine : public platform::TIDEEngine,
                     public IExposeInternalComponent,
                     public TStatusHolder,
                     public IMyEngine
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IExposeInternalComponent
                 quenvaris::runtime::IIDEComponentStatus
                 quenvaris::runtime::IMyEngine)

public:
    // Q_INVOKABLE so the constructor is reachable through the meta-object system; it wires the
    // code hook, the project dialogs and the file extensions.
    Q_INVOKABLE TMyIDEEngine();
    ~TMyIDEEngine() override;

    void initialize(platform::Component *owner) override;

    // Starts the main unit of a run in this process; the script engine provides it. Throws
    // on a compile or run-time error before the run could start.
    std::function<void(TMyIDEEngine *engine, TMyApplication *application)> MainUnitRunner;
    // Owned by the engine and never null after construction.
    TZELScripter *scripter() const { return fZELScripter.get(); }
    // Kit side of the scripter's running changes (memo read-only, designer locked).
    void scripterRunningChanged(bool running);
    // Null between runs, and from the moment a form of the run closes until the next run starts.
    TMyApplication *currentApplication() const { return fMyApplication; }
    // Brings the unit's text to the front at that 1-based line.
    void showUnitLine(platform::TIDEProjectFile *file, int line, int column = 1);
    // The launcher program beside this one, and the process the last external run started.
    static QString launcherProgram();
    // Zero before any external start and after a failed one.
    qint64 LauncherProcessId() const { return fLauncherProcessId; }
    // Shows the unit of a script error in the memo with its line marked (the studio calls it
    // with the place a ScriptRunError names); an unknown unit or no line shows nothing.
    void ShowScriptError(const QString &unitName, int line, int column);
    // Leaves the active file as it is when the project has no form.
    void SetActiveFirstForm();
    // Form names in project file order, one per form unit.
    QStringList GetFormNames() const;

    QObject *GetInternalComponent() override { return this; }

    // IMyEngine
    void ShowAlignmentPalette() override { TIDEEngine::ShowAlignmentPalette(); }
    void AlignControlsToGrid() override;
    void BringControlsToFront() override;
    bool DlgCloseAll() override { return TIDEEngine::DlgCloseAll(); }
    platform::TIDEProjectFile *GetActiveFile() const override { return ActiveFile(); }
    // Also switches the memo to the file.
    void SetActiveFile(platform::TIDEProjectFile *value) override;
    platform::TIDEFormDesignControl *GetDesignControl() const override { return DesignControl(); }
    // Also gives the surface its component pictures.
    void SetDesignControl(platform::TIDEFormDesignControl *value) override;
    bool MyNewProject(platform::TScriptLanguage aScriptLanguage) override;
    TNotifyEvent GetOnViewModeChanged() const override { return OnViewModeChanged; }
    void SetOnViewModeChanged(TNotifyEvent value) override { OnViewModeChanged = std::move(value); }
    platform::TIDEPaletteToolbar *GetPaletteToolbar() const override { return PaletteToolbar(); }
    void SetPaletteToolbar(platform::TIDEPaletteToolbar *value) override;
    platform::TIDEInspector *GetInspector() const override { return fInspector; }
    void SetInspector(platform::TIDEInspector *value) override;
    QWidget *GetTabControl() const override { return fTabControl; }
    void SetTabControl(QWidget *value) override { fTabControl = value; }
    TZELIDEProjectTree *GetIDEProjectTree() const override { return fIDEProjectTree; }
    void SetIDEProjectTree(TZELIDEProjectTree *value) override;
    platform::TIDEMemo *GetMemo() const override { return fMemo; }
    void SetMemo(platform::TIDEMemo *value) override;
    platform::TIDEFormDesigner *GetDesigner() const override { return Designer(); }
    platform::FormDesigners *GetDesigners() override { return &designers(); }
    QString GetProjectName() const override { return ProjectName(); }
    bool ShowDesignerOptions() override { return TIDEEngine::ShowDesignerOptions(); }
    // Does nothing in this engine.
    void DebugReset() override {}
    void RedoDesigner() override { TIDEEngine::RedoDesigner(); }
    // Redo is possible exactly when the kit names a next redo action.
    bool CanRedoDesigner() const override { return !NextRedoDesignerAction().isEmpty(); }
    QString NextUndoDesignerAction() const override
    {
        return TIDEEngine::NextUndoDesignerAction();
    }
    QString NextRedoDesignerAction() const override
    {
        return TIDEEngine::NextRedoDesignerAction();
    }
    int GetFileCount() const override { return Files().Count(); }
    QString GetBasePath() const override { return BasePath(); }
    void ToggleViewMode() override { TIDEEngine::ToggleViewMode(); }
    void NotifyDesignChanged() override;
    void NotifyDesignChangedOf(platform::Component *changed) override;
    void AddEditorWindow(QWidget *window, std::function<void()> countChanges) override;
    void ChangeDesign(platform::Component *changed, const QString &stepName,
                      const std::function<void()> &change) override;
    // The windows that AddEditorWindow registered; they are closed when the project is left and
    // when the engine is destroyed.
    EditorWindows &editorWindows() { return m_editorWindows; }
    // The project file whose form holds the component, or none.
    platform::TIDEProjectFile *fileHolding(const platform::Component *component) const;
    void UndoDesigner() override { TIDEEngine::UndoDesigner(); }
    // True from the scripter's first running change until the run's application is destroyed or
    // the engine goes.
    bool RunMode() const override { return fRunMode; }
    // Undo is possible exactly when the kit names a next undo action.
    bool CanUndoDesigner() const override { return !NextUndoDesignerAction().isEmpty(); }
    bool MydlgSaveAll() override;
    void RunMyProject(TRunMode runMode) override;
    bool DlgOpenProject() override { return TIDEEngine::DlgOpenProject(); }
    QString GetProjectFileName() const override { return projectFileName(); }
    QString GetProjectFolder() const override;
    // A project file directly under the root gives "/", which counts as no folder.
    bool HasProjectFolder() const override { return GetProjectFolder() != QLatin1String("/"); }
    platform::Component *GetSingleSelectedComponent() const override
    {
        return singleSelectedComponent();
    }
    bool OpenProject(const QString &aFileName) override { return TIDEEngine::OpenProject(aFileName); }
    bool MyDlgRemoveActiveFile() override;
    // A new run needs a main unit and no run still in progress.
    bool CanRun() const override { return MainUnit() != nullptr && !fRunMode; }
    TNotifyEvent GetOnAppFinished() const override { return fOnAppFinished; }
    void SetOnAppFinished(TNotifyEvent value) override { fOnAppFinished = std::move(value); }
    TGetStrProc2 GetOnRunningInformation() const override { return fOnRunningInformation; }
    void SetOnRunningInformation(TGetStrProc2 value) override
    {
        fOnRunningInformation = std::move(value);
    }
    TNotifyEvent GetOnBeforeRunProject() const override { return fOnBeforeRunProject; }
    void SetOnBeforeRunProject(TNotifyEvent value) override { fOnBeforeRunProject = std::move(value); }
    void BeginRegisterComponents() override { TIDEEngine::BeginRegisterComponents(); }
    void EndRegisterComponents() override { TIDEEngine::EndRegisterComponents(); }
    void UnregisterTab(const QString &aPage) override { TIDEEngine::UnregisterTab(aPage); }
    void RegisterComponent(const QString &aPage, const QMetaObject *aCompClass,
                           const QString &aUsedUnits) override
    {
        TIDEEngine::RegisterComponent(aPage, aCompClass, aUsedUnits);
    }
    void RegisterComponentsHint() override;
    platform::TIDEProjectFile *MyNewFormUnit() override;
    platform::TIDEProjectFile *MyNewUnit(bool aMakeActive) override;
    platform::TIDEProjectFile *MyDlgOpenFile() override;
    bool AnyFileModified() const override;
    bool DlgSaveActiveFile() override { return TIDEEngine::DlgSaveActiveFile(); }
    // Gives non-const access through a const getter, so callers can change the file list.
    platform::TIDEProjectFiles *GetFiles() const override
    {
        return const_cast<platform::TIDEProjectFiles *>(&Files());
    }
    platform::TIDEProjectFile *GetMainUnit() const override { return MainUnit(); }
    void RunNotification(IIDEComponentStatus *aDebugStatus) override;
    TNotifyEvent GetOnNewProject() const override { return fOnNewProject; }
    void SetOnNewProject(TNotifyEvent value) override { fOnNewProject = std::move(value); }
    TNotifyEvent GetOnCloseProject() const override { return fOnCloseProject; }
    void SetOnCloseProject(TNotifyEvent value) override { fOnCloseProject = std::move(value); }
    void SetOnRunningChanged(TRunningChangeEvent value) override { OnRunningChanged = std::move(value); }
    TRunningChangeEvent GetOnRunningChanged() const override { return OnRunningChanged; }

    // The folder that holds the project folders, taken from the runtime's helper.
    QString projectsFolder() const override;
    // Nodes selected in the project tree, in tree order (the project tree sets this).
    std::function<std::vector<platform::TIDEProjectFile *>()> SelectedTreeFiles;

protected:
    platform::Component *createDesignForm() override;
    // Sets the per-designer rules for which components are editable and which ones take children.
    void prepareDesigner(platform::TIDEFormDesigner *designer) const override;
    // Closes the editor windows, ends run mode and unregisters the process engine.
    void beforeDestruction() override;

private:
    // Points the inspector at the designer of the form in front (none: nothing inspected).
    void followDesigner(platform::TIDEFormDesigner *designer);
    // Links from the current designer to the inspector; they are replaced on every followDesigner
    // call.
    QList<QMetaObject::Connection> m_designerLinks;
    void refreshProjectTree();
    // Shows the unit in unit view with the cursor on the line (a handler the inspector made).
    void runInThisProcess();
    // Finishes and frees one run's application; if no destruction report clears it meanwhile, it
    // ends run mode itself.
    void releaseApplication(TMyApplication *application);

    // Set by scripterRunningChanged; cleared when a run ends and by beforeDestruction.
    bool fRunMode = false;
    EditorWindows m_editorWindows;
    std::unique_ptr<TZELScripter> fZELScripter;
    // The running application, owned by the engine; cleared before its release starts.
    TMyApplication *fMyApplication = nullptr;
    qint64 fLauncherProcessId = 0;
    // The application being freed, held only until its destruction report arrives or free returns.
    TMyApplication *fReleasedApplication = nullptr;
    // Callbacks the studio installs through the IMyEngine setters; any of them may be empty and is
    // then skipped.
    TNotifyEvent fOnAppFinished;
    TNotifyEvent fOnNewProject;
    TNotifyEvent fOnCloseProject;
    TNotifyEvent fOnBeforeRunProject;
    TZELIDEProjectTree *fIDEProjectTree = nullptr;
    TGetStrProc2 fOnRunningInformation;
    // Language of the last project made with MyNewProject; MyNewUnit and MyNewFormUnit use it.
    platform::TScriptLanguage fProjectLanguage = platform::slPascal;
    // View members set through their setters; a null value unbinds the view.
    platform::TIDEInspector *fInspector = nullptr;
    QWidget *fTabControl = nullptr;
    platform::TIDEMemo *fMemo = nullptr;
};

} // namespace quenvaris::runtime
