#include "ClassRegistry.h"

namespace quenvaris::platform {

ClassRegistry &ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(const QMetaObject *metaObject, Factory factory)
{
    for (Entry &entry : m_entries) {
        if (entry.metaObject == metaObject) {
            entry.create = std::move(factory);
            return;
        }
    }
    m_entries.push_back({metaObject, std::move(factory)});
}

const ClassRegistry::Entry *ClassRegistry::find(const QString &className) const
{
    for (const Entry &entry : m_entries) {
        // Form files name classes without the C++ namespace.
        if (className.compare(Component::classNameOf(entry.metaObject), Qt::CaseInsensitive) == 0
            || className.compare(QLatin1String(entry.metaObject->className()),
                                 Qt::CaseInsensitive)
                   == 0)
            return &entry;
    }
    return nullptr;
}

Component *ClassRegistry::create(const QString &className, Component *owner) const
{
    const Entry *entry = find(className);
    if (!entry)
        throw ComponentError(QStringLiteral("Class %1 not found").arg(className));
    Component *component = entry->create();
    try {
        component->initialize(owner);
    } catch (...) {
        component->free();
        throw;
    }
    return component;
}

} // namespace quenvaris::platform
