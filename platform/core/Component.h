#pragma once

#include "FoldedHash.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include <any>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quenvaris::platform {

class ComponentError : public std::runtime_error
{
public:
    explicit ComponentError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

enum class ComponentOperation { Insert, Remove };

// The component side of every designable object: an owner that frees what it owns (apart
// from any widget parent), a validated Name, removal notices and the two-phase life cycle.
//
// Creation: construct the C++ object, then call initialize(owner) (the factories do both),
// so that the virtual calls and class names seen by reports are those of the real class.
// Destruction: free() runs beforeDestruction() while the object is whole, frees the owned
// components, leaves the owner, runs afterDestruction() and only then deletes the object.
// An owner deleted without free() still frees what it owns this way.
//
// A component whose own event or change round is being delivered (a DeliveryGuard on it) is
// not freed under the delivery's feet: free() of it, or of anything that owns or parents it,
// is put off until the delivery has ended and runs from the event loop (as deleteLater).
class Component
{
public:
    Component();
    virtual ~Component();

    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    virtual QObject *object() = 0;
    const QObject *object() const { return const_cast<Component *>(this)->object(); }
    QString className() const;
    // The class name as form files store it: without the C++ namespace.
    static QString classNameOf(const QMetaObject *meta);

    Component *owner() const { return m_owner; }
    // The owned components in the order they joined.
    const std::vector<Component *> &components() const;
    int componentCount() const { return int(m_components.size()) - m_holes; }
    Component *findComponent(const QString &name) const;

    QString name() const { return m_name; }
    void setName(const QString &name);

    void insertComponent(Component *component);
    void removeComponent(Component *component);

    // Ask to be told (notification with Remove) when `other` goes away although we do not own it.
    void freeNotification(Component *other);
    void removeFreeNotification(Component *other);

    // Phase two of creation: joins the owner. Overrides report around the base call.
    virtual void initialize(Component *owner);
    // Frees the component, what it owns and, for widgets, its child components; put off
    // while a delivery of it or of something it owns runs (see DeliveryGuard).
    void free();
    bool isDestroying() const { return m_destroying; }
    bool isFreePending() const { return m_freePending; }

    // Form loading brackets the reading of the properties with these two.
    void beginLoading() { m_loading = true; }
    bool isLoading() const { return m_loading; }
    virtual void loaded();
    // Leaves the loading state without the notice, when the load failed.
    void abortLoading() { m_loading = false; }

    // Script handlers bound to this component's events ("OnClick" -> "Button1Click"), kept
    // in the order they were bound so that saving writes them back as they were read.
    using EventBinding = std::pair<QString, QString>;
    const std::vector<EventBinding> &eventHandlers() const { return m_eventHandlers; }
    QString eventHandler(const QString &event) const;
    // An empty handler unbinds the event.
    void setEventHandler(const QString &event, const QString &handler);

    // Values of kept properties (see isKeptProperty), in the order they were first read; the
    // value is the form reader's own.
    using KeptProperty = std::pair<QString, std::any>;
    const std::vector<KeptProperty> &keptProperties() const { return m_kept; }
    void keepProperty(const QString &name, std::any value);

    // Properties (dotted names included) that the form file gave: written back even where they
    // hold the declared default, as the platform that wrote the file stores some of those.
    void noteReadProperty(const QString &name);
    bool wasPropertyRead(const QString &name) const;

    // A sub-component (a device's OPC server object) is streamed inline with dotted paths.
    bool isSubComponent() const { return m_subComponent; }
    void setSubComponent(bool value) { m_subComponent = value; }

    // Design position of a windowless component, stored as "Left" and "Top".
    QPoint designPosition() const { return m_designPosition; }
    void setDesignPosition(QPoint position) { m_designPosition = position; }
    bool isWindowless() const;

    // Stored-ness decided per object; the default is the STORED clause of the property.
    virtual bool isPropertyStored(const char *propertyName) const;

    // Being designed: loaded into the form designer, where the component shows its stored state
    // and takes no part in the value flow of a run. Setting it reaches everything the component
    // owns; a component joining an owner that is being designed is designed too.
    bool isDesigning() const { return m_designing; }
    void setDesigning(bool value);

    static bool isValidIdent(const QString &name);
    static Component *fromObject(QObject *object);
    static const Component *fromObject(const QObject *object);

protected:
    // Told when a component joins or leaves the owner (this component's owner, or this one).
    // A class that overrides it to hear about its siblings calls hearSiblingNotices() in its
    // constructor: the owner tells only those, components owning others and components linked
    // by freeNotification, so that joining or leaving a form of thousands of controls does not
    // walk them all.
    virtual void notification(Component *component, ComponentOperation operation);
    void hearSiblingNotices() { m_hearsSiblings = true; }
    virtual void beforeDestruction() {}
    // Called after the design state of this component changed.
    virtual void designingChanged() {}
    virtual void afterDestruction() {}
    void destroyComponents();

private:
    friend class DeliveryGuard;

    void leaveOwner();
    void dropFreeNotifications();
    bool holdsDelivery() const;
    void freeLater();

    void forgetOwned(Component *component);
    void compact() const;
    void addListener(Component *component);
    bool isListener(const Component *component) const;

    Component *m_owner = nullptr;
    // Forms own thousands of components: joining, leaving and finding by name take constant
    // time. A component that leaves leaves a hole, closed once no walk over the list runs.
    mutable std::vector<Component *> m_components;
    mutable QHash<Component *, qsizetype> m_positions;
    std::unordered_map<QString, Component *, FoldedHash, FoldedEqual> m_names;
    // Owned components that hear about their siblings (see notification), in order of joining;
    // holes while a walk runs.
    std::vector<Component *> m_listeners;
    mutable int m_holes = 0;
    int m_walking = 0;
    std::vector<Component *> m_freeNotifies;
    std::vector<EventBinding> m_eventHandlers;
    std::vector<KeptProperty> m_kept;
    // Sorted ignoring case; the names share the text of the form reader's.
    std::vector<QString> m_readProperties;
    QString m_name;
    QPoint m_designPosition;
    bool m_loading = false;
    bool m_destroying = false;
    bool m_subComponent = false;
    bool m_hearsSiblings = false;
    bool m_designing = false;
    bool m_freePending = false;
    bool m_freeQueued = false;
};

// Marks a component as delivering one of its own events or change rounds for the guard's
// lifetime (main thread). Guards nest.
class DeliveryGuard
{
public:
    explicit DeliveryGuard(Component *component);
    ~DeliveryGuard();

    DeliveryGuard(const DeliveryGuard &) = delete;
    DeliveryGuard &operator=(const DeliveryGuard &) = delete;
};

// The windowless component.
class TComponent : public QObject, public Component
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ name WRITE setName STORED false)
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_CLASSINFO("Default.Tag", "0")

public:
    Q_INVOKABLE TComponent() = default;
    QObject *object() override { return this; }

    int tag() const { return m_tag; }
    void setTag(int value) { m_tag = value; }

private:
    int m_tag = 0;
};

// Creates a component of class T and lets it join its owner.
template<class T, class... Args>
T *createComponent(Component *owner, Args &&...args)
{
    auto *component = new T(std::forward<Args>(args)...);
    try {
        component->initialize(owner);
    } catch (...) {
        component->free();
        throw;
    }
    return component;
}

} // namespace quenvaris::platform
