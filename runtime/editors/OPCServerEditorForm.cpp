/*
 * Builds a window of four toolbar actions over the device tree and a status line, bound to one
 * device by SetOPCDispacher and followed through a ComponentWatch. When the watch reports the
 * device leaving, deviceGone drops every pointer to it, and a zero-delay timer runs
 * findDeviceAgain, which either binds the device now at the same place or closes the form. A 250
 * ms timer runs updateActions, which also follows a connection that connectDevice left pending.
 * The item wizard connects, asks before replacing existing items, rebuilds the map and then
 * settles the links left behind.
 */
#include "OPCServerEditorForm.h"

#include "ComponentWatch.h"
#include "EditorMessages.h"
#include "GroupEditorForm.h"
#include "OPCServerTree.h"
#include "WindowTitle.h"

#include "runtime/engine/IMyEngine.h"
#include "runtime/opc/Dispatcher.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"
#include "runtime/opc/MyOPCGUIUnit.h"

#include "platform/core/Roles.h"

#include <QAction>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace quenvaris::runtime {

namespace {

QString messageOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Gives the number with the singular or plural noun: counted(1, "group", "groups") gives "1
// group", counted(3, ...) gives "3 groups", and 0 takes the plural.
QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

// The tree, toolbar and status bar start without a parent and get this form as parent when the
// layout adds them; the watch is a platform component and is freed by the destructor's free()
// call.
TIDEComponentOPCServerEditorForm::TIDEComponentOPCServerEditorForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , fOPCServerTree(new OPCServerTreeView::TZELOPCServerTree)
    , m_toolBar(new QToolBar)
    , m_statusBar(new QStatusBar)
    , m_idleUpdate(new QTimer(this))
    , m_watch(platform::createComponent<ComponentWatch>(nullptr))
{
    // Closing deletes the form, so the destructor runs then and deactivates the device.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TIDEComponentOPCServerEditorForm"));
    setWindowTitle(QStringLiteral("Device items configuration form"));

    QStyle *s = style();
    acConnect = new QAction(s->standardIcon(QStyle::SP_MediaPlay),
                            QStringLiteral("&Connect to device"), this);
    acConnect->setObjectName(QStringLiteral("acConnect"));
    acConnect->setToolTip(QStringLiteral("Conect to device"));
    acConnect->setCheckable(true);
    actOPCWizard = new QAction(s->standardIcon(QStyle::SP_FileDialogDetailedView),
                               QStringLiteral("&Get items from device"), this);
    actOPCWizard->setObjectName(QStringLiteral("actOPCWizard"));
    actOPCWizard->setToolTip(
        QStringLiteral("Create a \"default\" group and add automatically all items to it"));
    actActivateAll = new QAction(QStringLiteral("&Activate all"), this);
    actActivateAll->setObjectName(QStringLiteral("actActivateAll"));
    acDeactivateAll = new QAction(QStringLiteral("&Deactivate all"), this);
    acDeactivateAll->setObjectName(QStringLiteral("acDeactivateAll"));

    connect(acConnect, &QAction::triggered, this, [this] { acConnectExecute(); });
    connect(actOPCWizard, &QAction::triggered, this, [this] { actOPCWizardExecute(); });
    connect(actActivateAll, &QAction::triggered, this, [this] { setAllActive(true); });
    connect(acDeactivateAll, &QAction::triggered, this, [this] { setAllActive(false); });

    m_toolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->addAction(acConnect);
    m_toolBar->addAction(actOPCWizard);
    m_toolBar->addSeparator();
    m_toolBar->addAction(actActivateAll);
    m_toolBar->addAction(acDeactivateAll);
    m_toolBar->addSeparator();
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(fOPCServerTree, 1);
    layout->addWidget(m_statusBar);

    // A double-click on a group's name in the tree opens the group editor for that group.
    fOPCServerTree->OnEditGroup = [this](QObject *, TMyOPCGroup *group) { editGroup(group); };
    m_watch->onGone = [this](platform::Component *) { deviceGone(); };
    // The engine receives a callback to countChanges.
    if (IMyEngine *engine = GetMyEngine())
        engine->AddEditorWindow(this, [this] { countChanges(); });

    resize(940, 460);
    // Centred on the primary screen; with no screen the form keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Qt has no idle-time action update: a light timer does it, and every command after it runs.
    connect(m_idleUpdate, &QTimer::timeout, this, &TIDEComponentOPCServerEditorForm::updateActions);
    // updateActions is also called at once, so the actions are right before the first tick.
    m_idleUpdate->start(250);
    updateActions();
}

TIDEComponentOPCServerEditorForm::~TIDEComponentOPCServerEditorForm()
{
    // Deactivation errors are only logged, because a destructor must not throw.
    if (fOPCDispacher) {
        try {
            fOPCDispacher->SetActive(false);
        } catch (const std::exception &e) {
            qWarning("Deactivating the device failed: %s", e.what());
        }
    }
    // Runs before the watch is freed; when the device has gone, m_deviceComponent is null and
    // nothing is reported.
    countChanges();
    m_watch->free();
}

void TIDEComponentOPCServerEditorForm::countChanges()
{
    // Reports only when both an engine and a device component exist.
    if (IMyEngine *engine = GetMyEngine(); engine && m_deviceComponent)
        engine->NotifyDesignChangedOf(m_deviceComponent);
}

void TIDEComponentOPCServerEditorForm::SetOPCDispacher(IZELCustomOPCDispatcher *device)
{
    // The old component is unwatched first, so that its leaving no longer reaches deviceGone on
    // this form.
    if (m_deviceComponent)
        m_watch->unwatch(m_deviceComponent);
    fOPCDispacher = device;
    // For a device that is not a platform component, the cast gives null.
    m_deviceComponent = dynamic_cast<platform::Component *>(device);
    m_watch->watch(m_deviceComponent);
    fOPCServerTree->SetIDEComponentOPCServer(device);
    fOPCServerTree->Refresh();
    updateActions();
}

void TIDEComponentOPCServerEditorForm::deviceGone()
{
    // The device is still whole but leaving; the form lets go of it at once.
    m_reconnect = fOPCDispacher && fOPCDispacher->GetActive();
    m_devicePlace = m_watch->lastPlace();
    fOPCDispacher = nullptr;
    m_deviceComponent = nullptr;
    fOPCServerTree->SetIDEComponentOPCServer(nullptr);
    updateActions();
    // The zero-delay timer makes the search run after the current event, once the old device is
    // gone and a new one may stand at its place.
    QTimer::singleShot(0, this, &TIDEComponentOPCServerEditorForm::findDeviceAgain);
}

void TIDEComponentOPCServerEditorForm::findDeviceAgain()
{
    // If a device was bound in the meantime, that device is kept.
    if (fOPCDispacher)
        return;
    platform::Component *again = m_devicePlace.find();
    // The component found must support the dispatcher interface; otherwise the form closes, which
    // also deletes it.
    auto *device = again ? platform::supports<IZELCustomOPCDispatcher>(again->object()) : nullptr;
    if (!device) {
        close();
        return;
    }
    SetOPCDispacher(device);
    // std::exchange reads and clears the flag in one step, so a later rebind does not reconnect on
    // its own.
    if (std::exchange(m_reconnect, false))
        connectDevice();
}

bool TIDEComponentOPCServerEditorForm::hasGroups() const
{
    return fOPCDispacher && fOPCDispacher->GroupCount() > 0;
}

void TIDEComponentOPCServerEditorForm::updateActions()
{
    const bool connected = fOPCDispacher && fOPCDispacher->Connected();
    // A pending connection is checked on every tick until it connects or reports a problem.
    if (m_awaitingConnection)
        followConnection(connected);
    acConnect->setChecked(connected);
    acConnect->setEnabled(fOPCDispacher != nullptr);
    acConnect->setText(connected ? QStringLiteral("Disconnect from device")
                                 : QStringLiteral("Connect to device"));
    acConnect->setIcon(style()->standardIcon(connected ? QStyle::SP_MediaStop
                                                       : QStyle::SP_MediaPlay));
    actOPCWizard->setEnabled(fOPCDispacher != nullptr);
    // Activate all and deactivate all need at least one group.
    actActivateAll->setEnabled(hasGroups());
    acDeactivateAll->setEnabled(hasGroups());
}

void TIDEComponentOPCServerEditorForm::followConnection(bool connected)
{
    // A device that connects in the background tells how it went later.
    if (connected) {
        m_awaitingConnection = false;
        m_statusBar->showMessage(QStringLiteral("Connected"));
        return;
    }
    // Not connected and no problem reported means the device is still trying, so the form waits
    // for the next tick.
    const QString problem = fOPCDispacher ? fOPCDispacher->ConnectionProblem() : QString();
    if (problem.isEmpty())
        return;
    // A failure ends the waiting and is shown once, both in the status line and in an error box.
    m_awaitingConnection = false;
    m_statusBar->showMessage(problem);
    EditorMessages::error()(this, problem);
}

void TIDEComponentOPCServerEditorForm::acConnectExecute()
{
    if (!fOPCDispacher)
        return;
    // Active but not connected: the device is deactivated first, so that the SetActive(true) in
    // connectDevice starts a fresh attempt; a deactivation error is shown, and connecting is still
    // tried.
    if (!fOPCDispacher->Connected()) {
        // Active but not connected (still trying, or failed): it tries again.
        try {
            if (fOPCDispacher->GetActive())
                fOPCDispacher->SetActive(false);
        } catch (const std::exception &e) {
            EditorMessages::error()(this, messageOf(e));
        }
        connectDevice();
        return;
    }
    // Already connected: the command disconnects by deactivating the device.
    try {
        fOPCDispacher->SetActive(false);
    } catch (const std::exception &e) {
        EditorMessages::error()(this, messageOf(e));
    }
    updateActions();
}

bool TIDEComponentOPCServerEditorForm::connectDevice()
{
    // Every device that cannot reach its peer says so here, in the same way.
    QString problem;
    // Clears the state of any earlier attempt before a new one begins.
    m_awaitingConnection = false;
    m_statusBar->clearMessage();
    try {
        // The wait cursor is restored after the try block, since the catch does not return, so it
        // is reset on both paths.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!fOPCDispacher->GetActive())
            fOPCDispacher->SetActive(true);
        problem = fOPCDispacher->ConnectionProblem();
        // Example: SetActive(true) returns without an exception or a problem while GetActive()
        // still answers false; the problem becomes "<ServerName> did not connect".
        if (problem.isEmpty() && !fOPCDispacher->GetActive())
            problem = QStringLiteral("%1 did not connect").arg(fOPCDispacher->ServerName());
    } catch (const std::exception &e) {
        problem = messageOf(e);
    }
    QGuiApplication::restoreOverrideCursor();
    // No problem yet but not connected: the connection goes on in the background, and
    // followConnection finishes it from the timer.
    if (problem.isEmpty() && fOPCDispacher && !fOPCDispacher->Connected()) {
        m_awaitingConnection = true;
        m_statusBar->showMessage(QStringLiteral("Connecting..."));
    }
    updateActions();
    // True also while the connection is still pending.
    if (problem.isEmpty())
        return true;
    m_statusBar->showMessage(problem);
    EditorMessages::error()(this, problem);
    return false;
}

void TIDEComponentOPCServerEditorForm::actOPCWizardExecute()
{
    if (!fOPCDispacher)
        return;
    // A device that is not reached has no catalogue: its groups are not replaced by nothing.
    if (!connectDevice() || !fOPCDispacher)
        return;
    TMyOPCGroups *groups = fOPCDispacher->GetOPCGroups();
    // Sums the items over all groups; e.g. groups holding 1 and 4 items give "2 groups with 5
    // items" in the question, and with no items the map is rebuilt without asking.
    int itemCount = 0;
    for (int g = 0; g < groups->Count(); ++g)
        itemCount += groups->GetItem(g)->OPCItems()->Count();
    if (itemCount > 0
        && !EditorMessages::confirm()(
            this,
            QStringLiteral("The device's %1 with %2 will be replaced by one "
                           "group \"default\" with the items the device offers. Go on?")
                .arg(counted(groups->Count(), "group", "groups"),
                     counted(itemCount, "item", "items")))) {
        return;
    }
    try {
        // A failing build is reported, and the tree and the links are still refreshed afterwards.
        fOPCDispacher->WizardBuildOPCMap();
    } catch (const std::exception &e) {
        EditorMessages::error()(this, messageOf(e));
    }
    fOPCServerTree->Refresh();
    updateActions();
    settleLinksAfterNewMap();
}

void TIDEComponentOPCServerEditorForm::settleLinksAfterNewMap()
{
    TMyOPCGui *gui = TMyOPCGui::of(dynamic_cast<platform::Component *>(fOPCDispacher));
    // A device without this GUI object has no links to settle.
    if (!gui)
        return;
    // A link whose item id is still there, now in another group, follows it.
    const int moved = gui->moveLinksToItemsOfTheirId();
    if (moved > 0)
        m_statusBar->showMessage(QStringLiteral("%1 moved to the new items of their id")
                                     .arg(counted(moved, "link", "links")));
    const QList<TdGUIItem *> orphans = gui->linksWithoutItem();
    if (orphans.isEmpty())
        return;
    QStringList named;
    // At most five links are named; e.g. 7 orphans give five lines followed by "...".
    for (const TdGUIItem *link : orphans.mid(0, 5))
        named << QStringLiteral("%1 (item \"%2\" of group \"%3\")")
                     .arg(link->CtrlPropName(), link->OPCItem(), link->OPCGroup());
    if (orphans.size() > named.size())
        named << QStringLiteral("...");
    const QString text = QStringLiteral("The new items leave %1 without an item:\n%2\n\n"
                                        "Remove %3? Kept, they deliver nothing and show marked "
                                        "in the bind controls form.")
                             .arg(counted(orphans.size(), "link", "links"),
                                  named.join(QLatin1Char('\n')),
                                  QLatin1String(orphans.size() == 1 ? "it" : "them"));
    // The question waits in an event loop of its own: the device may be gone after it.
    const QPointer<TMyOPCGui> asked(gui);
    // The dialog can run events in which the GUI object is deleted; the QPointer catches that, and
    // the orphan list is read again after the answer instead of reusing the list from before.
    if (!EditorMessages::confirm()(this, text) || !asked)
        return;
    for (TdGUIItem *link : asked->linksWithoutItem())
        delete link;
}

void TIDEComponentOPCServerEditorForm::setAllActive(bool active)
{
    if (!fOPCDispacher)
        return;
    TMyOPCGroups *groups = fOPCDispacher->GetOPCGroups();
    for (int g = 0; g < groups->Count(); ++g) {
        TMyOPCItems *items = groups->GetItem(g)->OPCItems();
        for (int i = 0; i < items->Count(); ++i) {
            // SetActive is called only on items whose flag differs from the one asked for.
            if (items->GetItem(i)->Active() != active)
                items->GetItem(i)->SetActive(active);
        }
    }
    // The tree is rebuilt once, after all items have been set.
    fOPCServerTree->Refresh();
    updateActions();
}

void TIDEComponentOPCServerEditorForm::editGroup(TMyOPCGroup *group)
{
    // The group form goes with this form; each edit makes a new one, as before.
    auto *form = new TGroupEditorForm(this);
    // The form edits a group that is there: its caption says so.
    form->setWindowTitle(QStringLiteral("Edit Item Group"));
    widenToShowTitle(form);
    form->SetNewGroupName(group->Name());
    form->SetNewUpdateGroupRate(group->UpdateRate());
    // The names of all the other groups; the edited group's own name is left out.
    QStringList others;
    TMyOPCGroups *groups = fOPCDispacher ? fOPCDispacher->GetOPCGroups() : nullptr;
    for (int g = 0; groups && g < groups->Count(); ++g) {
        if (groups->GetItem(g) != group)
            others << groups->GetItem(g)->Name();
    }
    form->setTakenNames(others);
    QPointer<TMyOPCGroup> target(group);
    // The group may be deleted while exec runs its own event loop; the QPointer then stops any
    // write.
    if (form->exec() != QDialog::Accepted || !target)
        return;
    // The old name is kept so that the links can be renamed from it to the name the group now has.
    const QString oldName = target->Name();
    target->SetName(form->NewGroupName());
    // The device's links name their group: they follow the rename.
    if (TMyOPCGui *gui = TMyOPCGui::of(dynamic_cast<platform::Component *>(fOPCDispacher)))
        gui->renameGroup(oldName, target->Name());
    try {
        // The update rate is set after the rename; when it fails, the rename stays and the tree is
        // not refreshed.
        target->SetUpdateRate(form->NewUpdateGroupRate());
    } catch (const std::exception &e) {
        EditorMessages::error()(this, messageOf(e));
        return;
    }
    fOPCServerTree->Refresh();
}

} // namespace quenvaris::runtime
