/*
 * Every studio action is built from one static table of commands, and those actions are then
 * arranged into the menus and tool bars. Each entry names the member that receives the action, its
 * text, tip, shortcut and icon, the handler run on trigger and an optional enabled-when rule. A
 * trigger runs its handler through guarded, which turns exceptions into error messages, and then
 * re-evaluates every rule at once. Engine, designer and memo signals instead request a zero-delay
 * single-shot update, so a burst of changes costs one pass. Edit commands go to the memo or to the
 * current designer, whichever the active file's view shows.
 */
#include "StudioCommands.h"

#include "AboutForm.h"
#include "AvailableOPCServersForm.h"
#include "CommandIcons.h"
#include "MainForm.h"
#include "StudioSettings.h"
#include "WindowPlacement.h"

#include "runtime/component/UID.h"
#include "runtime/engine/CodeWizard.h"
#include "runtime/engine/IMyEngine.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/MyEngine.h"
#include "runtime/engine/ProjectTree.h"
#include "runtime/engine/Scripter.h"
#include "runtime/engine/SystemUtils.h"

#include "platform/core/Component.h"
#include "platform/core/Roles.h"
#include "platform/ide/IDEEngine.h"
#include "platform/ide/designer/DesignerEditTarget.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/designer/FormDesigner.h"
#include "platform/ide/designer/FormDesigners.h"
#include "platform/ide/memo/MemoEditTarget.h"
#include "platform/ide/project/ProjectFile.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QMenu>
#include <QUndoStack>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <exception>

namespace quenvaris::studio {

using namespace runtime;
using S = StudioCommands;

// One command of the studio: where its action is kept, what the user sees, what it does and
// when it can be used (none: always).
struct Command
{
    // The StudioCommands member that receives the action; the constructor writes each new action
    // through this pointer.
    QAction *StudioCommands::*action;
    const char *id;
    const char *text; // "&" before the accelerator
    // When null, make strips single ampersands from the text, so "E&xit" gets the tip "Exit".
    const char *tip;  // none: the text without its accelerator
    const char *key;
    QStyle::StandardPixmap standardIcon;
    const char *picture; // of the studio's image list; wins over the standard icon
    // Run on every trigger of the action, always inside guarded.
    void (StudioCommands::*execute)();
    // With a null rule, updateActions never touches the action's enabled state, so the command
    // stays enabled.
    bool (StudioCommands::*enabled)() const;
};

namespace {

// Marker for "no standard icon": make compares against it and then sets no standard icon.
constexpr auto kNoIcon = QStyle::SP_CustomBase;

QString withoutAccelerator(const char *text)
{
    // Matches an "&" that is not followed by another "&". In "A&&B" only the second "&" matches,
    // which gives "A&B". The expression is static, so it is compiled once.
    static const QRegularExpression accelerator(QStringLiteral("&(?!&)"));
    return QString::fromUtf8(text).remove(accelerator);
}

} // namespace

// One static array, built on first call and shared by the constructor and updateActions; the
// returned span stays valid for the program's life. The order here is the order of creation, not
// the order of menus or bars.
std::span<const Command> StudioCommands::table()
{
    // clang-format off
    static const Command kCommands[] = {
        // Projects.
        {&S::acNewProject, "acNewProject", "&New project...", "New project", nullptr,
         QStyle::SP_FileDialogNewFolder, nullptr, &S::newProject, &S::notRunning},
        {&S::acOpenProject, "acOpenProject", "&Open project...", "Open project", "Ctrl+O",
         QStyle::SP_DirOpenIcon, nullptr, &S::openProject, &S::notRunning},
        {&S::actOpenProjectFolder, "actOpenProjectFolder", "O&pen project folder", nullptr, nullptr,
         QStyle::SP_DirLinkIcon, nullptr, &S::openProjectFolder, &S::hasProjectFolder},
        {&S::actReopen, "actReopen", "&Reopen", nullptr, nullptr,
         kNoIcon, nullptr, &S::nothing, &S::canReopen},
        {&S::actDemoProjects, "actDemoProjects", "&Demo projects", nullptr, nullptr,
         kNoIcon, nullptr, &S::nothing, &S::canOpenDemo},
        {&S::acSaveAll, "acSaveAll", "&Save all", "Save all", "Shift+Ctrl+S",
         QStyle::SP_DialogSaveButton, nullptr, &S::saveAll, &S::canSaveAll},
        {&S::acCloseAll, "acCloseAll", "&Close all", nullptr, nullptr,
         kNoIcon, nullptr, &S::closeAll, &S::notRunning},
        {&S::actExit, "actExit", "E&xit", nullptr, nullptr, kNoIcon, nullptr, &S::exit, nullptr},
        {&S::acRun, "acRun", "&Run", "Run", "F9",
         QStyle::SP_MediaPlay, nullptr, &S::run, &S::canRun},
        {&S::actRunExternally, "actRunExternally", "Run &Externally", "Run Externally", "Shift+F9",
         QStyle::SP_MediaSeekForward, nullptr, &S::runExternally, &S::canRun},
        // Files.
        {&S::acNewForm, "acNewForm", "New &Form...", "New form", nullptr,
         kNoIcon, "FORM", &S::newForm, &S::notRunning},
        {&S::acNewUnit, "acNewUnit", "New &Unit...", "New unit", nullptr,
         kNoIcon, "UNIT", &S::newUnit, &S::notRunning},
        {&S::acOpenFile, "acOpenFile", "&Open (add to project)...", "Open file", nullptr,
         QStyle::SP_DialogOpenButton, nullptr, &S::openFile, &S::notRunning},
        {&S::acRemoveFromProject, "acRemoveFromProject", "&Remove from project", nullptr, nullptr,
         QStyle::SP_TrashIcon, nullptr, &S::removeFromProject, &S::notRunning},
        {&S::acSaveFile, "acSaveFile", "&Save", "Save file", "Ctrl+S",
         QStyle::SP_DialogSaveButton, nullptr, &S::saveFile, &S::canSaveFile},
        {&S::acSetMainUnit, "acSetMainUnit", "Set &Main Unit...",
         "Make the unit shown the one a run starts with", nullptr,
         kNoIcon, nullptr, &S::setMainUnit, &S::canSetMainUnit},
        // Editing: the view in front, or the focused field.
        {&S::actToggleUnitForm, "actToggleUnitForm", "Show &unit/form", "Show unit/form", "F12",
         QStyle::SP_BrowserReload, nullptr, &S::toggleUnitForm, &S::canToggleView},
        {&S::actOpenComponentFolder, "actOpenComponentFolder", "Open component &folder",
         "Open component folder", nullptr,
         QStyle::SP_DirIcon, nullptr, &S::openComponentFolder, &S::canOpenComponentFolder},
        {&S::acUndo, "acUndo", "&Undo", nullptr, "Ctrl+Z",
         QStyle::SP_ArrowBack, nullptr, &S::undo, &S::canUndo},
        {&S::acRedo, "acRedo", "&Redo", nullptr, "Shift+Ctrl+Z",
         QStyle::SP_ArrowForward, nullptr, &S::redo, &S::canRedo},
        {&S::acSelectAll, "acSelectAll", "Select &All", nullptr, "Ctrl+A",
         kNoIcon, "selectall", &S::selectAll, &S::hasTarget},
        {&S::acCutClipboard, "acCutClipboard", "Cu&t", nullptr, "Ctrl+X",
         kNoIcon, "cut", &S::cut, &S::canCopy},
        {&S::acCopyClipboard, "acCopyClipboard", "&Copy", nullptr, "Ctrl+C",
         kNoIcon, "copy", &S::copy, &S::canCopy},
        {&S::acPasteClipboard, "acPasteClipboard", "&Paste", nullptr, "Ctrl+V",
         kNoIcon, "paste", &S::paste, &S::canPaste},
        {&S::actCodeWizard, "actCodeWizard", "Code &Wizard", "Code Wizard", nullptr,
         kNoIcon, nullptr, &S::codeWizard, &S::unitView},
        // Design.
        {&S::acLock, "acLock", "&Lock controls", nullptr, nullptr,
         kNoIcon, "lock", &S::toggleLock, &S::designRule},
        {&S::acDesignerOptionsDlg, "acDesignerOptionsDlg", "Designer &Options...", nullptr, nullptr,
         QStyle::SP_FileDialogDetailedView, nullptr, &S::designerOptions, &S::designRule},
        {&S::acAlignmentPalette, "acAlignmentPalette", "Alignment &Palette", nullptr, nullptr,
         QStyle::SP_FileDialogListView, nullptr, &S::alignmentPalette, &S::designRule},
        {&S::acAlignToGrid, "acAlignToGrid", "Align to &Grid", nullptr, nullptr,
         QStyle::SP_FileDialogContentsView, nullptr, &S::alignToGrid, &S::designRule},
        {&S::acSizeDialog, "acSizeDialog", "&Size...", nullptr, nullptr,
         QStyle::SP_TitleBarMaxButton, nullptr, &S::sizeDialog, &S::designRule},
        {&S::acBringToFront, "acBringToFront", "&Bring to Front", nullptr, nullptr,
         QStyle::SP_ArrowUp, nullptr, &S::bringToFront, &S::designRule},
        {&S::acSendToBack, "acSendToBack", "Send to Bac&k", nullptr, nullptr,
         QStyle::SP_ArrowDown, nullptr, &S::sendToBack, &S::designRule},
        {&S::acTabOrderDialog, "acTabOrderDialog", "&Tab Order...", nullptr, nullptr,
         kNoIcon, nullptr, &S::tabOrderDialog, &S::designRule},
        // Other windows and the web.
        {&S::Action3, "Action3", "&Available OPC Servers", nullptr, nullptr,
         kNoIcon, nullptr, &S::availableOPCServers, nullptr},
        {&S::actWeb, "actWeb", "&Project web site", nullptr, nullptr,
         kNoIcon, nullptr, &S::web, nullptr},
        {&S::actForum, "actForum", "&Help and forum support", nullptr, nullptr,
         kNoIcon, nullptr, &S::forum, nullptr},
        {&S::Action2, "Action2", "&About", nullptr, nullptr, kNoIcon, nullptr, &S::about, nullptr},
};
    // clang-format on
    return kCommands;
}

// Both timers are children of this object, so they are destroyed with it.
StudioCommands::StudioCommands(TZELYORMainForm *window)
    : QObject(window)
    , m_window(window)
    , CheckTimerLauncherRunning(new QTimer(this))
    , m_update(new QTimer(this))
{
    // Not a poll: it runs once, after the change that started it has been handled.
    m_update->setSingleShot(true);
    // With interval zero the timeout comes on a later pass of the event loop, after the current
    // signal chain. start() on an active single-shot timer restarts it, so several requests in one
    // pass yield one update.
    m_update->setInterval(0);
    connect(m_update, &QTimer::timeout, this, &S::updateActions);
    // After this loop every action member is set; the lines below rely on acLock, actReopen and
    // actDemoProjects existing.
    for (const Command &command : table())
        this->*command.action = make(command);
    // updateActions sets the checked state from the designers' lockControls setting.
    acLock->setCheckable(true);
    // These two actions host submenus parented to the window. canReopen and canOpenDemo read them
    // through m_reopen and m_demos.
    for (QAction *host : {actReopen, actDemoProjects})
        host->setMenu(new QMenu(window));
    m_reopen = actReopen->menu();
    m_demos = actDemoProjects->menu();

    // The memo's target lasts as long as this object; the designer's target is replaced on every
    // designer change.
    m_memoTarget = new platform::MemoEditTarget(window->fIDEMemo, this);
    connect(m_memoTarget, &platform::EditTarget::stateChanged, this, &S::scheduleUpdate);

    // Started only by runExternally. Once a second it checks the launcher and restores the window
    // when the launcher is gone.
    connect(CheckTimerLauncherRunning, &QTimer::timeout, this,
            &StudioCommands::CheckTimerLauncherRunningTimer);
    CheckTimerLauncherRunning->setInterval(1000);
}

StudioCommands::~StudioCommands() = default;

QAction *StudioCommands::make(const Command &command)
{
    // The window parents each action. Together with addAction and the WindowShortcut context, this
    // makes the shortcut work anywhere in the main window, even for an action on no menu or bar.
    auto *action = new QAction(QString::fromUtf8(command.text), m_window);
    action->setObjectName(QString::fromLatin1(command.id));
    action->setToolTip(command.tip ? QString::fromUtf8(command.tip)
                                   : withoutAccelerator(command.text));
    if (command.key)
        action->setShortcut(QKeySequence(QString::fromLatin1(command.key)));
    action->setShortcutContext(Qt::WindowShortcut);
    if (command.picture)
        action->setIcon(commandIcon(command.picture));
    else if (command.standardIcon != kNoIcon)
        action->setIcon(m_window->style()->standardIcon(command.standardIcon));
    m_window->addAction(action);
    // The handler pointer is copied out of the entry so the lambda holds no reference to the
    // Command.
    const auto execute = command.execute;
    connect(action, &QAction::triggered, this, [this, execute] {
        guarded([this, execute] { (this->*execute)(); });
        // Runs right away, even after a handler threw, so enablement reflects what the handler
        // changed without waiting for a scheduled update.
        updateActions();
    });
    return action;
}

// Returns true only when the command finished without throwing. For a ScriptRunError, a
// TMyIDEEngine is first asked to show the error's unit, line and column, and then the text is
// reported. Other exceptions report their what() text or "Unknown error".
bool StudioCommands::guarded(const std::function<void()> &command)
{
    // No exception may leave a command: it becomes a message and the studio goes on.
    try {
        command();
        return true;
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
    return false;
}

void StudioCommands::reportError(const QString &text)
{
    // Through the engine's dialogs, which the studio shows as message boxes.
    platform::TIDEEngine *engine = kit();
    // Without an IDE engine or its dialogs object, a critical message box on the main window is
    // shown instead.
    if (engine && engine->dialogs())
        engine->dialogs()->showError(text);
    else
        QMessageBox::critical(m_window, QStringLiteral("Quenvaris Studio"), text);
}

IMyEngine *StudioCommands::engine() const
{
    return GetMyEngine();
}

// engine() may be null, so every rule below checks it first. kit() is the same object seen as a
// TIDEEngine, or null when it is not one.
platform::TIDEEngine *StudioCommands::kit() const
{
    return dynamic_cast<platform::TIDEEngine *>(engine());
}

void StudioCommands::bindEngine(platform::TIDEEngine *engine)
{
    // File, project and settings changes only schedule an update. A designer change goes through
    // followDesigner, which also rebuilds the designer target.
    connect(engine, &platform::TIDEEngine::activeFileChanged, this, &S::scheduleUpdate);
    connect(engine, &platform::TIDEEngine::projectChanged, this, &S::scheduleUpdate);
    connect(engine, &platform::TIDEEngine::activeDesignerChanged, this, &S::followDesigner);
    connect(&engine->designers(), &platform::FormDesigners::settingsChanged, this,
            &S::scheduleUpdate);
    // Adopts the designer already active when binding, so the target exists before any designer
    // change is signalled.
    followDesigner(engine->Designer());
}

void StudioCommands::followDesigner(platform::TIDEFormDesigner *designer)
{
    // The old target goes first. Connections made with it as context die with it, so the lambdas
    // bound to a previous designer cannot fire afterwards. While no designer is active the target
    // stays null, and form view then has no edit target.
    delete m_designerTarget;
    m_designerTarget = nullptr;
    if (designer) {
        m_designerTarget = new platform::DesignerEditTarget(designer,
                                                            m_window->fZELIDEFormDesignComponent,
                                                            this);
        connect(m_designerTarget, &platform::EditTarget::stateChanged, this, &S::scheduleUpdate);
        // A refused edit (a paste that does not read, a move the lock forbids) says why.
        connect(designer,
                &platform::TIDEFormDesigner::errorOccurred,
                m_designerTarget,
                [this](const QString &why) { showRefusal(why); });
        // Both sources of refusal share showRefusal, which keeps the text for clearRefusal to
        // compare later.
        connect(m_designerTarget, &platform::EditTarget::refused, this, &S::showRefusal);
        // The next step done, undone or redone makes the refusal old news.
        connect(designer->undoStack(), &QUndoStack::indexChanged, m_designerTarget,
                [this] { clearRefusal(); });
    }
    // Scheduled whether or not a designer arrived, so the form-view rules are re-evaluated either
    // way.
    scheduleUpdate();
}

void StudioCommands::showRefusal(const QString &why)
{
    m_refusal = why;
    m_window->statusBar()->showMessage(why);
}

void StudioCommands::clearRefusal()
{
    // Clears the status bar only while it still shows this refusal, so a message shown since then
    // by something else stays. m_refusal is emptied either way.
    if (!m_refusal.isEmpty() && m_window->statusBar()->currentMessage() == m_refusal)
        m_window->statusBar()->clearMessage();
    m_refusal.clear();
}

platform::EditTarget *StudioCommands::editTarget() const
{
    // Form view gives the designer target, which may be null, and unit view the memo target. No
    // active file or any other view mode gives null, which disables every target-based command.
    if (formView())
        return m_designerTarget;
    return unitView() ? m_memoTarget : nullptr;
}

QToolBar *StudioCommands::toolBar(const char *objectName,
                                  const QString &title,
                                  std::initializer_list<QAction * StudioCommands::*> items)
{
    // A null member pointer in items stands for a separator. The bar is created without a parent,
    // so the caller places it.
    auto *bar = new QToolBar(title);
    bar->setObjectName(QString::fromLatin1(objectName));
    for (QAction *StudioCommands::*item : items) {
        if (item)
            bar->addAction(this->*item);
        else
            bar->addSeparator();
    }
    return bar;
}

// Builds the File, OPC and Help menus with the same null-as-separator rule as toolBar.
void StudioCommands::buildMenus(QMenuBar *bar)
{
    using Items = std::initializer_list<QAction * StudioCommands::*>;
    auto menu = [&](const QString &title, Items items) {
        QMenu *m = bar->addMenu(title);
        for (QAction *StudioCommands::*item : items) {
            if (item)
                m->addAction(this->*item);
            else
                m->addSeparator();
        }
    };
    menu(QStringLiteral("F&ile"),
         {&S::acNewProject,
          &S::acOpenProject,
          &S::actOpenProjectFolder,
          &S::actReopen,
          &S::actDemoProjects,
          nullptr,
          &S::acSaveAll,
          nullptr,
          &S::acSetMainUnit,
          nullptr,
          &S::acCloseAll,
          nullptr,
          &S::actExit});
    menu(QStringLiteral("&OPC"), {&S::Action3});
    menu(QStringLiteral("&Help"), {&S::actWeb, &S::actForum, nullptr, &S::Action2});
}

QToolBar *StudioCommands::projectTools()
{
    return toolBar("MainToolBar",
                   QStringLiteral("Project Tools"),
                   {&S::acNewProject,
                    &S::acOpenProject,
                    nullptr,
                    &S::acSaveAll,
                    nullptr,
                    &S::acRun,
                    &S::actRunExternally});
}

QToolBar *StudioCommands::fileTools()
{
    return toolBar("ActionToolBar1",
                   QStringLiteral("File Tools"),
                   {&S::acNewForm, &S::acNewUnit, nullptr, &S::acOpenFile, &S::acRemoveFromProject});
}

QToolBar *StudioCommands::formTools()
{
    QToolBar *bar = toolBar("ActionToolBar2",
                            QStringLiteral("Form Tools"),
                            {&S::actToggleUnitForm,
                             &S::actOpenComponentFolder,
                             nullptr,
                             &S::acUndo,
                             &S::acRedo,
                             nullptr,
                             &S::acSelectAll,
                             &S::acCutClipboard,
                             &S::acCopyClipboard,
                             &S::acPasteClipboard});
    // The form and design bars show text beside their icons; the project and file bars keep the
    // default style.
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

QToolBar *StudioCommands::designTools()
{
    QToolBar *bar = toolBar("ActionToolBar2Design",
                            QStringLiteral("Design Tools"),
                            {&S::acLock,
                             nullptr,
                             &S::acDesignerOptionsDlg,
                             &S::acAlignmentPalette,
                             &S::acAlignToGrid,
                             &S::acSizeDialog,
                             &S::acBringToFront,
                             &S::acSendToBack});
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

void StudioCommands::scheduleUpdate()
{
    // Signals come here instead of calling updateActions directly.
    m_update->start(); // a pending update stays the one
}

void StudioCommands::updateActions()
{
    // Commands without a rule keep whatever enabled state they have.
    for (const Command &command : table()) {
        if (command.enabled)
            (this->*command.action)->setEnabled((this->*command.enabled)());
    }
    // Shown checked only while the lock command is enabled, and kit() is reached only in that
    // case.
    acLock->setChecked(acLock->isEnabled() && kit()->designers().settings().lockControls);
    // In form view the captions name the designer's step.
    platform::EditTarget *target = editTarget();
    // Without a target, both captions fall back to their bare verbs.
    const QString undoStep = target ? target->undoText() : QString();
    const QString redoStep = target ? target->redoText() : QString();
    nameStep(acUndo, QStringLiteral("Undo"), undoStep);
    nameStep(acRedo, QStringLiteral("Redo"), redoStep);
}

// The menu names the step; the tool bar keeps its short word, so a long step name neither
// widens the bar nor is cut to a few letters, and its tip names the step.
void StudioCommands::nameStep(QAction *action, const QString &verb, const QString &step)
{
    // For the step "Move": menu text "&Undo Move", icon text "Undo", tip "Undo Move". An empty
    // step gives "Undo" in all three.
    const QString caption = step.isEmpty() ? verb : verb + QLatin1Char(' ') + step;
    action->setText(QLatin1Char('&') + caption);
    action->setIconText(verb);
    action->setToolTip(caption);
}

// Enabled-when rules.

bool StudioCommands::activeFile() const
{
    // The base of the view rules: false both for a missing engine and for no active file.
    return engine() && engine()->GetActiveFile();
}

bool StudioCommands::unitView() const
{
    return activeFile() && engine()->GetActiveFile()->ViewMode == platform::vmUnit;
}

bool StudioCommands::formView() const
{
    return activeFile() && engine()->GetActiveFile()->ViewMode == platform::vmForm;
}

bool StudioCommands::notRunning() const
{
    // A missing engine counts as running, so the project commands stay disabled until an engine
    // exists.
    return engine() && !engine()->RunMode();
}

bool StudioCommands::canReopen() const
{
    // An empty submenu that opens once stays empty on some platforms: it opens when it has
    // entries.
    return notRunning() && m_reopen && !m_reopen->isEmpty();
}

bool StudioCommands::canOpenDemo() const
{
    return notRunning() && m_demos && !m_demos->isEmpty();
}

bool StudioCommands::canSaveFile() const
{
    // A unit never saved can be saved even before anything was typed into it.
    const platform::TIDEProjectFile *file = activeFile() ? engine()->GetActiveFile() : nullptr;
    // Modified always allows saving. Otherwise a file never saved allows it unless marked Missing,
    // so a fresh unit (Saved false, Missing false) is savable and an unchanged saved file is not.
    return notRunning() && file && (file->Modified || (!file->Saved && !file->Missing));
}

bool StudioCommands::canSaveAll() const
{
    return notRunning() && kit() && kit()->HasUnsavedChanges();
}

bool StudioCommands::canRun() const
{
    // Not tied to notRunning: whether a run may start is left wholly to the engine's CanRun.
    return engine() && engine()->CanRun();
}

bool StudioCommands::hasProjectFolder() const
{
    return engine() && engine()->HasProjectFolder();
}

bool StudioCommands::designRule() const
{
    // Every design command and acLock need form view plus both a designer and a design control.
    return formView() && engine()->GetDesigner() && engine()->GetDesignControl();
}

bool StudioCommands::hasTarget() const
{
    return editTarget() != nullptr;
}

bool StudioCommands::canCopy() const
{
    const platform::EditTarget *target = editTarget();
    // While the target lacks focus, copy stays enabled, because clipboard then hands the command
    // to the focused widget, such as an inspector editor. With focus it needs a selection.
    return target && (target->hasSelection() || !target->hasFocus());
}

bool StudioCommands::canPaste() const
{
    const platform::EditTarget *target = editTarget();
    // Same reasoning as canCopy: without focus, paste goes to whichever field has it.
    return target && (target->canPaste() || !target->hasFocus());
}

bool StudioCommands::canUndo() const
{
    const platform::EditTarget *target = editTarget();
    return target && target->canUndo();
}

bool StudioCommands::canRedo() const
{
    const platform::EditTarget *target = editTarget();
    return target && target->canRedo();
}

bool StudioCommands::canToggleView() const
{
    // Only a file with a form can switch views; for a plain unit F12 is disabled.
    return activeFile() && engine()->GetActiveFile()->IsForm();
}

bool StudioCommands::canOpenComponentFolder() const
{
    const QString id = GetSelectedComponentUIDStr();
    // The path is the project folder, "rtinfo/" and the component's UID number, joined with no
    // separator between the folder and "rtinfo/". The rule holds only while that folder exists on
    // disk.
    return designRule() && !id.isEmpty() && engine()->HasProjectFolder()
           && QDir(engine()->GetProjectFolder() + QStringLiteral("rtinfo/") + id).exists();
}

bool StudioCommands::canSetMainUnit() const
{
    const platform::TIDEProjectFile *file = activeFile() ? engine()->GetActiveFile() : nullptr;
    // Missing files and the file that already is the main unit cannot be made main.
    return notRunning() && file && !file->Missing && file != engine()->GetMainUnit();
}

// Handlers.

void StudioCommands::newUnit()
{
    engine()->MyNewUnit(true);
}

void StudioCommands::newForm()
{
    engine()->MyNewFormUnit();
}

void StudioCommands::openFile()
{
    engine()->MyDlgOpenFile();
}

void StudioCommands::saveFile()
{
    engine()->DlgSaveActiveFile();
}

void StudioCommands::saveAll()
{
    engine()->MydlgSaveAll();
}

void StudioCommands::removeFromProject()
{
    engine()->MyDlgRemoveActiveFile();
}

void StudioCommands::newProject()
{
    // The new project asks about the changes of this one, once.
    engine()->MyNewProject(platform::slPascal);
}

void StudioCommands::closeAll()
{
    // A new project starts only when DlgCloseAll returns true; otherwise nothing changes.
    if (engine()->DlgCloseAll())
        newProject();
}

void StudioCommands::openProject()
{
    // Goes through the window so the opened project is taken in as openProjectBy does, with errors
    // shown.
    m_window->openProjectBy([this] { return engine()->DlgOpenProject(); });
}

void StudioCommands::toggleLock()
{
    platform::FormDesigners *designers = engine()->GetDesigners();
    // Flips the shared setting; the updateActions that follows the trigger shows the new checked
    // state.
    designers->setLockControls(!designers->settings().lockControls);
}

void StudioCommands::clipboard(void (platform::EditTarget::*work)(), const char *slot)
{
    platform::EditTarget *target = editTarget();
    // The edit target handles the command only while it has focus.
    if (target && target->hasFocus()) {
        (target->*work)();
        return;
    }
    // Any other focused field (the inspector's editors among them) does it itself.
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot);
}

void StudioCommands::copy()
{
    clipboard(&platform::EditTarget::copy, "copy");
}

void StudioCommands::cut()
{
    clipboard(&platform::EditTarget::cut, "cut");
}

void StudioCommands::paste()
{
    clipboard(&platform::EditTarget::paste, "paste");
}

void StudioCommands::selectAll()
{
    if (platform::EditTarget *target = editTarget())
        target->selectAll();
}

void StudioCommands::undo()
{
    if (platform::EditTarget *target = editTarget())
        target->undo();
}

void StudioCommands::redo()
{
    if (platform::EditTarget *target = editTarget())
        target->redo();
}

void StudioCommands::alignToGrid()
{
    engine()->AlignControlsToGrid();
}

void StudioCommands::bringToFront()
{
    // Goes through the engine, while sendToBack calls the designer directly and does nothing
    // without one.
    engine()->BringControlsToFront();
}

void StudioCommands::sendToBack()
{
    if (platform::TIDEFormDesigner *designer = engine()->GetDesigner())
        designer->sendToBack();
}

void StudioCommands::alignmentPalette()
{
    engine()->ShowAlignmentPalette();
}

void StudioCommands::tabOrderDialog()
{
    engine()->GetDesigners()->showTabOrderDialog();
}

void StudioCommands::setMainUnit()
{
    // The project tree is refreshed by hand so it reflects the new main unit.
    kit()->SetMainUnit(kit()->ActiveFile());
    m_window->fZELIDEProjectTree->Refresh();
}

void StudioCommands::designerOptions()
{
    engine()->ShowDesignerOptions();
}

void StudioCommands::exit()
{
    // Goes through close(), so the window's own close handling still decides whether it closes.
    m_window->close();
}

void StudioCommands::about()
{
    // A modal dialog on the stack; exec returns once it closes.
    TYORAboutForm about(m_window);
    about.exec();
}

void StudioCommands::toggleUnitForm()
{
    engine()->ToggleViewMode();
}

void StudioCommands::openProjectFolder()
{
    OpenInExplorer(engine()->GetProjectFolder());
}

void StudioCommands::web()
{
    OpenDocument(projectWebPage());
}

void StudioCommands::forum()
{
    OpenDocument(forumWebPage());
}

void StudioCommands::codeWizard()
{
    centreOn(m_window->fIDEMemo->ShowCodeWizard(), m_window);
}

void StudioCommands::availableOPCServers()
{
    // Not modal and parented to the window. It is shown before being centred, so its size is
    // known.
    auto *servers = new TZELAvailableOPCServersForm(m_window);
    servers->show();
    centreOn(servers, m_window);
}

void StudioCommands::run()
{
    // The memo's error mark from an earlier run is cleared, and the run-information callback is
    // bound anew on every run. The lambda captures the window, not this object.
    m_window->fIDEMemo->clearErrorLine();
    TZELYORMainForm *window = m_window;
    engine()->SetOnRunningInformation(
        [window](IIDEComponentStatus *status) { window->RunningInformation(status); });
    engine()->RunMyProject(rmFromIDE);
}

void StudioCommands::runExternally()
{
    // An external run needs everything saved; a refused or failed save stops it here.
    if (!engine()->MydlgSaveAll())
        return;
    // The window is minimized before the launch. If the launch throws, the window is restored and
    // the exception passes on to guarded, and the watch timer never starts.
    m_window->showMinimized();
    try {
        engine()->RunMyProject(rmFromIDEExternally);
    } catch (...) {
        m_window->showNormal();
        throw;
    }
    // From here on, CheckTimerLauncherRunningTimer checks once a second.
    CheckTimerLauncherRunning->start();
}

bool StudioCommands::watchingLauncher() const
{
    // True while an external run is being watched.
    return CheckTimerLauncherRunning->isActive();
}

void StudioCommands::CheckTimerLauncherRunningTimer()
{
    // Only the launcher this studio started counts, not any process of that name.
    auto *myEngine = dynamic_cast<TMyIDEEngine *>(engine());
    if (myEngine
        && IsProcessAlive(myEngine->LauncherProcessId(), TMyIDEEngine::launcherProgram()))
        return;
    // With no TMyIDEEngine, or once the launcher is gone, the watch ends and the studio is
    // maximized and brought forward.
    CheckTimerLauncherRunning->stop();
    m_window->showMaximized();
    m_window->raise();
    m_window->activateWindow();
}

QString StudioCommands::GetSelectedComponentUIDStr() const
{
    // Empty when there is no engine, no single selected component, or the component lacks the
    // IZELDIDEComponentUID interface. The GUID source is written as a decimal number.
    platform::Component *component = engine() ? engine()->GetSingleSelectedComponent() : nullptr;
    auto *uid = component ? platform::supports<IZELDIDEComponentUID>(component->object()) : nullptr;
    return uid ? QString::number(uid->GetGUIDSource()) : QString();
}

void StudioCommands::openComponentFolder()
{
    const QString id = GetSelectedComponentUIDStr();
    // Only an empty id stops this; the existence of the folder is checked by
    // canOpenComponentFolder.
    if (!id.isEmpty())
        OpenInExplorer(engine()->GetProjectFolder() + QStringLiteral("rtinfo/") + id);
}

void StudioCommands::sizeDialog()
{
    platform::TIDEFormDesigner *designer = engine()->GetDesigner();
    if (!designer)
        return;
    QDialog dialog(m_window);
    dialog.setWindowTitle(QStringLiteral("Size"));
    auto *width = new QSpinBox;
    auto *height = new QSpinBox;
    for (QSpinBox *box : {width, height}) {
        // Both boxes start at 0, which displays "No change" through the special value text.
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
    // Cancel, or closing the dialog, leaves the selection untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Both rules are Keep, and the values are passed as typed, 0 included.
    designer->size(platform::SizeRule::Keep, platform::SizeRule::Keep, width->value(),
                   height->value());
}

} // namespace quenvaris::studio
