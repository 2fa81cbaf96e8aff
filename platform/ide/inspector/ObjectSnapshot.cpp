/*
 * Captures an object's published property values into a nested QVariantMap and writes them back,
 * so that an object edited in place can be put back and the edit undone. snapshotAt walks owned
 * sub-objects and collection items recursively, saving each as its own map. restoreAt walks the
 * same shape, first resizing each collection to the saved item count and then restoring each item.
 * ObjectStateCommand holds a before snapshot and an after snapshot, restores one of them on undo
 * or redo, and then calls its changed callback. A restore that throws is logged instead of being
 * passed on.
 */
#include "ObjectSnapshot.h"

#include "PropertyPath.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/PublishedProperties.h"

namespace quenvaris::platform {

namespace {

// Bounds the recursion of both walks: deeper objects give an empty map on capture and are left as
// they are on restore.
constexpr int MaxSnapshotDepth = 16;
// The key under which a collection's item snapshots are kept, as a list in item order; restoreAt
// resizes the collection only when the key is present.
const QString ItemsKey = QStringLiteral("\x01items");

// A sub-object belongs to the object (a font, a collection, a sub-component); any other object
// value is a reference to a component elsewhere.
bool isOwnedValue(const QObject *value)
{
    // A null value is not owned, so a null object property is saved as a plain value when the
    // property is writable. An object that is not a component counts as owned, and so does a
    // sub-component.
    if (!value)
        return false;
    const Component *component = Component::fromObject(value);
    return !component || component->isSubComponent();
}

QVariantMap snapshotAt(const QObject *object, int depth)
{
    QVariantMap snapshot;
    if (!object || depth > MaxSnapshotDepth)
        return snapshot;
    if (auto *collection = qobject_cast<const TCollection *>(object)) {
        QVariantList items;
        for (int i = 0; i < collection->count(); ++i)
            items << snapshotAt(collection->item(i), depth + 1);
        snapshot.insert(ItemsKey, items);
    }
    for (const QMetaProperty &property : publishedProperties(object->metaObject())) {
        const QVariant value = property.read(object);
        // Owned sub-objects are saved as nested maps even when their property is read-only,
        // because restore writes into them instead of replacing them. A reference is saved only
        // when the property is writable.
        if (property.metaType().flags() & QMetaType::PointerToQObject) {
            QObject *sub = qvariant_cast<QObject *>(value);
            if (isOwnedValue(sub))
                snapshot.insert(QString::fromLatin1(property.name()),
                                QVariant::fromValue(snapshotAt(sub, depth + 1)));
            else if (property.isWritable())
                snapshot.insert(QString::fromLatin1(property.name()), value);
        } else if (property.isWritable()) {
            // Read-only plain values are skipped, since they could not be written back.
            snapshot.insert(QString::fromLatin1(property.name()), value);
        }
    }
    return snapshot;
}

void restoreAt(QObject *object, const QVariantMap &snapshot, int depth)
{
    if (!object || depth > MaxSnapshotDepth)
        return;
    if (auto *collection = qobject_cast<TCollection *>(object);
        collection && snapshot.contains(ItemsKey)) {
        const QVariantList items = snapshot.value(ItemsKey).toList();
        // Items are removed from the end and appended, so earlier items stay in place. For
        // example, with 5 items now and 3 saved, items 4 and 3 are removed and items 0 to 2 are
        // restored.
        while (collection->count() > items.size())
            collection->remove(collection->count() - 1);
        while (collection->count() < items.size())
            collection->add();
        for (int i = 0; i < items.size(); ++i)
            restoreAt(collection->item(i), items.at(i).toMap(), depth + 1);
    }
    for (const QMetaProperty &property : publishedProperties(object->metaObject())) {
        const QString name = QString::fromLatin1(property.name());
        if (!snapshot.contains(name))
            continue;
        const QVariant value = snapshot.value(name);
        if (property.metaType().flags() & QMetaType::PointerToQObject) {
            QObject *sub = qvariant_cast<QObject *>(property.read(object));
            // A nested map goes back into the current sub-object; otherwise a writable property
            // gets the saved value.
            if (value.metaType().id() == QMetaType::QVariantMap && isOwnedValue(sub))
                restoreAt(sub, value.toMap(), depth + 1);
            else if (property.isWritable())
                writePropertyPath(object, name, value);
        } else {
            // There is no writability check here: snapshots taken by snapshotAt hold plain values
            // only for writable properties.
            writePropertyPath(object, name, value);
        }
    }
}

} // namespace

QVariantMap takeSnapshot(const QObject *object)
{
    return snapshotAt(object, 0);
}

void restoreSnapshot(QObject *object, const QVariantMap &snapshot)
{
    restoreAt(object, snapshot, 0);
}

ObjectStateCommand::ObjectStateCommand(QObject *object, QVariantMap before, QVariantMap after,
                                       const QString &text, std::function<void()> changed,
                                       QUndoCommand *parent)
    : QUndoCommand(text, parent)
    , m_object(object)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_changed(std::move(changed))
{}

namespace {

void restoreGuarded(QObject *object, const QVariantMap &snapshot)
{
    // An exception is logged as a warning and does not leave undo or redo, so the changed callback
    // still runs afterwards.
    try {
        restoreSnapshot(object, snapshot);
    } catch (const std::exception &e) {
        qWarning("Cannot restore %s: %s", object ? object->metaObject()->className() : "",
                 e.what());
    }
}

} // namespace

void ObjectStateCommand::redo()
{
    // m_object is a QPointer, so an object that has since been deleted reads as null, and
    // restoreAt then does nothing.
    restoreGuarded(m_object, m_after);
    if (m_changed)
        m_changed();
}

void ObjectStateCommand::undo()
{
    restoreGuarded(m_object, m_before);
    if (m_changed)
        m_changed();
}

} // namespace quenvaris::platform
