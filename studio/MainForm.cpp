#include "MainForm.h"

#include "FileTabs.h"
#include "LogTree.h"
#include "MRUfiles.h"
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
#include "runtime/engine/SystemUtils.h"

#include "platform/ide/palette/PaletteToolbar.h"
#include "platform/ide/dialogs/WidgetDialogs.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/designer/FormDesignControl.h"

#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace quenvaris::studio {

using namespace runtime;

namespace {

TMyIDEEngine *myEngine()
{
    return dynamic_cast<TMyIDEEngine *>(GetMyEngine());
}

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
    engine->setDialogs(std::make_shared<platform::WidgetDialogs>(this));
    engine->SetInspector(fInspector);
    engine->SetTabControl(DesignerZone);
    engine->SetPaletteToolbar(fIDEPaletteToolbar1);
    engine->SetDesignControl(fZELIDEFormDesignComponent);
    engine->SetIDEProjectTree(fZELIDEProjectTree);
    engine->SetMemo(fIDEMemo);
    m_fileTabs->setEngine(engine);
    bindEngine();
    RegisterPaletteComponents(engine);
    makeProjectFolders();

    fMRUFiles = new TMRUFiles(this);
    fMRUFiles->SetFullPath(false);
    fMRUFiles->SetMenuItem(m_commands->reopenMenu());
    fMRUFiles->LoadFromIni(iniFileName(), QStringLiteral("MRU"));
    fMRUFiles->OnMenuItem = [this](QObject *, const QString &file) { OpenProjectFromMenu(file); };
    fDemoFiles = new TDemoFilesMenu(this);
    fDemoFiles->SetFullPath(false);
    fDemoFiles->SetMenuItem(m_commands->demoMenu());
    fDemoFiles->LoadFromDir(demoProjectsFolder());
    fDemoFiles->OnMenuItem = [this](QObject *, const QString &file) { OpenProjectFromMenu(file); };

    // Qt has no idle-time update of actions: this light timer and every command do it.
    m_idle = new QTimer(this);
    connect(m_idle, &QTimer::timeout, this, [this] {
        m_commands->updateActions();
        syncDesignerZone();
    });
    m_idle->start(200);
    syncDesignerZone();
    m_commands->updateActions();
}

TZELYORMainForm::~TZELYORMainForm()
{
    m_idle->stop();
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

    tcInspector = new QTabBar;
    tcInspector->setObjectName(QStringLiteral("tcInspector"));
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
    m_views->addWidget(fIDEMemo);
    m_views->addWidget(fZELIDEFormDesignComponent);
    DesignerZone = column({m_commands->formTools(), m_fileTabs, fIDEPaletteToolbar1, m_views},
                          m_views);
    DesignerZone->setObjectName(QStringLiteral("DesignerZone"));
    DesignerZone->hide();

    DebugPageControl = new QTabWidget;
    DebugPageControl->setObjectName(QStringLiteral("DebugPageControl"));
    DebugPageControl->addTab(fLogTreeTimeLine, QStringLiteral("Timeline"));
    DebugPageControl->addTab(fLogTreeComponent, QStringLiteral("Components"));
    DebugPageControl->setMinimumHeight(120);

    // The design zone sits above the logs; an empty studio shows a quiet background there.
    auto *rightSplit = new QSplitter(Qt::Vertical);
    rightSplit->setObjectName(QStringLiteral("HorizontalSplitter"));
    rightSplit->setHandleWidth(5);
    auto *placeholder = new QWidget;
    placeholder->setBackgroundRole(QPalette::Dark);
    placeholder->setAutoFillBackground(true);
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
    engine->SetOnNewProject([this](QObject *) { syncDesignerZone(); });
    engine->SetOnCloseProject([this](QObject *) { syncDesignerZone(); });
    engine->SetOnRunningChanged([this](QObject *, bool running) {
        if (running)
            return;
        TMyIDEEngine *e = myEngine();
        // The file active before the run, unless the run's time has removed it.
        if (e && fActiveFileBeforeRunning && e->Files().indexOf(fActiveFileBeforeRunning) >= 0)
            e->SetActiveFile(fActiveFileBeforeRunning);
        syncDesignerZone();
    });
    engine->SetOnViewModeChanged([this](QObject *) { syncDesignerZone(); });
    engine->SetOnAppFinished([](QObject *) {
        if (IMyEngine *e = GetMyEngine())
            e->SetOnRunningInformation(nullptr);
    });
    engine->SetOnBeforeRunProject([this](QObject *) {
        fActiveFileBeforeRunning = GetMyEngine()->GetActiveFile();
    });
}

void TZELYORMainForm::makeProjectFolders()
{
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
    fMRUFiles->Add(engine->GetProjectFileName());
    try {
        fMRUFiles->SaveToIni(iniFileName(), QStringLiteral("MRU"));
    } catch (const std::exception &e) {
        qWarning("The recent projects could not be saved: %s", e.what());
    }
    syncDesignerZone();
}

bool TZELYORMainForm::OpenProjectFromMenu(const QString &fileName)
{
    try {
        if (!GetMyEngine()->OpenProject(fileName))
            return false;
    } catch (const std::exception &e) {
        QMessageBox::critical(this, QStringLiteral("Quenvaris Studio"), QString::fromUtf8(e.what()));
        return false;
    }
    ProjectOpened();
    return true;
}

void TZELYORMainForm::tcInspectorChange(int index)
{
    if (index == 0)
        fInspector->ShowProperties();
    else
        fInspector->ShowEvents();
}

void TZELYORMainForm::syncDesignerZone()
{
    m_fileTabs->sync();
    const bool open = m_fileTabs->count() > 0;
    DesignerZone->setVisible(open);
    m_designArea->setCurrentIndex(open ? 1 : 0);
    IMyEngine *engine = GetMyEngine();
    platform::TIDEProjectFile *active = engine ? engine->GetActiveFile() : nullptr;
    const bool formView = active && active->IsForm() && active->ViewMode == platform::vmForm;
    m_views->setCurrentWidget(formView ? static_cast<QWidget *>(fZELIDEFormDesignComponent)
                                       : static_cast<QWidget *>(fIDEMemo));
    fIDEPaletteToolbar1->setVisible(formView);
}

void TZELYORMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // After the window is on screen, as the first showing of the original did.
    QTimer::singleShot(0, this, &TZELYORMainForm::FormShow);
}

void TZELYORMainForm::FormShow()
{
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
    m_commands->updateActions();
    if (!m_commands->acRun->isEnabled())
        return false;
    try {
        return GetMyEngine()->DlgCloseAll();
    } catch (const std::exception &e) {
        QMessageBox::critical(this, QStringLiteral("Quenvaris Studio"), QString::fromUtf8(e.what()));
        return false;
    }
}

void TZELYORMainForm::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace quenvaris::studio
