#include "ComponentWatch.h"

#include <algorithm>

namespace quenvaris::runtime {

void ComponentWatch::watch(platform::Component *component)
{
    if (!component || std::find(m_watched.begin(), m_watched.end(), component) != m_watched.end())
        return;
    freeNotification(component);
    m_watched.push_back(component);
}

void ComponentWatch::unwatch(platform::Component *component)
{
    if (!component)
        return;
    removeFreeNotification(component);
    std::erase(m_watched, component);
}

void ComponentWatch::unwatchAll()
{
    while (!m_watched.empty())
        unwatch(m_watched.back());
}

void ComponentWatch::notification(platform::Component *component,
                                  platform::ComponentOperation op)
{
    TComponent::notification(component, op);
    if (op != platform::ComponentOperation::Remove || !component)
        return;
    std::erase(m_watched, component);
    if (onGone)
        onGone(component);
}

} // namespace quenvaris::runtime
