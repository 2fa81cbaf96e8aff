#pragma once

#include "Component.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

namespace quenvaris::platform {

// Classes that form files may name, found by class name ignoring case.
class ClassRegistry
{
public:
    using Factory = std::function<Component *()>;

    struct Entry
    {
        const QMetaObject *metaObject = nullptr;
        Factory create; // constructs only; the caller initializes
    };

    static ClassRegistry &instance();

    template<class T>
    void registerClass()
    {
        add(&T::staticMetaObject, [] { return static_cast<Component *>(new T()); });
    }
    void add(const QMetaObject *metaObject, Factory factory);
    const Entry *find(const QString &className) const;
    bool contains(const QString &className) const { return find(className) != nullptr; }

    // Constructs and initializes a component of a registered class; throws ComponentError.
    Component *create(const QString &className, Component *owner) const;

private:
    std::vector<Entry> m_entries;
    std::unordered_map<QString, std::size_t> m_byName; // as declared
    std::unordered_map<QString, std::size_t> m_byFoldedName;

};

template<class T>
void registerClass()
{
    ClassRegistry::instance().registerClass<T>();
}

} // namespace quenvaris::platform
