/*
 * Holds the selection as guarded object pointers in the order they were selected, plus a hash by
 * address for membership tests. Every change ends in normalize or reset. These keep the list
 * non-empty, keep the form out of it whenever anything else is selected, and drop deleted objects.
 */
#include "FormSelection.h"

#include "platform/core/Component.h"

namespace quenvaris::platform {

FormSelection::FormSelection(Component *form)
    : m_form(form)
{
    reset();
}

QList<Component *> FormSelection::components() const
{
    QList<Component *> result;
    for (const QPointer<QObject> &object : m_objects) {
        // Entries that fromObject turns into no component are skipped; if none remain, the form
        // stands in.
        if (Component *component = Component::fromObject(object.data()))
            result.append(component);
    }
    if (result.isEmpty())
        result.append(m_form);
    return result;
}

bool FormSelection::contains(const Component *component) const
{
    if (!component)
        return false;
    const QObject *object = const_cast<Component *>(component)->object();
    const auto found = m_index.constFind(object);
    // An entry of an object gone, whose address a new one took, is no match.
    return found != m_index.cend() && found->data() == object;
}

bool FormSelection::isOnly(const Component *component) const
{
    const QList<Component *> selected = components();
    return selected.size() == 1 && selected.front() == component;
}

void FormSelection::set(const QList<Component *> &components)
{
    m_objects.clear();
    m_index.clear();
    for (Component *component : components) {
        // Duplicates are skipped; normalize then removes the form: set({form, A}) gives [A], and
        // set({}) gives [form].
        if (component && !contains(component))
            append(component->object());
    }
    normalize();
}

void FormSelection::toggle(Component *component)
{
    if (!component || component == m_form)
        return;
    // The form is taken out first, so toggling A while only the form is selected gives [A];
    // toggling away the only selected A leaves nothing, and normalize puts the form back.
    m_objects.removeAll(m_form->object());
    m_index.remove(m_form->object());
    if (contains(component)) {
        m_objects.removeAll(component->object());
        m_index.remove(component->object());
    } else {
        append(component->object());
    }
    normalize();
}

void FormSelection::reset()
{
    m_objects.clear();
    m_index.clear();
    append(m_form->object());
}

void FormSelection::append(QObject *object)
{
    m_objects.append(object);
    m_index.insert(object, object);
}

void FormSelection::normalize()
{
    m_objects.removeIf([](const QPointer<QObject> &object) { return object.isNull(); });
    // Drops index entries whose object is gone, matching the list.
    m_index.removeIf([](decltype(m_index)::iterator entry) { return entry.value().isNull(); });
    if (m_objects.size() > 1) {
        m_objects.removeAll(m_form->object());
        m_index.remove(m_form->object());
    }
    if (m_objects.isEmpty())
        append(m_form->object());
}

} // namespace quenvaris::platform
