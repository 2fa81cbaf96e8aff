/*
 * Holds the editing state of one form component: its selection, an undo stack, the last error and
 * the operations the surface and commands call. Most edits change the live components first and
 * then push a step recording them. Geometry, property, insert and z-order steps carry names and
 * values, while structural edits and edits done by editors carry the whole form text before and
 * after, taken by formText. Steps refer to components by name, the empty name standing for the
 * form, so componentByName finds them again after a rebuild frees and re-creates them. Failures go
 * through fail or reportError, which keep the message for lastError and emit errorOccurred.
 */
#include "FormDesigner.h"

#include "platform/ide/designer/ComponentEditor.h"
#include "DesignerCommands.h"
#include "PasteText.h"
#include "PropertySheet.h"
#include "RectRules.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ide/hooks/CodeHook.h"
#include "platform/ide/hooks/EventHandlers.h"
#include "platform/ide/hooks/NameRules.h"
#include "platform/ide/project/ScriptFormBase.h"
#include "platform/core/Component.h"
#include "platform/core/PublishedProperties.h"
#include "platform/streaming/FormNode.h"
#include "platform/streaming/ComponentReader.h"
#include "platform/streaming/ComponentText.h"
#include "platform/streaming/ComponentWriter.h"
#include "platform/streaming/FormWriter.h"
#include "platform/streaming/StoredTabOrder.h"
#include "platform/streaming/StreamError.h"

#include <QApplication>
#include <QClipboard>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace quenvaris::platform {

// Null settings fall back to a default set, so the designer always holds settings; the selection
// starts as the form alone.
TIDEFormDesigner::TIDEFormDesigner(Component *form,
                                   std::shared_ptr<const DesignerSettings> settings,
                                   QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_settings(settings ? std::move(settings) : std::make_shared<DesignerSettings>())
    , m_undoStack(new QUndoStack(this))
    , m_selection(form)
{}

TIDEFormDesigner::~TIDEFormDesigner() = default;

QWidget *TIDEFormDesigner::formWidget() const
{
    // Null when the form's object is not a widget; the surface then shows an empty desk.
    return qobject_cast<QWidget *>(m_form->object());
}

Component *TIDEFormDesigner::componentByName(const QString &name) const
{
    // The empty name is how steps and selectedNames refer to the form; see nameOf.
    if (name.isEmpty())
        return m_form;
    // Owned components are looked up first, so one that shares the form's name wins over the form.
    if (Component *owned = m_form->findComponent(name))
        return owned;
    // A rename of the form itself names it by its old and new names.
    return m_form->name().compare(name, Qt::CaseInsensitive) == 0 ? m_form : nullptr;
}

QString TIDEFormDesigner::nameOf(const Component *component) const
{
    // Inverse of componentByName: the form gets the empty name, so a reference to it survives a
    // rename of the form.
    return component == m_form ? QString() : component->name();
}

bool TIDEFormDesigner::isEditable(Component *component) const
{
    // Only components owned directly by the form, and not sub-components, pass; the form itself
    // fails this test, which is why selection code checks for it separately. A hook, when set,
    // receives this answer and may overrule it.
    const bool kitAnswer = component && component->owner() == m_form
                           && !component->isSubComponent();
    return hooks.OnComponentEditable ? hooks.OnComponentEditable(component, kitAnswer) : kitAnswer;
}

// Keeps the message for lastError, emits it, and answers false so a failing operation can end in
// return fail(message); reportError does the same for paths that return nothing.
bool TIDEFormDesigner::fail(const QString &message)
{
    m_lastError = message;
    emit errorOccurred(message);
    return false;
}

void TIDEFormDesigner::reportError(const QString &message)
{
    m_lastError = message;
    emit errorOccurred(message);
}

bool TIDEFormDesigner::acceptsControls(Component *component) const
{
    // The form always accepts controls and null never does; this line answers both cases.
    if (!component || component == m_form)
        return component != nullptr;
    auto *widget = qobject_cast<QWidget *>(component->object());
    if (!widget)
        return false;
    // When set, the hook decides for every widget component. Otherwise a widget counts only if it
    // already holds a component widget among its children, so an empty container is not picked as
    // a paste target.
    if (hooks.AcceptsControls)
        return hooks.AcceptsControls(component);
    for (QObject *child : widget->children()) {
        if (child->isWidgetType() && Component::fromObject(child))
            return true;
    }
    return false;
}

void TIDEFormDesigner::openEditor(Component *component)
{
    if (!component)
        return;
    select(component);
    try {
        // The registry is asked only when no HasEditor hook is set; with that hook, editing
        // happens only through EditComponent, and without EditComponent nothing is edited.
        TIDEComponentEditor *registered = hooks.HasEditor ? nullptr : GetComponentEditor(component);
        const bool hasEditor = hooks.HasEditor ? hooks.HasEditor(component)
                                         : registered && registered->HasEditor();
        if (hasEditor) {
            // The form text is recorded before the editor runs; a later notifyChanged turns that
            // baseline into one undo step spanning the editor's changes.
            markBaseline();
            if (hooks.EditComponent)
                hooks.EditComponent(component);
            else if (registered)
                registered->Edit();
        } else if (hooks.DefaultEvent) {
            hooks.DefaultEvent(component);
        } else {
            openDefaultHandler(component);
        }
    } catch (const std::exception &e) {
        // Editors and hooks may throw; the error is reported here and not passed up to the caller.
        reportError(QString::fromUtf8(e.what()));
    }
}

void TIDEFormDesigner::openDefaultHandler(Component *component)
{
    // A code hook is needed to reach the unit's routines; the form itself gets no default handler
    // here.
    if (!m_codeHook || component == m_form)
        return;
    const std::optional<PublishedEvent> event = defaultEvent(component->object()->metaObject());
    if (!event)
        return;
    QObject *form = m_form->object();
    QString routine = component->eventHandler(event->name);
    // An already bound routine is reused; otherwise a new name is made from the component and
    // event names.
    if (routine.isEmpty())
        routine = newHandlerName(*m_codeHook, form, component->name(), event->name);
    // ensureHandler answers the routine's name, or an empty one if it provides none. The binding
    // is changed only when it differs, and that change goes through changeProperty, so it is
    // recorded as a property step.
    const QString name = ensureHandler(*m_codeHook, form, routine, event->parameters);
    if (name.isEmpty())
        return;
    if (component->eventHandler(event->name) != name)
        changeProperty({component}, event->name, name);
    // The routine is shown even when the binding was already right.
    m_codeHook->showHandler(form, name);
}

// --- Selection -------------------------------------------------------------------------------

QList<Component *> TIDEFormDesigner::selection() const
{
    return m_selection.components();
}

bool TIDEFormDesigner::isSelected(const Component *component) const
{
    return m_selection.contains(component);
}

Component *TIDEFormDesigner::singleSelected() const
{
    const QList<Component *> selected = selection();
    // Null for an empty selection or several selected components; the form selected alone counts
    // as single.
    return selected.size() == 1 ? selected.front() : nullptr;
}

void TIDEFormDesigner::select(Component *component, bool toggle)
{
    // The form is selectable although isEditable rejects it; anything else must pass isEditable.
    if (!component || (component != m_form && !isEditable(component)))
        return;
    if (!toggle) {
        // Selecting what is already the only selection emits nothing.
        if (m_selection.isOnly(component))
            return;
        m_selection.set({component});
    } else if (component == m_form) {
        return;
    } else {
        m_selection.toggle(component);
    }
    emit selectionChanged();
}

void TIDEFormDesigner::setSelection(const QList<Component *> &components)
{
    QList<Component *> allowed;
    for (Component *component : components) {
        // Components that cannot be selected are dropped without notice; selectionChanged is
        // emitted even when the result is empty or unchanged.
        if (component && (component == m_form || isEditable(component)))
            allowed.append(component);
    }
    m_selection.set(allowed);
    emit selectionChanged();
}

void TIDEFormDesigner::selectNames(const QStringList &names)
{
    QList<Component *> components;
    for (const QString &name : names) {
        // Names that no longer resolve, such as those of components freed since, are skipped.
        if (Component *component = componentByName(name))
            components.append(component);
    }
    setSelection(components);
}

QStringList TIDEFormDesigner::selectedNames() const
{
    QStringList names;
    // The form shows up as an empty string, which selectNames maps back to the form.
    for (Component *component : selection())
        names.append(nameOf(component));
    return names;
}

void TIDEFormDesigner::selectAll()
{
    QList<Component *> all;
    // The form itself is not included, and isEditable leaves out sub-components, so select all
    // selects only the components the form owns directly.
    for (Component *component : m_form->components()) {
        if (isEditable(component))
            all.append(component);
    }
    setSelection(all);
}

void TIDEFormDesigner::clearSelection()
{
    setSelection({});
}

// Reduces the selection to components that no selected ancestor widget already covers, so moving
// or copying a panel and its child handles the child once, along with the panel.
QList<Component *> TIDEFormDesigner::topLevelSelection() const
{
    QList<Component *> selected = selection();
    selected.removeAll(m_form);
    QList<Component *> result;
    for (Component *component : selected) {
        bool inside = false;
        auto *widget = qobject_cast<QWidget *>(component->object());
        for (QWidget *up = widget ? widget->parentWidget() : nullptr; up && !inside;
             up = up->parentWidget())
            inside = isSelected(Component::fromObject(up)) && up != m_form->object();
        if (!inside)
            result.append(component);
    }
    return result;
}

// --- Geometry --------------------------------------------------------------------------------

QPoint TIDEFormDesigner::snapped(QPoint point) const
{
    // Snapping depends on the option; snappedToGrid ignores it and is what alignToGrid uses.
    if (!options().snapToGrid)
        return point;
    return snappedToGrid(point);
}

QPoint TIDEFormDesigner::snappedToGrid(QPoint point) const
{
    return platform::snappedToGrid(point, options().gridSize);
}

QRect TIDEFormDesigner::bounds(Component *component)
{
    // Widgets report geometry relative to their parent; windowless components are an IconSize
    // square at their design position.
    if (auto *widget = qobject_cast<QWidget *>(component->object()))
        return widget->geometry();
    return {component->designPosition(), QSize(IconSize, IconSize)};
}

QRect TIDEFormDesigner::boundsOnForm(Component *component) const
{
    auto *widget = qobject_cast<QWidget *>(component->object());
    if (!widget)
        return bounds(component);
    // The form's own bounds start at its origin rather than its place on the desk; other widgets
    // are mapped up through their parents into form coordinates.
    if (widget == formWidget())
        return {QPoint(0, 0), widget->size()};
    return {widget->mapTo(formWidget(), QPoint(0, 0)), widget->size()};
}

void TIDEFormDesigner::applyBounds(Component *component, QRect r)
{
    QObject *object = component->object();
    // Windowless components only move; the size in r is ignored for them.
    if (!object->isWidgetType()) {
        component->setDesignPosition(r.topLeft());
        return;
    }
    // The form is sized by its client area and never moved here; the position in r is ignored for
    // it.
    if (component == m_form) {
        object->setProperty("ClientWidth", r.width());
        object->setProperty("ClientHeight", r.height());
        return;
    }
    // Geometry is set through the published Left, Top, Width and Height properties, and settle
    // then calls the component's loaded().
    object->setProperty("Left", r.left());
    object->setProperty("Top", r.top());
    object->setProperty("Width", r.width());
    object->setProperty("Height", r.height());
    settle(component);
}

void TIDEFormDesigner::settle(Component *component)
{
    // Applies only to widget components other than the form.
    if (component && component != m_form && component->object()->isWidgetType())
        component->loaded();
}

bool TIDEFormDesigner::setBounds(const QList<Component *> &components, const QList<QRect> &rects,
                                 const QString &stepName)
{
    std::vector<GeometryCommand::Entry> entries;
    // Components and rects are paired by index; extra items on either list are ignored.
    for (qsizetype i = 0; i < components.size() && i < rects.size(); ++i) {
        Component *component = components[i];
        QRect wanted = rects[i];
        // Windowless components keep their icon size, whatever size is asked for.
        if (component->isWindowless())
            wanted.setSize(QSize(IconSize, IconSize));
        const QRect old = bounds(component);
        // Unchanged components stay out of the step; if none changed, no step is pushed and the
        // call still succeeds.
        if (old != wanted)
            entries.push_back({nameOf(component), old, wanted});
    }
    if (entries.empty())
        return true;
    // For example, moving a button at (10,10,75,25) by (8,0) records old (10,10,75,25) and new
    // (18,10,75,25), and applies the new bounds through the name looked up again.
    for (const GeometryCommand::Entry &entry : entries)
        applyBounds(componentByName(entry.component), entry.newBounds);
    // QUndoStack::push runs the command's redo at once, on top of the change already applied
    // above.
    m_undoStack->push(new GeometryCommand(this, stepName, std::move(entries)));
    emit formChanged();
    return true;
}

bool TIDEFormDesigner::moveSelection(QPoint delta)
{
    if (lockControls()) {
        // The user locked them: keys and drags leave them be without a word.
        m_lastError = QStringLiteral("The controls are locked");
        return false;
    }
    QList<Component *> targets = topLevelSelection();
    QList<QRect> rects;
    for (Component *component : targets)
        rects.append(bounds(component).translated(delta));
    return setBounds(targets, rects, QStringLiteral("Move"));
}

bool TIDEFormDesigner::resizeSelection(QSize delta)
{
    if (lockControls()) {
        // The user locked them: keys and drags leave them be without a word.
        m_lastError = QStringLiteral("The controls are locked");
        return false;
    }
    QList<Component *> targets;
    QList<QRect> rects;
    for (Component *component : topLevelSelection()) {
        if (component->isWindowless())
            continue;
        QRect r = bounds(component);
        // Each side keeps at least 1 pixel; a 20-pixel-wide control shrunk by 30 becomes 1 pixel
        // wide.
        r.setSize(QSize(std::max(1, r.width() + delta.width()),
                        std::max(1, r.height() + delta.height())));
        targets.append(component);
        rects.append(r);
    }
    return setBounds(targets, rects, QStringLiteral("Resize"));
}

bool TIDEFormDesigner::align(HorizontalAlign horizontal, VerticalAlign vertical)
{
    const QList<Component *> targets = topLevelSelection();
    // An empty selection is a successful no-op.
    if (targets.isEmpty())
        return true;
    QList<QRect> rects;
    QList<QSize> parentSizes;
    for (Component *component : targets) {
        rects.append(bounds(component));
        auto *widget = qobject_cast<QWidget *>(component->object());
        // Each target is paired with its parent widget's size for alignedRects; a windowless
        // component is paired with the form's size.
        QWidget *parent = widget ? widget->parentWidget() : formWidget();
        parentSizes.append(parent ? parent->size() : QSize());
    }
    return setBounds(targets, alignedRects(rects, parentSizes, horizontal, vertical),
                     QStringLiteral("Align"));
}

bool TIDEFormDesigner::size(SizeRule width, SizeRule height, int fixedWidth, int fixedHeight)
{
    QList<Component *> targets;
    QList<QRect> rects;
    for (Component *component : topLevelSelection()) {
        // Windowless components have a fixed size and are left out of sizing.
        if (!component->isWindowless()) {
            targets.append(component);
            rects.append(bounds(component));
        }
    }
    if (targets.isEmpty())
        return true;
    return setBounds(targets, sizedRects(rects, width, height, fixedWidth, fixedHeight),
                     QStringLiteral("Size"));
}

bool TIDEFormDesigner::alignToGrid()
{
    const QList<Component *> targets = topLevelSelection();
    QList<QRect> rects;
    for (Component *component : targets) {
        const QRect r = bounds(component);
        // Only the top-left snaps to the grid; the size is kept.
        rects.append(QRect(snappedToGrid(r.topLeft()), r.size()));
    }
    return setBounds(targets, rects, QStringLiteral("Align to grid"));
}

bool TIDEFormDesigner::bringToFront()
{
    QStringList names;
    for (Component *component : topLevelSelection()) {
        // Windowless components have no stacking order, so only widget components are named.
        if (!component->isWindowless())
            names.append(component->name());
    }
    if (names.isEmpty())
        return true;
    // Nothing is restacked before this line; QUndoStack::push runs the command's redo straight
    // away.
    m_undoStack->push(new ZOrderCommand(this, QStringLiteral("Bring to front"), names, true));
    return true;
}

bool TIDEFormDesigner::sendToBack()
{
    QStringList names;
    for (Component *component : topLevelSelection()) {
        if (!component->isWindowless())
            names.append(component->name());
    }
    if (names.isEmpty())
        return true;
    // Lowered one after the other, the first selected ends up lowest.
    std::reverse(names.begin(), names.end());
    m_undoStack->push(new ZOrderCommand(this, QStringLiteral("Send to back"), names, false));
    return true;
}

// --- Tab order -------------------------------------------------------------------------------

QList<Component *> TIDEFormDesigner::tabOrder(Component *parent) const
{
    // A null parent means the form; a parent that is not a widget has no tab order.
    auto *container = qobject_cast<QWidget *>((parent ? parent : m_form)->object());
    QList<Component *> controls;
    if (!container)
        return controls;
    for (QObject *child : container->children()) {
        Component *component = Component::fromObject(child);
        // Only direct child widgets that are editable components and keep the tab-order property
        // are listed, so nested controls are not part of this container's order.
        if (child->isWidgetType() && component && isEditable(component)
            && isKeptProperty(child->metaObject(), kTabOrderProperty))
            controls.append(component);
    }
    // stable_sort keeps the children's current order among controls the comparison finds equal.
    std::stable_sort(controls.begin(), controls.end(), beforeInTabOrder);
    return controls;
}

bool TIDEFormDesigner::setTabOrder(const QList<Component *> &ordered)
{
    // The whole reorder becomes one form-text step: the baseline first, then positions 0, 1, 2 and
    // so on stored in list order, then notifyChanged. The call always answers true.
    markBaseline();
    for (qsizetype i = 0; i < ordered.size(); ++i)
        ordered[i]->keepProperty(kTabOrderProperty, Value::ofInteger(i));
    notifyChanged(QStringLiteral("Tab order"));
    return true;
}

// --- Properties ------------------------------------------------------------------------------

namespace {

// A reference is kept in a step by the name of the referenced component.
QVariant storable(TIDEFormDesigner *designer, Component *component, const QString &path,
                  const QVariant &value)
{
    // Values of non-reference properties are stored as they are.
    if (!PropertySheet::isReference(component, path))
        return value;
    // Only a QObject pointer held directly in the variant is recognised; any other value is
    // treated as no object.
    QObject *object = value.metaType().flags().testFlag(QMetaType::PointerToQObject)
                          ? *static_cast<QObject *const *>(value.constData())
                          : nullptr;
    Component *target = Component::fromObject(object);
    if (!target)
        return QString();
    // A component of another form of the project is kept by pointer: names are per form.
    if (designer->componentByName(designer->nameOf(target)) != target)
        return QVariant::fromValue(QPointer<QObject>(object));
    return designer->nameOf(target);
}

} // namespace

bool TIDEFormDesigner::changeProperty(const QList<Component *> &components, const QString &path,
                                      const QVariant &value)
{
    if (components.isEmpty())
        return false;
    // Names and event-handler values are checked against the naming rules before anything is
    // written; a refusal fails the whole change.
    const bool isName = path.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0;
    const QString refusal = isName ? componentNameRefusal(value.toString())
                            : PropertySheet::isEvent(components.first(), path)
                                ? handlerNameRefusal(value.toString())
                                : QString();
    if (!refusal.isEmpty())
        return fail(refusal);
    std::vector<PropertyChangeCommand::Entry> entries;
    std::vector<Component *> changed;
    try {
        for (Component *component : components) {
            // For each component the old value is read, the new one written, the component
            // settled, and the value read back, so the step holds what the component actually
            // kept, which may differ from value.
            const QVariant old = PropertySheet::read(component, path);
            PropertyChangeCommand::Entry entry;
            entry.component = nameOf(component);
            entry.oldValue = storable(this, component, path, old);
            auto *form = qobject_cast<TScriptForm *>(component->object());
            // A script form's saved-properties state is captured before and after the write and
            // carried in the step.
            if (form) {
                entry.keepsSaveProps = true;
                entry.saveBefore = form->SaveProps();
            }
            PropertySheet::write(component, path, value);
            settle(component);
            // changed lists only components already written, so the rollback below touches no
            // others.
            changed.push_back(component);
            entry.newValue = storable(this, component, path, PropertySheet::read(component, path));
            if (form)
                entry.saveAfter = form->SaveProps();
            entries.push_back(std::move(entry));
        }
    } catch (const std::exception &e) {
        // Back to the values before, as far as the components take them.
        for (size_t i = changed.size(); i-- > 0;) {
            // Rolls back in reverse order of writing.
            try {
                QVariant old = entries[i].oldValue;
                // Stored references are names or pointers; referencedObject turns them back into
                // an object before writing.
                if (PropertySheet::isReference(changed[i], path))
                    old = QVariant::fromValue(referencedObject(this, old));
                PropertySheet::write(changed[i], path, old);
                if (auto *form = qobject_cast<TScriptForm *>(changed[i]->object()))
                    form->setSaveProps(entries[i].saveBefore);
            } catch (const std::exception &) {
                // Whatever it kept is what it shows; the first error is the one reported.
            }
        }
        return fail(QString::fromUtf8(e.what()));
    }
    // A step is pushed only if some component's stored value really changed; writing the same
    // value answers true with no step.
    const bool anyChange = std::any_of(entries.begin(), entries.end(), [](const auto &entry) {
        return entry.oldValue != entry.newValue;
    });
    if (!anyChange)
        return true;
    m_undoStack->push(new PropertyChangeCommand(this, path, std::move(entries)));
    emit formChanged();
    return true;
}

bool TIDEFormDesigner::recordEdit(const QString &stepName, const std::function<bool()> &edit)
{
    // The edit runs between two whole-form snapshots, and the step reselects the names that were
    // selected before the edit.
    const QString before = formText();
    const QStringList selected = selectedNames();
    bool changed = false;
    try {
        changed = edit();
    } catch (const std::exception &e) {
        // Back to the form as it was: what the edit did before it failed goes.
        try {
            // Rebuilding from the text before the edit frees what the edit created and restores
            // the form's components.
            rebuild(before, nullptr);
            selectNames(selected);
        } catch (const std::exception &) {
            // The first error is the one reported.
        }
        emit formChanged();
        return fail(QString::fromUtf8(e.what()));
    }
    const QString after = formText();
    // An edit that reports no change, or whose change left the form text the same, pushes nothing
    // and answers false.
    if (!changed || after == before)
        return false;
    m_undoStack->push(new FormTextCommand(this, stepName, before, after, selected, selected));
    emit formChanged();
    return true;
}

void TIDEFormDesigner::beginStep(const QString &stepName)
{
    // Each beginStep must be paired with an endStep; steps pushed between them undo and redo as
    // one.
    m_undoStack->beginMacro(stepName);
}

void TIDEFormDesigner::endStep()
{
    m_undoStack->endMacro();
}

void TIDEFormDesigner::markBaseline()
{
    // Taken before an edit that does not record itself; the next notifyChanged uses it up.
    m_baseline = formText();
}

void TIDEFormDesigner::notifyChanged(const QString &stepName)
{
    try {
        const QString after = formText();
        // Without a baseline, the step goes from the current text to itself and changes nothing.
        // The baseline is cleared once read, so it serves one notification only.
        const QString before = m_baseline.isNull() ? after : m_baseline;
        m_baseline.clear();
        const QStringList selected = selectedNames();
        m_undoStack->push(new FormTextCommand(this, stepName, before, after, selected, selected));
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    }
    // formChanged is emitted even when recording the step failed.
    emit formChanged();
}

// --- Structure -------------------------------------------------------------------------------

QString TIDEFormDesigner::formText() const
{
    return writeComponentText(m_form);
}

QString TIDEFormDesigner::uniqueName(const QString &className, const QStringList &alsoTaken) const
{
    QString base = className;
    // A leading T followed by a capital is dropped: TButton gives Button1, Button2 and so on,
    // while Tab stays Tab1 and T gives T1.
    if (base.size() > 1 && base.front() == QLatin1Char('T') && base.at(1).isUpper())
        base.remove(0, 1);
    // Counts up from 1 until the name is free among the form's components, the extra names and the
    // form's own name; the last two are compared case-insensitively.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!m_form->findComponent(name) && !alsoTaken.contains(name, Qt::CaseInsensitive)
            && m_form->name().compare(name, Qt::CaseInsensitive) != 0)
            return name;
    }
}

QList<Component *> TIDEFormDesigner::rebuild(const QString &text, Component *parent)
{
    QList<Component *> created;
    if (!parent) {
        // Whole-form rebuild: the selection is emptied first because its components are about to
        // be freed.
        m_selection.reset();
        const std::vector<Component *> owned = m_form->components();
        // Frees, last first, only the components the form owns directly, skipping sub-components.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
            if (!(*it)->isSubComponent() && (*it)->owner() == m_form)
                (*it)->free();
        }
        // The text is read into the existing form object, and every component of the form
        // afterwards counts as created.
        readComponentText(text, m_form);
        for (Component *component : m_form->components())
            created.append(component);
    } else {
        // Partial rebuild, as for paste: the text's blocks are read as new components owned by the
        // form, under the parent's widget (null when the parent is not a widget).
        const std::vector<ObjectNode> blocks = parseBlocks(text);
        auto *parentWidget = qobject_cast<QWidget *>(parent->object());
        try {
            const std::vector<Component *> read = readComponentBlocks(blocks, m_form,
                                                                      parentWidget);
            created = QList<Component *>(read.begin(), read.end());
        } catch (const StreamError &e) {
            // Stream errors are tagged with Clipboard as their source in the message.
            throw e.inFile(QStringLiteral("Clipboard"));
        }
    }
    // Widgets made under a form that is shown stay hidden until shown; shown now, the surface
    // looks as it did when the form was opened. A control the text itself hid stays hidden.
    for (Component *component : std::as_const(created))
        showControls(component);
    return created;
}

void TIDEFormDesigner::showControls(Component *component)
{
    // Controls show themselves in the designer when they join a parent, but a parent that is
    // shown already leaves them marked hidden: they are drawn by no one and no click finds them.
    auto *top = qobject_cast<QWidget *>(component->object());
    if (!top)
        return;
    QList<QWidget *> widgets{top};
    for (QWidget *inner : top->findChildren<QWidget *>()) {
        // Nested component widgets are included; a control's plain internal child widgets are left
        // alone.
        if (Component::fromObject(inner))
            widgets.append(inner);
    }
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->testAttribute(Qt::WA_WState_Hidden))
            continue;
        widget->setAttribute(Qt::WA_WState_Visible, false);
        widget->show();
    }
}

Component *TIDEFormDesigner::insertComponent(const QMetaObject *componentClass, Component *parent,
                                             QRect place)
{
    const QString className = Component::classNameOf(componentClass);
    Component *component = nullptr;
    try {
        // The component is created owned by the form and named before it is placed, so its name
        // can serve as its caption below.
        component = ClassRegistry::instance().create(className, m_form);
        component->setName(uniqueName(className));
        if (auto *widget = qobject_cast<QWidget *>(component->object())) {
            QWidget *container = qobject_cast<QWidget *>((parent ? parent : m_form)->object());
            widget->setParent(container);
            QRect r = place;
            // A place 1 pixel or less across, as a click gives, takes the widget's own size, or
            // 100 x 30 when that size is invalid or empty.
            if (r.width() <= 1 || r.height() <= 1)
                r.setSize(widget->size().isValid() && !widget->size().isEmpty() ? widget->size()
                                                                                 : QSize(100, 30));
            // A new control shows its name, as in the other form designers, where its size
            // leaves room for it or grows to it (a lamp's caption would only be cut off).
            const bool room = widget->property("AutoSize").toBool()
                              || r.width()
                                     > widget->fontMetrics().horizontalAdvance(component->name())
                                           + 8;
            // Caption and Text are each filled only when the widget has that string property and
            // it is empty. For example, Button1 on a 75-pixel-wide button fits when the name's
            // advance is under 67 pixels.
            for (const char *textProperty : {"Caption", "Text"}) {
                const QVariant current = widget->property(textProperty);
                if (room && current.typeId() == QMetaType::QString && current.toString().isEmpty())
                    widget->setProperty(textProperty, component->name());
            }
            applyBounds(component, r);
            widget->show();
        } else {
            // Windowless components take only the top-left of the place.
            component->setDesignPosition(place.topLeft());
        }
        // The step carries the component's own text block, its parent's name (empty for the form)
        // and its name.
        const QString text = writeFormText(findNode(componentTree(m_form), component->name()));
        const QString parentName = parent && parent != m_form ? parent->name() : QString();
        const QString stepName = QStringLiteral("Insert %1").arg(component->name());
        m_undoStack->push(new InsertCommand(this, stepName, parentName, text, {component->name()}));
    } catch (const std::exception &e) {
        // Any failure frees the half-made component, reports the error and answers null.
        if (component)
            component->free();
        fail(QString::fromUtf8(e.what()));
        return nullptr;
    }
    // The new component becomes the only selection.
    setSelection({component});
    emit formChanged();
    return component;
}

bool TIDEFormDesigner::deleteSelection()
{
    return removeSelection(QStringLiteral("Delete"));
}

bool TIDEFormDesigner::removeSelection(const QString &stepName)
{
    // Children of selected parents are not listed separately.
    const QList<Component *> targets = topLevelSelection();
    if (targets.isEmpty())
        return true;
    try {
        const QString before = formText();
        const QStringList selected = selectedNames();
        QStringList names;
        for (Component *component : targets)
            names.append(component->name());
        // The selection is emptied before freeing so it never holds freed components. Each name is
        // looked up again just before its free, so a component already gone is skipped.
        m_selection.reset();
        for (const QString &name : names) {
            if (Component *component = componentByName(name))
                component->free();
        }
        const QString after = formText();
        // The step's selection after the delete is empty, matching the emptied selection.
        m_undoStack->push(new FormTextCommand(this, stepName, before, after, selected, {}));
    } catch (const std::exception &e) {
        // A failure is reported, but the call still answers true and emits both change signals.
        reportError(QString::fromUtf8(e.what()));
    }
    emit selectionChanged();
    emit formChanged();
    return true;
}

// --- Clipboard -------------------------------------------------------------------------------

void TIDEFormDesigner::moveOffOthers(const QList<Component *> &pasted)
{
    // Copies pasted where their originals (or earlier copies) stand would hide them: they move
    // together down and right by a grid step until none covers another's corner.
    QSet<QPoint> corners;
    // Corners are collected from the top-lefts of editable, non-pasted components of the same kind
    // as each pasted one: windowless ones, or widgets under the same parent.
    for (Component *pastedOne : pasted) {
        auto *widget = qobject_cast<QWidget *>(pastedOne->object());
        QObject *container = widget ? widget->parentWidget() : nullptr;
        for (Component *other : m_form->components()) {
            if (pasted.contains(other) || !isEditable(other))
                continue;
            auto *otherWidget = qobject_cast<QWidget *>(other->object());
            if (bool(widget) != bool(otherWidget)
                || (widget && otherWidget->parentWidget() != container))
                continue;
            corners.insert(bounds(other).topLeft());
        }
    }
    // The step is the grid size but at least 8; a grid of 4 moves copies by (8,8) per try.
    const int step = std::max(options().gridSize, 8);
    QPoint offset;
    auto covers = [&] {
        return std::any_of(pasted.begin(), pasted.end(), [&](Component *component) {
            return corners.contains(bounds(component).topLeft() + offset);
        });
    };
    // All copies shift by the same offset, up to 64 steps. For example, with grid 8, an original
    // at (16,16) and an earlier copy at (24,24): the offset (8,8) hits that copy, so (16,16) is
    // used.
    for (int tries = 0; tries < 64 && covers(); ++tries)
        offset += QPoint(step, step);
    if (offset.isNull())
        return;
    // Windowless copies move by design position and widgets through applyBounds; both take the
    // same offset.
    for (Component *component : pasted) {
        if (component->isWindowless())
            component->setDesignPosition(component->designPosition() + offset);
        else
            applyBounds(component, bounds(component).translated(offset));
    }
}

QString TIDEFormDesigner::selectionText() const
{
    const QList<Component *> targets = topLevelSelection();
    if (targets.isEmpty())
        return {};
    // One tree of the whole form is built, and each top-level selected component's block is
    // written from it in selection order.
    const ObjectNode tree = componentTree(m_form);
    QString text;
    for (Component *component : targets)
        text += writeFormText(findNode(tree, component->name()));
    return text;
}

void TIDEFormDesigner::copy() const
{
    const QString text = selectionText();
    // An empty selection leaves the clipboard untouched.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool TIDEFormDesigner::cut()
{
    const QString text = selectionText();
    // Nothing to cut is a success with no step.
    if (text.isEmpty())
        return true;
    QApplication::clipboard()->setText(text);
    return removeSelection(QStringLiteral("Cut"));
}

bool TIDEFormDesigner::canPaste() const
{
    // This only checks that the text looks like component blocks; the paste itself can still fail
    // while reading them.
    return looksLikeBlocks(QApplication::clipboard()->text());
}

bool TIDEFormDesigner::pasteFromClipboard()
{
    return paste(QApplication::clipboard()->text());
}

bool TIDEFormDesigner::paste(const QString &text, Component *parent)
{
    if (!parent) {
        Component *single = singleSelected();
        // With no parent given, a single selected component that accepts controls receives the
        // paste; otherwise the form does.
        parent = single && acceptsControls(single) ? single : m_form;
    }
    QString prepared;
    QStringList names;
    try {
        // preparePaste answers the text to read and fills names with the components the step will
        // hold; its errors fail the paste before anything is built.
        prepared = preparePaste(text, *this, &names);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    if (names.isEmpty())
        return fail(QStringLiteral("The text holds no components"));
    QList<Component *> created;
    QStringList dropped;
    QString stepText;
    try {
        // pasted holds every component that is new since before the read, and handlers are checked
        // on these; created, the reader's answer, is what gets moved and what is freed on failure.
        const std::vector<Component *> before = m_form->components();
        created = rebuild(prepared, parent);
        QList<Component *> pasted;
        for (Component *component : m_form->components()) {
            if (std::find(before.begin(), before.end(), component) == before.end())
                pasted.append(component);
        }
        dropped = dropMissingHandlers(pasted);
        moveOffOthers(created);
        // The step keeps the copies as they are now, in their places and with the ids they
        // were given, so that a redo brings back these very components.
        const ObjectNode tree = componentTree(m_form);
        for (const QString &name : std::as_const(names))
            stepText += writeFormText(findNode(tree, name));
    } catch (const std::exception &e) {
        // On failure the components the reader answered are freed; no step has been pushed yet.
        for (Component *component : std::as_const(created))
            component->free();
        return fail(QString::fromUtf8(e.what()));
    }
    // The parent is given by name, empty meaning the form, as in insertComponent.
    m_undoStack->push(new InsertCommand(this, QStringLiteral("Paste"),
                                        parent == m_form ? QString() : parent->name(), stepText,
                                        names));
    selectNames(names);
    emit formChanged();
    // Missing handlers do not fail the paste: it succeeds, and the dropped bindings are reported
    // afterwards.
    if (!dropped.isEmpty()) {
        reportError(QStringLiteral("The unit has no routine for these events; they were pasted "
                                   "without them:\n")
                    + dropped.join(QLatin1Char('\n')));
    }
    return true;
}

QStringList TIDEFormDesigner::dropMissingHandlers(const QList<Component *> &pasted)
{
    QStringList dropped;
    // Without a code hook nothing can be checked, and all bindings are kept.
    if (!m_codeHook)
        return dropped;
    for (Component *component : pasted) {
        const std::vector<Component::EventBinding> bindings = component->eventHandlers();
        for (const auto &[event, routine] : bindings) {
            // A binding whose routine the unit lacks is cleared on the copy and listed as
            // Component.Event = Routine.
            if (!m_codeHook->existingHandler(m_form->object(), routine).isEmpty())
                continue;
            component->setEventHandler(event, QString());
            dropped << QStringLiteral("%1.%2 = %3").arg(component->name(), event, routine);
        }
    }
    return dropped;
}

} // namespace quenvaris::platform
