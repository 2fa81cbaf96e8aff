#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

namespace quenvaris::platform {

class Component;

// The components selected on a form, in the order they were selected: the form itself when
// nothing else is, and never the form beside others. A component that goes away leaves it.
class FormSelection
{
public:
    explicit FormSelection(Component *form);

    QList<Component *> components() const;
    bool contains(const Component *component) const;
    // Whether the component is all that is selected.
    bool isOnly(const Component *component) const;

    void set(const QList<Component *> &components);
    // Adds the component, or takes it away when selected; the form is never toggled.
    void toggle(Component *component);
    // Back to the form alone.
    void reset();

private:
    void normalize();
    void append(QObject *object);

    Component *m_form;
    QList<QPointer<QObject>> m_objects;
    // The same objects by address, so that a look-up in a selection of thousands is one step.
    QHash<const QObject *, QPointer<QObject>> m_index;
};

} // namespace quenvaris::platform
