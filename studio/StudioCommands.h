#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;

namespace quenvaris::runtime {
class IMyEngine;
}

namespace quenvaris::studio {

class TZELYORMainForm;

// Everything the user can do from the studio's window: one action per command, with its
// enabling rule, placed in the menus and tool bars. Qt has no idle-time update: the window
// calls updateActions() after each command, on every change it hears of, and from a light
// timer.
class StudioCommands : public QObject
{
    Q_OBJECT

public:
    explicit StudioCommands(TZELYORMainForm *window);

    void buildMenus(QMenuBar *bar);
    QToolBar *projectTools();
    QToolBar *fileTools();
    QToolBar *formTools();
    QMenu *reopenMenu() const { return m_reopen; }
    QMenu *demoMenu() const { return m_demos; }

    void updateActions();

    // The id of the single selected component, as its run-time folder is named; empty when
    // none is selected or it has none.
    QString GetSelectedComponentUIDStr() const;
    // The launcher watch: while it runs, the studio waits minimised for the launcher it started.
    bool watchingLauncher() const;
    void CheckTimerLauncherRunningTimer();

    QAction *acNewUnit, *acNewForm, *acOpenFile, *acSaveFile, *acSaveAll, *acCloseAll, *acRun,
        *acRemoveFromProject, *acNewProject, *acOpenProject, *acLock, *acCopyClipboard,
        *acCutClipboard, *acPasteClipboard, *acSelectAll, *acAlignToGrid, *acBringToFront,
        *acSendToBack, *acSizeDialog, *acAlignmentPalette, *acTabOrderDialog,
        *acDesignerOptionsDlg, *acSetMainUnit, *acRedo, *acUndo, *actOpenComponentFolder,
        *actExit, *Action2, *actToggleUnitForm, *actRunExternally, *actReopen,
        *actOpenProjectFolder, *actWeb, *actForum, *actCodeWizard, *Action3, *actDemoProjects;

private:
    QAction *make(const char *objectName, const QString &caption, const QString &hint = {});
    runtime::IMyEngine *engine() const;
    bool commonGuard() const;
    bool unitView() const;
    bool formView() const;
    bool designerExists() const;
    bool surfaceHasFocus() const;
    bool memoHasFocus() const;

    void acRunExecute();
    void actRunExternallyExecute();
    void clipboardExecute(int what);
    void undoRedoExecute(bool undo);
    void acNewProjectExecute();
    void acCloseAllExecute();
    void acOpenProjectExecute();
    void actOpenComponentFolderExecute();
    void acSizeDialogExecute();
    void reportError(const QString &text);
    template<class F>
    void guarded(F &&command);

    TZELYORMainForm *m_window;
    QMenu *m_reopen = nullptr;
    QMenu *m_demos = nullptr;
    QTimer *CheckTimerLauncherRunning;
};

// Whether clipboard text holds components: its first six characters, lower-cased, read
// "object".
bool ClipboardHasComponents(const QString &text);

} // namespace quenvaris::studio
