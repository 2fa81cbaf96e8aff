/*
 * The studio's main window. It builds the menus, toolbars, project tree, inspector, design area
 * and the two run logs, creates the engine, hands it those widgets, and then binds engine
 * callbacks that keep the view, the commands and the logs current. syncDesignerZone alone decides
 * what the design area shows, and most engine events end there. Run reports go to RunLogWriter,
 * and script errors go to ScriptErrorLog only after a flush, so the two keep their order. Closing
 * is refused while a project runs, and the destructor clears the engine's callbacks and frees the
 * engine before the widgets it refers to.
 */
#include "MainForm.h"

#include "FileTabs.h"
#include "LogTree.h"
#include "MRUfiles.h"
#include "RunForms.h"
#include "ScriptErrorLog.h"
#include "StudioCommands.h"
#include "StudioSettings.h"
#include "UpdateCheck.h"

#include "runtime/component/Version.h"
#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/MyInspector.h"
#include "runtime/engine/PaletteRegistration.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ProjectTree.h"
#include "runtime/engine/Scripter.h"
#include "runtime/engine/SystemUtils.h"

#include "platform/ide/palette/PaletteToolbar.h"
#include "platform/ide/dialogs/WidgetDialogs.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/designer/FormDesignControl.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace quenvaris::studio {

using namespace runtime;

namespace {

// Shown when a close is refused during a run; it is later compared by its text, so that only this
// message is cleared.
const QString kRunningRefusal
    = QStringLiteral("The project is running: close its window to end the run, then exit.");

// Null when there is no engine or it is of another type.
TMyIDEEngine *myEngine()
{
    return dynamic_cast<TMyIDEEngine *>(GetMyEngine());
}

// Stacks widgets vertically with no margins or spacing; only the stretching widget takes up extra
// height.
QWidget *column(std::initializer_list<QWidget *> widgets, QWidget *stretching)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *w : widgets)
        layout->addWidget(w, w == stretching ? 1 : 0);
    return holder;
}

} // namespace

TZELYORMainForm::TZELYORMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ZELYORMainForm"));
    setWindowTitle(QStringLiteral("Quenvaris Studio ") + GetAppVersion());
    resize(1011, 717);

    // The widgets the engine drives are made before buildLayout places them and before the engine
    // exists.
    fLogTreeTimeLine = new TLogTree;
    fLogTreeComponent = new TLogTree;
    m_logWriter = new RunLogWriter(fLogTreeTimeLine, fLogTreeComponent, this);
    fInspector = new TMyIDEInspector;
    fIDEPaletteToolbar1 = new platform::TIDEPaletteToolbar;
    fZELIDEFormDesignComponent = new platform::TIDEFormDesignControl;
    fZELIDEProjectTree = new TZELIDEProjectTree;
    fIDEMemo = new TMemo;
    m_commands = new StudioCommands(this);
    buildLayout();

    auto *engine = static_cast<TMyIDEEngine *>(CreateMyEngine(nullptr));
    // The engine is given this window's dialogs and widgets before any of its callbacks are bound.
    engine->setDialogs(
        std::make_shared<platform::WidgetDialogs>(this, QStringLiteral("Quenvaris Studio")));
    engine->SetInspector(fInspector);
    engine->SetTabControl(DesignerZone);
    engine->SetPaletteToolbar(fIDEPaletteToolbar1);
    engine->SetDesignControl(fZELIDEFormDesignComponent);
    engine->SetIDEProjectTree(fZELIDEProjectTree);
    engine->SetMemo(fIDEMemo);
    m_fileTabs->setEngine(engine);
    // Script error lines read their time through the writer, so a clock assigned to timeOfDay
    // later applies to them too.
    m_scriptErrors = new ScriptErrorLog(
        fLogTreeTimeLine, [writer = m_logWriter] { return writer->timeOfDay(); }, this);
    // Each new script error moves the editor to its unit, line and column.
    m_scriptErrors->OnNewError = [engine](const platform::script::ScriptError &error) {
        engine->ShowScriptError(error.unit, error.line, error.column);
    };
    engine->scripter()->OnError = [this](const platform::script::ScriptError &error) {
        // The run's reports waiting for their batch come first, in the order they came.
        m_logWriter->flush();
        m_scriptErrors->report(error);
    };
    bindEngine();
    RegisterPaletteComponents(engine);
    makeProjectFolders();

    // The recent and demo menus come from m_commands, whose menus buildLayout has already made.
    fMRUFiles = new TMRUFiles(this);
    fMRUFiles->SetFullPath(false);
    fMRUFiles->SetMenuItem(m_commands->reopenMenu());
    // Recent projects come from the MRU section of the studio's INI file; a missing file gives an
    // empty list.
    fMRUFiles->LoadFromIni(iniFileName(), QStringLiteral("MRU"));
    fMRUFiles->OnMenuItem = [this](QObject *, const QString &file) { OpenProjectFromMenu(file); };
    fDemoFiles = new TDemoFilesMenu(this);
    fDemoFiles->SetFullPath(false);
    fDemoFiles->SetMenuItem(m_commands->demoMenu());
    fDemoFiles->LoadFromDir(demoProjectsFolder());
    fDemoFiles->OnMenuItem = [this](QObject *, const QString &file) { OpenProjectFromMenu(file); };

    // Sets the first view: with no visible files, the placeholder page.
    syncDesignerZone();
    m_commands->updateActions();
}

TZELYORMainForm::~TZELYORMainForm()
{
    // The callbacks are cleared first, so none of them reaches this window while the engine is
    // being freed.
    if (IMyEngine *engine = GetMyEngine()) {
        engine->SetOnAppFinished(nullptr);
        engine->SetOnRunningInformation(nullptr);
        // The engine refers to the parts of this window: it goes first.
        if (auto *component = dynamic_cast<platform::Component *>(engine))
            component->free();
    }
}

void TZELYORMainForm::buildLayout()
{
    m_commands->buildMenus(menuBar());
    addToolBar(Qt::TopToolBarArea, m_commands->projectTools());
    statusBar()->setObjectName(QStringLiteral("StatusBar"));

    tcInspector = new QTabBar;
    tcInspector->setObjectName(QStringLiteral("tcInspector"));
    // Tab 0 is Properties and tab 1 is Events, which is the order tcInspectorChange relies on.
    tcInspector->addTab(QStringLiteral("Properties"));
    tcInspector->addTab(QStringLiteral("Events"));
    tcInspector->setExpanding(false);
    connect(tcInspector, &QTabBar::currentChanged, this, &TZELYORMainForm::tcInspectorChange);

    auto *leftSplit = new QSplitter(Qt::Vertical);
    leftSplit->setObjectName(QStringLiteral("Splitter2"));
    leftSplit->setHandleWidth(6);
    leftSplit->addWidget(fZELIDEProjectTree);
    leftSplit->addWidget(column({tcInspector, fInspector}, fInspector));
    leftSplit->setStretchFactor(1, 1);
    leftSplit->setSizes({238, 400});
    QWidget *leftZone = column({m_commands->fileTools(), leftSplit}, leftSplit);
    leftZone->setObjectName(QStringLiteral("LeftZone"));

    m_fileTabs = new FileTabs;
    m_views = new QStackedWidget;
    // The memo and the form designer share one stack; syncDesignerZone picks one of them by
    // widget.
    m_views->addWidget(fIDEMemo);
    m_views->addWidget(fZELIDEFormDesignComponent);
    // The design zone stacks its tool rows, the file tabs and the palette above the views, and
    // only the views stretch.
    DesignerZone = column({m_commands->formTools(),
                           m_commands->designTools(),
                           m_fileTabs,
                           fIDEPaletteToolbar1,
                           m_views},
                          m_views);
    DesignerZone->setObjectName(QStringLiteral("DesignerZone"));
    DesignerZone->hide();

    DebugPageControl = new QTabWidget;
    DebugPageControl->setObjectName(QStringLiteral("DebugPageControl"));
    DebugPageControl->addTab(fLogTreeTimeLine, QStringLiteral("Timeline"));
    DebugPageControl->addTab(fLogTreeComponent, QStringLiteral("Components"));
    DebugPageControl->setMinimumHeight(200);

    // The design zone sits above the logs; an empty studio shows a quiet background there.
    auto *rightSplit = new QSplitter(Qt::Vertical);
    rightSplit->setObjectName(QStringLiteral("HorizontalSplitter"));
    rightSplit->setHandleWidth(5);
    auto *placeholder = new QWidget;
    placeholder->setBackgroundRole(QPalette::Dark);
    placeholder->setAutoFillBackground(true);
    // Page 0 is the placeholder and page 1 the design zone; syncDesignerZone chooses between them.
    m_designArea = new QStackedWidget;
    m_designArea->addWidget(placeholder);
    m_designArea->addWidget(DesignerZone);
    rightSplit->addWidget(m_designArea);
    rightSplit->addWidget(DebugPageControl);
    rightSplit->setStretchFactor(0, 1);
    rightSplit->setSizes({500, 200});

    auto *mainSplit = new QSplitter(Qt::Horizontal);
    mainSplit->setObjectName(QStringLiteral("VerticalSplitter"));
    mainSplit->setHandleWidth(5);
    mainSplit->addWidget(leftZone);
    mainSplit->addWidget(rightSplit);
    mainSplit->setStretchFactor(1, 1);
    mainSplit->setSizes({260, 750});
    setCentralWidget(mainSplit);
}

void TZELYORMainForm::bindEngine()
{
    IMyEngine *engine = GetMyEngine();
    TMyIDEEngine *kit = myEngine();
    // The window follows the engine's own signals; nothing is polled.
    connect(kit, &platform::TIDEEngine::activeFileChanged, this, &TZELYORMainForm::syncDesignerZone);
    connect(kit, &platform::TIDEEngine::projectChanged, this, &TZELYORMainForm::syncDesignerZone);
    m_commands->bindEngine(kit);
    engine->SetOnNewProject([this](QObject *) { syncDesignerZone(); });
    engine->SetOnCloseProject([this](QObject *) { syncDesignerZone(); });
    // Every change of run state refreshes the commands. When a run ends, the file active before it
    // is made active again if it is still among the files.
    engine->SetOnRunningChanged([this](QObject *, bool running) {
        m_commands->scheduleUpdate();
        if (running)
            return;
        TMyIDEEngine *e = myEngine();
        // The file active before the run, unless the run's time has removed it.
        if (e && fActiveFileBeforeRunning && e->Files().indexOf(fActiveFileBeforeRunning) >= 0)
            e->SetActiveFile(fActiveFileBeforeRunning);
        syncDesignerZone();
    });
    engine->SetOnViewModeChanged([this](QObject *) {
        syncDesignerZone();
        m_commands->scheduleUpdate();
    });
    engine->SetOnAppFinished([this](QObject *) {
        // Run reports stop once the application has finished.
        if (IMyEngine *e = GetMyEngine())
            e->SetOnRunningInformation(nullptr);
        // The refusal to close spoke of the run that has ended.
        if (statusBar()->currentMessage() == kRunningRefusal)
            statusBar()->clearMessage();
        // The run mode ends right after this report.
        m_commands->scheduleUpdate();
    });
    engine->SetOnBeforeRunProject([this](QObject *) {
        // Remembered here so the end of the run can restore it.
        fActiveFileBeforeRunning = GetMyEngine()->GetActiveFile();
    });
}

void TZELYORMainForm::makeProjectFolders()
{
    // mkpath creates missing parent folders and also succeeds for folders that already exist.
    for (const QString &folder : {projectsFolder(), demoProjectsFolder(), myProjectsFolder()})
        QDir().mkpath(folder);
}

QString TZELYORMainForm::iniFileName()
{
    return studioIniFileName();
}

void TZELYORMainForm::RunningInformation(IIDEComponentStatus *status)
{
    m_logWriter->RunningInformation(status);
}

void TZELYORMainForm::ProjectOpened()
{
    IMyEngine *engine = GetMyEngine();
    fZELIDEProjectTree->Refresh();
    // The project is recorded among the recent files, which are saved at once; a failed save shows
    // only in the status bar.
    fMRUFiles->Add(engine->GetProjectFileName());
    try {
        fMRUFiles->SaveToIni(iniFileName(), QStringLiteral("MRU"));
    } catch (const std::exception &e) {
        statusBar()->showMessage(QStringLiteral("The recent projects could not be saved: ")
                                 + QString::fromUtf8(e.what()));
    }
    syncDesignerZone();
    m_commands->scheduleUpdate();
}

bool TZELYORMainForm::OpenProjectFromMenu(const QString &fileName)
{
    TMyIDEEngine *engine = myEngine();
    // Projects are not opened from the menus while a run is going on.
    if (!engine || engine->RunMode())
        return false;
    if (!QFileInfo(fileName).isFile()) {
        statusBar()->showMessage(
            QStringLiteral("The project \"%1\" is not there any more.").arg(fileName));
        return false;
    }
    // The project in the studio is replaced only once the user has said what becomes of its
    // changes, and only by a project that opens.
    return openProjectBy([&] {
        return engine->projectDialogs().saveChangesFirst() && engine->OpenProject(fileName);
    });
}

bool TZELYORMainForm::openProjectBy(const std::function<bool()> &open)
{
    // Taken before the attempt, so that afterwards a changed project name shows a project came in
    // even when open returned false.
    const QString before = GetMyEngine()->GetProjectFileName();
    bool opened = false;
    m_commands->guarded([&] { opened = open(); });
    // A project opened with units missing is open all the same once its error was shown.
    if (!opened && GetMyEngine()->GetProjectFileName() == before)
        return false;
    ProjectOpened();
    return true;
}

void TZELYORMainForm::tcInspectorChange(int index)
{
    // Index 0 shows the properties; any other index shows the events.
    if (index == 0)
        fInspector->ShowProperties();
    else
        fInspector->ShowEvents();
}

void TZELYORMainForm::syncDesignerZone()
{
    m_fileTabs->sync();
    // A project counts as open when at least one visible file has a tab.
    const bool open = m_fileTabs->count() > 0;
    DesignerZone->setVisible(open);
    m_designArea->setCurrentIndex(open ? 1 : 0);
    IMyEngine *engine = GetMyEngine();
    platform::TIDEProjectFile *active = engine ? engine->GetActiveFile() : nullptr;
    // The form designer and palette appear only for a form file in form view. Anything else,
    // including no active file at all, shows the memo.
    const bool formView = active && active->IsForm() && active->ViewMode == platform::vmForm;
    m_views->setCurrentWidget(formView ? static_cast<QWidget *>(fZELIDEFormDesignComponent)
                                       : static_cast<QWidget *>(fIDEMemo));
    fIDEPaletteToolbar1->setVisible(formView);
}

void TZELYORMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first showing of the window schedules FormShow.
    if (m_shown)
        return;
    m_shown = true;
    // After the window is on screen, as the first showing of the original did.
    QTimer::singleShot(0, this, &TZELYORMainForm::FormShow);
}

void TZELYORMainForm::FormShow()
{
    // With no newer version, or when the user declines, a new project is started. Accepting opens
    // the download page and leaves the studio empty.
    UpdateCheck update(updateControlFileAddress(), GetAppVersion());
    if (update.NewVersionAvailable()) {
        const auto answer = QMessageBox::information(
            this, QStringLiteral("Quenvaris Studio"),
            QStringLiteral("Version ") + update.NewVersionInfo()
                + QStringLiteral(" found. Do you want to upgrade?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            // The download page opens in the browser; nothing is downloaded or run here.
            OpenDocument(update.downloadPage());
            return;
        }
    }
    m_commands->acNewProject->trigger();
}

bool TZELYORMainForm::FormCloseQuery()
{
    IMyEngine *engine = GetMyEngine();
    // During a run, closing is refused, the reason is shown, and the run's forms are raised.
    if (engine && engine->RunMode()) {
        statusBar()->showMessage(kRunningRefusal);
        bringRunFormsToFront(true);
        return false;
    }
    bool closed = false;
    // closed starts false and becomes the result of DlgCloseAll, or true when there is no engine.
    m_commands->guarded([&] { closed = !engine || engine->DlgCloseAll(); });
    return closed;
}

void TZELYORMainForm::closeEvent(QCloseEvent *event)
{
    // FormCloseQuery decides; an ignored event keeps the window open.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TZELYORMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A click on the studio during a run brings it over the run's forms, which a maximised
    // studio would then hide: they go back on top, and the studio keeps the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        IMyEngine *engine = GetMyEngine();
        if (engine && engine->RunMode())
            bringRunFormsToFront(false);
    }
}

} // namespace quenvaris::studio
