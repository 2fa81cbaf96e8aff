#include "Component.h"

#include <QMetaProperty>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace quenvaris::platform {

ComponentError::ComponentError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

Component::Component() = default;

Component::~Component()
{
    // Reached directly only when something deleted the object without free() (Qt deleting a
    // child widget with its parent): still release what we own and leave the owner.
    if (!m_destroying) {
        m_destroying = true;
        while (!m_components.empty()) {
            Component *last = m_components.back();
            m_components.pop_back();
            last->m_owner = nullptr;
            delete last->object();
        }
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
    auto it = std::find_if(m_eventHandlers.begin(), m_eventHandlers.end(),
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
    for (KeptProperty &kept : m_kept) {
        if (kept.first.compare(name, Qt::CaseInsensitive) == 0) {
            kept.second = std::move(value);
            return;
        }
    }
    m_kept.emplace_back(name, std::move(value));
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
    return std::all_of(name.begin(), name.end(),
                       [&](QChar c) { return isAlpha(c) || (c >= u'0' && c <= u'9'); });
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
            throw ComponentError(
                QStringLiteral("A component named %1 already exists").arg(name));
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
            throw ComponentError(QStringLiteral("A component named %1 already exists")
                                     .arg(component->m_name));
    }
    if (component->m_owner)
        component->m_owner->removeComponent(component);
    m_components.push_back(component);
    component->m_owner = this;
    notification(component, ComponentOperation::Insert);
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

void Component::free()
{
    if (m_destroying)
        return;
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

} // namespace quenvaris::platform
