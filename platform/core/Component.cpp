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

Component *Component::findComponent(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (Component *c : m_components) {
        if (c->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

bool Component::isValidIdent(const QString &name)
{
    if (name.isEmpty())
        return false;
    auto isAlpha = [](QChar c) {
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
    if (m_owner && !name.isEmpty()) {
        Component *other = m_owner->findComponent(name);
        if (other && other != this)
            throw ComponentError(QStringLiteral("A component named %1 already exists").arg(name));
    }
    m_name = name;
    object()->setObjectName(name);
}

void Component::insertComponent(Component *component)
{
    if (!component || component->m_owner == this)
        return;
    if (!component->m_name.isEmpty()) {
        if (Component *other = findComponent(component->m_name); other && other != component)
            throw ComponentError(
                QStringLiteral("A component named %1 already exists").arg(component->m_name));
    }
    if (component->m_owner)
        component->m_owner->removeComponent(component);
    m_components.push_back(component);
    component->m_owner = this;
    notification(component, ComponentOperation::Insert);
    if (m_designing)
        component->setDesigning(true);
}

void Component::setDesigning(bool value)
{
    // The owned components first, so that a component reacting to its own change sees them
    // in the new state already.
    for (Component *owned : std::vector<Component *>(m_components))
        owned->setDesigning(value);
    if (m_designing == value)
        return;
    m_designing = value;
    designingChanged();
}

void Component::removeComponent(Component *component)
{
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it == m_components.end())
        return;
    notification(component, ComponentOperation::Remove);
    // The notice may have changed the list.
    it = std::find(m_components.begin(), m_components.end(), component);
    if (it != m_components.end())
        m_components.erase(it);
    component->m_owner = nullptr;
}

void Component::freeNotification(Component *other)
{
    if (!other || other == this)
        return;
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
    if (operation == ComponentOperation::Remove)
        removeFreeNotification(component);
    // Copy: a receiver may free components while it is told.
    const auto owned = m_components;
    for (Component *c : owned) {
        if (std::find(m_components.begin(), m_components.end(), c) != m_components.end())
            c->notification(component, operation);
    }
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
    delete object();
}

DeliveryGuard::DeliveryGuard(Component *component)
{
    g_delivering.push_back(component);
}

DeliveryGuard::~DeliveryGuard()
{
    g_delivering.pop_back();
    // A free put off by this delivery runs from the event loop, after whatever called the
    // delivery has returned.
    const std::vector<Component *> waiting = g_freePending;
    for (Component *component : waiting) {
        if (!component->holdsDelivery())
            component->freeLater();
    }
}

} // namespace quenvaris::platform
