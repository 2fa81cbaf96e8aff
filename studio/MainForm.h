#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolBar;

namespace quenvaris::platform {
class TIDEFormDesignControl;
class TIDEPaletteToolbar;
class TIDEProjectFile;
} // namespace quenvaris::platform

namespace quenvaris::runtime {
class IIDEComponentStatus;
class TMemo;
class TMyIDEInspector;
class TZELIDEProjectTree;
} // namespace quenvaris::runtime

namespace quenvaris::studio {

class FileTabs;
class RunLogWriter;
class ScriptErrorLog;
class StudioCommands;
class TDemoFilesMenu;
class TLogTree;
class TMRUFiles;

// The studio: menus and tool bars, the project tree and object inspector on the left, the file
// tabs with the palette, design surface and script memo in the middle, the Timeline and
// Components logs at the bottom. It owns the process's project engine, refuses to close while
// a project runs (and says so in its status line, leading the user to the run's forms, which
// it keeps above itself while the run lasts), shows the errors of the project's event
// handlers in the Timeline, and on its first showing offers an update or starts a new project.
class TZELYORMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TZELYORMainForm(QWidget *parent = nullptr);
    ~TZELYORMainForm() override;

    // The parts, as the commands and tests reach them.
    runtime::TMemo *fIDEMemo = nullptr;
    platform::TIDEFormDesignControl *fZELIDEFormDesignComponent = nullptr;
    runtime::TZELIDEProjectTree *fZELIDEProjectTree = nullptr;
    runtime::TMyIDEInspector *fInspector = nullptr;
    platform::TIDEPaletteToolbar *fIDEPaletteToolbar1 = nullptr;
    TLogTree *fLogTreeTimeLine = nullptr;
    TLogTree *fLogTreeComponent = nullptr;
    TMRUFiles *fMRUFiles = nullptr;
    TDemoFilesMenu *fDemoFiles = nullptr;
    StudioCommands *commands() const { return m_commands; }
    QTabBar *inspectorTabs() const { return tcInspector; }
    FileTabs *fileTabs() const { return m_fileTabs; }
    QWidget *designerZone() const { return DesignerZone; }

    // The log writer the Run command binds to the engine's run information.
    void RunningInformation(runtime::IIDEComponentStatus *status);
    // After a project was opened: project tree, recent list and its file.
    void ProjectOpened();
    bool OpenProjectFromMenu(const QString &fileName);
    // Runs an open (false: nothing opened) and takes in the project it brought, errors shown.
    bool openProjectBy(const std::function<bool()> &open);
    // The studio's INI file with the recent projects.
    static QString iniFileName();

    // The first showing: an offered update, else a new project. Runs once.
    void FormShow();
    // Whether the window may close now.
    bool FormCloseQuery();

    // Follows the engine: file tabs, memo or design surface in front, palette in form view.
    void syncDesignerZone();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    void bindEngine();
    void makeProjectFolders();
    void tcInspectorChange(int index);

    QTabBar *tcInspector;
    QWidget *DesignerZone;
    // The design zone, or a quiet background while no file is open.
    QStackedWidget *m_designArea;
    FileTabs *m_fileTabs;
    QStackedWidget *m_views;
    QTabWidget *DebugPageControl;
    StudioCommands *m_commands = nullptr;
    RunLogWriter *m_logWriter = nullptr;
    ScriptErrorLog *m_scriptErrors = nullptr;
    platform::TIDEProjectFile *fActiveFileBeforeRunning = nullptr;
    bool m_shown = false;
};

} // namespace quenvaris::studio
