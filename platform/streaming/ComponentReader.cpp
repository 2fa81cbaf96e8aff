/*
 * Builds components from a parsed form tree, either a whole form read into an existing root or
 * extra blocks added to it. TreeReader puts each component it meets into loading state and applies
 * its properties as it goes. Every reference to another component is deferred as a fixup, since
 * the component it names may appear later in the text. finish() then resolves the fixups, calls
 * loaded on each component in the order it began loading, and hands references to forms not yet
 * loaded on as pending. Any exception frees the components created so far, newest first, aborts
 * loading on the rest and restores the root's old name before it is rethrown.
 */
#include "ComponentReader.h"

#include "Fixups.h"
#include "FormParser.h"
#include "PropertyValue.h"
#include "StreamError.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/PublishedProperties.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

namespace quenvaris::platform {

namespace {

// A component in loading state and the line of the block that named it.
struct Loading
{
    // Because the pointer is guarded, a component freed during the load reads as null and is
    // skipped by finish() and rollBack().
    QPointer<QObject> object;
    int line = 0;
};

// A reference to assign once every component has been read: the holder's property, the name as
// written, and the line used in error messages.
struct Fixup
{
    QPointer<QObject> instance;
    QMetaProperty property;
    QString text;
    int line = 0;
};

[[noreturn]] void fail(int line, const QString &reason)
{
    // The unit is left empty; only the line and the reason travel in the StreamError.
    throw StreamError({}, line, reason);
}

class TreeReader
{
public:
    explicit TreeReader(Component *root)
        : m_root(root)
    {}

    void read(const ObjectNode &node)
    {
        // The name is saved before anything runs, because nameRoot() renames the root at the start
        // of the load.
        const QString oldName = m_root->name();
        try {
            readAll(node);
        } catch (...) {
            // rollBack() runs for every exception type, and then the original exception is
            // rethrown unchanged.
            rollBack(oldName);
            throw;
        }
    }

    std::vector<Component *> readInto(const std::vector<ObjectNode> &blocks, QWidget *parent)
    {
        const QString oldName = m_root->name();
        std::vector<Component *> created;
        try {
            for (const ObjectNode &block : blocks) {
                // The first component created while reading a block is reported for it. A block
                // that creates nothing, such as an inherited one with no new children, reports
                // nothing.
                const size_t before = m_created.size();
                // Blocks go under the given widget, or under the root when parent is null. They
                // start at depth 2, as a form's children do.
                readChild(block, parent ? static_cast<QObject *>(parent) : m_root->object(), 2);
                if (m_created.size() > before)
                    created.push_back(Component::fromObject(m_created[before].data()));
            }
            // A single finish() covers all blocks, so a reference in one block may name a
            // component from a later block.
            finish();
        } catch (...) {
            rollBack(oldName);
            throw;
        }
        return created;
    }

private:
    void readAll(const ObjectNode &node)
    {
        // The class named in the text must be the root's class or one of its base classes,
        // compared without regard to case.
        if (!acceptsRootClass(m_root, node.className))
            fail(node.line, QStringLiteral("The form is of class %1, not %2")
                                .arg(node.className, m_root->className()));
        // The root begins loading first, so its loaded runs first in finish().
        startLoading(m_root, node.line);
        guarded(node.line, [&] { nameRoot(node.name); });
        applyProperties(m_root->object(), node.properties, 0);
        for (const ObjectNode &child : node.children)
            readChild(child, m_root->object(), 2);
        finish();
        // The root is registered only after finish() succeeds, so a load that throws never
        // registers it.
        registerLoadedRoot(m_root);
    }

    void finish()
    {
        // References that name a form not loaded yet are collected here and handed on only after
        // every loaded has run.
        std::vector<Fixup> pending;
        for (Fixup &fixup : m_fixups)
            resolve(fixup, pending);
        // loaded runs once per component, in the order each began loading, and only after all
        // resolvable references have been assigned.
        for (const Loading &loading : m_loadingOrder) {
            if (Component *component = Component::fromObject(loading.object.data()))
                guarded(loading.line, [&] { component->loaded(); });
        }
        // These are cleared here so that a later rollBack() never aborts loading on components
        // whose loaded has already run.
        m_loadingOrder.clear();
        m_loadingSet.clear();
        for (const Fixup &fixup : pending)
            addPendingReference(fixup.instance, fixup.property, fixup.text);
    }

    // Runs code of the components (setters, names, loaded), turning their errors into errors
    // of the line being read.
    template<class F>
    void guarded(int line, F &&f)
    {
        // A StreamError passes through with its own line, and any other standard exception becomes
        // a StreamError at this line. Anything else propagates unchanged.
        try {
            f();
        } catch (const StreamError &) {
            throw;
        } catch (const std::exception &e) {
            fail(line, QString::fromUtf8(e.what()));
        }
    }

    void rollBack(const QString &oldName)
    {
        // Created components are freed newest first. Entries whose object is already gone read as
        // null and are skipped.
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) {
            if (Component *component = Component::fromObject(it->data()))
                component->free();
        }
        // Components that are already gone are skipped. The rest, including the root and any
        // inherited components, leave loading state but are kept.
        for (const Loading &loading : m_loadingOrder) {
            if (Component *component = Component::fromObject(loading.object.data()))
                component->abortLoading();
        }
        try {
            m_root->setName(oldName);
        } catch (const ComponentError &) {
            // The old name was taken meanwhile: the root keeps the one it has.
        }
    }

    void startLoading(Component *component, int line)
    {
        // A component reached twice, such as a sub-component named by several dotted properties,
        // begins loading only once.
        if (m_loadingSet.contains(component->object()))
            return;
        m_loadingSet.insert(component->object());
        component->beginLoading();
        m_loadingOrder.push_back({component->object(), line});
    }

    // The root takes the name of the text; where a sibling of its owner holds it, the name
    // gets a number ("Form2_1") as a form created a second time at run time does.
    void nameRoot(const QString &name)
    {
        if (name.isEmpty())
            return;
        Component *owner = m_root->owner();
        QString unique = name;
        // While another component of the owner holds the candidate name, numbers are tried from 1
        // upwards: Form2, then Form2_1, then Form2_2. Finding the root itself under the name ends
        // the search, and without an owner the name is used as written.
        for (int n = 1; owner && owner->findComponent(unique)
                        && owner->findComponent(unique) != m_root;
             ++n)
            unique = name + QStringLiteral("_%1").arg(n);
        m_root->setName(unique);
    }

    void readChild(const ObjectNode &node, QObject *container, int depth)
    {
        // Depth counts from 2 for the root's children. A block deeper than FormLimits().maxDepth
        // fails at its own line.
        if (depth > FormLimits().maxDepth)
            fail(node.line, QStringLiteral("Nesting deeper than %1 levels")
                                .arg(FormLimits().maxDepth));
        Component *component = existingInherited(node);
        if (!component) {
            // An unknown class fails here with the class name and the block's line.
            if (!ClassRegistry::instance().contains(node.className))
                fail(node.line, QStringLiteral("Class %1 not found").arg(node.className));
            guarded(node.line, [&] {
                component = ClassRegistry::instance().create(node.className, m_root);
            });
            // The component is recorded at once, before it is named or given any property, so any
            // failure from here on still frees it.
            m_created.emplace_back(component->object());
            startLoading(component, node.line);
            guarded(node.line, [&] { component->setName(node.name); });
            auto *widget = qobject_cast<QWidget *>(component->object());
            auto *parent = qobject_cast<QWidget *>(container);
            // Only a widget placed inside a widget gets a parent widget; other components are left
            // without one.
            if (widget && parent)
                widget->setParent(parent);
        }
        applyProperties(component->object(), node.properties, 0);
        for (const ObjectNode &child : node.children)
            readChild(child, component->object(), depth + 1);
    }

    // "inherited" and "inline" blocks describe a component the root already has.
    Component *existingInherited(const ObjectNode &node)
    {
        // Plain object blocks always create a component. Inherited and inline blocks reuse the
        // root's component of that name when its class matches without regard to case; otherwise
        // the caller creates a new one.
        if (node.kind == ObjectNode::Kind::Object)
            return nullptr;
        Component *existing = m_root->findComponent(node.name);
        if (existing && existing->className().compare(node.className, Qt::CaseInsensitive) == 0) {
            startLoading(existing, node.line);
            return existing;
        }
        return nullptr;
    }

    void applyProperties(QObject *object, const std::vector<PropertyNode> &properties,
                         int depth)
    {
        // This is null for objects that are not components, such as collection items.
        Component *component = Component::fromObject(object);
        for (const PropertyNode &property : properties)
            applyProperty(object, component, property, depth);
    }

    [[noreturn]] static void missing(const PropertyNode &property)
    {
        fail(property.line, QStringLiteral("Property %1 does not exist").arg(property.name));
    }

    // A property the object does not publish fails the load, unless its class keeps it.
    // (component: the object as a component, or null.)
    void applyProperty(QObject *object, Component *component, const PropertyNode &property,
                       int depth)
    {
        // Asked only when the object does not take the property, which is rare.
        const auto kept = [&] {
            return component && isKeptProperty(object->metaObject(), property.name);
        };
        bool applied = false;
        try {
            applied = tryApplyProperty(object, property, depth);
        } catch (const StreamError &) {
            // A published setting that its class also keeps (the entries of a settings object
            // beyond the ones published here): a value it does not take is kept as written.
            if (!kept())
                throw;
        }
        // A property that was applied is noted on the component, or on the collection item when
        // the object is one.
        if (applied) {
            if (component)
                component->noteReadProperty(property.name);
            else if (auto *item = qobject_cast<TCollectionItem *>(object))
                item->noteReadProperty(property.name);
            return;
        }
        // kept() can be true only when there is a component, so component is never null on the
        // keepProperty line.
        if (!kept())
            missing(property);
        component->keepProperty(property.name, property.value);
    }

    bool tryApplyProperty(QObject *object, const PropertyNode &property, int depth)
    {
        // Most names have no dot: they are looked up as read, without splitting.
        const QStringList path = property.name.contains(QLatin1Char('.'))
                                     ? property.name.split(QLatin1Char('.'))
                                     : QStringList{property.name};
        QObject *target = object;
        // Every segment but the last must be a published property that holds an object. For
        // example, 'Font.Size' reads Font and then sets Size on it. A missing segment returns
        // false, so the caller can still keep the entry.
        for (qsizetype i = 0; i + 1 < path.size(); ++i) {
            const auto step = publishedProperty(target->metaObject(), path[i]);
            if (!step)
                return false;
            // A string list reached as 'Lines.Strings' takes the value as its whole contents
            // instead of being stepped into.
            const bool lastStep = i + 2 == path.size();
            if (lastStep && step->metaType().id() == QMetaType::QStringList
                && path.back().compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0) {
                guarded(property.line, [&] { assignStoredValue(target, *step, property.value); });
                return true;
            }
            // A segment that holds no object cannot be stepped into, so the path is not applied.
            if (!step->metaType().flags().testFlag(QMetaType::PointerToQObject))
                return false;
            QObject *sub = qvariant_cast<QObject *>(step->read(target));
            if (!sub)
                fail(property.line, QStringLiteral("Property %1 holds no object").arg(path[i]));
            if (Component *subComponent = Component::fromObject(sub)) {
                // A path may only edit components that are parts of this one; a property pointing
                // at a separate component fails.
                if (!subComponent->isSubComponent())
                    fail(property.line,
                         QStringLiteral("Property %1 refers to another component").arg(path[i]));
                // A sub-component edited through a path also begins loading, so its loaded runs in
                // finish().
                startLoading(subComponent, property.line);
            }
            target = sub;
        }
        const QString &name = path.back();
        const auto meta = publishedProperty(target->metaObject(), name);
        // A name with no published property may still be an event handler or a design position.
        if (!meta)
            return applyPseudoProperty(target, name, property);
        if (meta->metaType().flags().testFlag(QMetaType::PointerToQObject))
            applyObjectProperty(target, *meta, property, depth);
        else
            guarded(property.line, [&] { assignStoredValue(target, *meta, property.value); });
        return true;
    }

    // Entries that are no Q_PROPERTY: event handlers and the design position.
    bool applyPseudoProperty(QObject *target, const QString &name, const PropertyNode &property)
    {
        Component *component = Component::fromObject(target);
        if (!component)
            return false;
        const Value &value = property.value;
        // An On... entry whose value is a plain identifier without dots is an event handler. It is
        // stored by name only if the class publishes that event.
        if (name.startsWith(QLatin1String("On"), Qt::CaseInsensitive) && name.size() > 2
            && value.kind == Value::Kind::Identifier && !value.text.contains(u'.')) {
            if (isPublishedEvent(target->metaObject(), name) == false)
                return false;
            component->setEventHandler(name, value.text);
            return true;
        }
        const bool left = name.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0;
        const bool top = name.compare(QLatin1String("Top"), Qt::CaseInsensitive) == 0;
        // Left and Top are taken as pseudo-properties only for windowless components, where they
        // set the design position.
        if (!component->isWindowless() || (!left && !top))
            return false;
        // Values outside the range of int are rejected rather than truncated.
        if (value.kind != Value::Kind::Integer || value.integer < INT_MIN
            || value.integer > INT_MAX)
            fail(value.line, QStringLiteral("Invalid value for property %1: integer expected")
                                 .arg(name));
        QPoint position = component->designPosition();
        (left ? position.rx() : position.ry()) = int(value.integer);
        component->setDesignPosition(position);
        return true;
    }

    void applyObjectProperty(QObject *target, const QMetaProperty &meta,
                             const PropertyNode &property, int depth)
    {
        const Value &value = property.value;
        // A collection value replaces the whole contents. The collection is cleared, then one item
        // is added per entry, and each item's properties are applied at depth + 1.
        if (value.kind == Value::Kind::Collection) {
            auto *collection = qobject_cast<TCollection *>(qvariant_cast<QObject *>(meta.read(target)));
            if (!collection)
                fail(property.line,
                     QStringLiteral("Property %1 is not a collection").arg(property.name));
            if (depth > FormLimits().maxDepth)
                fail(property.line, QStringLiteral("Nesting deeper than %1 levels")
                                        .arg(FormLimits().maxDepth));
            guarded(property.line, [&] { collection->clear(); });
            for (const CollectionItemNode &itemNode : value.collection) {
                TCollectionItem *item = nullptr;
                guarded(itemNode.line, [&] { item = collection->add(); });
                applyProperties(item, itemNode.properties, depth + 1);
            }
            return;
        }
        if (value.kind != Value::Kind::Identifier)
            fail(value.line, QStringLiteral("Invalid value for property %1: component expected")
                                 .arg(property.name));
        if (!meta.isWritable())
            fail(value.line, QStringLiteral("Property %1 is read-only").arg(property.name));
        // nil clears the reference at once; any other name waits as a fixup until finish().
        if (value.text.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
            assignReference(target, meta, nullptr);
            return;
        }
        m_fixups.push_back({target, meta, value.text, value.line});
    }

    // A name on this form, a component of a component ("Dev1.OPCServer"), this form itself, or
    // another loaded form and a component on it; what names a form not loaded yet waits.
    void resolve(const Fixup &fixup, std::vector<Fixup> &pending)
    {
        // The object holding the property may have been freed in the meantime, in which case its
        // fixup is dropped.
        if (!fixup.instance)
            return;
        const QStringList path = fixup.text.split(QLatin1Char('.'));
        // A first segment equal to the root's name, compared without regard to case, looks inside
        // the root, as 'Form1.Button1' does on Form1. Otherwise the lookup tries the root's
        // components and then other loaded forms.
        const bool namesThisRoot = !m_root->name().isEmpty()
                                   && path.front().compare(m_root->name(), Qt::CaseInsensitive)
                                          == 0;
        Component *target = nullptr;
        if (namesThisRoot)
            target = path.size() == 1 ? m_root : findNestedComponent(m_root, path.mid(1));
        else if (Component *local = findNestedComponent(m_root, path))
            target = local;
        else if (Component *other = findLoadedRoot(path.front()))
            target = path.size() == 1 ? other : findNestedComponent(other, path.mid(1));
        else if (!m_root->findComponent(path.front())) {
            pending.push_back(fixup);
            return;
        }
        if (!target)
            fail(fixup.line, QStringLiteral("Component %1 not found").arg(fixup.text));
        bool assigned = false;
        guarded(fixup.line, [&] {
            assigned = assignReference(fixup.instance, fixup.property, target->object());
        });
        // A false result is reported as a component whose class the property does not take.
        if (!assigned)
            fail(fixup.line, QStringLiteral("Invalid value for property %1: %2 is a %3")
                                 .arg(QLatin1String(fixup.property.name()), fixup.text,
                                      target->className()));
    }

    Component *m_root;
    // The components made by this reader, in creation order, which rollBack() frees.
    std::vector<QPointer<QObject>> m_created;
    std::vector<Loading> m_loadingOrder;
    // Mirrors m_loadingOrder so that startLoading() can test membership without scanning the list.
    QSet<const QObject *> m_loadingSet;
    std::vector<Fixup> m_fixups;
};

} // namespace

bool acceptsRootClass(const Component *root, const QString &className)
{
    // Walks the root's class and every base class, so a form text written for a base class loads
    // into a derived root.
    for (const QMetaObject *meta = root->object()->metaObject(); meta;
         meta = meta->superClass()) {
        if (className.compare(Component::classNameOf(meta), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void readComponentTree(const ObjectNode &node, Component *root)
{
    // A fresh reader is used for each call, so no fixup or loading state carries over from one
    // load to the next.
    TreeReader(root).read(node);
}

std::vector<Component *> readComponentBlocks(const std::vector<ObjectNode> &blocks,
                                             Component *root, QWidget *parent)
{
    return TreeReader(root).readInto(blocks, parent);
}

} // namespace quenvaris::platform
