/*
 * Shows the properties or events of the selected objects as rows of a two-column tree, and turns
 * typed values, choices, double-clicks and dialogs into changes made through the design hook. Rows
 * are built from the first selected object's class and kept only where every class in the
 * selection has the same row; tree items point at them by address. Every change passes through
 * changeThroughDesigner, which reports failures, reads values back, and queues a rebuild that only
 * happens when the set of rows changed. Event rows also ask the code hook to find, check, write
 * and show handler routines.
 */
#include "Inspector.h"

#include "platform/ide/hooks/CodeHook.h"
#include "platform/ide/hooks/DesignHook.h"
#include "platform/ide/hooks/NameRules.h"
#include "platform/ide/hooks/EventHandlers.h"
#include "InspectorDialogs.h"
#include "PropertyEditorBase.h"
#include "platform/core/PropertyPath.h"
#include "UnitRoutines.h"

#include "platform/core/Component.h"
#include "platform/core/DeclaredValues.h"
#include "platform/core/PublishedProperties.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/widgets/Font.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace quenvaris::platform {

namespace {

// Item data role, on column 0, that holds the address of the InspectorRow the item shows.
constexpr int RowRole = Qt::UserRole + 1;

// A row's name as the inspector's accessors take it: the property path, a set element after a dot
// ("Font.Style.fsBold"), or the event.
QString rowKey(const InspectorRow &row)
{
    // Set elements share their set's path, so the element is appended to keep keys distinct;
    // expansion and the current row are restored by these keys across a rebuild.
    return row.kind == RowKind::SetElement ? row.path + u'.' + row.element : row.path;
}

QList<Component *> componentsOf(const QList<QObject *> &objects)
{
    // Objects that are not components are dropped, so the list can be shorter than the selection.
    QList<Component *> components;
    for (QObject *object : objects) {
        if (Component *component = Component::fromObject(object))
            components << component;
    }
    return components;
}

QObject *rootOf(QObject *object)
{
    // Climbs the owner links to the topmost component and answers its object, the form whose unit
    // holds the handlers; an object that is no component answers itself.
    Component *component = Component::fromObject(object);
    while (component && component->owner())
        component = component->owner();
    return component ? component->object() : object;
}

} // namespace

TIDEInspector::TIDEInspector(QWidget *parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    // A stretched last column never shrinks below the size it had before: starting small, the
    // value column fits a narrow inspector, which then does not scroll sideways (by a few
    // pixels, cutting the names) whenever a value editor opens.
    m_tree->header()->resizeSection(1, m_tree->header()->minimumSectionSize());
    // The name column starts at 150 pixels and stays resizable by the user.
    m_tree->header()->resizeSection(0, 150);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setIndentation(12);
    m_tree->setAlternatingRowColors(false);
    m_tree->setUniformRowHeights(true);
    // Any trigger opens the value editor; the delegate decides which editor a row gets.
    m_tree->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_tree->setItemDelegate(createInspectorDelegate(this));
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TIDEInspector::onItemDoubleClicked);
    // The tree's key presses pass through eventFilter, which sends F2 and typing to the value
    // column.
    m_tree->installEventFilter(this);
}

bool TIDEInspector::eventFilter(QObject *watched, QEvent *event)
{
    // F2 or typing on a row whose name is current edits its value, as on the value itself.
    // Keys reach the tree itself only while no value editor has the focus.
    if (watched != m_tree || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QTreeWidgetItem *item = m_tree->currentItem();
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint()
                        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A row without a line or list to type into takes no typing (the tree would jump to the
    // row of the letter typed, and the rest of the text would go there).
    const InspectorRow *row = rowOf(item);
    if (typing && row && !rowTakesTyping(*row))
        return true;
    // Past this point, only F2 or printable typing is handled, and only on a row whose name column
    // is current; anything typed in the value column passes on untouched.
    if (!item || m_tree->currentColumn() == 1 || !(key->key() == Qt::Key_F2 || typing))
        return QWidget::eventFilter(watched, event);
    // Moving to column 1 first means the editor that opens is the value's. editItem runs only
    // while the tree holds the focus, so an editor already open is not replaced.
    m_tree->setCurrentItem(item, 1);
    if (QApplication::focusWidget() == m_tree)
        m_tree->editItem(item, 1);
    QWidget *editor = QApplication::focusWidget();
    // The typed key is sent again to the editor so the first letter is not lost; the original
    // event is consumed either way.
    if (typing && editor && editor != m_tree) {
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QApplication::sendEvent(editor, &copy);
    }
    return true;
}

TIDEInspector::~TIDEInspector() = default;

void TIDEInspector::setDesignHook(DesignHook *hook)
{
    m_design = hook;
    // design() answers the hook only while m_designObject is set, so a hook that is no QObject
    // leaves design() answering null.
    m_designObject = dynamic_cast<QObject *>(hook);
}

DesignHook *TIDEInspector::design() const
{
    return m_designObject ? m_design : nullptr;
}

void TIDEInspector::setSelection(const QList<QObject *> &objects)
{
    // A value being typed belongs to the components it was typed for.
    commitOpenEditor(m_tree->itemDelegate());
    m_selection.clear();
    // Null entries are skipped, and the rows are rebuilt at once.
    for (QObject *object : objects) {
        if (object)
            m_selection << object;
    }
    refresh();
}

QList<QObject *> TIDEInspector::selection() const
{
    return liveSelection();
}

QList<QObject *> TIDEInspector::liveSelection() const
{
    QList<QObject *> objects;
    // While an edit is being committed, the objects it was opened for stand in for the selection.
    // Objects already deleted are left out, so the answer may be empty.
    for (const QPointer<QObject> &object : m_editTarget ? m_editTarget->objects : m_selection) {
        if (object)
            objects << object.data();
    }
    return objects;
}

void TIDEInspector::setMode(TInspectorMode mode)
{
    // Choosing the mode already shown does nothing: no commit and no rebuild.
    if (m_mode == mode)
        return;
    commitOpenEditor(m_tree->itemDelegate());
    m_mode = mode;
    refresh();
}

// Default for every row: listed.
bool TIDEInspector::isListed(const QMetaObject *, const QString &, bool) const
{
    return true;
}

// Default top-level row colour: white.
QColor TIDEInspector::rowColor(const QMetaObject *, const QString &) const
{
    return QColor(Qt::white);
}

// By default no registered dialog editor exists for any row.
const QMetaObject *TIDEInspector::dialogEditorClass(const QMetaObject *, const InspectorRow &) const
{
    return nullptr;
}

// Kinds with a dialog of the inspector's own: colours, string lists, collections, and sub-objects
// whose class is TFont or inherits it.
bool TIDEInspector::hasOwnDialog(const InspectorRow &row) const
{
    switch (row.kind) {
    case RowKind::Colour:
    case RowKind::StringList:
    case RowKind::Collection: return true;
    case RowKind::SubObject: {
        const QMetaObject *valueClass = row.property.metaType().metaObject();
        return valueClass && valueClass->inherits(&TFont::staticMetaObject);
    }
    default: return false;
    }
}

void TIDEInspector::refresh()
{
    // Clearing the flag first makes any queued refreshIfRowsChanged do nothing when it runs.
    m_refreshPending = false;
    // Rows that were open, and the row being worked on, stay so where they still exist.
    QStringList expanded;
    QString current;
    // Open rows and the current row are remembered by key before clear() deletes the items.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (const InspectorRow *row = rowOf(*it)) {
            if ((*it)->isExpanded())
                expanded << rowKey(*row);
            if (*it == m_tree->currentItem())
                current = rowKey(*row);
        }
    }
    m_tree->clear();
    m_tree->setHeaderLabels(
        {m_mode == imEvents ? QStringLiteral("Event") : QStringLiteral("Property"),
         QStringLiteral("Value")});
    // m_rows is replaced only after the items are gone, because each item holds a raw address into
    // it; the vector must not change while items exist.
    m_rows.clear();
    m_events.clear();
    collectRows(m_rows, m_events);
    addItems(nullptr, m_rows, 0);
    // Top-level rows are coloured from the first selected object's class; with nothing selected
    // they stay white.
    const QObject *first = liveSelection().value(0);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const InspectorRow *row = rowOf(*it);
        if (!row)
            continue;
        if (!(*it)->parent()) {
            const QColor colour = first ? rowColor(first->metaObject(), row->name) : Qt::white;
            (*it)->setBackground(0, colour);
            (*it)->setBackground(1, colour);
        }
        if (expanded.contains(rowKey(*row)))
            (*it)->setExpanded(true);
        if (rowKey(*row) == current)
            m_tree->setCurrentItem(*it);
    }
    // Values are filled in after the structure is rebuilt, so restored rows show current values.
    updateValues();
}

void TIDEInspector::refreshIfRowsChanged()
{
    m_refreshPending = false;
    // Builds a fresh row list and compares it with m_rows key by key, depth first, with each
    // parent before its children.
    std::vector<InspectorRow> rows;
    QList<PublishedEvent> events;
    collectRows(rows, events);
    std::function<void(const std::vector<InspectorRow> &, QStringList &)> keys;
    keys = [&keys](const std::vector<InspectorRow> &list, QStringList &into) {
        for (const InspectorRow &row : list) {
            into << rowKey(row);
            keys(row.children, into);
        }
    };
    QStringList now;
    QStringList before;
    keys(rows, now);
    keys(m_rows, before);
    // Rebuilding would close an editor the user has just opened: only when rows came or went.
    if (now == before)
        updateValues();
    else
        refresh();
}

void TIDEInspector::collectRows(std::vector<InspectorRow> &rows,
                                QList<PublishedEvent> &events) const
{
    // Only one of the two row kinds is built, after the mode.
    if (m_mode == imProperties)
        buildPropertyRows(rows);
    else
        buildEventRows(rows, events);
}

namespace {

// One object of each class in the selection, in the order the classes first appear: what the
// rows show depends on the class alone, so a selection of thousands is looked at a few times.
QList<QObject *> oneOfEachClass(const QList<QObject *> &objects)
{
    // Three buttons and a label give one button and the label, in that order.
    QList<QObject *> representatives;
    QSet<const QMetaObject *> seen;
    for (QObject *object : objects) {
        if (!seen.contains(object->metaObject())) {
            seen.insert(object->metaObject());
            representatives << object;
        }
    }
    return representatives;
}

} // namespace

void TIDEInspector::buildPropertyRows(std::vector<InspectorRow> &rows) const
{
    const QList<QObject *> objects = liveSelection();
    if (objects.isEmpty())
        return;
    const QList<QObject *> classes = oneOfEachClass(objects);
    QObject *first = objects.first();
    const QMetaObject *meta = first->metaObject();
    // Candidates come from the first object's class. A row is dropped when any other class lacks
    // it, does not list it, holds it as another type, or shows it as another kind.
    for (const QMetaProperty &property : publishedProperties(meta)) {
        const QString name = QString::fromLatin1(property.name());
        if (!isListed(meta, name, false))
            continue;
        const RowKind kind = rowKindOf(first, property);
        bool common = true;
        for (QObject *other : classes) {
            const auto theirs = publishedProperty(other->metaObject(), name);
            if (!theirs || theirs->metaType() != property.metaType()
                || !isListed(other->metaObject(), name, false)
                || rowKindOf(other, *theirs) != kind) {
                common = false;
                break;
            }
        }
        // Names are unique: several components cannot take one.
        if (!common || (objects.size() > 1 && name == QLatin1String("Name")))
            continue;
        InspectorRow row;
        row.name = name;
        row.path = name;
        row.kind = kind;
        row.property = property;
        // Only text rows of properties marked as passwords are masked.
        row.secret = kind == RowKind::Text && isPasswordProperty(meta, property.name());
        // Sub-rows of several objects would mix their sub-objects; one object shows them.
        if (objects.size() == 1 || kind == RowKind::Set)
            addChildRows(first, row, 1);
        rows.push_back(std::move(row));
    }
    sortRows(rows);
}

void TIDEInspector::buildEventRows(std::vector<InspectorRow> &rows,
                                   QList<PublishedEvent> &events) const
{
    const QList<QObject *> objects = liveSelection();
    if (objects.isEmpty())
        return;
    const QList<QObject *> classes = oneOfEachClass(objects);
    const QMetaObject *meta = objects.first()->metaObject();
    // Event rows follow publishedEvents' order, sorted by name. An event stays only where every
    // class publishes one of the same name and the same parameter text, compared exactly.
    for (const PublishedEvent &event : publishedEvents(meta)) {
        if (!isListed(meta, event.name, true))
            continue;
        bool common = true;
        for (QObject *other : classes) {
            const QList<PublishedEvent> theirs = publishedEvents(other->metaObject());
            common = common && std::any_of(theirs.begin(), theirs.end(), [&](const auto &e) {
                         return e.name == event.name && e.parameters == event.parameters;
                     });
        }
        if (!common)
            continue;
        InspectorRow row;
        row.name = event.name;
        row.path = event.name;
        row.kind = RowKind::Event;
        rows.push_back(row);
        // m_events runs parallel to the event rows and keeps the parameters each handler must
        // take.
        events << event;
    }
}

void TIDEInspector::addItems(QTreeWidgetItem *parent, std::vector<InspectorRow> &rows, int level)
{
    for (InspectorRow &row : rows) {
        // Each item points at its row in the vector, so the vector must stay unchanged while the
        // items live.
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, row.name);
        item->setData(0, RowRole, QVariant::fromValue(static_cast<void *>(&row)));
        // Read-only rows, collection items and whole sets are not edited in place; a set is edited
        // through its element rows.
        const bool editable = row.kind != RowKind::ReadOnly && row.kind != RowKind::CollectionItem
                              && row.kind != RowKind::Set;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable
                       | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags));
        if (row.kind == RowKind::ReadOnly)
            item->setForeground(1, QColor(Qt::darkGray));
        addItems(item, row.children, level + 1);
    }
}

const InspectorRow *TIDEInspector::rowOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    // A null item gives no row.
    return static_cast<const InspectorRow *>(item->data(0, RowRole).value<void *>());
}

QTreeWidgetItem *TIDEInspector::rowItem(const QString &name) const
{
    // Breadth first over all levels; the first key matching ignoring case wins.
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        pending << m_tree->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        const InspectorRow *row = rowOf(item);
        if (row && rowKey(*row).compare(name, Qt::CaseInsensitive) == 0)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            pending << item->child(i);
    }
    return nullptr;
}

const InspectorRow *TIDEInspector::findRow(const QString &name) const
{
    // During a commit, the edit target's own row is answered when its key matches exactly, before
    // the tree is searched.
    if (m_editTarget && rowKey(m_editTarget->row) == name)
        return &m_editTarget->row;
    return rowOf(rowItem(name));
}

QStringList TIDEInspector::rowNames() const
{
    QStringList names;
    // Top-level names only, as shown in column 0.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        names << m_tree->topLevelItem(i)->text(0);
    return names;
}

QString TIDEInspector::valueText(const QString &name) const
{
    QTreeWidgetItem *item = rowItem(name);
    return item ? item->text(1) : QString();
}

QColor TIDEInspector::rowBackground(const QString &name) const
{
    QTreeWidgetItem *item = rowItem(name);
    if (!item)
        return QColor(Qt::white);
    const QBrush brush = item->background(1);
    // A row without a background brush reads as white.
    return brush.style() == Qt::NoBrush ? QColor(Qt::white) : brush.color();
}

bool TIDEInspector::hasDialogButton(const QString &name) const
{
    const InspectorRow *row = findRow(name);
    const QObject *first = liveSelection().value(0);
    if (!row || !first)
        return false;
    // A dialog button shows where a registered editor class or an own dialog exists.
    return dialogEditorClass(first->metaObject(), *row) || hasOwnDialog(*row);
}

void TIDEInspector::updateValues()
{
    const QList<QObject *> objects = liveSelection();
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        pending << m_tree->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem *item = pending.takeFirst();
        for (int i = 0; i < item->childCount(); ++i)
            pending << item->child(i);
        const InspectorRow *row = rowOf(item);
        if (!row)
            continue;
        QString text;
        // A value equal to the first one reads the same: on a large selection most do, and
        // only the others are put into words.
        const bool byValue = row->kind != RowKind::Event && row->kind != RowKind::CollectionItem;
        // Top-level paths are read through the published property, looked up once per class. Paths
        // with '.' or '[' go through readPropertyPath every time.
        const bool topLevel = !row->path.contains(u'.') && !row->path.contains(u'[');
        QVariant firstValue;
        // The row's property in each class met, looked up once.
        QHash<const QMetaObject *, std::optional<QMetaProperty>> properties;
        auto read = [&](QObject *object) {
            if (!topLevel)
                return readPropertyPath(object, row->path);
            auto found = properties.find(object->metaObject());
            if (found == properties.end())
                found = properties.insert(object->metaObject(),
                                          publishedProperty(object->metaObject(), row->path));
            return *found ? (*found)->read(object) : QVariant();
        };
        // A sub-object reads as its class, the same for every component that has the row: read
        // once, so that sub-objects made on demand (fonts, margins) are not made for thousands.
        const bool ofClass = row->kind == RowKind::SubObject || row->kind == RowKind::Collection;
        // compared is 1 for a sub-object or collection row, and 0 with an empty selection, which
        // leaves the text empty.
        const qsizetype compared = ofClass ? qMin<qsizetype>(objects.size(), 1) : objects.size();
        // Five labels captioned "A", except the third with "B": objects 2, 4 and 5 are skipped by
        // the value compare, while the third is put into words, differs, and blanks the row.
        for (qsizetype i = 0; i < compared; ++i) {
            if (byValue) {
                const QVariant value = read(objects.at(i));
                if (i == 0)
                    firstValue = value;
                else if (value.isValid() && value == firstValue)
                    continue;
            }
            const QString own = row->kind == RowKind::Event
                                    ? eventHandlerOf(objects.at(i), row->name)
                                    : rowValueText(objects.at(i), *row);
            if (i == 0) {
                text = own;
            } else if (own != text) {
                text.clear();
                break;
            }
        }
        // Secret rows show the masked text, and colour rows also get a swatch of the shown colour.
        item->setText(1, row->secret ? maskedText(text) : text);
        if (row->kind == RowKind::Colour)
            item->setIcon(1, colourSwatch(text));
    }
}

void TIDEInspector::reportError(const QString &message) const
{
    // A set OnError takes the message in place of the box.
    if (OnError) {
        OnError(message);
        return;
    }
    // After the edit that failed has unwound (the box takes the focus from the editor), and
    // without a loop of its own.
    QPointer<QWidget> parent(const_cast<TIDEInspector *>(this));
    // The QPointer leaves the box without a parent if the inspector is gone before the timer
    // fires.
    QTimer::singleShot(0, [parent, message] {
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Object inspector"),
                                    message, QMessageBox::Ok, parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

bool TIDEInspector::commitEditor(const EditTarget &target, const QString &text)
{
    // m_editTarget redirects findRow and liveSelection to the edit's own row and objects while the
    // write runs. Exceptions are caught here, so it is always cleared.
    m_editTarget = &target;
    bool written = false;
    try {
        written = setValueText(rowKey(target.row), text);
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
    m_editTarget = nullptr;
    // A refused or failed write puts the shown values back, replacing what was typed.
    if (!written)
        updateValues();
    return written;
}

void TIDEInspector::scheduleRefresh()
{
    // Several changes in one turn of the event loop queue one rebuild.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // Editors may still be on the rows being replaced; rebuild after they are done.
    QTimer::singleShot(0, this, [this] {
        // A refresh() in the meantime clears the flag, and the queued call then does nothing.
        if (m_refreshPending)
            refreshIfRowsChanged();
    });
}

bool TIDEInspector::changeThroughDesigner(const std::function<bool(DesignHook &design)> &change)
{
    DesignHook *hook = design();
    // Without a live design hook, nothing is changed and the user is told why.
    if (!hook) {
        reportError(QStringLiteral("Only the components of a form being designed can be changed."));
        return false;
    }
    bool changed = false;
    try {
        changed = change(*hook);
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
    // Values are read back whether the change went through, was refused or threw; the row check
    // follows on the next turn of the event loop.
    updateValues();
    scheduleRefresh();
    return changed;
}

void TIDEInspector::changeEvent(const QList<QObject *> &objects, const QString &event,
                                const QString &routine)
{
    // Objects that are not components are left out of the change.
    const QList<Component *> components = componentsOf(objects);
    changeThroughDesigner(
        [&](DesignHook &design) { return design.changeProperty(components, event, routine); });
}

bool TIDEInspector::applyValue(const InspectorRow &row, const QVariant &value)
{
    const QList<Component *> components = componentsOf(liveSelection());
    // An empty component list or an invalid value, as rowValueFromText gives for bad text, changes
    // nothing and answers false without a message.
    if (components.isEmpty() || !value.isValid())
        return false;
    return changeThroughDesigner([&](DesignHook &design) {
        if (row.kind != RowKind::SetElement)
            return design.changeProperty(components, row.path, value);
        // A set element changes one flag of each component's own set.
        const int bit = row.property.enumerator().keyToValue(row.element.toLatin1().constData());
        bool changed = true;
        // One named step wraps all components, so one undo reverts the element everywhere. Each
        // component is tried even after one fails, and changed stays true only if all went
        // through.
        design.beginStep(propertyStepName(row.path));
        for (Component *component : components) {
            const int current = readPropertyPath(component->object(), row.path).toInt();
            changed = design.changeProperty({component}, row.path,
                                            value.toBool() ? (current | bit) : (current & ~bit))
                      && changed;
        }
        design.endStep();
        return changed;
    });
}

bool TIDEInspector::recordDialogEdit(const InspectorRow &row, const std::function<bool()> &edit)
{
    return changeThroughDesigner([&](DesignHook &design) {
        // The dialog's in-place changes become one step named after the property.
        return design.recordEdit(propertyStepName(row.path), edit);
    });
}

bool TIDEInspector::setValueText(const QString &name, const QString &text)
{
    const InspectorRow *row = findRow(name);
    QObject *first = liveSelection().value(0);
    if (!row || !first)
        return false;
    // For an event row, the trimmed text is a routine name, empty to unbind. It must be a valid,
    // non-reserved identifier that names no component and no unit routine of another shape.
    if (row->kind == RowKind::Event) {
        const QString routine = text.trimmed();
        QString refusal = handlerNameRefusal(routine);
        if (refusal.isEmpty())
            refusal = handlerClash(*row, first, routine);
        if (!refusal.isEmpty()) {
            reportError(refusal);
            updateValues();
            return false;
        }
        // A name the unit does not declare yet gets its routine written, as a double-click.
        if (!routine.isEmpty() && bindHandler(*row, routine))
            return true;
        // When bindHandler cannot bind, for want of a code hook or a published event, the name is
        // bound as typed.
        changeEvent(liveSelection(), row->name, routine);
        return true;
    }
    // Reference text is matched against the offered choices.
    if (row->kind == RowKind::Reference)
        return setReference(name, text);
    if (row->kind == RowKind::SetElement) {
        // Only True or False, in any case, is taken for a set element; other text is refused
        // without a message.
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0
            && t.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
            return false;
        return applyValue(*row, t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    }
    // Renaming is refused when the new name is a routine of the form's unit.
    if (row->path.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        if (const QString refusal = nameClash(first, text.trimmed()); !refusal.isEmpty()) {
            reportError(refusal);
            updateValues();
            return false;
        }
    }
    // The text is converted after the row's kind, against the first object; an invalid result is
    // reported.
    const QVariant value = rowValueFromText(first, *row, text);
    if (!value.isValid()) {
        reportError(QStringLiteral("\"%1\" is not a valid value for %2.").arg(text, row->name));
        return false;
    }
    return applyValue(*row, value);
}

QString TIDEInspector::handlerClash(const InspectorRow &row,
                                    QObject *first,
                                    const QString &routine) const
{
    if (routine.isEmpty())
        return {};
    // The form is the topmost owner. A routine may not equal the form's name, ignoring case, or a
    // name findComponent finds.
    QObject *form = rootOf(first);
    if (const Component *root = Component::fromObject(form);
        root
        && (root->name().compare(routine, Qt::CaseInsensitive) == 0
            || root->findComponent(routine))) {
        return QStringLiteral("\"%1\" names a component of the form and cannot name an event "
                              "handler")
            .arg(routine);
    }
    const auto published = std::find_if(m_events.cbegin(), m_events.cend(), [&](const auto &e) {
        return e.name == row.name;
    });
    // Without a code hook or a published event, only the component check applies.
    if (!m_codeHook || published == m_events.cend())
        return {};
    const QString existing = m_codeHook->existingHandler(form, routine);
    // A routine the unit lacks is accepted, since it will be written. One the unit has must be
    // among the handlers that fit the event's parameters, compared ignoring case.
    if (existing.isEmpty()
        || m_codeHook->compatibleHandlers(form, published->parameters)
               .contains(existing, Qt::CaseInsensitive)) {
        return {};
    }
    return QStringLiteral("The routine %1 does not fit the event %2").arg(existing, row.name);
}

QString TIDEInspector::nameClash(QObject *first, const QString &name) const
{
    Component *component = Component::fromObject(first);
    // Keeping the component's own name, in any case, is never a clash.
    if (!m_codeHook || !component || component->name().compare(name, Qt::CaseInsensitive) == 0)
        return {};
    const QString routine = m_codeHook->existingHandler(rootOf(first), name);
    if (routine.isEmpty())
        return {};
    return QStringLiteral("\"%1\" names a routine of the form's unit and cannot name a component")
        .arg(routine);
}

QStringList TIDEInspector::choices(const QString &name) const
{
    const InspectorRow *row = findRow(name);
    QObject *first = liveSelection().value(0);
    if (!row || !first)
        return {};
    QStringList texts;
    switch (row->kind) {
    case RowKind::Boolean:
    case RowKind::SetElement: return {QStringLiteral("False"), QStringLiteral("True")};
    case RowKind::Enumeration: {
        const QMetaEnum e = row->property.enumerator();
        for (int i = 0; i < e.keyCount(); ++i)
            texts << QString::fromLatin1(e.key(i));
        return texts;
    }
    case RowKind::Colour: return namedColours();
    case RowKind::Reference:
        // References offer texts from the project's files for the property; setReference maps the
        // chosen text back to its object.
        for (const ReferenceChoice &choice : referenceChoices(m_files, first, row->property))
            texts << choice.text;
        return texts;
    case RowKind::Event: {
        for (const PublishedEvent &event : m_events) {
            // Event choices are the unit's routines that fit the event's parameters.
            if (event.name == row->name)
                return fittingRoutines(event);
        }
        return {};
    }
    default: return {};
    }
}

bool TIDEInspector::setReference(const QString &name, const QString &choiceText)
{
    const InspectorRow *row = findRow(name);
    QObject *first = liveSelection().value(0);
    if (!row || !first || row->kind != RowKind::Reference)
        return false;
    // The path is resolved to the property at its end, which objectValueFor needs in order to wrap
    // the object.
    const auto target = resolvePropertyPath(first, row->path);
    if (!target)
        return false;
    // Blank text clears the reference.
    if (choiceText.trimmed().isEmpty())
        return applyValue(*row, objectValueFor(target->property, nullptr));
    // Text is matched to a choice ignoring case; text that matches none changes nothing.
    for (const ReferenceChoice &choice : referenceChoices(m_files, first, row->property)) {
        if (choice.text.compare(choiceText.trimmed(), Qt::CaseInsensitive) == 0)
            return applyValue(*row, objectValueFor(target->property, choice.object));
    }
    return false;
}

bool TIDEInspector::openDialog(const QString &name)
{
    const InspectorRow *row = findRow(name);
    QObject *first = liveSelection().value(0);
    if (!row || !first)
        return false;
    try {
        // A registered editor class goes before the inspector's own dialog. Exceptions are logged,
        // not shown, and answer false.
        if (const QMetaObject *editor = dialogEditorClass(first->metaObject(), *row))
            return runRegisteredEditor(editor, *row);
        if (hasOwnDialog(*row))
            return runOwnDialog(*row);
    } catch (const std::exception &e) {
        qWarning("Property editor of %s failed: %s", qPrintable(name), e.what());
    }
    return false;
}

bool TIDEInspector::runRegisteredEditor(const QMetaObject *editorClass, const InspectorRow &row)
{
    // The editor is made from its class and deleted on return; a class that is no TPropertyEditor
    // answers false.
    std::unique_ptr<QObject> instance(editorClass->newInstance());
    auto *editor = qobject_cast<TPropertyEditor *>(instance.get());
    if (!editor)
        return false;
    const QList<QObject *> objects = liveSelection();
    // openDialog has already checked that the selection has a first object.
    QObject *first = objects.first();
    editor->Objects = objects;
    editor->PropertyName = row.name;
    const QVariant current = readPropertyPath(first, row.path);
    // A property holding a QObject is edited in place by the editor and recorded as one step. Any
    // other value comes back in Value and is converted from its text, like typed input.
    QObject *valueObject = (row.property.metaType().flags() & QMetaType::PointerToQObject)
                               ? qvariant_cast<QObject *>(current)
                               : nullptr;
    if (valueObject) {
        editor->Value = QVariant::fromValue(valueObject);
        return recordDialogEdit(row, [&] { return editor->Execute(this); });
    }
    editor->Value = current;
    if (!editor->Execute(this))
        return false;
    return applyValue(row, rowValueFromText(first, row, editor->Value.toString()));
}

bool TIDEInspector::runOwnDialog(const InspectorRow &row)
{
    QObject *first = liveSelection().value(0);
    switch (row.kind) {
    case RowKind::Colour: {
        const auto text = askColour(this, readPropertyPath(first, row.path).toInt());
        // The chosen colour comes back as text and goes through setValueText like a typed colour.
        return text && setValueText(rowKey(row), *text);
    }
    case RowKind::StringList: {
        const auto lines = askStrings(this, row.name,
                                      readPropertyPath(first, row.path).toStringList());
        return lines && applyValue(row, *lines);
    }
    case RowKind::SubObject: {
        // askFont answers the chosen sub-properties by name; each is written under the font's path
        // on every selected object, within one recorded step.
        QObject *font = qvariant_cast<QObject *>(readPropertyPath(first, row.path));
        const auto chosen = askFont(this, font);
        if (!chosen)
            return false;
        const QList<QObject *> objects = liveSelection();
        return recordDialogEdit(row, [&] {
            for (QObject *object : objects) {
                for (auto it = chosen->cbegin(); it != chosen->cend(); ++it)
                    writePropertyPath(object, row.path + u'.' + it.key(), it.value());
            }
            return true;
        });
    }
    case RowKind::Collection: {
        // The collection's dialog edits it in place; a null collection opens nothing.
        QObject *collection = qvariant_cast<QObject *>(readPropertyPath(first, row.path));
        if (!collection)
            return false;
        return recordDialogEdit(row, [&] { return editCollection(this, row.name, collection); });
    }
    default: return false;
    }
}

QStringList TIDEInspector::fittingRoutines(const PublishedEvent &event) const
{
    QObject *first = liveSelection().value(0);
    // Both the code hook and a selection are needed; routines come from the unit of the first
    // object's form.
    return m_codeHook && first ? m_codeHook->compatibleHandlers(rootOf(first), event.parameters)
                               : QStringList();
}

QString TIDEInspector::newHandlerName(const QString &event) const
{
    QObject *first = liveSelection().value(0);
    const Component *component = Component::fromObject(first);
    const QString name = component ? component->name() : QString();
    // Without a code hook, the name is the component's name plus the event without its first two
    // characters, unnumbered.
    return m_codeHook ? platform::newHandlerName(*m_codeHook, rootOf(first), name, event)
                      : name + event.mid(2);
}

void TIDEInspector::activateEvent(const QString &event)
{
    const InspectorRow *row = findRow(event);
    if (!row || row->kind != RowKind::Event)
        return;
    // The shown text is the bound routine. An empty or mixed value gets a fresh name, so
    // double-clicking an unbound event creates and shows a new handler.
    const QString routine = valueText(event);
    try {
        bindHandler(*row, routine.isEmpty() ? newHandlerName(event) : routine);
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
}

bool TIDEInspector::bindHandler(const InspectorRow &row, const QString &routine)
{
    const QList<QObject *> objects = liveSelection();
    const auto published = std::find_if(m_events.cbegin(), m_events.cend(),
                                        [&](const auto &e) { return e.name == row.name; });
    if (!m_codeHook || objects.isEmpty() || published == m_events.cend())
        return false;
    QObject *form = rootOf(objects.first());
    // ensureHandler writes the stub when the unit lacks the routine, and answers the unit's
    // spelling, which is what gets bound.
    const QString name = ensureHandler(*m_codeHook, form, routine, published->parameters);
    if (name.isEmpty())
        return false;
    // The designer is asked only when the binding differs or several objects share it; each object
    // is then bound to the same routine.
    if (eventHandlerOf(objects.first(), row.name) != name || objects.size() > 1)
        changeEvent(objects, row.name, name);
    // The routine is brought into view even when the binding was already in place.
    m_codeHook->showHandler(form, name);
    return true;
}

void TIDEInspector::onItemDoubleClicked(QTreeWidgetItem *item, int)
{
    const InspectorRow *row = rowOf(item);
    if (!row)
        return;
    try {
        if (row->kind == RowKind::Event)
            activateEvent(row->name);
        else if (row->kind == RowKind::Boolean || row->kind == RowKind::SetElement)
            setValueText(rowKey(*row), item->text(1) == QLatin1String("True")
                                           ? QStringLiteral("False")
                                           : QStringLiteral("True"));
    } catch (const std::exception &e) {
        // Failures are logged and do not leave the handler.
        qWarning("Inspector: %s", e.what());
    }
}

} // namespace quenvaris::platform
