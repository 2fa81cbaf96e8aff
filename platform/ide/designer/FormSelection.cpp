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
        if (Component *component = Component::fromObject(object.data()))
            result.append(component);
    }
    if (result.isEmpty())
        result.append(m_form);
    return result;
}

bool FormSelection::contains(const Component *component) const
{
    return component && m_objects.contains(const_cast<Component *>(component)->object());
}

bool FormSelection::isOnly(const Component *component) const
{
    const QList<Component *> selected = components();
    return selected.size() == 1 && selected.front() == component;
}

void FormSelection::set(const QList<Component *> &components)
{
    m_objects.clear();
    for (Component *component : components) {
        if (component && !m_objects.contains(component->object()))
            m_objects.append(component->object());
    }
    normalize();
}

void FormSelection::toggle(Component *component)
{
    if (!component || component == m_form)
        return;
    m_objects.removeAll(m_form->object());
    if (m_objects.contains(component->object()))
        m_objects.removeAll(component->object());
    else
        m_objects.append(component->object());
    normalize();
}

void FormSelection::reset()
{
    m_objects = {m_form->object()};
}

void FormSelection::normalize()
{
    m_objects.removeIf([](const QPointer<QObject> &object) { return object.isNull(); });
    if (m_objects.size() > 1)
        m_objects.removeAll(m_form->object());
    if (m_objects.isEmpty())
        m_objects.append(m_form->object());
}

} // namespace quenvaris::platform
