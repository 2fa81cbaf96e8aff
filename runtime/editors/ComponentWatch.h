#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace quenvaris::runtime {

// Tells a design-time editor when a component it shows goes away, while that component is
// still whole, so the editor drops every pointer into it before the memory is gone. Create it
// with createComponent(nullptr) and free() it with the editor.
class ComponentWatch : public platform::TComponent
{
    Q_OBJECT

public:
    Q_INVOKABLE ComponentWatch() = default;

    std::function<void(platform::Component *gone)> onGone;

    void watch(platform::Component *component);
    void unwatch(platform::Component *component);
    void unwatchAll();

protected:
    void notification(platform::Component *component, platform::ComponentOperation op) override;

private:
    std::vector<platform::Component *> m_watched;
};

} // namespace quenvaris::runtime
