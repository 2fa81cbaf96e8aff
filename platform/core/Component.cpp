/*
 * Implements the component life cycle: ownership with lookup by name, removal notices passed down
 * through listener lists, and two-phase freeing that waits while a delivery runs. Two file-wide
 * lists tie these together: DeliveryGuard pushes onto g_delivering, and free() checks it through
 * holdsDelivery(), parking the component in g_freePending. When a guard ends, parked components
 * that no longer hold a delivery are queued with freeLater(). Owned lists survive changes during a
 * notification walk by leaving null holes that are closed once m_walking drops to zero.
 */
#include "Component.h"

#include <QMetaProperty>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace quenvaris::platform {

namespace {

// Main thread only. One entry per live DeliveryGuard, innermost last; an entry whose component
// was deleted outright is cleared.
std::vector<Component *> g_delivering;
// Components whose free() waits for a delivery to end.
std::vector<Component *> g_freePending;

} // namespace

ComponentError::ComponentError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

Component::Component() = default;

Component::~Component()
{
    // A component deleted outright must not linger in the delivery stack: its entry becomes null,
    // which holdsDelivery skips, and the depth that DeliveryGuard pops stays right.
    std::replace(g_delivering.begin(), g_delivering.end(), this, static_cast<Component *>(nullptr));
    std::erase(g_freePending, this);
    // Reached directly only when something deleted the object without free() (Qt deleting a
    // child widget with its parent): what we own is still freed in two phases, so that it is
    // whole while it stops (a polling device waits for its read round there).
    if (!m_destroying) {
        m_destroying = true;
        destroyComponents();
        leaveOwner();
        dropFreeNotifications();
    }
}

QString Component::className() const
{
    return classNameOf(object()->metaObject());
}

QString Component::classNameOf(const QMetaObject *meta)
{
    const QString qualified = QString::fromLatin1(meta->className());
    // "quenvaris::platform::TComponent" becomes "TComponent", and a name without "::" comes back
    // unchanged.
    const qsizetype separator = qualified.lastIndexOf(QLatin1String("::"));
    return separator < 0 ? qualified : qualified.mid(separator + 2);
}

QString Component::eventHandler(const QString &event) const
{
    for (const EventBinding &binding : m_eventHandlers) {
        if (binding.first.compare(event, Qt::CaseInsensitive) == 0)
            return binding.second;
    }
    return {};
}

void Component::setEventHandler(const QString &event, const QString &handler)
{
    // Events match ignoring case, so binding "onclick" after "OnClick" replaces the handler but
    // keeps the first spelling and position.
    auto it = std::find_if(m_eventHandlers.begin(),
                           m_eventHandlers.end(),
                           [&](const EventBinding &binding) {
                               return binding.first.compare(event, Qt::CaseInsensitive) == 0;
                           });
    if (handler.isEmpty()) {
        if (it != m_eventHandlers.end())
            m_eventHandlers.erase(it);
    } else if (it != m_eventHandlers.end()) {
        it->second = handler;
    } else {
        m_eventHandlers.emplace_back(event, handler);
    }
}

void Component::keepProperty(const QString &name, std::any value)
{
    // A second keep under the same name, in any case, replaces the value in its first-read
    // position.
    for (KeptProperty &kept : m_kept) {
        if (kept.first.compare(name, Qt::CaseInsensitive) == 0) {
            kept.second = std::move(value);
            return;
        }
    }
    m_kept.emplace_back(name, std::move(value));
}

const std::vector<Component *> &Component::components() const
{
    // Holes are closed lazily here, and never while a notification walk runs (m_walking > 0).
    if (m_holes > 0 && m_walking == 0)
        compact();
    return m_components;
}

void Component::compact() const
{
    // Erasing holes shifts the index of every later component, so all positions are rebuilt.
    std::erase(m_components, nullptr);
    m_holes = 0;
    m_positions.clear();
    for (qsizetype i = 0; i < qsizetype(m_components.size()); ++i)
        m_positions.insert(m_components[size_t(i)], i);
}

void Component::addListener(Component *component)
{
    if (!isListener(component))
        m_listeners.push_back(component);
}

bool Component::isListener(const Component *component) const
{
    return std::find(m_listeners.begin(), m_listeners.end(), component) != m_listeners.end();
}

void Component::forgetOwned(Component *component)
{
    // During a walk, erasing would shift the indices the loop uses, so the entry becomes a null
    // hole that notification() erases when the walk ends.
    if (m_walking > 0)
        std::replace(m_listeners.begin(), m_listeners.end(), component, (Component *)nullptr);
    else
        std::erase(m_listeners, component);
    m_positions.remove(component);
    if (!component->m_name.isEmpty()) {
        const auto it = m_names.find(component->m_name);
        // The name entry is dropped only while it still points to this component; the map matches
        // names ignoring case.
        if (it != m_names.end() && it->second == component)
            m_names.erase(it);
    }
}

namespace {

bool lessIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

void Component::noteReadProperty(const QString &name)
{
    // Keeps the list sorted ignoring case and unique, so "Caption" and then "caption" stores only
    // the first spelling.
    const auto at = std::lower_bound(m_readProperties.begin(), m_readProperties.end(), name,
                                     lessIgnoringCase);
    if (at == m_readProperties.end() || lessIgnoringCase(name, *at))
        m_readProperties.insert(at, name);
}

bool Component::wasPropertyRead(const QString &name) const
{
    return std::binary_search(m_readProperties.begin(), m_readProperties.end(), name,
                              lessIgnoringCase);
}

Component *Component::findComponent(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    const auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : it->second;
}

bool Component::isValidIdent(const QString &name)
{
    if (name.isEmpty())
        return false;
    auto isAlpha = [](QChar c) {
        // Only ASCII letters, digits and underscore count: "Button1" and "_x" pass, "1Button" and
        // "Bütton" fail.
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    if (!isAlpha(name.front()))
        return false;
    return std::all_of(name.begin(), name.end(), [&](QChar c) {
        return isAlpha(c) || (c >= u'0' && c <= u'9');
    });
}

void Component::setName(const QString &name)
{
    if (name == m_name)
        return;
    if (!name.isEmpty() && !isValidIdent(name))
        throw ComponentError(QStringLiteral("\"%1\" is not a valid component name").arg(name));
    if (m_owner) {
        if (!name.isEmpty()) {
            // The new name is claimed before the old one is dropped, so a clash throws with the
            // old name still registered; finding this same component, as in a case-only rename, is
            // no clash.
            const auto [entry, added] = m_owner->m_names.try_emplace(name, this);
            if (!added && entry->second != this)
                throw ComponentError(
                    QStringLiteral("A component named %1 already exists").arg(name));
        }
        // A case-only rename shares the map entry, so that entry is kept.
        if (!m_name.isEmpty() && m_name.compare(name, Qt::CaseInsensitive) != 0)
            m_owner->m_names.erase(m_name);
    }
    m_name = name;
    object()->setObjectName(name);
}

void Component::insertComponent(Component *component)
{
    // The name clash check comes before leaving the old owner, so a throw leaves the component
    // where it was.
    if (!component || component->m_owner == this)
        return;
    if (!component->m_name.isEmpty()) {
        if (Component *other = findComponent(component->m_name); other && other != component)
            throw ComponentError(
                QStringLiteral("A component named %1 already exists").arg(component->m_name));
    }
    if (component->m_owner)
        component->m_owner->removeComponent(component);
    // Recording the slot index lets removeComponent null the slot in constant time.
    m_positions.insert(component, qsizetype(m_components.size()));
    m_components.push_back(component);
    if (!component->m_name.isEmpty())
        m_names.insert_or_assign(component->m_name, component);
    component->m_owner = this;
    // A component that owns others is a listener too, so notices reach its own listeners below.
    if (component->m_hearsSiblings || component->componentCount() > 0)
        addListener(component);
    // Owning something, this component passes its owner's notices on from now.
    if (m_owner && componentCount() == 1)
        m_owner->addListener(this);
    notification(component, ComponentOperation::Insert);
    if (m_designing)
        component->setDesigning(true);
}

void Component::setDesigning(bool value)
{
    // The owned components first, so that a component reacting to its own change sees them
    // in the new state already.
    for (Component *owned : std::vector<Component *>(m_components)) {
        if (owned)
            owned->setDesigning(value);
    }
    if (m_designing == value)
        return;
    m_designing = value;
    designingChanged();
}

void Component::removeComponent(Component *component)
{
    // Removing a component that is not owned here does nothing.
    if (!m_positions.contains(component))
        return;
    notification(component, ComponentOperation::Remove);
    // The notice may have changed the list.
    const auto it = m_positions.constFind(component);
    if (it != m_positions.constEnd()) {
        m_components[size_t(it.value())] = nullptr;
        ++m_holes;
        forgetOwned(component);
        // Compacts only with more than 16 holes that also exceed half the slots: 17 holes in 30
        // slots compacts, 17 in 40 does not.
        if (m_walking == 0 && m_holes > 16 && m_holes * 2 > qsizetype(m_components.size()))
            compact();
    }
    component->m_owner = nullptr;
}

void Component::freeNotification(Component *other)
{
    if (!other || other == this)
        return;
    // The link is kept both ways without duplicates, so whichever of the two is freed first tells
    // the other and unlinks it.
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), other) == m_freeNotifies.end())
        m_freeNotifies.push_back(other);
    if (std::find(other->m_freeNotifies.begin(), other->m_freeNotifies.end(), this)
        == other->m_freeNotifies.end())
        other->m_freeNotifies.push_back(this);
}

void Component::removeFreeNotification(Component *other)
{
    std::erase(m_freeNotifies, other);
    if (other)
        std::erase(other->m_freeNotifies, this);
}

void Component::notification(Component *component, ComponentOperation operation)
{
    // Cutting the links first means the removed component does not notify this one a second time
    // when it is later freed.
    if (operation == ComponentOperation::Remove)
        removeFreeNotification(component);
    // Owned components that asked to be told about the one leaving are told too.
    if (operation == ComponentOperation::Remove && component) {
        // Copied, since a receiver may change the link list while it is told.
        const auto linked = component->m_freeNotifies;
        for (Component *other : linked) {
            // Linked components that are already listeners are skipped here because the walk below
            // tells them.
            if (other->m_owner == this && !isListener(other))
                other->notification(component, operation);
        }
    }
    // A receiver may free components while it is told: those leave holes, which are skipped,
    // and the lists are not closed up until the walk ends.
    ++m_walking;
    // Listeners added during the walk lie past count and are not told this round.
    const size_t count = m_listeners.size();
    for (size_t i = 0; i < count && i < m_listeners.size(); ++i) {
        if (Component *c = m_listeners[i])
            c->notification(component, operation);
    }
    // Only the outermost walk closes the holes; nested notifications leave them to it.
    if (--m_walking == 0)
        std::erase(m_listeners, nullptr);
}

void Component::initialize(Component *owner)
{
    if (owner)
        owner->insertComponent(this);
}

void Component::loaded()
{
    m_loading = false;
}

bool Component::isWindowless() const
{
    return !object()->isWidgetType();
}

bool Component::isPropertyStored(const char *propertyName) const
{
    const QMetaObject *meta = object()->metaObject();
    const int index = meta->indexOfProperty(propertyName);
    return index >= 0 && meta->property(index).isStored();
}

Component *Component::fromObject(QObject *object)
{
    return dynamic_cast<Component *>(object);
}

const Component *Component::fromObject(const QObject *object)
{
    return dynamic_cast<const Component *>(object);
}

void Component::destroyComponents()
{
    while (!m_components.empty()) {
        Component *last = m_components.back();
        m_components.pop_back();
        // Holes are popped and uncounted, so m_holes reaches zero as the list empties.
        if (!last) {
            --m_holes;
            continue;
        }
        // The owner link is cut before free(), so the child's leaveOwner does nothing; children go
        // last-joined first.
        forgetOwned(last);
        last->m_owner = nullptr;
        last->free();
    }
}

void Component::leaveOwner()
{
    if (m_owner)
        m_owner->removeComponent(this);
}

void Component::dropFreeNotifications()
{
    while (!m_freeNotifies.empty()) {
        Component *other = m_freeNotifies.back();
        m_freeNotifies.pop_back();
        std::erase(other->m_freeNotifies, this);
        other->notification(this, ComponentOperation::Remove);
    }
}

bool Component::holdsDelivery() const
{
    // Is one of the delivering components this one, or owned or parented by it at any depth?
    const QObject *self = const_cast<Component *>(this)->object();
    // Walks up from each delivering component through both QObject parents and component owners;
    // reaching this object means freeing it would delete something that is mid-delivery.
    for (Component *delivering : g_delivering) {
        std::vector<const QObject *> pending;
        if (delivering)
            pending.push_back(delivering->object());
        while (!pending.empty()) {
            const QObject *at = pending.back();
            pending.pop_back();
            if (at == self)
                return true;
            if (at->parent())
                pending.push_back(at->parent());
            if (const Component *c = fromObject(at); c && c->m_owner)
                pending.push_back(c->m_owner->object());
        }
    }
    return false;
}

void Component::freeLater()
{
    // Only one queued free per component at a time.
    if (m_freeQueued)
        return;
    m_freeQueued = true;
    QMetaObject::invokeMethod(
        object(),
        [this] {
            m_freeQueued = false;
            free();
        },
        Qt::QueuedConnection);
}

void Component::free()
{
    if (m_destroying)
        return;
    // m_freePending keeps the component listed only once.
    if (holdsDelivery()) {
        if (!m_freePending) {
            m_freePending = true;
            g_freePending.push_back(this);
        }
        return;
    }
    if (m_freePending) {
        m_freePending = false;
        std::erase(g_freePending, this);
    }
    // Set before the hooks, so re-entrant free() calls, including the one from the destructor's
    // path, return at once.
    m_destroying = true;
    try {
        beforeDestruction();
    } catch (const std::exception &e) {
        qWarning("%s: error before destruction: %s", qPrintable(className()), e.what());
    }
    if (auto *widget = qobject_cast<QWidget *>(object())) {
        // Child controls go first, as a windowed control frees the controls placed on it.
        const auto children = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            // Freeing an earlier child may delete a later sibling, so the guard skips dangling
            // pointers.
            QPointer<QWidget> guard(child);
            if (Component *c = fromObject(child); c && guard)
                c->free();
        }
    }
    destroyComponents();
    leaveOwner();
    dropFreeNotifications();
    try {
        afterDestruction();
    } catch (const std::exception &e) {
        qWarning("%s: error after destruction: %s", qPrintable(className()), e.what());
    }
    // Deleting the QObject runs ~Component, which sees m_destroying and does no second cleanup.
    delete object();
}

DeliveryGuard::DeliveryGuard(Component *component)
{
    g_delivering.push_back(component);
}

DeliveryGuard::~DeliveryGuard()
{
    // Guards nest strictly, so the last entry belongs to this guard, even if a deletion nulled it.
    g_delivering.pop_back();
    // A free put off by this delivery runs from the event loop, after whatever called the
    // delivery has returned.
    const std::vector<Component *> waiting = g_freePending;
    for (Component *component : waiting) {
        // A component still held by an outer guard stays parked until that guard ends.
        if (!component->holdsDelivery())
            component->freeLater();
    }
}

} // namespace quenvaris::platform
