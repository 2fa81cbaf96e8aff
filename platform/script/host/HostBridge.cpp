/*
 * Collects what scripts can reach: named objects, classes they may create, enumerator identifiers,
 * and the embedder's hooks for output, dialogs, errors, component lookup and event binding. Names
 * are matched ignoring case. Objects and classes live in deques, so the entry pointers that
 * findObject and findClass return stay valid as more entries are appended. m_generation counts
 * additions, so compiled code can tell when its bindings may be stale. Enumerators are indexed
 * lazily, on lookup, from every meta-object the bridge knows.
 */
#include "HostBridge.h"

#include "platform/script/host/ErrObject.h"
#include "platform/script/host/StringList.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

#include <QMetaEnum>
#include <QMetaProperty>

#include <cstdio>

namespace quenvaris::platform::script {

HostBridge::HostBridge()
{
    // The default sink prints each output line to stdout with its own newline.
    m_output = [](const QString &text) { std::fprintf(stdout, "%s\n", qPrintable(text)); };
    // Without an embedder (tests, the launcher before its windows exist) messages go to
    // stderr; the studio replaces this with a message box.
    m_showMessage = [](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    // The library classes and the Err object are present before any embedder registers its own.
    // The ErrObject is owned here, so the pointer stored for "Err" stays valid for the bridge's
    // lifetime.
    addLibraryClasses(*this);
    m_err = std::make_unique<ErrObject>();
    addObject(QStringLiteral("Err"), m_err.get());
}

HostBridge::~HostBridge() = default;

void HostBridge::addObject(const QString &name, QObject *object)
{
    // Replacing an object keeps its entry and does not bump the generation, because compiled code
    // reads the entry at run time. Only a new name bumps it.
    for (ObjectEntry &entry : m_objects) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            entry.object = object;
            return;
        }
    }
    m_objects.push_back({name, object});
    ++m_generation;
}

void HostBridge::removeObject(const QString &name)
{
    // The entry stays, empty, because compiled code may point at it.
    for (ObjectEntry &entry : m_objects) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            entry.object = nullptr;
    }
}

const HostBridge::ObjectEntry *HostBridge::findObject(const QString &name) const
{
    for (const ObjectEntry &entry : m_objects) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

void HostBridge::addClass(const QString &className, const QMetaObject *metaObject, Factory factory)
{
    // Unlike addObject, even a replacement bumps the generation, since compiled code may depend on
    // the class's meta-object.
    ++m_generation;
    for (ClassEntry &entry : m_classes) {
        if (entry.name.compare(className, Qt::CaseInsensitive) == 0) {
            entry.metaObject = metaObject;
            entry.create = std::move(factory);
            return;
        }
    }
    m_classes.push_back({className, metaObject, std::move(factory), std::nullopt});
}

void HostBridge::setClassComponents(const QString &className,
                                    const QHash<QString, const QMetaObject *> &components)
{
    for (ClassEntry &entry : m_classes) {
        if (entry.name.compare(className, Qt::CaseInsensitive) != 0)
            continue;
        // Keys are lowercased, so "Button1" is stored as "button1". If two keys differ only in
        // case, one of them overwrites the other.
        QHash<QString, const QMetaObject *> lower;
        for (auto it = components.cbegin(); it != components.cend(); ++it)
            lower.insert(it.key().toLower(), it.value());
        entry.components = std::move(lower);
        ++m_generation;
    }
}

const HostBridge::ClassEntry *HostBridge::findClass(const QString &className) const
{
    for (const ClassEntry &entry : m_classes) {
        if (entry.name.compare(className, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    // A class known only to the platform registry is cached here on first lookup, which is why
    // m_classes is mutable. Later lookups find it in the loop above.
    const ClassRegistry::Entry *registered = ClassRegistry::instance().find(className);
    if (!registered)
        return nullptr;
    const QString name = className;
    m_classes.push_back({name, registered->metaObject,
                         [name](QObject *owner) -> QObject * {
                             Component *component = ClassRegistry::instance().create(
                                 name, Component::fromObject(owner));
                             return component->object();
                         },
                         std::nullopt});
    return &m_classes.back();
}

void HostBridge::addEnumerations(const QMetaObject *metaObject)
{
    m_enumSources.push_back(metaObject);
    ++m_generation;
}

void HostBridge::indexEnumerations(const QMetaObject *metaObject) const
{
    // Walks up the superclass chain and stops at the first class already indexed, because its
    // ancestors were indexed with it. The offsets restrict each step to that class's own
    // enumerators and properties.
    for (; metaObject; metaObject = metaObject->superClass()) {
        if (std::find(m_indexed.begin(), m_indexed.end(), metaObject) != m_indexed.end())
            return;
        m_indexed.push_back(metaObject);
        auto addEnum = [this](const QMetaEnum &e) {
            for (int k = 0; k < e.keyCount(); ++k)
                m_enumerators.insert(QString::fromLatin1(e.key(k)).toLower(), e.value(k));
        };
        for (int i = metaObject->enumeratorOffset(); i < metaObject->enumeratorCount(); ++i)
            addEnum(metaObject->enumerator(i));
        for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i) {
            const QMetaProperty property = metaObject->property(i);
            // This picks up enumerations that a property uses even when another class declares
            // them.
            if (property.isEnumType())
                addEnum(property.enumerator());
        }
    }
}

std::optional<qint64> HostBridge::findEnumerator(const QString &identifier) const
{
    // Every call indexes all known sources; m_indexed makes repeated calls cheap. The lookup is
    // lowercased, so "taCenter" and "TACENTER" both find "tacenter".
    for (const QMetaObject *meta : m_enumSources)
        indexEnumerations(meta);
    for (const ClassEntry &entry : m_classes) {
        indexEnumerations(entry.metaObject);
        if (entry.components) {
            for (const QMetaObject *meta : *entry.components)
                indexEnumerations(meta);
        }
    }
    for (const ObjectEntry &entry : m_objects) {
        if (entry.object)
            indexEnumerations(entry.object->metaObject());
    }
    const auto it = m_enumerators.constFind(identifier.toLower());
    if (it == m_enumerators.cend())
        return std::nullopt;
    return *it;
}

QObject *HostBridge::findComponent(QObject *object, const QString &name) const
{
    if (!object)
        return nullptr;
    // An installed finder replaces the Component lookup entirely, including when it returns null.
    if (m_finder)
        return m_finder(object, name);
    if (Component *component = Component::fromObject(object)) {
        if (Component *found = component->findComponent(name))
            return found->object();
    }
    return nullptr;
}

bool HostBridge::bindEvent(QObject *object, const QString &eventName,
                           const ScriptCallable &handler) const
{
    // Without a binder no event is bound, and the result is false.
    return m_binder && m_binder(object, eventName, handler);
}

void HostBridge::writeOutput(const QString &text) const
{
    // Text from earlier Write calls is prepended, and the pending text is cleared even when no
    // sink is set.
    const QString line = m_partial + text;
    m_partial.clear();
    if (m_output)
        m_output(line);
}

void HostBridge::flushOutput() const
{
    // A pending partial line is emitted as its own line; with nothing pending, nothing is written.
    if (!m_partial.isEmpty())
        writeOutput(QString());
}

int HostBridge::messageDialog(const MessageRequest &request) const
{
    if (m_messageDialog)
        return m_messageDialog(request);
    showMessage(request.text);
    // Without a dialog, the answer is the first button, or 1 (mrOk) when the request lists none.
    return request.buttons.isEmpty() ? 1 : request.buttons.front();
}

bool HostBridge::inputDialog(const QString &caption, const QString &prompt, QString &value) const
{
    if (m_inputDialog)
        return m_inputDialog(caption, prompt, value);
    showMessage(prompt);
    // Without a dialog, value keeps its default, and true means the input was not cancelled.
    return true;
}

void HostBridge::showMessage(const QString &text) const
{
    if (m_showMessage)
        m_showMessage(text);
}

void HostBridge::reportError(const ScriptError &error) const
{
    if (m_errorSink)
        m_errorSink(error);
}

} // namespace quenvaris::platform::script
