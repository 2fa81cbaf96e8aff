/*
 * Implements the designer's undo steps. Each step looks its components up by name when it runs.
 * redo() and undo() wrap every apply() or revert() in the same way: a thrown std::exception goes
 * to the designer's reportError(), and formChanged is emitted after each run. Property steps merge
 * while the same property of the same components keeps changing. Z-order steps record each
 * control's upper sibling when they are built. Insert steps save the inserted components' current
 * text before freeing them. Form text steps rebuild the whole form from compressed text.
 */
#include "DesignerCommands.h"

#include <QPointer>

#include "FormDesigner.h"
#include "PasteText.h"
#include "PropertySheet.h"

#include "platform/core/Component.h"
#include "platform/ide/hooks/DesignHook.h"
#include "platform/ide/project/ScriptFormBase.h"
#include "platform/streaming/ComponentWriter.h"
#include "platform/streaming/FormWriter.h"

#include <QWidget>

namespace quenvaris::platform {

DesignerCommand::DesignerCommand(TIDEFormDesigner *designer, const QString &text,
                                 QUndoCommand *parent)
    : QUndoCommand(text, parent)
    , m_designer(designer)
{}

void DesignerCommand::redo()
{
    // The skipped first redo emits no formChanged. Each later redo runs apply(). ZOrderCommand
    // clears the flag in its constructor, so its push does the raise or lower itself.
    if (m_applied) {
        m_applied = false;
        return;
    }
    try {
        apply();
    } catch (const std::exception &e) {
        m_designer->reportError(QString::fromUtf8(e.what()));
    }
    // Emitted even after a failure, so views show whatever part of the change did take effect.
    emit m_designer->formChanged();
}

void DesignerCommand::undo()
{
    try {
        revert();
    } catch (const std::exception &e) {
        m_designer->reportError(QString::fromUtf8(e.what()));
    }
    emit m_designer->formChanged();
}

// ---------------------------------------------------------------------------------------------

PropertyChangeCommand::PropertyChangeCommand(TIDEFormDesigner *designer, const QString &path,
                                             std::vector<Entry> entries)
    : DesignerCommand(designer, propertyStepName(path))
    , m_path(path)
    , m_entries(std::move(entries))
    , m_isName(path.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
{}

bool PropertyChangeCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack only offers a command with the same id() for merging, and this cast relies on
    // that id belonging to this class alone.
    const auto *next = static_cast<const PropertyChangeCommand *>(other);
    // A rename changes what later steps call the component: it stays a step of its own.
    if (m_isName || next->m_isName || next->m_path != m_path
        || next->m_entries.size() != m_entries.size())
        return false;
    // Entries must name the same components in the same order, pairwise.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].component != next->m_entries[i].component)
            return false;
    }
    // The first step keeps its oldValue and saveBefore and takes the later new values. Typing "a"
    // then "b" merges ""→"a" and "a"→"ab" into one step ""→"ab", so one undo returns to "".
    for (size_t i = 0; i < m_entries.size(); ++i) {
        m_entries[i].newValue = next->m_entries[i].newValue;
        m_entries[i].saveAfter = next->m_entries[i].saveAfter;
    }
    return true;
}

QObject *referencedObject(const TIDEFormDesigner *designer, const QVariant &stored)
{
    // A guarded pointer reads as null once its object is gone. A name that is empty or not on this
    // form also gives null.
    if (stored.metaType() == QMetaType::fromType<QPointer<QObject>>())
        return stored.value<QPointer<QObject>>().data();
    const QString name = stored.toString();
    Component *target = name.isEmpty() ? nullptr : designer->componentByName(name);
    return target ? target->object() : nullptr;
}

void PropertyChangeCommand::set(bool newValues)
{
    for (const Entry &entry : m_entries) {
        // After a rename the component answers to the name it has now.
        const QString name = m_isName ? (newValues ? entry.oldValue : entry.newValue).toString()
                                      : entry.component;
        Component *component = designer()->componentByName(name);
        // A component that no longer exists is skipped without an error.
        if (!component)
            continue;
        QVariant value = newValues ? entry.newValue : entry.oldValue;
        // Reference properties are kept as names or pointers and turned into the object only at
        // write time. An unresolved reference writes a null object.
        if (PropertySheet::isReference(component, m_path))
            value = QVariant::fromValue(referencedObject(designer(), value));
        PropertySheet::write(component, m_path, value);
        if (entry.keepsSaveProps) {
            // SaveProps are only restored when the component's object is a TScriptForm.
            if (auto *form = qobject_cast<TScriptForm *>(component->object()))
                form->setSaveProps(newValues ? entry.saveAfter : entry.saveBefore);
        }
        designer()->settle(component);
    }
}

void PropertyChangeCommand::apply()
{
    set(true);
}

void PropertyChangeCommand::revert()
{
    set(false);
}

// ---------------------------------------------------------------------------------------------

GeometryCommand::GeometryCommand(TIDEFormDesigner *designer, const QString &text,
                                 std::vector<Entry> entries)
    : DesignerCommand(designer, text)
    , m_entries(std::move(entries))
{}

void GeometryCommand::apply()
{
    for (const Entry &entry : m_entries) {
        if (Component *component = designer()->componentByName(entry.component))
            designer()->applyBounds(component, entry.newBounds);
    }
}

void GeometryCommand::revert()
{
    // Reverse order, so if a component appears in several entries, the first entry's oldBounds are
    // the ones left applied.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (Component *component = designer()->componentByName(it->component))
            designer()->applyBounds(component, it->oldBounds);
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

QWidget *widgetOf(TIDEFormDesigner *designer, const QString &name)
{
    Component *component = designer->componentByName(name);
    // Null for an unknown name and for a component whose object is not a widget.
    return component ? qobject_cast<QWidget *>(component->object()) : nullptr;
}

// The sibling widget stacked directly above this one, or none when it is on top.
QWidget *siblingAbove(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    const QObjectList &children = parent->children();
    // A parent's widget children are listed from bottom to top of the stack. Scanning after this
    // widget's index gives the next one up, skipping separate windows.
    for (qsizetype i = children.indexOf(widget) + 1; i < children.size(); ++i) {
        if (auto *sibling = qobject_cast<QWidget *>(children[i]); sibling && !sibling->isWindow())
            return sibling;
    }
    return nullptr;
}

} // namespace

ZOrderCommand::ZOrderCommand(TIDEFormDesigner *designer, const QString &text,
                             const QStringList &components, bool toFront)
    : DesignerCommand(designer, text)
    , m_components(components)
    , m_toFront(toFront)
{
    // Recorded here, before any change, because apply() runs only when the step is pushed.
    for (const QString &name : components) {
        QWidget *widget = widgetOf(designer, name);
        QWidget *above = widget ? siblingAbove(widget) : nullptr;
        const Component *aboveComponent = above ? Component::fromObject(above) : nullptr;
        // Empty when the widget is on top, or when the sibling above has no component.
        m_nextSibling.push_back(aboveComponent ? aboveComponent->name() : QString());
    }
    m_applied = false;
}

void ZOrderCommand::apply()
{
    for (const QString &name : m_components) {
        QWidget *widget = widgetOf(designer(), name);
        if (!widget)
            continue;
        // Each is raised or lowered in list order, so for raising, the last name in the list ends
        // up topmost.
        if (m_toFront)
            widget->raise();
        else
            widget->lower();
    }
}

void ZOrderCommand::revert()
{
    // Back in reverse order, each under the sibling it stood under before.
    for (qsizetype i = m_components.size() - 1; i >= 0; --i) {
        QWidget *widget = widgetOf(designer(), m_components[i]);
        if (!widget)
            continue;
        QWidget *above = widgetOf(designer(), m_nextSibling[size_t(i)]);
        // If the recorded name yields no widget under the same parent, it is raised. This covers
        // an empty name for a widget that was on top, and a sibling that is gone or moved.
        if (above && above->parentWidget() == widget->parentWidget())
            widget->stackUnder(above);
        else
            widget->raise();
    }
}

// ---------------------------------------------------------------------------------------------

InsertCommand::InsertCommand(TIDEFormDesigner *designer, const QString &text,
                             const QString &parent, const QString &componentText,
                             const QStringList &components)
    : DesignerCommand(designer, text)
    , m_parent(parent)
    , m_componentText(componentText)
    , m_components(components)
{}

void InsertCommand::apply()
{
    // An unknown or vanished parent name falls back to the form.
    Component *parent = designer()->componentByName(m_parent);
    designer()->rebuild(m_componentText, parent ? parent : designer()->form());
    designer()->selectNames(m_components);
}

void InsertCommand::revert()
{
    // Redone, the components come back as they are now, with the ids they were given (an id
    // the text did not hold is drawn when first asked for, and must not be drawn again).
    const ObjectNode tree = componentTree(designer()->form());
    QString current;
    for (const QString &name : m_components) {
        // If any inserted component is missing, the saved text is kept unchanged rather than a
        // partial one.
        if (!designer()->componentByName(name)) {
            current.clear();
            break;
        }
        // The texts of the named nodes are concatenated in m_components order.
        current += writeFormText(findNode(tree, name));
    }
    if (!current.isEmpty())
        m_componentText = current;
    // The selection is cleared before the components it may hold are freed.
    designer()->clearSelection();
    for (const QString &name : m_components) {
        if (Component *component = designer()->componentByName(name))
            component->free();
    }
}

// ---------------------------------------------------------------------------------------------

FormTextCommand::FormTextCommand(TIDEFormDesigner *designer, const QString &text,
                                 const QString &before, const QString &after,
                                 QStringList selectionBefore,
                                 QStringList selectionAfter)
    : DesignerCommand(designer, text)
    , m_before(qCompress(before.toUtf8()))
    , m_after(qCompress(after.toUtf8()))
    , m_selectionBefore(std::move(selectionBefore))
    , m_selectionAfter(std::move(selectionAfter))
{}

void FormTextCommand::apply()
{
    // A null parent makes rebuild take the text as the whole form. The selection is then restored
    // by name.
    designer()->rebuild(QString::fromUtf8(qUncompress(m_after)), nullptr);
    designer()->selectNames(m_selectionAfter);
}

void FormTextCommand::revert()
{
    designer()->rebuild(QString::fromUtf8(qUncompress(m_before)), nullptr);
    designer()->selectNames(m_selectionBefore);
}

} // namespace quenvaris::platform
