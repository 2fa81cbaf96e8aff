/*
 * Records a component's place as its owner's object plus its name, and keeps a list of watched
 * components whose removal is passed to onGone. watch registers for the component's free
 * notification and follows renames so the stored place stays current. On a Remove notification,
 * the entry's place is saved as m_lastPlace, the entry and its rename connection are dropped, and
 * then onGone is called.
 */
#include "ComponentWatch.h"

#include <algorithm>

namespace quenvaris::runtime {

ComponentPlace::ComponentPlace(const platform::Component *component)
{
    platform::Component *owner = component ? component->owner() : nullptr;
    // A component without an owner or name has no place: an empty ComponentPlace whose find()
    // returns null.
    if (!owner || component->name().isEmpty())
        return;
    // The owner is held by QPointer, so find() gets null once the owner object is deleted.
    m_owner = owner->object();
    m_name = component->name();
}

platform::Component *ComponentPlace::find() const
{
    platform::Component *owner = platform::Component::fromObject(m_owner.data());
    return owner ? owner->findComponent(m_name) : nullptr;
}

namespace {

bool isOf(const platform::Component *component, const auto &entry)
{
    return entry.component == component;
}

} // namespace

void ComponentWatch::watch(platform::Component *component)
{
    // Null and already-watched components are skipped, so each component has at most one entry.
    if (!component
        || std::any_of(m_watched.begin(), m_watched.end(),
                       [&](const Watched &w) { return isOf(component, w); }))
        return;
    freeNotification(component);
    // The place is kept up to date while the component lives: it leaves its owner before the
    // watch hears that it goes.
    Watched entry{component, ComponentPlace(component), {}};
    // The connection is kept in the entry so forget can cut it.
    entry.renamed = QObject::connect(component->object(), &QObject::objectNameChanged, this,
                                     [this, component] {
                                         for (Watched &w : m_watched) {
                                             if (isOf(component, w))
                                                 w.place = ComponentPlace(component);
                                         }
                                     });
    m_watched.push_back(std::move(entry));
}

void ComponentWatch::unwatch(platform::Component *component)
{
    if (!component)
        return;
    removeFreeNotification(component);
    forget(component);
}

void ComponentWatch::forget(const platform::Component *component)
{
    // erase returns the next entry, so removal does not skip any.
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        if (isOf(component, *it)) {
            QObject::disconnect(it->renamed);
            it = m_watched.erase(it);
        } else {
            ++it;
        }
    }
}

void ComponentWatch::unwatchAll()
{
    // Each pass removes the last entry, so the loop ends.
    while (!m_watched.empty())
        unwatch(m_watched.back().component);
}

void ComponentWatch::notification(platform::Component *component,
                                  platform::ComponentOperation op)
{
    TComponent::notification(component, op);
    if (op != platform::ComponentOperation::Remove || !component)
        return;
    const auto found = std::find_if(m_watched.begin(), m_watched.end(),
                                    [&](const Watched &w) { return isOf(component, w); });
    // The place is read before forget erases the entry. A component that was not watched leaves an
    // empty place.
    m_lastPlace = found != m_watched.end() ? found->place : ComponentPlace();
    forget(component);
    if (onGone)
        onGone(component);
}

} // namespace quenvaris::runtime
