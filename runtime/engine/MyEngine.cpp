/*
 * Connects the kit's project engine to the studio's views and runs projects. Each view setter
 * stores the view and wires callbacks back into the engine, and followDesigner rebinds the
 * inspector to whichever designer is in front. Design changes made outside the designer go through
 * ChangeDesign, which turns the form's text before and after the change into one undo step. A run
 * in this process creates a TMyApplication owned by the engine and hands it to MainUnitRunner.
 * When a form owned by that application closes, its release is queued, and the destruction report
 * that follows ends run mode.
 */
#include "MyEngine.h"

#include "platform/ide/EngineCodeHook.h"

#include "runtime/component/Attributes.h"
#include "runtime/engine/EngineInstance.h"
#include "runtime/engine/Memo.h"
#include "runtime/engine/MyApplication.h"
#include "runtime/engine/MyInspector.h"
#include "runtime/engine/ProjectTree.h"
#include "runtime/engine/PaletteBitmaps.h"
#include "runtime/engine/ProjectFolders.h"
#include "runtime/engine/ScriptForm.h"
#include "runtime/engine/Scripter.h"
#include "runtime/engine/SystemUtils.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/palette/PaletteToolbar.h"
#include "platform/ide/designer/FormDesignControl.h"
#include "platform/ide/inspector/Inspector.h"
#include "platform/ide/designer/DesignerCommands.h"
#include "platform/ide/designer/FormDesigner.h"

#include <QCoreApplication>
#include <QUndoStack>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>

namespace quenvaris::runtime {

using platform::TIDEProjectFile;

// Creates the engine only when none is registered; later calls return the registered engine and
// ignore aOwner.
IMyEngine *CreateMyEngine(platform::Component *aOwner)
{
    if (!GetMyEngine())
        SetMyEngineInstance(platform::createComponent<TMyIDEEngine>(aOwner));
    return GetMyEngine();
}

TMyIDEEngine::TMyIDEEngine()
    : TStatusHolder(this)
{
    // Each change of the front designer rebinds the inspector to it.
    QObject::connect(this, &platform::TIDEEngine::activeDesignerChanged, this,
                     [this](platform::TIDEFormDesigner *designer) { followDesigner(designer); });
    // Show-line requests from the code hook go through showUnitLine, which ignores units no longer
    // in the project.
    codeHook().setShowLine(
        [this](TIDEProjectFile *unit, int line, int column) { showUnitLine(unit, line, column); });
    projectDialogs().OnSaveDialog = [this](platform::FileDialogRequest &request) {
        // A new project's folder: made for the dialog, kept once something is saved there.
        request.initialDir = myProjectsFolder() + QLatin1Char('/') + ProjectName();
    };
    // The editor windows' changes are asked about with the rest; the windows close before
    // the project goes.
    projectDialogs().OnCountChanges = [this] { m_editorWindows.countChanges(); };
    projectDialogs().OnLeavingProject = [this] { m_editorWindows.closeAll(); };
    // Extensions the kit uses for the system's unit, form and project files.
    FileExtPascalUnit = QStringLiteral(".pascal");
    FileExtBasicUnit = QStringLiteral(".basic");
    FileExtForm = QStringLiteral(".form");
    ProjectExt = QStringLiteral(".IoT");
    // The class that createDesignForm makes is registered with the class registry.
    platform::registerClass<TZELScriptForm>();
    // The scripter is owned here and freed when the engine object is destroyed.
    fZELScripter = std::make_unique<TZELScripter>(this);
    // The default runner hands the run to this engine's scripter; runInThisProcess skips the call
    // when the runner is empty.
    MainUnitRunner = [](TMyIDEEngine *engine, TMyApplication *application) {
        engine->scripter()->runMainUnit(application);
    };
}

// Defined here rather than in the header, where TZELScripter is only forward-declared, so the
// unique_ptr can delete it.
TMyIDEEngine::~TMyIDEEngine() = default;

void TMyIDEEngine::initialize(platform::Component *owner)
{
    TIDEEngine::initialize(owner);
    setName(QStringLiteral("TMyIDEEngine"));
}

void TMyIDEEngine::beforeDestruction()
{
    // The editor windows let go of the project's components while everything is whole.
    m_editorWindows.closeAll();
    // No run outlives its engine.
    fRunMode = false;
    // Only the registered engine unregisters itself, so freeing a second engine leaves the
    // process's engine in place.
    if (GetMyEngine() == this)
        SetMyEngineInstance(nullptr);
}

QString TMyIDEEngine::projectsFolder() const
{
    return runtime::projectsFolder();
}

// New design forms start without an owner.
platform::Component *TMyIDEEngine::createDesignForm()
{
    return platform::createComponent<TZELScriptForm>(nullptr);
}

// Called after each project change made through the My* methods, so that the tree and the memo
// match the file list.
void TMyIDEEngine::refreshProjectTree()
{
    if (fIDEProjectTree)
        fIDEProjectTree->Refresh();
    // A unit that has left the project is no longer shown.
    if (fMemo && fMemo->file() && Files().indexOf(fMemo->file()) < 0)
        fMemo->showFile(ActiveFile());
}

void TMyIDEEngine::SetIDEProjectTree(TZELIDEProjectTree *value)
{
    fIDEProjectTree = value;
    // With no tree there is no selection, so MyDlgRemoveActiveFile removes nothing.
    if (!value) {
        SelectedTreeFiles = nullptr;
        return;
    }
    value->setIDEEngine(this);
    // The QPointer makes the callback return an empty list once the tree is deleted, instead of
    // reaching a freed object.
    QPointer<TZELIDEProjectTree> tree(value);
    SelectedTreeFiles = [tree] {
        return tree ? tree->selectedFiles() : std::vector<TIDEProjectFile *>{};
    };
}

void TMyIDEEngine::SetMemo(platform::TIDEMemo *value)
{
    fMemo = value;
    // The code hook is told even of a null memo, so it does not keep the previous one.
    codeHook().setMemo(value);
    if (!value)
        return;
    attachMemo(value);
    // Only the studio's own memo gets code insight; any other memo is still attached and shown.
    if (auto *memo = qobject_cast<TMemo *>(value))
        memo->setIDEEngine(this);
    // The memo shows the active file at once rather than waiting for the next file change.
    value->showFile(ActiveFile());
}

void TMyIDEEngine::SetInspector(platform::TIDEInspector *value)
{
    fInspector = value;
    if (!value)
        return;
    // The inspector reads the project's file list and reaches handler code through the code hook.
    value->setProjectFiles(&Files());
    value->setCodeHook(&codeHook());
    // Errors the inspector reports are shown when a dialog service exists and are dropped
    // otherwise.
    value->OnError = [this](const QString &message) {
        if (dialogs())
            dialogs()->showMessage(message);
    };
    // Binds the new inspector to the designer already in front.
    followDesigner(Designer());
}

void TMyIDEEngine::followDesigner(platform::TIDEFormDesigner *designer)
{
    // The inspector shows the selection of the form in front and records its changes as that
    // form's steps, so that one Undo serves the designer and the inspector alike.
    for (const QMetaObject::Connection &c : std::as_const(m_designerLinks))
        QObject::disconnect(c);
    // Links to the previous designer are cut first, so its signals no longer reach the inspector.
    m_designerLinks.clear();
    // Without an inspector nothing is bound; SetInspector calls this again once there is one.
    if (!fInspector)
        return;
    platform::TIDEInspector *inspector = fInspector;
    // A form unit shown as text keeps its form's selection in the inspector, so the user who
    // has just gone from an event to its handler still sees what the handler belongs to.
    if (!designer) {
        platform::TIDEProjectFile *file = GetActiveFile();
        if (file && file->IsForm())
            designer = designers().existingDesigner(file->Form());
    }
    if (!designer) {
        inspector->setDesignHook(nullptr);
        inspector->setSelection({});
        return;
    }
    // The guard turns a destroyed designer into an empty selection instead of a call on a freed
    // object.
    QPointer<platform::TIDEFormDesigner> guard(designer);
    inspector->setDesignHook(designer);
    auto showSelection = [inspector, guard] {
        QList<QObject *> objects;
        if (guard) {
            for (platform::Component *component : guard->selection())
                objects << component->object();
        }
        inspector->setSelection(objects);
    };
    // The inspector is the context object, so these links also end when the inspector is
    // destroyed.
    m_designerLinks << QObject::connect(designer, &platform::TIDEFormDesigner::selectionChanged,
                                        inspector, showSelection);
    // Any change to the form refreshes the values shown without touching the selection.
    m_designerLinks << QObject::connect(designer, &platform::TIDEFormDesigner::formChanged,
                                        inspector, [inspector] { inspector->updateValues(); });
    // Fills the inspector now instead of waiting for the first selection change.
    showSelection();
}

void TMyIDEEngine::showUnitLine(TIDEProjectFile *file, int line, int column)
{
    // Units not in the project are ignored.
    if (!file || Files().indexOf(file) < 0)
        return;
    // OnViewModeChanged fires only when the view mode actually changes.
    if (file->ViewMode != platform::vmUnit) {
        file->ViewMode = platform::vmUnit;
        if (OnViewModeChanged)
            OnViewModeChanged(this);
    }
    SetActiveFile(file);
    if (fMemo) {
        // Reloaded even when the memo already shows the unit, because SetActiveFile calls showFile
        // only for a different file.
        fMemo->reloadFile();
        fMemo->gotoLine(line, column);
        fMemo->setFocus();
    }
}

void TMyIDEEngine::ShowScriptError(const QString &unitName, int line, int column)
{
    TIDEProjectFile *file = Files().findByUnitName(unitName);
    if (!file || line < 1)
        return;
    // Brings the unit up at column 1; the mark and the exact column follow only when the memo
    // really shows that unit.
    showUnitLine(file, line);
    if (fMemo && fMemo->file() == file) {
        fMemo->markErrorLine(line);
        fMemo->gotoLine(line, column);
    }
}

void TMyIDEEngine::SetActiveFile(TIDEProjectFile *value)
{
    TIDEEngine::SetActiveFile(value);
    // The memo is switched only when it shows another file.
    if (fMemo && fMemo->file() != value)
        fMemo->showFile(value);
}

void TMyIDEEngine::NotifyDesignChanged()
{
    // Reports a change with a fixed label and no component; NotifyDesignChangedOf is the
    // form-specific variant.
    NotifyDesignerChange(QStringLiteral("test"));
}

platform::TIDEProjectFile *TMyIDEEngine::fileHolding(const platform::Component *component) const
{
    // Walks from the component outward through its owners and, at each level, scans every form
    // file. For example, a button on a panel on a form fails twice before its form matches, so the
    // cost is owner depth times file count.
    for (const platform::Component *c = component; c; c = c->owner()) {
        for (const auto &file : Files()) {
            if (file->IsForm() && file->Form() == c)
                return file.get();
        }
    }
    return nullptr;
}

void TMyIDEEngine::NotifyDesignChangedOf(platform::Component *changed)
{
    platform::TIDEProjectFile *file = fileHolding(changed);
    // A component that belongs to no project form changes nothing.
    if (!file)
        return;
    // The file is marked changed whether or not a designer is open for its form.
    file->Modified = true;
    // Changed beside the designer's steps: no step of its undo stack is the saved form any more.
    if (platform::TIDEFormDesigner *designer = designers().existingDesigner(file->Form()))
        designer->undoStack()->resetClean();
    // Listeners hear of the change only after the file and the undo stack are updated.
    emit projectChanged();
}

void TMyIDEEngine::ChangeDesign(platform::Component *changed, const QString &stepName,
                                const std::function<void()> &change)
{
    platform::TIDEProjectFile *file = fileHolding(changed);
    platform::TIDEFormDesigner *designer = file ? designerOf(file) : nullptr;
    // A component outside every project form, or a form without a designer, is changed directly
    // and reported through NotifyDesignChangedOf.
    if (!designer) {
        change();
        NotifyDesignChangedOf(changed);
        return;
    }
    // The form's text and selection before the change are the undo step's starting point; the same
    // selection is stored for both ends of the step.
    const QString before = designer->formText();
    const QStringList selected = designer->selectedNames();
    // Pushes a step only when the text changed; for example, a change that throws before touching
    // anything leaves no step.
    auto record = [&] {
        const QString after = designer->formText();
        if (after != before)
            designer->undoStack()->push(new platform::FormTextCommand(designer, stepName, before,
                                                                      after, selected, selected));
    };
    // A change that fails part way is still recorded, so that what it did can be undone, and the
    // exception then goes on to the caller.
    try {
        change();
    } catch (...) {
        record();
        throw;
    }
    record();
}

void TMyIDEEngine::AddEditorWindow(QWidget *window, std::function<void()> countChanges)
{
    // countChanges is what the project's change count asks of this window.
    m_editorWindows.add(window, std::move(countChanges));
}

void TMyIDEEngine::AlignControlsToGrid()
{
    // With no designer in front there is nothing to align.
    if (platform::TIDEFormDesigner *designer = Designer())
        designer->alignToGrid();
}

void TMyIDEEngine::BringControlsToFront()
{
    if (platform::TIDEFormDesigner *designer = Designer())
        designer->bringToFront();
}

void TMyIDEEngine::SetDesignControl(platform::TIDEFormDesignControl *value)
{
    TIDEEngine::SetDesignControl(value);
    // Component pictures on the design surface come from the palette bitmaps, the same source the
    // toolbar uses.
    if (value)
        value->ComponentPicture = [](const QMetaObject *meta) { return paletteBitmap(meta); };
}

void TMyIDEEngine::SetPaletteToolbar(platform::TIDEPaletteToolbar *value)
{
    // The picture source is set before the kit's setter runs.
    if (value)
        value->Picture = [](const QMetaObject *meta) { return paletteBitmap(meta); };
    TIDEEngine::SetPaletteToolbar(value);
}

void TMyIDEEngine::prepareDesigner(platform::TIDEFormDesigner *designer) const
{
    // Chart series are edited through their chart, never on the surface by themselves.
    designer->hooks.OnComponentEditable = [](platform::Component *component, bool kitAnswer) {
        // The kit's answer stands, except that line series are never editable here.
        return kitAnswer && !component->object()->inherits("quenvaris::runtime::TLineSeries");
    };
    // Only panels and gradients take child controls; inherits compares the fully qualified class
    // name, so the string must match the class's meta-object name.
    designer->hooks.AcceptsControls = [](platform::Component *component) {
        const QObject *object = component->object();
        return object->inherits("quenvaris::runtime::TMyPanel")
               || object->inherits("quenvaris::runtime::TMyGradient");
    };
}

bool TMyIDEEngine::MyNewProject(platform::TScriptLanguage aScriptLanguage)
{
    // A declined new-project dialog leaves everything as it was.
    if (!DlgNewProject())
        return false;
    // Takes the first ProjectN that has no folder yet, counting from 1; for example, with Project1
    // and Project3 present the new name is Project2.
    int n = 1;
    while (QDir(myProjectsFolder() + QStringLiteral("/Project%1").arg(n)).exists())
        ++n;
    SetProjectName(QStringLiteral("Project%1").arg(n));
    CreateMainUnits(aScriptLanguage);
    // Later units of this project are made in this language.
    fProjectLanguage = aScriptLanguage;
    if (TIDEProjectFile *main = ActiveFile()) {
        // Static, so the pattern is built once. It is case-insensitive and matches inside longer
        // words too, so TApplication becomes TMyApplication.
        static const QRegularExpression application(QStringLiteral("Application"),
                                                    QRegularExpression::CaseInsensitiveOption);
        main->Script.replace(application, QStringLiteral("MyApplication"));
        // Marked modified because the main unit's text now differs from what CreateMainUnits
        // wrote.
        main->Modified = true;
    }
    refreshProjectTree();
    SetActiveFirstForm();
    if (fOnNewProject)
        fOnNewProject(this);
    return true;
}

void TMyIDEEngine::SetActiveFirstForm()
{
    // Picks the first form in file order; with no form, the active file stays as it is.
    for (const auto &file : Files()) {
        if (file->IsForm()) {
            SetActiveFile(file.get());
            return;
        }
    }
}

QStringList TMyIDEEngine::GetFormNames() const
{
    QStringList names;
    for (const auto &file : Files()) {
        if (file->IsForm())
            names << file->FormName();
    }
    return names;
}

TIDEProjectFile *TMyIDEEngine::MyNewUnit(bool aMakeActive)
{
    // New units take the language chosen when the project was made.
    TIDEProjectFile *file = NewUnit(fProjectLanguage, aMakeActive);
    refreshProjectTree();
    return file;
}

TIDEProjectFile *TMyIDEEngine::MyNewFormUnit()
{
    TIDEProjectFile *file = NewFormUnit(fProjectLanguage);
    refreshProjectTree();
    return file;
}

TIDEProjectFile *TMyIDEEngine::MyDlgOpenFile()
{
    TIDEProjectFile *file = DlgOpenFile();
    // The tree is refreshed only when a file was actually opened.
    if (file)
        refreshProjectTree();
    return file;
}

bool TMyIDEEngine::MydlgSaveAll()
{
    const bool saved = DlgSaveAll();
    if (saved)
        refreshProjectTree();
    return saved;
}

bool TMyIDEEngine::MyDlgRemoveActiveFile()
{
    bool allRemoved = true;
    // The files selected in the project tree. Without a tree nothing is selected, and the result
    // is true.
    const std::vector<TIDEProjectFile *> selected =
        SelectedTreeFiles ? SelectedTreeFiles() : std::vector<TIDEProjectFile *>{};
    for (TIDEProjectFile *file : selected) {
        // Removal stops at the first file whose removal is declined; files removed before it stay
        // removed.
        if (!DlgRemoveFile(file)) {
            allRemoved = false;
            break;
        }
    }
    // Refreshed either way, because some files may already be gone.
    refreshProjectTree();
    return allRemoved;
}

bool TMyIDEEngine::AnyFileModified() const
{
    for (const auto &file : Files()) {
        if (file->Modified)
            return true;
    }
    return false;
}

QString TMyIDEEngine::GetProjectFolder() const
{
    const QString fileName = GetProjectFileName();
    // Keeps everything up to and including the last slash. For example,
    // /home/p/Project1/Project1.IoT gives /home/p/Project1/, and a name with no slash gives an
    // empty string.
    return fileName.left(fileName.lastIndexOf(QLatin1Char('/')) + 1);
}

void TMyIDEEngine::RegisterComponentsHint()
{
    platform::TIDEPaletteToolbar *palette = PaletteToolbar();
    if (!palette)
        return;
    // Each palette button is found by the class name of its registered component.
    for (const platform::RegisteredComponent &entry : RegisteredComps())
        palette->setButtonHint(platform::Component::classNameOf(entry.componentClass),
                               GetPaletteHint(entry.componentClass));
}

void TMyIDEEngine::scripterRunningChanged(bool running)
{
    if (fMemo)
        fMemo->setRunning(running);
    // While script code executes the designer takes no edits.
    if (platform::TIDEFormDesignControl *surface = DesignControl())
        surface->setEnabled(!running);
    // The inspector is locked along with the design surface.
    if (fInspector)
        fInspector->setEnabled(!running);
    if (OnRunningChanged)
        OnRunningChanged(this, running);
    // Run mode starts with the first execution and lasts until the run ends, not only while
    // script code executes.
    fRunMode = true;
}

void TMyIDEEngine::RunMyProject(TRunMode runMode)
{
    switch (runMode) {
    case rmFromIDE:
        // A run from the studio saves every file first; a declined save cancels the run.
        if (!MydlgSaveAll())
            return;
        runInThisProcess();
        return;
    case rmFromIDEExternally: {
        const QString launcher = launcherProgram();
        // Zeroed first, so a failed start leaves no stale process id.
        fLauncherProcessId = 0;
        // The launcher gets the project file name as its only argument.
        if (!RunProgram(launcher, {GetProjectFileName()}, &fLauncherProcessId))
            throw platform::ProjectError(
                QStringLiteral("Cannot start the launcher \"%1\"").arg(launcher));
        return;
    }
    case rmExternally:
        // Runs without saving, unlike rmFromIDE.
        runInThisProcess();
        return;
    }
}

QString TMyIDEEngine::launcherProgram()
{
    // The launcher path is this program's folder plus a fixed file name, with no extension added.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/QuenvarisLauncher");
}

void TMyIDEEngine::runInThisProcess()
{
    // Listeners prepare before the application object exists.
    if (fOnBeforeRunProject)
        fOnBeforeRunProject(this);
    // The engine owns the application.
    fMyApplication = platform::createComponent<TMyApplication>(this);
    // Reports the start through the engine's own status holder.
    SetRunOperation(ropAppStarting);
    // The local copy lets the catch tell whether the application is still this run's; if a closed
    // form has already detached it, its queued release is left to run.
    TMyApplication *application = fMyApplication;
    try {
        if (MainUnitRunner)
            MainUnitRunner(this, application);
    } catch (...) {
        // A run that fails before its forms exist ends here, cleanly and at once.
        if (fMyApplication == application) {
            fMyApplication = nullptr;
            releaseApplication(application);
        }
        throw;
    }
}

void TMyIDEEngine::releaseApplication(TMyApplication *application)
{
    // Set before free, so that a destruction report arriving during free matches it in
    // RunNotification, which clears it, calls fOnAppFinished and ends run mode.
    fReleasedApplication = application;
    // Reports that the application is finishing before it is freed.
    application->Finished();
    application->free();
    if (fReleasedApplication) {
        // Its reports did not reach this engine (it is not the process's engine): end the run here.
        fReleasedApplication = nullptr;
        fRunMode = false;
    }
}

void TMyIDEEngine::RunNotification(IIDEComponentStatus *aDebugStatus)
{
    // A null status is ignored.
    if (!aDebugStatus)
        return;
    const TRunOperation operation = aDebugStatus->GetRunOperation();
    // Only statuses that expose their component can name the form or application behind them.
    QObject *behind = nullptr;
    if (auto *expose = statusSupports<IExposeInternalComponent>(aDebugStatus))
        behind = expose->GetInternalComponent();

    // Only a form owned by the current application ends the run. fMyApplication is cleared at
    // once, so further closed forms of that run do nothing.
    if (operation == ropClosedForm && behind && fMyApplication) {
        const platform::Component *form = platform::Component::fromObject(behind);
        if (form && form->owner() == fMyApplication) {
            TMyApplication *application = fMyApplication;
            fMyApplication = nullptr;
            // The QPointer drops the release if the engine is gone before the queued call runs.
            QPointer<TMyIDEEngine> self(this);
            // Released once the form's close handling is over, never inside it.
            QMetaObject::invokeMethod(
                this,
                [self, application] {
                    if (self)
                        self->releaseApplication(application);
                },
                Qt::QueuedConnection);
        }
    }

    // The destruction report of the application being released ends the run.
    if (operation == ropComponentDestroyed && behind && behind == fReleasedApplication) {
        fReleasedApplication = nullptr;
        if (fOnAppFinished)
            fOnAppFinished(this);
        fRunMode = false;
    }

    // Every status except ropAppFinished is passed on, including the ones handled above.
    if (operation != ropAppFinished && fOnRunningInformation)
        fOnRunningInformation(aDebugStatus);
}

} // namespace quenvaris::runtime
