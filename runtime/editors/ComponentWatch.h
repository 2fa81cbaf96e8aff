#pragma once

#include "platform/core/Component.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace quenvaris::runtime {

// Where a component stands: its name on the component that owns it. The designer's undo and
// redo read a form's components again from text; a component it freed is then found again at
// its place, as a new object.
class ComponentPlace
{
public:
    ComponentPlace() = default;
    explicit ComponentPlace(const platform::Component *component);
    // The component now at that place, or none (deleted, or its owner gone).
    platform::Component *find() const;

private:
    QPointer<QObject> m_owner;
    QString m_name;
};

// Tells a design-time editor when a component it shows goes away, while that component is
// still whole, so the editor drops every pointer into it before the memory is gone. Create it
// with createComponent(nullptr) and free() it with the editor.
class ComponentWatch : public platform::TComponent
{
    Q_OBJECT

public:
    Q_INVOKABLE ComponentWatch() = default;

    std::function<void(platform::Component *gone)> onGone;
    // Where the component that went stood, as last seen while it was watched; read in onGone.
    ComponentPlace lastPlace() const { return m_lastPlace; }

    void watch(platform::Component *component);
    void unwatch(platform::Component *component);
    void unwatchAll();

protected:
    void forget(const platform::Component *component);
    void notification(platform::Component *component, platform::ComponentOperation op) override;

private:
    struct Watched
    {
        platform::Component *component;
        ComponentPlace place;
        QMetaObject::Connection renamed;
    };
    std::vector<Watched> m_watched;
    ComponentPlace m_lastPlace;
};

} // namespace quenvaris::runtime
