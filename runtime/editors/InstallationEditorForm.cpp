/*
 * Builds the bind controls window: the device tree with a hint beneath it on the left, and on the
 * right a box of the controls and chart series that a link can point at. Actions add and delete
 * links through the tree; choosing a box entry points the selected link at that entry, and
 * selecting a link shows its entry in the box. ComponentWatch objects follow the installation and
 * the listed controls: an installation that goes is looked up again on the next event-loop turn,
 * or else the window closes, and a control that goes leaves the box. Design changes are reported
 * to the engine on close and through the callback given to the engine.
 */
#include "InstallationEditorForm.h"

#include "ComponentWatch.h"
#include "DeviceTree.h"
#include "DeviceTreeModel.h"

#include "runtime/devices/MyCustomIntallationI.h"
#include "runtime/engine/IMyEngine.h"
#include "runtime/opc/GUIItem.h"
#include "runtime/opc/IReceiverItem.h"

#include "platform/core/Component.h"
#include "platform/core/Roles.h"
#include "platform/ide/project/ProjectFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace quenvaris::runtime {

namespace {

const QString kSelectComponent = QStringLiteral("Select component");

} // namespace

TMyCustomInstallationEditorForm::TMyCustomInstallationEditorForm(QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , fSplitter(new QSplitter(Qt::Horizontal))
    , fDevicesTree(new DeviceTreeView::TZELOPCServerTree)
    , cmbComponents(new QComboBox)
    , m_close(new QPushButton(QStringLiteral("Close")))
    , m_itemsHint(new QLabel)
    , m_watch(platform::createComponent<ComponentWatch>(nullptr))
    , m_controlWatch(platform::createComponent<ComponentWatch>(nullptr))
{
    // Closing, including from findInstallationAgain, destroys the form and runs the destructor
    // that frees the watches.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TMyCustomInstallationEditorForm"));
    setWindowTitle(QStringLiteral("Bind controls editor form"));

    QStyle *s = style();
    actGUI = new QAction(s->standardIcon(QStyle::SP_FileDialogNewFolder),
                         QStringLiteral("C&onnect to UI"), this);
    actGUI->setObjectName(QStringLiteral("actGUI"));
    actGUI->setToolTip(QStringLiteral("Connect to UI"));
    actGUI->setShortcut(Qt::Key_Insert);
    actDeleteUIConnection = new QAction(s->standardIcon(QStyle::SP_TrashIcon),
                                        QStringLiteral("&Delete UI connection"), this);
    actDeleteUIConnection->setObjectName(QStringLiteral("actDeleteUIConnection"));
    actDeleteUIConnection->setToolTip(QStringLiteral("Delete UI connection"));
    actDeleteUIConnection->setShortcut(Qt::Key_Delete);
    // updateActions runs after each action because adding selects the new row and deleting removes
    // the selected one.
    connect(actGUI, &QAction::triggered, this, [this] {
        fDevicesTree->AddSmartNode();
        updateActions();
    });
    connect(actDeleteUIConnection, &QAction::triggered, this, [this] {
        fDevicesTree->DeleteSelectedNode();
        updateActions();
    });
    addAction(actGUI);
    addAction(actDeleteUIConnection);
    // The shortcut context keeps Insert and Delete from firing while focus is in another window.
    for (QAction *a : {actGUI, actDeleteUIConnection})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    auto *toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->addAction(actGUI);
    toolBar->addAction(actDeleteUIConnection);
    toolBar->addSeparator();

    cmbComponents->setObjectName(QStringLiteral("cmbComponents"));
    cmbComponents->setMinimumWidth(145);
    // The placeholder shows whenever the current index is -1, which is how the form shows that a
    // link has no entry.
    cmbComponents->setPlaceholderText(kSelectComponent);
    m_close->setObjectName(QStringLiteral("Button1"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 12, 12);
    panelLayout->addWidget(cmbComponents, 0, Qt::AlignLeft | Qt::AlignTop);
    panelLayout->addStretch(1);
    panelLayout->addWidget(m_close, 0, Qt::AlignRight | Qt::AlignBottom);

    fDevicesTree->setMinimumWidth(300);
    m_itemsHint->setObjectName(QStringLiteral("itemsHint"));
    m_itemsHint->setWordWrap(true);
    m_itemsHint->setContentsMargins(6, 6, 6, 6);
    m_itemsHint->setForegroundRole(QPalette::PlaceholderText);
    // The hint stays hidden until updateItemsHint finds a device with no items.
    m_itemsHint->hide();
    auto *treePane = new QWidget;
    auto *treeLayout = new QVBoxLayout(treePane);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    treeLayout->addWidget(fDevicesTree, 1);
    treeLayout->addWidget(m_itemsHint);
    fSplitter->addWidget(treePane);
    fSplitter->addWidget(panel);
    // The splitter cannot collapse either pane to zero width.
    fSplitter->setChildrenCollapsible(false);
    fSplitter->setSizes({400, 267});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(fSplitter, 1);

    // The tree reports each newly selected link, and the box then shows that link's entry.
    fDevicesTree->OnOPCItemSelected = [this](QObject *, TdGUIItem *link) { linkSelected(link); };
    // Enabling follows what it depends on: the selection, and the rows, which change as the
    // user works here and as devices, groups, items and links change elsewhere.
    connect(fDevicesTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMyCustomInstallationEditorForm::updateActions);
    DeviceTreeModel *rows = fDevicesTree->treeModel();
    const auto changed = &TMyCustomInstallationEditorForm::treeChanged;
    connect(rows, &QAbstractItemModel::modelReset, this, changed);
    connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(cmbComponents, &QComboBox::activated, this,
            &TMyCustomInstallationEditorForm::componentChosen);
    // When the installation goes, a look-up begins; when a control or series goes, its entries are
    // removed.
    m_watch->onGone = [this](platform::Component *) { installationGone(); };
    m_controlWatch->onGone = [this](platform::Component *gone) { controlGone(gone); };
    // countChanges is handed to the engine as this window's callback.
    if (IMyEngine *engine = GetMyEngine())
        engine->AddEditorWindow(this, [this] { countChanges(); });

    fillComponentBox();
    resize(667, 422);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Called once so the actions and the hint are right before any installation is set.
    treeChanged();
}

TMyCustomInstallationEditorForm::~TMyCustomInstallationEditorForm()
{
    // The tree lets go of its rows as it goes, after this form's own part is gone.
    disconnect(fDevicesTree->treeModel(), nullptr, this, nullptr);
    // Both watches were created without a parent, so they are freed here.
    m_controlWatch->free();
    m_watch->free();
}

void TMyCustomInstallationEditorForm::SetInstallationToEdit(IZELCustomInstallation *installation)
{
    // The old installation is unwatched first, so only the current one can trigger
    // installationGone.
    m_watch->unwatchAll();
    // If the installation is not also a Component, m_installation is null and countChanges reports
    // nothing.
    m_installation = dynamic_cast<platform::Component *>(installation);
    m_watch->watch(m_installation);
    fDevicesTree->SetInstallation(installation);
    treeChanged();
}

void TMyCustomInstallationEditorForm::installationGone()
{
    // The installation is leaving: every row lets go of it before it is gone.
    m_installationPlace = m_watch->lastPlace();
    m_installation = nullptr;
    fDevicesTree->SetInstallation(nullptr);
    // The look-up waits for the next event-loop turn, after the current removal has run its
    // course.
    QTimer::singleShot(0, this, &TMyCustomInstallationEditorForm::findInstallationAgain);
}

void TMyCustomInstallationEditorForm::findInstallationAgain()
{
    // A SetInstallationToEdit call in the meantime takes precedence, and the look-up is skipped.
    if (m_installation)
        return;
    platform::Component *again = m_installationPlace.find();
    auto *installation = again ? platform::supports<IZELCustomInstallation>(again->object())
                               : nullptr;
    if (!installation) {
        // With no installation to show, the window closes and, with WA_DeleteOnClose, is
        // destroyed.
        close();
        return;
    }
    SetInstallationToEdit(installation);
    // The box entries are rebuilt from the project's forms as they stand now.
    refillComponentBox();
}

void TMyCustomInstallationEditorForm::countChanges()
{
    IMyEngine *engine = GetMyEngine();
    // Nothing is reported without an engine or an installation.
    if (!engine || !m_installation)
        return;
    engine->NotifyDesignChangedOf(m_installation);
    // The links belong to the devices, which may stand on other forms.
    if (auto *installation = platform::supports<IZELCustomInstallation>(m_installation->object())) {
        for (platform::Component *linked : installation->GetLinkedtome())
            engine->NotifyDesignChangedOf(linked);
    }
}

void TMyCustomInstallationEditorForm::fillComponentBox()
{
    IMyEngine *engine = GetMyEngine();
    platform::TIDEProjectFiles *files = engine ? engine->GetFiles() : nullptr;
    if (!files)
        return;
    for (const auto &file : *files) {
        // Only form files are searched, and of their components only widgets.
        if (!file->IsForm())
            continue;
        for (platform::Component *component : file->Form()->components()) {
            QObject *object = component->object();
            if (!object->isWidgetType())
                continue;
            // The count is recorded so that a component that yielded no entry is neither watched
            // nor connected.
            const size_t before = m_entries.size();
            // One control may give a plain entry with a null target and one entry per named
            // target, for example "Chart1" and "Chart1.Temp".
            if (platform::supports<IZELOPCReceiver>(object))
                m_entries.push_back({component->name(), object, nullptr});
            if (auto *targets = platform::supports<IMultipleComponentsReceiver>(object)) {
                QStringList names;
                targets->GetComponentNames(names);
                for (const QString &name : names) {
                    // A link names its target by the text after the last ".": such a target
                    // could never receive a value.
                    if (name.contains(QLatin1Char('.')))
                        continue;
                    // A series deleted while the form is open takes its entry with it.
                    QObject *target = targets->FindComponentByName(name);
                    if (platform::Component *series = platform::Component::fromObject(target))
                        m_controlWatch->watch(series);
                    m_entries.push_back(
                        {component->name() + QLatin1Char('.') + name, object, target});
                }
            }
            if (m_entries.size() == before)
                continue;
            m_controlWatch->watch(component);
            // Entries are named after the control and its targets: they follow their renames.
            m_controlLinks << connect(object, &QObject::objectNameChanged, this,
                                      &TMyCustomInstallationEditorForm::refillComponentBoxLater);
            // Only controls that declare targetRenamed get this connection, which is made by
            // signal name.
            if (object->metaObject()->indexOfSignal("targetRenamed(QString,QString)") >= 0)
                m_controlLinks << connect(object, SIGNAL(targetRenamed(QString, QString)), this,
                                          SLOT(refillComponentBoxLater()));
        }
    }
    // Entries and box rows are added in the same order, so a box index is also an index into
    // m_entries.
    for (const Entry &entry : m_entries)
        cmbComponents->addItem(entry.text);
    cmbComponents->setCurrentIndex(-1);
}

void TMyCustomInstallationEditorForm::refillComponentBoxLater()
{
    // std::exchange sets the flag and returns its old value, so several requests in one turn lead
    // to a single refill.
    if (std::exchange(m_refillPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // A direct refillComponentBox in between clears the flag, and this deferred call then does
        // nothing.
        if (m_refillPending)
            refillComponentBox();
    });
}

void TMyCustomInstallationEditorForm::refillComponentBox()
{
    m_refillPending = false;
    for (const QMetaObject::Connection &link : std::as_const(m_controlLinks))
        disconnect(link);
    m_controlLinks.clear();
    m_controlWatch->unwatchAll();
    m_entries.clear();
    // m_showingLink is set while the box is cleared, so the change cannot reach componentChosen.
    m_showingLink = true;
    cmbComponents->clear();
    m_showingLink = false;
    fillComponentBox();
    // The current link's entry is looked up again in the new list.
    const QModelIndex current = fDevicesTree->selectionModel()->currentIndex();
    if (TdGUIItem *link = fDevicesTree->treeModel()->link(current))
        linkSelected(link);
    // A link's text and mark follow its control and target.
    fDevicesTree->viewport()->update();
}

void TMyCustomInstallationEditorForm::controlGone(platform::Component *gone)
{
    // A deleted control or series is offered no more; a control's links went with it.
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        const Entry &entry = m_entries[size_t(i)];
        if (entry.control == gone->object() || entry.target == gone->object() || !entry.control) {
            m_entries.erase(m_entries.begin() + i);
            m_showingLink = true;
            cmbComponents->removeItem(i);
            m_showingLink = false;
        }
    }
    // The designer's undo reads a form's controls again: they are listed again, as new ones.
    refillComponentBoxLater();
}

void TMyCustomInstallationEditorForm::componentChosen(int index)
{
    // Ignored while the form itself is changing the box, and for indices that match no entry, such
    // as -1.
    if (m_showingLink || index < 0 || index >= int(m_entries.size()))
        return;
    const Entry &entry = m_entries[size_t(index)];
    // A control deleted from its form since the box was filled is not offered any more.
    if (!entry.control)
        return;
    // The entry text, for example "Chart1.Temp", is passed as the property name; linkSelected
    // later matches it against the link's CtrlPropName.
    fDevicesTree->SetControlAndPropToGUIINode(entry.control, entry.text);
}

void TMyCustomInstallationEditorForm::linkSelected(TdGUIItem *link)
{
    m_showingLink = true;
    QObject *control = link ? link->Control() : nullptr;
    const platform::Component *component = platform::Component::fromObject(control);
    // A link that still points at the tree (the placeholder), or at an object that is not a
    // component, shows no entry.
    if (!control || control == fDevicesTree || !component) {
        cmbComponents->setCurrentIndex(-1);
    } else {
        int found = -1;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            // An exact match on both the text and the control is tried first.
            if (m_entries[i].text == link->CtrlPropName() && m_entries[i].control == control) {
                found = int(i);
                break;
            }
        }
        // A link whose name no entry has shows its control's plain entry; a link to a target
        // that is gone shows none rather than another target of the control.
        for (size_t i = 0; i < m_entries.size() && found < 0; ++i) {
            if (m_entries[i].control == control && !m_entries[i].target)
                found = int(i);
        }
        cmbComponents->setCurrentIndex(found);
    }
    m_showingLink = false;
}

void TMyCustomInstallationEditorForm::updateActions()
{
    // Adding needs exactly one selected item row; deleting needs at least one selected link row.
    actGUI->setEnabled(fDevicesTree->SelectedOPCItemsCount() == 1);
    const bool linkSelected = fDevicesTree->SelectedGUIItemsCount() > 0;
    actDeleteUIConnection->setEnabled(linkSelected);
    // The box shows only while a link is selected, since choosing an entry acts on a link.
    cmbComponents->setVisible(linkSelected);
}

void TMyCustomInstallationEditorForm::treeChanged()
{
    updateActions();
    updateItemsHint();
}

void TMyCustomInstallationEditorForm::updateItemsHint()
{
    // A device's rows come from its items, which are fetched in its own editor: until then the
    // list has nothing to bind, and nothing here says why.
    const DeviceTreeModel *rows = fDevicesTree->treeModel();
    QStringList empty;
    // Only top-level device rows are checked. Items are summed over each device's group rows, so a
    // device with no groups, or with only empty groups, counts as empty.
    for (int d = 0; d < rows->rowCount(); ++d) {
        const QModelIndex device = rows->index(d, 0);
        if (rows->kind(device) != DeviceTreeModel::DeviceRow)
            continue;
        int items = 0;
        for (int g = 0; g < rows->rowCount(device); ++g)
            items += rows->rowCount(rows->index(g, 0, device));
        if (items == 0)
            empty << rows->cellText(device);
    }
    if (empty.isEmpty()) {
        m_itemsHint->hide();
        return;
    }
    // With devices A and B empty, the hint reads "A, B have no items yet. Double-click each device
    // on the form…"; with only A empty, it reads "A has… the device…".
    m_itemsHint->setText(
        QStringLiteral("%1 %2 no items yet. Double-click %3 on the form and choose \"Get items "
                       "from device\"; the items then appear here to be bound.")
            .arg(empty.join(QStringLiteral(", ")),
                 empty.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"),
                 empty.size() == 1 ? QStringLiteral("the device") : QStringLiteral("each device")));
    m_itemsHint->show();
}

void TMyCustomInstallationEditorForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus starts in the tree, so Insert and Delete, which are bound to this window's children,
    // work at once.
    fDevicesTree->setFocus();
}

void TMyCustomInstallationEditorForm::closeEvent(QCloseEvent *event)
{
    // Changes are reported before the window closes and is destroyed.
    countChanges();
    QWidget::closeEvent(event);
}

} // namespace quenvaris::runtime
