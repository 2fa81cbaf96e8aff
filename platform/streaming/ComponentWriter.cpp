/*
 * Builds the syntax tree of a live root by walking it with a TreeWriter. The root's entries come
 * first, then the blocks of controls found on its widget, then the owned components that are not
 * sub-components and have no block yet. A component's entries are its stored published properties,
 * followed by its kept properties and event handlers, and, for a windowless one, a design
 * position. Sub-objects and collection items recurse with a dotted prefix. m_written records each
 * header, and m_current or m_currentItem tells wasRead whose read entries to consult.
 */
#include "ComponentWriter.h"

#include "Fixups.h"
#include "FormParser.h"
#include "PropertyValue.h"
#include "StreamError.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/PublishedProperties.h"

#include <QWidget>

#include <set>
#include <utility>

namespace quenvaris::platform {

namespace {

// Such properties hold references, inline sub-objects or collections rather than plain values.
bool isObjectValued(const QMetaProperty &property)
{
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

class TreeWriter
{
public:
    explicit TreeWriter(Component *root)
        : m_root(root)
    {}

    ObjectNode write()
    {
        ObjectNode node = header(m_root);
        writeOwnEntries(m_root, node.properties);
        if (auto *widget = qobject_cast<QWidget *>(m_root->object()))
            writeControls(widget, node.children);
        // Then what the root owns and no control block held: the windowless components, in
        // the order they joined.
        for (Component *owned : m_root->components()) {
            // Sub-components are written inline under their owner's property, and m_written skips
            // the controls that writeControls already emitted.
            if (owned->isSubComponent() || m_written.count(owned))
                continue;
            node.children.push_back(componentNode(owned));
        }
        return node;
    }

private:
    ObjectNode header(Component *component)
    {
        m_written.insert(component);
        ObjectNode node;
        node.name = component->name();
        node.className = component->className();
        return node;
    }

    ObjectNode componentNode(Component *component)
    {
        ObjectNode node = header(component);
        writeOwnEntries(component, node.properties);
        if (auto *widget = qobject_cast<QWidget *>(component->object()))
            writeControls(widget, node.children);
        return node;
    }

    // The controls placed on a widget, found through helper widgets that are no components.
    void writeControls(QWidget *widget, std::vector<ObjectNode> &children)
    {
        for (QObject *child : widget->children()) {
            auto *childWidget = qobject_cast<QWidget *>(child);
            if (!childWidget)
                continue;
            Component *control = Component::fromObject(childWidget);
            // A widget without a component, such as a helper container, is looked through: its
            // children count as placed on widget.
            if (!control) {
                writeControls(childWidget, children);
                continue;
            }
            // Controls of other owners and sub-components get no block here.
            if (control->owner() != m_root || control->isSubComponent())
                continue;
            children.push_back(componentNode(control));
        }
    }

    void writeOwnEntries(Component *component, std::vector<PropertyNode> &out)
    {
        // m_current names the component only while its own properties are written, so wasRead asks
        // that component; it is cleared before the position entries.
        m_current = component;
        writeProperties(component->object(), QString(), out, 0);
        m_current = nullptr;
        const QPoint position = component->designPosition();
        // Left and Top are added only for windowless components with a nonzero coordinate whose
        // class publishes no such property. A position of (0, 5) writes only Top = 5.
        if (!component->isWindowless())
            return;
        const QMetaObject *meta = component->object()->metaObject();
        if (position.x() != 0 && !publishedProperty(meta, QStringLiteral("Left")))
            out.push_back({QStringLiteral("Left"), Value::ofInteger(position.x()), 0});
        if (position.y() != 0 && !publishedProperty(meta, QStringLiteral("Top")))
            out.push_back({QStringLiteral("Top"), Value::ofInteger(position.y()), 0});
    }

    void writeProperties(QObject *object, const QString &prefix, std::vector<PropertyNode> &out,
                         int depth)
    {
        // Depth counts the levels of inline sub-objects and collection items; past
        // FormLimits().maxDepth the write fails instead of recursing further.
        if (depth > FormLimits().maxDepth)
            throw StreamError({}, 0,
                              QStringLiteral("Sub-objects of %1 nest too deep").arg(prefix));
        const Component *component = Component::fromObject(object);
        for (const QMetaProperty &property : publishedProperties(object->metaObject())) {
            const QString name = QLatin1String(property.name());
            // A component's name is in its header.
            if (component && name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                continue;
            // A component decides storedness itself; a plain sub-object uses the property's STORED
            // flag.
            const bool stored = component ? component->isPropertyStored(property.name())
                                          : property.isStored();
            if (!stored)
                continue;
            if (isObjectValued(property))
                writeObjectProperty(object, property, prefix + name, out, depth);
            else
                writePlainProperty(object, property, prefix + name, out);
        }
        if (component) {
            // A kept property is written back only when its payload holds a Value; any other
            // payload is skipped.
            for (const auto &[kept, value] : component->keptProperties()) {
                if (const Value *read = std::any_cast<Value>(&value))
                    out.push_back({prefix + kept, *read, 0});
            }
            // Each event handler goes out as an identifier, the handler's name, after the
            // properties.
            for (const auto &[event, handler] : component->eventHandlers())
                out.push_back({prefix + event, Value::ofIdentifier(handler), 0});
        }
    }

    void writePlainProperty(QObject *object, const QMetaProperty &property, const QString &name,
                            std::vector<PropertyNode> &out)
    {
        if (!property.isWritable())
            return;
        // A value equal to its declared default is left out unless the reader saw it in the text,
        // so an explicit entry in a read file survives saving.
        if (equalsDeclaredDefault(object, property) && !wasRead(name))
            return;
        Value value;
        try {
            value = storedValue(object, property);
        } catch (const StreamError &e) {
            // The class name is put before the reason; the error stays without file and line, as
            // the header promises.
            throw StreamError({}, 0, Component::classNameOf(object->metaObject())
                                         + QStringLiteral(": ") + e.reason());
        }
        // Empty strings, lists and binary values are left out, like defaults.
        switch (value.kind) {
        case Value::Kind::String:
            if (value.text.isEmpty())
                return;
            break;
        case Value::Kind::List:
            if (value.items.empty())
                return;
            // A string list keeps its lines in the pseudo property "Strings", unless it is
            // that property itself (an object whose lines are its published "Strings").
            out.push_back({qstrcmp(property.name(), "Strings") == 0
                               ? name
                               : name + QStringLiteral(".Strings"),
                           std::move(value), 0});
            return;
        case Value::Kind::Binary:
            if (value.bytes.isEmpty())
                return;
            break;
        default:
            break;
        }
        out.push_back({name, std::move(value), 0});
    }

    void writeObjectProperty(QObject *object, const QMetaProperty &property, const QString &name,
                             std::vector<PropertyNode> &out, int depth)
    {
        QObject *target = qvariant_cast<QObject *>(property.read(object));
        // A null reference may still wait for a form not loaded yet; writing its pending text
        // keeps the reference when saving.
        if (!target) {
            if (auto pending = pendingReference(object, property.name()))
                out.push_back({name, Value::ofIdentifier(*pending), 0});
            return;
        }
        if (auto *collection = qobject_cast<TCollection *>(target)) {
            std::vector<CollectionItemNode> items;
            for (int i = 0; i < collection->count(); ++i) {
                CollectionItemNode item;
                // Collection items are not components: m_current is cleared and m_currentItem set
                // so wasRead asks the item, and both are restored for the enclosing level.
                Component *current = std::exchange(m_current, nullptr);
                TCollectionItem *outer = std::exchange(m_currentItem, collection->item(i));
                writeProperties(collection->item(i), QString(), item.properties, depth + 1);
                m_currentItem = outer;
                m_current = current;
                items.push_back(std::move(item));
            }
            out.push_back({name, Value::ofCollection(std::move(items)), 0});
            return;
        }
        // A sub-component belongs inline to the object that owns it; elsewhere it is named.
        Component *component = Component::fromObject(target);
        // Inline when the target is a plain object, or a sub-component that is read-only or owned
        // by the property's own component; its entries then carry the prefix, as in "Font.Size".
        const bool inlined = !component
                             || (component->isSubComponent()
                                 && (!property.isWritable()
                                     || component->owner() == Component::fromObject(object)));
        if (inlined) {
            writeProperties(target, name + QLatin1Char('.'), out, depth + 1);
            return;
        }
        // A read-only property pointing at a separate component could not be set on reading, so it
        // is skipped.
        if (!property.isWritable())
            return;
        const QString reference = referenceText(component);
        if (!reference.isEmpty())
            out.push_back({name, Value::ofIdentifier(reference), 0});
    }

    // By name on this form, "Form3.Dev1" on another, "Form3" for another form itself.
    QString referenceText(Component *target) const
    {
        // An unnamed target, or one whose owner is unnamed, cannot be addressed and gives no
        // entry.
        if (target->name().isEmpty())
            return {};
        Component *owner = target->owner();
        // The root, the root's components and ownerless components are named alone; one owned by
        // another root gets that owner's name in front.
        if (target == m_root || owner == m_root || !owner)
            return target->name();
        if (owner->name().isEmpty())
            return {};
        return owner->name() + QLatin1Char('.') + target->name();
    }

    Component *m_root;
    Component *m_current = nullptr; // whose entries are being written
    TCollectionItem *m_currentItem = nullptr; // or which collection item's

    bool wasRead(const QString &name) const
    {
        return m_current ? m_current->wasPropertyRead(name)
                         : m_currentItem && m_currentItem->wasPropertyRead(name);
    }
    // Each component that got a header, so the final pass in write repeats no control.
    std::set<Component *> m_written;
};

} // namespace

ObjectNode componentTree(Component *root)
{
    return TreeWriter(root).write();
}

} // namespace quenvaris::platform
