#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;

namespace quenvaris::platform {
class EditTarget;
class TIDEEngine;
class TIDEFormDesigner;
} // namespace quenvaris::platform

namespace quenvaris::runtime {
class IMyEngine;
}

namespace quenvaris::studio {

class TZELYORMainForm;
struct Command;

// Everything the user can do from the studio's window. Each command is declared once, in the
// table of the source file (its text with accelerator, tip, key, icon, what it does and when it
// is enabled); the menus and tool bars are built from that table. Enabling is recomputed when
// something it depends on announces a change: the engine's active file, designer and project,
// the edit target's state (undo steps, selection, clipboard, focus) and the run's start and end.
class StudioCommands : public QObject
{
    Q_OBJECT

public:
    explicit StudioCommands(TZELYORMainForm *window);
    ~StudioCommands() override;

    void buildMenus(QMenuBar *bar);
    QToolBar *projectTools();
    QToolBar *fileTools();
    // Two rows, as the design zone is narrower than both together.
    QToolBar *formTools();
    QToolBar *designTools();
    QMenu *reopenMenu() const { return m_reopen; }
    QMenu *demoMenu() const { return m_demos; }

    // Recomputes every command's state now.
    void updateActions();
    // Recomputes once the current event is handled; many changes at once cost one update.
    void scheduleUpdate();
    // Follows the engine: the edit target follows the view in front.
    void bindEngine(platform::TIDEEngine *engine);
    platform::EditTarget *editTarget() const;

    // The id of the single selected component, as its run-time folder is named; empty when
    // none is selected or it has none.
    QString GetSelectedComponentUIDStr() const;
    // The launcher watch: while it runs, the studio waits minimised for the launcher it started.
    bool watchingLauncher() const;
    void CheckTimerLauncherRunningTimer();

    // Runs a command's work: no exception leaves it, each becomes an error message.
    bool guarded(const std::function<void()> &command);

    QAction *acNewUnit, *acNewForm, *acOpenFile, *acSaveFile, *acSaveAll, *acCloseAll, *acRun,
        *acRemoveFromProject, *acNewProject, *acOpenProject, *acLock, *acCopyClipboard,
        *acCutClipboard, *acPasteClipboard, *acSelectAll, *acAlignToGrid, *acBringToFront,
        *acSendToBack, *acSizeDialog, *acAlignmentPalette, *acTabOrderDialog,
        *acDesignerOptionsDlg, *acSetMainUnit, *acRedo, *acUndo, *actOpenComponentFolder,
        *actExit, *Action2, *actToggleUnitForm, *actRunExternally, *actReopen,
        *actOpenProjectFolder, *actWeb, *actForum, *actCodeWizard, *Action3, *actDemoProjects;

private:
    static std::span<const Command> table();
    QAction *make(const Command &command);
    QToolBar *toolBar(const char *objectName,
                      const QString &title,
                      std::initializer_list<QAction * StudioCommands::*> items);
    runtime::IMyEngine *engine() const;
    platform::TIDEEngine *kit() const;
    void followDesigner(platform::TIDEFormDesigner *designer);
    // In the status line, where the user looks after a command.
    void showRefusal(const QString &why);
    void clearRefusal();

    // Enabled-when rules.
    bool activeFile() const;
    bool unitView() const;
    bool formView() const;
    bool notRunning() const;
    bool canReopen() const;
    bool canOpenDemo() const;
    bool canSaveFile() const;
    bool canSaveAll() const;
    bool canRun() const;
    bool hasProjectFolder() const;
    bool designRule() const;
    bool hasTarget() const;
    bool canCopy() const;
    bool canPaste() const;
    bool canUndo() const;
    bool canRedo() const;
    bool canToggleView() const;
    bool canOpenComponentFolder() const;
    bool canSetMainUnit() const;

    // Handlers.
    void newUnit();
    void newForm();
    void openFile();
    void saveFile();
    void saveAll();
    void closeAll();
    void run();
    void removeFromProject();
    void newProject();
    void openProject();
    void toggleLock();
    void copy();
    void cut();
    void paste();
    void selectAll();
    void alignToGrid();
    void bringToFront();
    void sendToBack();
    void sizeDialog();
    void alignmentPalette();
    void tabOrderDialog();
    void setMainUnit();
    static void nameStep(QAction *action, const QString &verb, const QString &step);
    void nothing() {}
    void designerOptions();
    void undo();
    void redo();
    void openComponentFolder();
    void exit();
    void about();
    void toggleUnitForm();
    void runExternally();
    void openProjectFolder();
    void web();
    void forum();
    void codeWizard();
    void availableOPCServers();

    // The edit target does the work while it has the focus, else the focused field.
    void clipboard(void (platform::EditTarget::*work)(), const char *slot);
    void reportError(const QString &text);

    TZELYORMainForm *m_window;
    QMenu *m_reopen = nullptr;
    QString m_refusal; // the refusal the status line shows, until the next step
    QMenu *m_demos = nullptr;
    QTimer *CheckTimerLauncherRunning;
    platform::EditTarget *m_memoTarget = nullptr;
    platform::EditTarget *m_designerTarget = nullptr;
    QTimer *m_update;
};

} // namespace quenvaris::studio
