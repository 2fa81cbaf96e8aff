#include "StudioCommands.h"

#include "AboutForm.h"
#include "AvailableOPCServersForm.h"
#include "MainForm.h"
#include "StudioSettings.h"

#include "runtime/component/UID.h"
#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/Scripter.h"
#include "runtime/engine/SystemUtils.h"

#include "platform/core/Component.h"
#include "platform/core/Roles.h"
#include "platform/ide/palette/PaletteToolbar.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/designer/FormDesigners.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <exception>

namespace quenvaris::studio {

using namespace runtime;

namespace {

enum ClipboardCommand { Copy, Cut, Paste };

} // namespace

bool ClipboardHasComponents(const QString &text)
{
    return text.left(6).toLower() == QLatin1String("object");
}

StudioCommands::StudioCommands(TZELYORMainForm *window)
    : QObject(window)
    , m_window(window)
    , CheckTimerLauncherRunning(new QTimer(this))
{
    QStyle *s = window->style();
    acNewUnit = make("acNewUnit", QStringLiteral("New Unit..."), QStringLiteral("New unit"));
    acNewUnit->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    acNewForm = make("acNewForm", QStringLiteral("New Form..."), QStringLiteral("New form"));
    acNewForm->setIcon(s->standardIcon(QStyle::SP_FileDialogNewFolder));
    acOpenFile = make("acOpenFile", QStringLiteral("Open (add to project)..."),
                      QStringLiteral("Open file"));
    acOpenFile->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    acSaveFile = make("acSaveFile", QStringLiteral("Save"), QStringLiteral("Save file"));
    acSaveFile->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    acSaveAll = make("acSaveAll", QStringLiteral("Save all"), QStringLiteral("Save all"));
    acSaveAll->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+S")));
    acSaveAll->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    acCloseAll = make("acCloseAll", QStringLiteral("Close all"));
    acRun = make("acRun", QStringLiteral("Run"), QStringLiteral("Run"));
    acRun->setShortcut(QKeySequence(Qt::Key_F9));
    acRun->setIcon(s->standardIcon(QStyle::SP_MediaPlay));
    acRemoveFromProject = make("acRemoveFromProject", QStringLiteral("Remove from project"));
    acRemoveFromProject->setIcon(s->standardIcon(QStyle::SP_DialogDiscardButton));
    acNewProject = make("acNewProject", QStringLiteral("New project..."),
                        QStringLiteral("New project"));
    acNewProject->setIcon(s->standardIcon(QStyle::SP_FileDialogNewFolder));
    acOpenProject = make("acOpenProject", QStringLiteral("Open project..."),
                         QStringLiteral("Open project"));
    acOpenProject->setIcon(s->standardIcon(QStyle::SP_DirOpenIcon));
    acLock = make("acLock", QStringLiteral("Lock controls"));
    acLock->setCheckable(true);
    acCopyClipboard = make("acCopyClipboard", QStringLiteral("Copy"));
    acCopyClipboard->setShortcut(QKeySequence::Copy);
    acCutClipboard = make("acCutClipboard", QStringLiteral("Cut"));
    acCutClipboard->setShortcut(QKeySequence::Cut);
    acPasteClipboard = make("acPasteClipboard", QStringLiteral("Paste"));
    acPasteClipboard->setShortcut(QKeySequence::Paste);
    acSelectAll = make("acSelectAll", QStringLiteral("Select All"));
    acAlignToGrid = make("acAlignToGrid", QStringLiteral("Align to Grid"));
    acBringToFront = make("acBringToFront", QStringLiteral("Bring to Front"));
    acSendToBack = make("acSendToBack", QStringLiteral("Send to Back"));
    acSizeDialog = make("acSizeDialog", QStringLiteral("Size..."));
    acAlignmentPalette = make("acAlignmentPalette", QStringLiteral("Alignment Palette"));
    acTabOrderDialog = make("acTabOrderDialog", QStringLiteral("Tab Order..."));
    acDesignerOptionsDlg = make("acDesignerOptionsDlg", QStringLiteral("Designer Options..."));
    acSetMainUnit = make("acSetMainUnit", QStringLiteral("Set Main Unit..."));
    acRedo = make("acRedo", QStringLiteral("Redo"));
    acRedo->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+Z")));
    acUndo = make("acUndo", QStringLiteral("Undo"));
    acUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    actOpenComponentFolder = make("actOpenComponentFolder",
                                  QStringLiteral("Open component folder"),
                                  QStringLiteral("Open component folder"));
    actOpenComponentFolder->setIcon(s->standardIcon(QStyle::SP_DirIcon));
    actExit = make("actExit", QStringLiteral("Exit"));
    Action2 = make("Action2", QStringLiteral("About"));
    actToggleUnitForm = make("actToggleUnitForm", QStringLiteral("Show unit/form"),
                             QStringLiteral("Show unit/form"));
    actToggleUnitForm->setShortcut(QKeySequence(Qt::Key_F12));
    actToggleUnitForm->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    actRunExternally = make("actRunExternally", QStringLiteral("Run Externally"),
                            QStringLiteral("Run Externally"));
    actRunExternally->setShortcut(QKeySequence(QStringLiteral("Shift+F9")));
    actRunExternally->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    actReopen = make("actReopen", QStringLiteral("Reopen"));
    actOpenProjectFolder = make("actOpenProjectFolder", QStringLiteral("Open project folder"));
    actWeb = make("actWeb", QStringLiteral("Project web site"));
    actForum = make("actForum", QStringLiteral("Help and forum support"));
    actCodeWizard = make("actCodeWizard", QStringLiteral("Code Wizard"),
                         QStringLiteral("Code Wizard"));
    Action3 = make("Action3", QStringLiteral("Available OPC Servers"));
    actDemoProjects = make("actDemoProjects", QStringLiteral("Demo projects"));

    auto on = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] {
            guarded(handler);
            updateActions();
        });
    };
    on(acNewUnit, [this] { engine()->MyNewUnit(true); });
    on(acNewForm, [this] { engine()->MyNewFormUnit(); });
    on(acOpenFile, [this] { engine()->MyDlgOpenFile(); });
    on(acSaveFile, [this] { engine()->DlgSaveActiveFile(); });
    on(acSaveAll, [this] { engine()->MydlgSaveAll(); });
    on(acCloseAll, [this] { acCloseAllExecute(); });
    on(acRun, [this] { acRunExecute(); });
    on(acRemoveFromProject, [this] { engine()->MyDlgRemoveActiveFile(); });
    on(acNewProject, [this] { acNewProjectExecute(); });
    on(acOpenProject, [this] { acOpenProjectExecute(); });
    on(acLock, [this] {
        platform::FormDesigners *designers = engine()->GetDesigners();
        designers->setLockControls(!designers->settings().lockControls);
    });
    on(acCopyClipboard, [this] { clipboardExecute(Copy); });
    on(acCutClipboard, [this] { clipboardExecute(Cut); });
    on(acPasteClipboard, [this] { clipboardExecute(Paste); });
    on(acSelectAll, [this] {
        if (unitView())
            m_window->fIDEMemo->selectAll();
        else if (platform::TIDEFormDesigner *designer = engine()->GetDesigner())
            designer->selectAll();
    });
    on(acAlignToGrid, [this] { engine()->AlignControlsToGrid(); });
    on(acBringToFront, [this] { engine()->BringControlsToFront(); });
    on(acSendToBack, [this] {
        if (platform::TIDEFormDesigner *designer = engine()->GetDesigner())
            designer->sendToBack();
    });
    on(acSizeDialog, [this] { acSizeDialogExecute(); });
    on(acAlignmentPalette, [this] { engine()->ShowAlignmentPalette(); });
    on(acTabOrderDialog, [this] { engine()->GetDesigners()->showTabOrderDialog(); });
    on(acDesignerOptionsDlg, [this] { engine()->ShowDesignerOptions(); });
    on(acSetMainUnit, [] {});
    on(acRedo, [this] { undoRedoExecute(false); });
    on(acUndo, [this] { undoRedoExecute(true); });
    on(actOpenComponentFolder, [this] { actOpenComponentFolderExecute(); });
    on(actExit, [this] { m_window->close(); });
    on(Action2, [this] {
        TYORAboutForm about(m_window);
        about.exec();
    });
    on(actToggleUnitForm, [this] { engine()->ToggleViewMode(); });
    on(actRunExternally, [this] { actRunExternallyExecute(); });
    on(actOpenProjectFolder, [this] { OpenInExplorer(engine()->GetProjectFolder()); });
    on(actWeb, [] { OpenDocument(projectWebPage()); });
    on(actForum, [] { OpenDocument(forumWebPage()); });
    on(actCodeWizard, [this] { m_window->fIDEMemo->ShowCodeWizard(); });
    on(Action3, [this] { (new TZELAvailableOPCServersForm(m_window))->show(); });

    connect(CheckTimerLauncherRunning, &QTimer::timeout, this,
            &StudioCommands::CheckTimerLauncherRunningTimer);
    CheckTimerLauncherRunning->setInterval(1000);
}

QAction *StudioCommands::make(const char *objectName, const QString &caption,
                              const QString &hint)
{
    auto *action = new QAction(caption, m_window);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    return action;
}

template<class F>
void StudioCommands::guarded(F &&command)
{
    // No exception may leave a command: it becomes a message and the studio goes on.
    try {
        command();
    } catch (const ScriptRunError &e) {
        const platform::script::ScriptError &error = e.error();
        if (auto *myEngine = dynamic_cast<TMyIDEEngine *>(engine()))
            myEngine->ShowScriptError(error.unit, error.line, error.column);
        reportError(error.text());
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

void StudioCommands::reportError(const QString &text)
{
    // Through the engine's dialogs, which the studio shows as message boxes.
    auto *myEngine = dynamic_cast<TMyIDEEngine *>(engine());
    if (myEngine && myEngine->dialogs())
        myEngine->dialogs()->showMessage(text);
    else
        QMessageBox::critical(m_window, QStringLiteral("Quenvaris Studio"), text);
}

IMyEngine *StudioCommands::engine() const
{
    return GetMyEngine();
}

bool StudioCommands::commonGuard() const
{
    return engine() && engine()->GetActiveFile();
}

bool StudioCommands::unitView() const
{
    return commonGuard() && engine()->GetActiveFile()->ViewMode == platform::vmUnit;
}

bool StudioCommands::formView() const
{
    return commonGuard() && engine()->GetActiveFile()->ViewMode == platform::vmForm;
}

bool StudioCommands::designerExists() const
{
    return engine() && engine()->GetDesigner() && engine()->GetDesignControl();
}

bool StudioCommands::surfaceHasFocus() const
{
    const QWidget *surface = engine() ? engine()->GetDesignControl() : nullptr;
    const QWidget *focus = QApplication::focusWidget();
    return surface && focus && (focus == surface || surface->isAncestorOf(focus));
}

bool StudioCommands::memoHasFocus() const
{
    return m_window->fIDEMemo && m_window->fIDEMemo->hasFocus();
}

void StudioCommands::buildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("F&ile"));
    file->addAction(acNewProject);
    file->addAction(acOpenProject);
    file->addAction(actOpenProjectFolder);
    m_reopen = file->addMenu(QStringLiteral("&Reopen"));
    m_reopen->menuAction()->setObjectName(QStringLiteral("actReopen"));
    m_demos = file->addMenu(QStringLiteral("&Demo projects"));
    m_demos->menuAction()->setObjectName(QStringLiteral("actDemoProjects"));
    file->addSeparator();
    file->addAction(acSaveAll);
    file->addSeparator();
    file->addAction(acCloseAll);
    file->addSeparator();
    file->addAction(actExit);

    QMenu *opc = bar->addMenu(QStringLiteral("&OPC"));
    opc->addAction(Action3);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(actWeb);
    help->addAction(actForum);
    help->addSeparator();
    help->addAction(Action2);
}

QToolBar *StudioCommands::projectTools()
{
    auto *bar = new QToolBar(QStringLiteral("Project Tools"));
    bar->setObjectName(QStringLiteral("MainToolBar"));
    bar->addActions({acNewProject, acOpenProject});
    bar->addSeparator();
    bar->addAction(acSaveAll);
    bar->addSeparator();
    bar->addActions({acRun, actRunExternally});
    return bar;
}

QToolBar *StudioCommands::fileTools()
{
    auto *bar = new QToolBar(QStringLiteral("File Tools"));
    bar->setObjectName(QStringLiteral("ActionToolBar1"));
    bar->addActions({acNewForm, acNewUnit});
    bar->addSeparator();
    bar->addActions({acOpenFile, acRemoveFromProject});
    return bar;
}

QToolBar *StudioCommands::formTools()
{
    auto *bar = new QToolBar(QStringLiteral("Form Tools"));
    bar->setObjectName(QStringLiteral("ActionToolBar2"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addActions({actToggleUnitForm, actOpenComponentFolder});
    bar->addSeparator();
    bar->addActions({acUndo, acRedo});
    bar->addSeparator();
    bar->addActions({acSelectAll, acCutClipboard, acCopyClipboard, acPasteClipboard});
    bar->addSeparator();
    bar->addAction(acLock);
    bar->addSeparator();
    bar->addActions({acDesignerOptionsDlg, acAlignmentPalette, acAlignToGrid, acSizeDialog,
                     acBringToFront, acSendToBack});
    return bar;
}

void StudioCommands::updateActions()
{
    IMyEngine *e = engine();
    platform::TIDEProjectFile *active = e ? e->GetActiveFile() : nullptr;
    const bool unit = unitView();
    const bool form = formView();
    platform::TIDEFormDesigner *designer = e ? e->GetDesigner() : nullptr;
    runtime::TMemo *memo = m_window->fIDEMemo;

    if (active) {
        acSaveFile->setEnabled(active->Modified);
        actToggleUnitForm->setEnabled(active->IsForm());
    }
    acSaveAll->setEnabled(e && e->AnyFileModified());
    const bool canRun = e && e->CanRun();
    acRun->setEnabled(canRun);
    actRunExternally->setEnabled(canRun);
    actOpenProjectFolder->setEnabled(e && e->HasProjectFolder());

    const bool designRule = form && designerExists();
    for (QAction *a : {acAlignToGrid, acBringToFront, acSendToBack, acSizeDialog,
                       acAlignmentPalette, acTabOrderDialog, acDesignerOptionsDlg})
        a->setEnabled(designRule);
    acLock->setEnabled(designRule);
    acLock->setChecked(designRule && e->GetDesigners()->settings().lockControls);
    acSelectAll->setEnabled((unit && memo) || (form && designer));
    actCodeWizard->setEnabled(unit && memo);

    bool copyCut = false;
    bool paste = false;
    if (unit && memo) {
        copyCut = memo->hasSelectedText() || !memoHasFocus();
        paste = !QApplication::clipboard()->text().isEmpty() || !memoHasFocus();
    } else if (form && designerExists()) {
        copyCut = designer->selectedNames().size() > 0 || !surfaceHasFocus();
        paste = ClipboardHasComponents(QApplication::clipboard()->text()) || !surfaceHasFocus();
    }
    acCopyClipboard->setEnabled(copyCut);
    acCutClipboard->setEnabled(copyCut);
    acPasteClipboard->setEnabled(paste);

    acUndo->setText(QStringLiteral("Undo"));
    acRedo->setText(QStringLiteral("Redo"));
    if (unit) {
        acUndo->setEnabled(memo && memo->isUndoAvailable());
        acRedo->setEnabled(memo && memo->isRedoAvailable());
    } else if (form) {
        acUndo->setEnabled(e->CanUndoDesigner());
        if (acUndo->isEnabled())
            acUndo->setText(QStringLiteral("Undo ") + e->NextUndoDesignerAction());
        acRedo->setEnabled(e->CanRedoDesigner());
        if (acRedo->isEnabled())
            acRedo->setText(QStringLiteral("Redo ") + e->NextRedoDesignerAction());
    } else {
        acUndo->setEnabled(false);
        acRedo->setEnabled(false);
    }

    const QString id = GetSelectedComponentUIDStr();
    actOpenComponentFolder->setEnabled(
        form && !id.isEmpty() && e->HasProjectFolder() && designerExists()
        && QDir(e->GetProjectFolder() + QStringLiteral("rtinfo/") + id).exists());
}

void StudioCommands::acRunExecute()
{
    m_window->fIDEMemo->clearErrorLine();
    TZELYORMainForm *window = m_window;
    engine()->SetOnRunningInformation(
        [window](IIDEComponentStatus *status) { window->RunningInformation(status); });
    engine()->RunMyProject(rmFromIDE);
}

void StudioCommands::actRunExternallyExecute()
{
    if (!engine()->MydlgSaveAll())
        return;
    m_window->showMinimized();
    try {
        engine()->RunMyProject(rmFromIDEExternally);
    } catch (...) {
        m_window->showNormal();
        throw;
    }
    CheckTimerLauncherRunning->start();
}

bool StudioCommands::watchingLauncher() const
{
    return CheckTimerLauncherRunning->isActive();
}

void StudioCommands::CheckTimerLauncherRunningTimer()
{
    // Only the launcher this studio started counts, not any process of that name.
    auto *myEngine = dynamic_cast<TMyIDEEngine *>(engine());
    if (myEngine
        && IsProcessAlive(myEngine->LauncherProcessId(), TMyIDEEngine::launcherProgram()))
        return;
    CheckTimerLauncherRunning->stop();
    m_window->showMaximized();
    m_window->raise();
    m_window->activateWindow();
}

void StudioCommands::clipboardExecute(int what)
{
    runtime::TMemo *memo = m_window->fIDEMemo;
    if (unitView() && memo && memoHasFocus()) {
        what == Copy ? memo->copy() : what == Cut ? memo->cut() : memo->paste();
        return;
    }
    platform::TIDEFormDesigner *designer = engine() ? engine()->GetDesigner() : nullptr;
    if (formView() && designer && surfaceHasFocus()) {
        if (what == Copy)
            designer->copy();
        else if (what == Cut)
            designer->cut();
        else
            designer->pasteFromClipboard();
        return;
    }
    // Any other focused field (the inspector's editors among them) does it itself.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    const char *slot = what == Copy ? "copy" : what == Cut ? "cut" : "paste";
    QMetaObject::invokeMethod(focus, slot);
}

void StudioCommands::undoRedoExecute(bool undo)
{
    if (unitView()) {
        undo ? m_window->fIDEMemo->undo() : m_window->fIDEMemo->redo();
        return;
    }
    undo ? engine()->UndoDesigner() : engine()->RedoDesigner();
}

void StudioCommands::acNewProjectExecute()
{
    if (engine()->DlgCloseAll())
        engine()->MyNewProject(platform::slPascal);
}

void StudioCommands::acCloseAllExecute()
{
    if (engine()->DlgCloseAll())
        acNewProjectExecute();
}

void StudioCommands::acOpenProjectExecute()
{
    if (engine()->DlgOpenProject())
        m_window->ProjectOpened();
}

QString StudioCommands::GetSelectedComponentUIDStr() const
{
    platform::Component *component = engine() ? engine()->GetSingleSelectedComponent() : nullptr;
    auto *uid = component ? platform::supports<IZELDIDEComponentUID>(component->object()) : nullptr;
    return uid ? QString::number(uid->GetGUIDSource()) : QString();
}

void StudioCommands::actOpenComponentFolderExecute()
{
    const QString id = GetSelectedComponentUIDStr();
    if (!id.isEmpty())
        OpenInExplorer(engine()->GetProjectFolder() + QStringLiteral("rtinfo/") + id);
}

void StudioCommands::acSizeDialogExecute()
{
    platform::TIDEFormDesigner *designer = engine()->GetDesigner();
    if (!designer)
        return;
    QDialog dialog(m_window);
    dialog.setWindowTitle(QStringLiteral("Size"));
    auto *width = new QSpinBox;
    auto *height = new QSpinBox;
    for (QSpinBox *box : {width, height}) {
        box->setRange(0, 10000);
        box->setSpecialValueText(QStringLiteral("No change"));
    }
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("&Width"), width);
    layout->addRow(QStringLiteral("&Height"), height);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    designer->size(platform::SizeRule::Keep, platform::SizeRule::Keep, width->value(),
                   height->value());
}

} // namespace quenvaris::studio
