#pragma once

#include "runtime/component/ComponentStatus.h"
#include "runtime/component/RunContext.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace quenvaris::platform {
class Component;
class TIDEProjectFile;
class TIDEProjectFiles;
class FormDesigners;
class TIDEFormDesignControl;
class TIDEPaletteToolbar;
class TIDEInspector;
class TIDEMemo;
class TIDEFormDesigner;
enum TScriptLanguage : quint8;
} // namespace quenvaris::platform

namespace quenvaris::runtime {

class TZELIDEProjectTree;

// How a project is run.
enum TRunMode : quint8 { rmFromIDE, rmFromIDEExternally, rmExternally };

using TNotifyEvent = std::function<void(QObject *sender)>;
using TGetStrProc2 = std::function<void(IIDEComponentStatus *status)>;
using TRunningChangeEvent = std::function<void(QObject *sender, bool running)>;

// The project engine as the studio and the launcher see it. One per process; it is also the
// run context of the components (run mode, base path, run notification).
class IMyEngine : public RunContext
{
public:
    virtual ~IMyEngine() = default;

    virtual void ShowAlignmentPalette() = 0;
    virtual void AlignControlsToGrid() = 0;
    virtual void BringControlsToFront() = 0;
    virtual bool DlgCloseAll() = 0;
    virtual platform::TIDEProjectFile *GetActiveFile() const = 0;
    virtual void SetActiveFile(platform::TIDEProjectFile *value) = 0;
    virtual platform::TIDEFormDesignControl *GetDesignControl() const = 0;
    virtual void SetDesignControl(platform::TIDEFormDesignControl *value) = 0;
    virtual bool MyNewProject(platform::TScriptLanguage aScriptLanguage) = 0;
    virtual TNotifyEvent GetOnViewModeChanged() const = 0;
    virtual void SetOnViewModeChanged(TNotifyEvent value) = 0;
    virtual platform::TIDEPaletteToolbar *GetPaletteToolbar() const = 0;
    virtual void SetPaletteToolbar(platform::TIDEPaletteToolbar *value) = 0;
    virtual platform::TIDEInspector *GetInspector() const = 0;
    virtual void SetInspector(platform::TIDEInspector *value) = 0;
    virtual QWidget *GetTabControl() const = 0;
    virtual void SetTabControl(QWidget *value) = 0;
    virtual TZELIDEProjectTree *GetIDEProjectTree() const = 0;
    virtual void SetIDEProjectTree(TZELIDEProjectTree *value) = 0;
    virtual platform::TIDEMemo *GetMemo() const = 0;
    virtual void SetMemo(platform::TIDEMemo *value) = 0;
    virtual platform::TIDEFormDesigner *GetDesigner() const = 0;
    // Every form's designer, the designer options and the lock.
    virtual platform::FormDesigners *GetDesigners() = 0;
    virtual QString GetProjectName() const = 0;
    virtual bool ShowDesignerOptions() = 0;
    virtual void DebugReset() = 0;
    virtual void RedoDesigner() = 0;
    virtual bool CanRedoDesigner() const = 0;
    virtual QString NextUndoDesignerAction() const = 0;
    virtual QString NextRedoDesignerAction() const = 0;
    virtual int GetFileCount() const = 0;
    virtual void ToggleViewMode() = 0;
    virtual void NotifyDesignChanged() = 0;
    // A design-time editor changed the component itself: the file of the component's form
    // counts as modified. A component in no file of the project marks nothing.
    virtual void NotifyDesignChangedOf(platform::Component *changed) = 0;
    // A design-time editor window on the project's components: countChanges counts what it
    // changed (before the user is asked about the project's changes), and the window closes
    // before the project is closed or replaced.
    virtual void AddEditorWindow(QWidget *window, std::function<void()> countChanges) = 0;
    // A design-time editor's change of the component, made by change: when the text of the
    // component's form differs afterwards, one undo step of that name on the form's designer,
    // which marks the file modified. A change that throws is recorded as far as it went.
    virtual void ChangeDesign(platform::Component *changed, const QString &stepName,
                              const std::function<void()> &change)
        = 0;
    virtual void UndoDesigner() = 0;
    virtual bool CanUndoDesigner() const = 0;
    virtual bool MydlgSaveAll() = 0;
    virtual void RunMyProject(TRunMode runMode) = 0;
    virtual bool DlgOpenProject() = 0;
    virtual QString GetProjectFileName() const = 0;
    virtual QString GetProjectFolder() const = 0;
    virtual bool HasProjectFolder() const = 0;
    virtual platform::Component *GetSingleSelectedComponent() const = 0;
    virtual bool OpenProject(const QString &aFileName) = 0;
    virtual bool MyDlgRemoveActiveFile() = 0;
    virtual bool CanRun() const = 0;
    virtual TNotifyEvent GetOnAppFinished() const = 0;
    virtual void SetOnAppFinished(TNotifyEvent value) = 0;
    virtual TGetStrProc2 GetOnRunningInformation() const = 0;
    virtual void SetOnRunningInformation(TGetStrProc2 value) = 0;
    virtual TNotifyEvent GetOnBeforeRunProject() const = 0;
    virtual void SetOnBeforeRunProject(TNotifyEvent value) = 0;
    virtual void BeginRegisterComponents() = 0;
    virtual void EndRegisterComponents() = 0;
    virtual void UnregisterTab(const QString &aPage) = 0;
    virtual void RegisterComponent(const QString &aPage,
                                   const QMetaObject *aCompClass,
                                   const QString &aUsedUnits)
        = 0;
    virtual void RegisterComponentsHint() = 0;
    virtual platform::TIDEProjectFile *MyNewFormUnit() = 0;
    virtual platform::TIDEProjectFile *MyNewUnit(bool aMakeActive) = 0;
    virtual platform::TIDEProjectFile *MyDlgOpenFile() = 0;
    virtual bool AnyFileModified() const = 0;
    virtual bool DlgSaveActiveFile() = 0;
    virtual platform::TIDEProjectFiles *GetFiles() const = 0;
    virtual platform::TIDEProjectFile *GetMainUnit() const = 0;
    virtual TNotifyEvent GetOnNewProject() const = 0;
    virtual void SetOnNewProject(TNotifyEvent value) = 0;
    virtual TNotifyEvent GetOnCloseProject() const = 0;
    virtual void SetOnCloseProject(TNotifyEvent value) = 0;
    virtual void SetOnRunningChanged(TRunningChangeEvent value) = 0;
    virtual TRunningChangeEvent GetOnRunningChanged() const = 0;
};

// Creates the engine on the first call, owned by aOwner; every call answers that one engine.
IMyEngine *CreateMyEngine(platform::Component *aOwner);
// The engine of this process, or none before CreateMyEngine.
IMyEngine *GetMyEngine();

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IMyEngine, "{7A20FC69-0EE3-4D03-848D-F673E8BF3D28}")
