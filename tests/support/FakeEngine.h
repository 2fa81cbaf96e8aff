/*
 * Implements the whole engine interface for tests with no IDE behind it. Every window, designer
 * and project call does nothing or returns a null, false or fixed answer, and only runMode,
 * basePath, designChanges and reports carry state. The constructor registers the object as the
 * process's engine, and the destructor sets that registration to null rather than restoring an
 * earlier one. So two must not overlap, and the object must outlive the components that report to
 * it. Tests set the public fields directly and read the record afterwards.
 */
#pragma once

#include "runtime/component/ComponentStatus.h"
#include "runtime/engine/EngineInstance.h"
#include "runtime/engine/IMyEngine.h"

#include "platform/core/Component.h"

#include <QString>

#include <vector>

namespace quenvaris::testing {

// A stand-in engine for component tests: settable run mode and project folder, and a record of
// every report. Installs itself as the process's engine for its lifetime.
class FakeEngine : public runtime::IMyEngine
{
public:
    // One RunNotification call, held as plain values so the record stays readable after the status
    // and its controller are gone.
    struct Report
    {
        runtime::TRunOperation operation;
        QString className;
        QString name;
        QString text;
    };

    FakeEngine() { runtime::SetMyEngineInstance(this); }
    ~FakeEngine() override { runtime::SetMyEngineInstance(nullptr); }

    bool runMode = false;
    // Returned by GetBasePath and GetProjectFolder. The project file name is appended with no
    // separator, so "/tmp/p/" gives "/tmp/p/Project1.IoT", and HasProjectFolder is true just when
    // this is not empty.
    QString basePath;
    std::vector<Report> reports;

    void ShowAlignmentPalette() override {}
    void AlignControlsToGrid() override {}
    void BringControlsToFront() override {}
    // Answers as if every dialog closed, and MydlgSaveAll as if every save succeeded, so code that
    // asks first goes on.
    bool DlgCloseAll() override { return true; }
    platform::TIDEProjectFile *GetActiveFile() const override { return nullptr; }
    void SetActiveFile(platform::TIDEProjectFile *) override {}
    platform::TIDEFormDesignControl *GetDesignControl() const override { return nullptr; }
    void SetDesignControl(platform::TIDEFormDesignControl *) override {}
    bool MyNewProject(platform::TScriptLanguage) override { return true; }
    runtime::TNotifyEvent GetOnViewModeChanged() const override { return {}; }
    void SetOnViewModeChanged(runtime::TNotifyEvent) override {}
    platform::TIDEPaletteToolbar *GetPaletteToolbar() const override { return nullptr; }
    void SetPaletteToolbar(platform::TIDEPaletteToolbar *) override {}
    platform::TIDEInspector *GetInspector() const override { return nullptr; }
    void SetInspector(platform::TIDEInspector *) override {}
    QWidget *GetTabControl() const override { return nullptr; }
    void SetTabControl(QWidget *) override {}
    runtime::TZELIDEProjectTree *GetIDEProjectTree() const override { return nullptr; }
    void SetIDEProjectTree(runtime::TZELIDEProjectTree *) override {}
    platform::TIDEMemo *GetMemo() const override { return nullptr; }
    void SetMemo(platform::TIDEMemo *) override {}
    platform::TIDEFormDesigner *GetDesigner() const override { return nullptr; }
    // A fixed name, the same one GetProjectFileName builds on.
    QString GetProjectName() const override { return QStringLiteral("Project1"); }
    bool ShowDesignerOptions() override { return false; }
    void DebugReset() override {}
    void RedoDesigner() override {}
    bool CanRedoDesigner() const override { return false; }
    QString NextUndoDesignerAction() const override { return {}; }
    QString NextRedoDesignerAction() const override { return {}; }
    int GetFileCount() const override { return 0; }
    QString GetBasePath() const override { return basePath; }
    void ToggleViewMode() override {}
    // Counts calls, so a test can check that a change was announced and how often.
    void NotifyDesignChanged() override { ++designChanges; }
    void UndoDesigner() override {}
    bool RunMode() const override { return runMode; }
    bool CanUndoDesigner() const override { return false; }
    bool MydlgSaveAll() override { return true; }
    void RunMyProject(runtime::TRunMode) override {}
    bool DlgOpenProject() override { return false; }
    QString GetProjectFileName() const override { return basePath + QStringLiteral("Project1.IoT"); }
    QString GetProjectFolder() const override { return basePath; }
    bool HasProjectFolder() const override { return !basePath.isEmpty(); }
    platform::Component *GetSingleSelectedComponent() const override { return nullptr; }
    bool OpenProject(const QString &) override { return false; }
    bool MyDlgRemoveActiveFile() override { return false; }
    // CanRun is false and RunMyProject does nothing, so nothing here starts a run; run mode comes
    // only from runMode.
    bool CanRun() const override { return false; }
    runtime::TNotifyEvent GetOnAppFinished() const override { return {}; }
    void SetOnAppFinished(runtime::TNotifyEvent) override {}
    runtime::TGetStrProc2 GetOnRunningInformation() const override { return {}; }
    void SetOnRunningInformation(runtime::TGetStrProc2) override {}
    runtime::TNotifyEvent GetOnBeforeRunProject() const override { return {}; }
    void SetOnBeforeRunProject(runtime::TNotifyEvent) override {}
    void BeginRegisterComponents() override {}
    void EndRegisterComponents() override {}
    void UnregisterTab(const QString &) override {}
    void RegisterComponent(const QString &, const QMetaObject *, const QString &) override {}
    void RegisterComponentsHint() override {}
    platform::TIDEProjectFile *MyNewFormUnit() override { return nullptr; }
    platform::TIDEProjectFile *MyNewUnit(bool) override { return nullptr; }
    platform::TIDEProjectFile *MyDlgOpenFile() override { return nullptr; }
    bool AnyFileModified() const override { return false; }
    bool DlgSaveActiveFile() override { return false; }
    platform::TIDEProjectFiles *GetFiles() const override { return nullptr; }
    platform::TIDEProjectFile *GetMainUnit() const override { return nullptr; }
    // Appends a report for each non-null status in call order; a null status leaves the record
    // unchanged.
    void RunNotification(runtime::IIDEComponentStatus *status) override
    {
        if (!status)
            return;
        // The controller may be null; the report then has empty class and object names but keeps
        // its operation and text.
        QObject *behind = runtime::statusController(status);
        reports.push_back({status->GetRunOperation(),
                           behind ? platform::Component::classNameOf(behind->metaObject()) : QString(),
                           behind ? behind->objectName() : QString(),
                           status->GetNotifyInformation()});
    }
    runtime::TNotifyEvent GetOnNewProject() const override { return {}; }
    void SetOnNewProject(runtime::TNotifyEvent) override {}
    runtime::TNotifyEvent GetOnCloseProject() const override { return {}; }
    void SetOnCloseProject(runtime::TNotifyEvent) override {}
    void SetOnRunningChanged(runtime::TRunningChangeEvent) override {}
    runtime::TRunningChangeEvent GetOnRunningChanged() const override { return {}; }

    // Starts at zero for each engine and is raised only by NotifyDesignChanged.
    int designChanges = 0;
};

} // namespace quenvaris::testing
