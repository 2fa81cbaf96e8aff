/*
 * Walks dotted property paths from a root object. Each step is a published property looked up
 * ignoring case, and every step but the last must hold a QObject pointer. A step "Name[i]" takes
 * item i of a TCollection held there. Reading and writing both go through resolvePropertyPath, and
 * writing then fits the value to the target property's type.
 */
#include "PropertyPath.h"

#include "platform/core/Collection.h"
#include "platform/core/PublishedProperties.h"

#include <QRegularExpression>

namespace quenvaris::platform {

namespace {

// Deeper paths are refused before any property is read.
constexpr int MaxPathDepth = 16;

// "Items[3]" -> Items and 3; a plain name gives -1.
std::pair<QString, int> splitIndex(const QString &step)
{
    static const QRegularExpression indexed(QStringLiteral("^(\\w+)\\[(\\d+)\\]$"));
    const QRegularExpressionMatch match = indexed.match(step);
    if (!match.hasMatch())
        return {step, -1};
    return {match.captured(1), match.captured(2).toInt()};
}

} // namespace

std::optional<PropertyTarget> resolvePropertyPath(QObject *root, const QString &path)
{
    const QStringList steps = path.split(u'.');
    if (!root || steps.isEmpty() || steps.size() > MaxPathDepth)
        return std::nullopt;
    QObject *target = root;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const auto [name, index] = splitIndex(steps.at(i));
        const auto property = publishedProperty(target->metaObject(), name);
        if (!property)
            return std::nullopt;
        // Only a plain last step names the target; an indexed last step such as "Items[2]" is
        // refused below, after its bounds are checked.
        if (i == steps.size() - 1 && index < 0)
            return PropertyTarget{target, *property};
        if (!(property->metaType().flags() & QMetaType::PointerToQObject))
            return std::nullopt;
        QObject *next = qvariant_cast<QObject *>(property->read(target));
        if (index >= 0) {
            auto *collection = qobject_cast<TCollection *>(next);
            // Index 3 of a collection with 3 items is out of range, as is any index when the
            // sub-object is not a TCollection.
            if (!collection || index >= collection->count())
                return std::nullopt;
            next = collection->item(index);
            if (i == steps.size() - 1)
                return std::nullopt;
        }
        // A null sub-object ends the walk.
        if (!next)
            return std::nullopt;
        target = next;
    }
    return std::nullopt;
}

QVariant readPropertyPath(QObject *root, const QString &path)
{
    const auto target = resolvePropertyPath(root, path);
    return target ? target->property.read(target->object) : QVariant();
}

QVariant objectValueFor(const QMetaProperty &property, QObject *object)
{
    // QObject is the primary base of every component, so the address is the same.
    return QVariant(property.metaType(), &object);
}

bool writePropertyPath(QObject *root, const QString &path, const QVariant &value)
{
    const auto target = resolvePropertyPath(root, path);
    if (!target || !target->property.isWritable())
        return false;
    const QMetaProperty &property = target->property;
    if (property.metaType().flags() & QMetaType::PointerToQObject) {
        // A null object is let through, so the write clears the reference; any other object must
        // inherit the property's class.
        QObject *object = qvariant_cast<QObject *>(value);
        if (object && !object->metaObject()->inherits(property.metaType().metaObject()))
            return false;
        return property.write(target->object, objectValueFor(property, object));
    }
    // Enumerations are written as their integer value.
    if (property.isEnumType())
        return property.write(target->object, value.toInt());
    QVariant converted = value;
    // No conversion is tried when the types already match; a failed conversion refuses the write.
    if (converted.metaType() != property.metaType() && !converted.convert(property.metaType()))
        return false;
    return property.write(target->object, converted);
}

} // namespace quenvaris::platform
