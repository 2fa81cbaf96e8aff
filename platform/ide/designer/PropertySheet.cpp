/*
 * Resolves a dotted property path on a designed component to a Target, then reads or writes
 * through it. resolve first tries a real Qt property path. Failing that, it walks to the object
 * holding the last segment and accepts the name only as an event ("On…") or, on a windowless
 * component, as Left or Top. read and write branch on the same three kinds of target: a
 * meta-property, an event handler's text, or a design-position coordinate. write checks
 * writability, the class of a referenced object and any declared number range. For script forms it
 * then copies non-stored settings into SaveProps.
 */
#include "PropertySheet.h"

#include "platform/core/Component.h"
#include "platform/core/DeclaredValues.h"
#include "platform/core/PropertyPath.h"
#include "platform/core/PublishedProperties.h"
#include "platform/ide/hooks/PublishedEvents.h"
#include "platform/ide/project/ScriptFormBase.h"

#include <QPoint>

namespace quenvaris::platform::PropertySheet {

namespace {

bool isObjectValued(const QMetaProperty &property)
{
    // Object-valued means the meta type is a pointer to a QObject subclass; such properties hold
    // component references.
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

bool isEventName(const QString &name)
{
    // "On" by itself is rejected by the length test, while "onclick" passes because case is
    // ignored.
    return name.size() > 2 && name.startsWith(QLatin1String("On"), Qt::CaseInsensitive);
}

bool isPositionName(Component *component, const QString &name)
{
    // On a component that is not windowless these names fall through, and resolve answers an empty
    // target.
    return component->isWindowless()
           && (name.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0
               || name.compare(QLatin1String("Top"), Qt::CaseInsensitive) == 0);
}

[[noreturn]] void noSuchProperty(const QString &path)
{
    throw ComponentError(QStringLiteral("Property %1 does not exist").arg(path));
}

// A class may declare the values a number property takes (a port): others are refused.
void checkRange(const Target &target, const QString &path, const QVariant &value)
{
    // With no declared range any value passes; a declared range is inclusive at both ends. For a
    // range of 1 to 65535, "0" throws, and so does "abc" because toLongLong fails.
    const auto range = declaredRange(target.object->metaObject(), target.property->name());
    if (!range)
        return;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (ok && number >= range->first && number <= range->second)
        return;
    throw ComponentError(QStringLiteral("%1 is not a valid value for %2: it must be between %3 "
                                        "and %4")
                             .arg(value.toString(), path)
                             .arg(range->first)
                             .arg(range->second));
}

// A run-time setting of a script form is kept in its SaveProps, which the run applies.
void keepSaveProp(Component *component, const QString &path)
{
    // Only direct properties of a TScriptForm are kept; a dotted path such as "Font.Color" is
    // skipped.
    auto *form = qobject_cast<TScriptForm *>(component->object());
    if (!form || path.contains(u'.'))
        return;
    const auto property = publishedProperty(form->metaObject(), path);
    // Stored properties already travel with the form, so only non-stored ones are recorded, as the
    // default text of their current value.
    if (!property || property->isStored())
        return;
    form->setSaveProp(QString::fromLatin1(property->name()), valueAsDefaultText(form, *property));
}

} // namespace

Target resolve(Component *component, const QString &path)
{
    // With no dot, lastIndexOf gives -1 and mid(0) is the whole path; "Font.Color" gives "Color"
    // as the last part.
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString last = path.mid(dot + 1);
    if (const auto found = resolvePropertyPath(component->object(), path))
        return {found->object, found->property, last};
    // Events and design positions are no properties; they belong to a component.
    QObject *object = component->object();
    if (dot >= 0) {
        // The part before the last dot must be an object-valued property holding a non-null
        // object. For example, "OPCServer.OnChange" reads OPCServer and looks for the event on the
        // object it points at.
        const auto holder = resolvePropertyPath(object, path.left(dot));
        if (!holder || !isObjectValued(holder->property))
            return {};
        object = qvariant_cast<QObject *>(holder->property.read(holder->object));
        if (!object)
            return {};
    }
    Target target{object, std::nullopt, last};
    // A plain QObject with no owning Component can only have real properties resolved.
    Component *owner = Component::fromObject(object);
    if (owner && (isEventName(target.name) || isPositionName(owner, target.name)))
        return target;
    return {};
}

bool exists(Component *component, const QString &path)
{
    return resolve(component, path).object != nullptr;
}

bool isEvent(Component *component, const QString &path)
{
    const Target target = resolve(component, path);
    // A position target also lacks a property, so the name test is what separates events from Left
    // and Top.
    return target.object && !target.property && isEventName(target.name);
}

bool isReference(Component *component, const QString &path)
{
    const Target target = resolve(component, path);
    return target.property && isObjectValued(*target.property);
}

QVariant read(Component *component, const QString &path)
{
    const Target target = resolve(component, path);
    if (!target.object)
        noSuchProperty(path);
    if (target.property)
        return target.property->read(target.object);
    if (isEventName(target.name))
        return eventHandlerOf(target.object, target.name);
    Component *owner = Component::fromObject(target.object);
    // "Left" gives x; the only other name resolve lets through here is "Top", which gives y.
    const QPoint position = owner->designPosition();
    return target.name.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0 ? position.x()
                                                                                  : position.y();
}

void write(Component *component, const QString &path, const QVariant &value)
{
    const Target target = resolve(component, path);
    if (!target.object)
        noSuchProperty(path);
    if (target.property) {
        if (!target.property->isWritable())
            throw ComponentError(QStringLiteral("Property %1 is read-only").arg(path));
        QVariant converted = value;
        if (isObjectValued(*target.property)) {
            // A null reference arrives as an invalid variant or as a null QObject pointer.
            QObject *referenced = value.metaType().flags().testFlag(QMetaType::PointerToQObject)
                                      ? *static_cast<QObject *const *>(value.constData())
                                      : nullptr;
            // An object of another class is refused; a null reference passes and clears the
            // property.
            if (referenced && !referenced->metaObject()->inherits(
                                  target.property->metaType().metaObject()))
                throw ComponentError(QStringLiteral("Invalid value for property %1").arg(path));
            // A variant of the property's own pointer type: moc classes have QObject as their
            // first base, so the address is the same.
            converted = QVariant(target.property->metaType(), &referenced);
            if (!target.property->write(target.object, converted))
                throw ComponentError(QStringLiteral("Invalid value for property %1").arg(path));
            return;
        }
        // The range is checked on the value as given, before any conversion to the property's
        // type.
        checkRange(target, path, value);
        // Enumerations and sets take their number.
        const bool written = target.property->isEnumType()
                                 ? target.property->write(target.object, value.toInt())
                                 : converted.convert(target.property->metaType())
                                       && target.property->write(target.object, converted);
        if (!written)
            throw ComponentError(QStringLiteral("Invalid value for property %1").arg(path));
        // Reached only after a successful write, so SaveProps holds the value actually set.
        keepSaveProp(component, path);
        return;
    }
    // A form keeps its own events in SaveEvents, which the run binds.
    if (isEventName(target.name)) {
        setEventHandlerOf(target.object, target.name, value.toString());
        return;
    }
    Component *owner = Component::fromObject(target.object);
    bool ok = false;
    // The coordinate must convert to an int: "12" passes, "abc" throws.
    const int coordinate = value.toInt(&ok);
    if (!ok)
        throw ComponentError(QStringLiteral("Invalid value for property %1").arg(path));
    QPoint position = owner->designPosition();
    (target.name.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0 ? position.rx()
                                                                          : position.ry())
        = coordinate;
    // Only the named coordinate changes; the other keeps its current value.
    owner->setDesignPosition(position);
}

} // namespace quenvaris::platform::PropertySheet
