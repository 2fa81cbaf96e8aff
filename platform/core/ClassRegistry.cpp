/*
 * Keeps one process-wide list of component classes with their factories, indexed by name with and
 * without the C++ namespace and by case-folded name, so that form files can create components by
 * class name; create() both constructs and initializes.
 */
#include "ClassRegistry.h"

namespace quenvaris::platform {

ClassRegistry &ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(const QMetaObject *metaObject, Factory factory)
{
    // Registering a class again replaces its factory but keeps its earlier name entries.
    for (Entry &entry : m_entries) {
        if (entry.metaObject == metaObject) {
            entry.create = std::move(factory);
            return;
        }
    }
    m_entries.push_back({metaObject, std::move(factory)});
    // Form files name classes without the C++ namespace; the first class registered under a
    // name keeps it.
    const std::size_t index = m_entries.size() - 1;
    for (const QString &name :
         {Component::classNameOf(metaObject), QString::fromLatin1(metaObject->className())}) {
        m_byName.try_emplace(name, index);
        m_byFoldedName.try_emplace(name.toCaseFolded(), index);
    }
}

const ClassRegistry::Entry *ClassRegistry::find(const QString &className) const
{
    // Form files mostly spell class names as declared.
    if (const auto exact = m_byName.find(className); exact != m_byName.end())
        return &m_entries[exact->second];
    // Falls back to the case-folded map, so "tcomponent" finds a class registered as "TComponent".
    const auto found = m_byFoldedName.find(className.toCaseFolded());
    return found == m_byFoldedName.end() ? nullptr : &m_entries[found->second];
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
