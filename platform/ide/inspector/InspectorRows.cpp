/*
 * Turns an object's published properties into inspector rows and converts their values to and from
 * the text the inspector shows. rowKindOf picks each property's kind, and addChildRows expands
 * sets, sub-objects and collections into child rows whose paths ("Font.Style", "Items[2]") are
 * resolved again from the root object whenever a value is read or written. rowValueText and
 * rowValueFromText switch on the same kinds in opposite directions. namedColours and
 * referenceChoices fill the pick lists of colour and reference rows, and referenceText names a
 * component relative to the inspected object's form.
 */
#include "InspectorRows.h"

#include "platform/core/PropertyPath.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/PublishedProperties.h"
#include "platform/ide/project/ProjectFile.h"
#include "platform/widgets/Color.h"

#include <QMetaEnum>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

namespace quenvaris::platform {

namespace {

// Rows nested deeper than this get no children, which bounds how far addChildRows recurses into
// sub-objects and collection items.
constexpr int MaxRowDepth = 6;

bool isColourProperty(const QMetaObject *meta, const char *name)
{
    // A colour property is marked by a class info entry "Type.<name>" whose value is "TColor",
    // e.g. "Type.Color" for a property named Color.
    const int index = meta->indexOfClassInfo((QByteArray("Type.") + name).constData());
    return index >= 0 && std::strcmp(meta->classInfo(index).value(), "TColor") == 0;
}

bool isOwnedObject(const QObject *value)
{
    const Component *component = Component::fromObject(value);
    // An owned object is a non-null QObject that is either no component at all or a sub-component;
    // such a value is expanded as nested rows rather than picked as a reference.
    return value && (!component || component->isSubComponent());
}

QString setText(const QMetaEnum &e, int value)
{
    QStringList names;
    for (int i = 0; i < e.keyCount(); ++i) {
        const int bit = e.value(i);
        // Zero-valued keys are skipped as they would always match; a key covering several bits is
        // listed only when all its bits are set, so keys A=1, B=2, AB=3 and value 3 give "[A, B,
        // AB]", and value 0 gives "[]".
        if (bit != 0 && (value & bit) == bit)
            names << QString::fromLatin1(e.key(i));
    }
    return u'[' + names.join(QStringLiteral(", ")) + u']';
}

QObject *rootForm(QObject *object)
{
    Component *component = Component::fromObject(object);
    // Climbs the owner chain to the topmost component; an object that is not a component has no
    // root.
    while (component && component->owner())
        component = component->owner();
    return component ? component->object() : nullptr;
}

void collectComponents(Component *component, std::vector<Component *> &into)
{
    // Depth first, each component before the ones it owns.
    into.push_back(component);
    for (Component *owned : component->components())
        collectComponents(owned, into);
}

} // namespace

RowKind rowKindOf(const QObject *object, const QMetaProperty &property)
{
    const QMetaType type = property.metaType();
    // Enumerations and sets are chosen before the writability test, so a read-only enum still gets
    // an enum row.
    if (property.isEnumType())
        return property.isFlagType() ? RowKind::Set : RowKind::Enumeration;
    if (type.flags() & QMetaType::PointerToQObject) {
        const QMetaObject *declared = type.metaObject();
        // A property declared as a collection type is a Collection row without being read, even
        // when it holds nothing.
        if (declared && declared->inherits(&TCollection::staticMetaObject))
            return RowKind::Collection;
        QObject *value = object ? qvariant_cast<QObject *>(property.read(object)) : nullptr;
        // A writable pointer holding null or a free-standing component is a reference to pick; one
        // holding a sub-component falls through to be expanded. With no object given, the value
        // reads as null.
        if (property.isWritable() && !isOwnedObject(value))
            return RowKind::Reference;
        if (qobject_cast<TCollection *>(value))
            return RowKind::Collection;
        return value ? RowKind::SubObject : RowKind::ReadOnly;
    }
    if (!property.isWritable())
        return RowKind::ReadOnly;
    switch (type.id()) {
    case QMetaType::Bool: return RowKind::Boolean;
    case QMetaType::Int:
        // Only int properties can be colours, by the class info test above.
        return isColourProperty(property.enclosingMetaObject(), property.name()) ? RowKind::Colour
                                                                                 : RowKind::Integer;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return RowKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return RowKind::Float;
    case QMetaType::QString: return RowKind::Text;
    case QMetaType::QStringList: return RowKind::StringList;
    default: return RowKind::ReadOnly;
    }
}

void addChildRows(QObject *root, InspectorRow &row, int depth)
{
    if (depth > MaxRowDepth)
        return;
    if (row.kind == RowKind::Set) {
        // Each non-zero key becomes a True/False child sharing the set's path and property;
        // element keeps the key so its bit can be looked up later.
        const QMetaEnum e = row.property.enumerator();
        for (int i = 0; i < e.keyCount(); ++i) {
            if (e.value(i) == 0)
                continue;
            InspectorRow child;
            child.name = QString::fromLatin1(e.key(i));
            child.path = row.path;
            child.kind = RowKind::SetElement;
            child.property = row.property;
            child.element = child.name;
            row.children.push_back(child);
        }
        return;
    }
    QObject *value = nullptr;
    if (row.kind == RowKind::CollectionItem) {
        // The collection is found by the path up to the last "[", so "Panel.Items[2]" resolves
        // "Panel.Items", and the index comes from "2]" with the bracket chopped: 2. An index past
        // the current count gives no value and so no children.
        const auto target = resolvePropertyPath(root, row.path.section(u'[', 0, -2));
        auto *collection = target ? qobject_cast<TCollection *>(
                               qvariant_cast<QObject *>(target->property.read(target->object)))
                                  : nullptr;
        const int index = row.path.section(u'[', -1).chopped(1).toInt();
        value = collection && index < collection->count() ? collection->item(index) : nullptr;
    } else if (row.kind == RowKind::SubObject || row.kind == RowKind::Collection) {
        value = qvariant_cast<QObject *>(readPropertyPath(root, row.path));
    }
    if (!value)
        return;
    // A collection's children keep their index order and are not sorted; each child's path appends
    // "[i]" so it can be resolved later.
    if (auto *collection = qobject_cast<TCollection *>(value)) {
        for (int i = 0; i < collection->count(); ++i) {
            InspectorRow child;
            child.name = QStringLiteral("[%1] %2").arg(i).arg(collection->item(i)->displayName());
            child.path = row.path + QStringLiteral("[%1]").arg(i);
            child.kind = RowKind::CollectionItem;
            addChildRows(root, child, depth + 1);
            row.children.push_back(child);
        }
        return;
    }
    for (const QMetaProperty &property : publishedProperties(value->metaObject())) {
        InspectorRow child;
        child.name = QString::fromLatin1(property.name());
        child.path = row.path + u'.' + child.name;
        child.kind = rowKindOf(value, property);
        child.property = property;
        addChildRows(root, child, depth + 1);
        row.children.push_back(child);
    }
    sortRows(row.children);
}

void sortRows(std::vector<InspectorRow> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const InspectorRow &a, const InspectorRow &b) {
        // Case-insensitive and stable, so names equal but for case keep their published order.
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

bool rowTakesTyping(const InspectorRow &row)
{
    // Kinds whose value the row's own editor takes; any other kind returns false.
    switch (row.kind) {
    case RowKind::Boolean:
    case RowKind::SetElement:
    case RowKind::Enumeration:
    case RowKind::Reference:
    case RowKind::Event:
    case RowKind::Colour:
    case RowKind::Integer:
    case RowKind::Float:
    case RowKind::Text: return true;
    default: return false;
    }
}

QString maskedText(const QString &secret)
{
    // Of one length, whatever the password's.
    return secret.isEmpty() ? QString() : QString(8, QChar(0x25CF));
}

QString rowValueText(QObject *object, const InspectorRow &row)
{
    if (row.kind == RowKind::CollectionItem)
        return QString();
    // The path is resolved from object each time, so "Font.Style" reads Style of the object the
    // Font property holds.
    const auto target = resolvePropertyPath(object, row.path);
    if (!target)
        return QString();
    const QVariant value = target->property.read(target->object);
    switch (row.kind) {
    case RowKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case RowKind::Enumeration: {
        const char *key = row.property.enumerator().valueToKey(value.toInt());
        // A value with no enum key shows as its number.
        return key ? QString::fromLatin1(key) : QString::number(value.toInt());
    }
    case RowKind::Set: return setText(row.property.enumerator(), value.toInt());
    case RowKind::SetElement: {
        const int bit = row.property.enumerator().keyToValue(row.element.toLatin1().constData());
        return (value.toInt() & bit) == bit ? QStringLiteral("True") : QStringLiteral("False");
    }
    case RowKind::Colour: {
        const TColor colour = value.toInt();
        if (auto ident = colorToIdent(colour))
            return *ident;
        // Colours without a name show as "$" and eight upper-case hex digits, e.g. "$00FF8000".
        return QStringLiteral("$%1").arg(quint32(colour), 8, 16, QLatin1Char('0')).toUpper();
    }
    case RowKind::Integer: {
        // A named value (crHandPoint) reads as its name, as form files store it.
        const IntegerIdents *idents = integerIdents(row.property.enclosingMetaObject(),
                                                    row.property.name());
        if (idents && idents->toIdent) {
            if (auto ident = idents->toIdent(value.toLongLong()))
                return *ident;
        }
        return value.toString();
    }
    // Up to 15 significant digits, so 0.1 shows as "0.1" rather than its longer binary expansion.
    case RowKind::Float: return QString::number(value.toDouble(), 'g', 15);
    case RowKind::StringList: return QStringLiteral("(TStrings)");
    case RowKind::Reference: return referenceText(object, qvariant_cast<QObject *>(value));
    case RowKind::SubObject:
    case RowKind::Collection: {
        QObject *sub = qvariant_cast<QObject *>(value);
        return sub ? u'(' + Component::classNameOf(sub->metaObject()) + u')' : QString();
    }
    default:
        if (target->property.metaType().flags() & QMetaType::PointerToQObject)
            return QString();
        return value.toString();
    }
}

QVariant rowValueFromText(QObject *object, const InspectorRow &row, const QString &input)
{
    // Surrounding spaces are ignored for parsed kinds, while Text and StringList keep the input as
    // typed. An invalid QVariant means the text does not parse.
    const QString text = input.trimmed();
    switch (row.kind) {
    case RowKind::Boolean:
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return {};
    case RowKind::Integer: {
        bool ok = false;
        qlonglong number = text.toLongLong(&ok);
        if (!ok) {
            const IntegerIdents *idents = integerIdents(row.property.enclosingMetaObject(),
                                                        row.property.name());
            const auto named = idents && idents->fromIdent ? idents->fromIdent(text)
                                                           : std::optional<qint64>();
            if (!named)
                return {};
            number = *named;
            ok = true;
        }
        // A number the property's type cannot hold is refused, not cut down.
        switch (row.property.metaType().id()) {
        // For example 70000 for a Short is refused; LongLong and other types keep whatever
        // toLongLong accepted, and a ULongLong above the largest qlonglong does not parse at all.
        case QMetaType::Int: ok = number >= INT_MIN && number <= INT_MAX; break;
        case QMetaType::UInt: ok = number >= 0 && number <= qlonglong(UINT_MAX); break;
        case QMetaType::Short: ok = number >= SHRT_MIN && number <= SHRT_MAX; break;
        case QMetaType::UShort: ok = number >= 0 && number <= USHRT_MAX; break;
        case QMetaType::ULongLong: ok = number >= 0; break;
        default: break;
        }
        return ok ? QVariant(number) : QVariant();
    }
    case RowKind::Float: {
        bool ok = false;
        // A decimal comma is accepted: "1,5" reads as 1.5.
        const double number = QString(text).replace(u',', u'.').toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case RowKind::Text: return input;
    case RowKind::Enumeration: {
        bool ok = false;
        // Keys must match exactly, including case.
        const int value = row.property.enumerator().keyToValue(text.toLatin1().constData(), &ok);
        return ok ? QVariant(value) : QVariant();
    }
    case RowKind::SetElement: {
        // A set element writes the whole set: the current value is read and one bit turned on or
        // off, so with value 5 and bit 4, "False" gives 1.
        const QVariant current = readPropertyPath(object, row.path);
        const int bit = row.property.enumerator().keyToValue(row.element.toLatin1().constData());
        const bool on = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        if (!on && text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
            return {};
        return on ? (current.toInt() | bit) : (current.toInt() & ~bit);
    }
    case RowKind::Set: {
        QString inner = text;
        // Brackets are optional; "[A, B]" and "A,B" both give the OR of the keys, "[]" gives 0,
        // and any unknown name refuses the whole text.
        if (inner.startsWith(u'[') && inner.endsWith(u']'))
            inner = inner.mid(1, inner.size() - 2);
        int value = 0;
        for (const QString &name : inner.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            value |= row.property.enumerator().keyToValue(name.trimmed().toLatin1().constData(),
                                                          &ok);
            if (!ok)
                return {};
        }
        return value;
    }
    case RowKind::Colour: {
        if (auto colour = identToColor(text))
            return int(*colour);
        bool ok = false;
        // After the names, "$" introduces hex and anything else is decimal; values from INT_MIN to
        // UINT_MAX keep their 32-bit pattern, so "$FFFFFFFF" becomes int -1.
        const qint64 number = text.startsWith(u'$') ? text.mid(1).toLongLong(&ok, 16)
                                                    : text.toLongLong(&ok);
        if (!ok || number < INT_MIN || number > UINT_MAX)
            return {};
        return int(quint32(number));
    }
    // Unlike askStrings, a trailing newline here leaves an empty last line.
    case RowKind::StringList: return input.split(u'\n');
    default: return {};
    }
}

QStringList namedColours()
{
    QStringList names;
    // The sixteen standard colours come first; any without a name adds an empty entry, removed
    // below.
    const TColor standard[] = {
        colors::clBlack,  colors::clMaroon,  colors::clGreen, colors::clOlive,
        colors::clNavy,   colors::clPurple,  colors::clTeal,  colors::clGray,
        colors::clSilver, colors::clRed,     colors::clLime,  colors::clYellow,
        colors::clBlue,   colors::clFuchsia, colors::clAqua,  colors::clWhite};
    for (TColor colour : standard)
        names << colorToIdent(colour).value_or(QString());
    // System colours 0 to 24 that have a name follow, then clNone and clDefault, which fall back
    // to those names.
    for (int i = 0; i <= 24; ++i) {
        if (auto ident = colorToIdent(colors::system(i)))
            names << *ident;
    }
    names << colorToIdent(colors::clNone).value_or(QStringLiteral("clNone"))
          << colorToIdent(colors::clDefault).value_or(QStringLiteral("clDefault"));
    names.removeAll(QString());
    return names;
}

QString referenceText(QObject *inspected, QObject *value)
{
    const Component *component = Component::fromObject(value);
    if (!component)
        return QString();
    QObject *form = rootForm(value);
    // The bare name is used when the value is on the inspected object's own form, has no owner, or
    // its root is no component; otherwise the form's name is prefixed, e.g. "Form2.Button1".
    if (form == rootForm(inspected) || form == value || !Component::fromObject(form))
        return component->name();
    return Component::fromObject(form)->name() + u'.' + component->name();
}

QList<ReferenceChoice> referenceChoices(const TIDEProjectFiles *files, QObject *inspected,
                                        const QMetaProperty &property)
{
    const QMetaObject *declared = property.metaType().metaObject();
    std::vector<Component *> candidates;
    if (files) {
        for (const auto &file : *files) {
            if (file->IsForm())
                collectComponents(file->Form(), candidates);
        }
    }
    // Without a project, or with no form files in it, the choices come from the inspected object's
    // own form only.
    if (candidates.empty()) {
        if (Component *form = Component::fromObject(rootForm(inspected)))
            collectComponents(form, candidates);
    }
    QList<ReferenceChoice> choices;
    for (Component *candidate : candidates) {
        QObject *object = candidate->object();
        // Kept are named, top-level components of the property's declared class other than the
        // inspected object itself; with no declared class nothing is offered.
        if (!declared || !object->metaObject()->inherits(declared) || object == inspected
            || candidate->isSubComponent() || candidate->name().isEmpty())
            continue;
        choices << ReferenceChoice{referenceText(inspected, object), object};
    }
    // std::sort is not stable, so choices whose texts differ only in case may come in either
    // order.
    std::sort(choices.begin(), choices.end(), [](const auto &a, const auto &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return choices;
}

} // namespace quenvaris::platform
