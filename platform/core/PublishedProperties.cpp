#include "PublishedProperties.h"

#include <QMetaEnum>

#include <cstring>

namespace quenvaris::platform {

namespace {

bool isQtClass(const QMetaObject *meta)
{
    const char *name = meta->className();
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

const QMetaObject *classOfIndex(const QMetaObject *meta, int propertyIndex)
{
    while (meta && propertyIndex < meta->propertyOffset())
        meta = meta->superClass();
    return meta;
}

} // namespace

bool isPublished(const QMetaObject *meta, int propertyIndex)
{
    const QMetaObject *owner = classOfIndex(meta, propertyIndex);
    return owner && !isQtClass(owner);
}

const QMetaObject *declaringClass(const QMetaObject *meta, int propertyIndex)
{
    return classOfIndex(meta, propertyIndex);
}

std::vector<QMetaProperty> publishedProperties(const QMetaObject *meta)
{
    std::vector<QMetaProperty> result;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (!isPublished(meta, i))
            continue;
        const QMetaProperty candidate = meta->property(i);
        const int mostDerived = meta->indexOfProperty(candidate.name());
        bool seen = false;
        for (const QMetaProperty &p : result) {
            if (std::strcmp(p.name(), candidate.name()) == 0) {
                seen = true;
                break;
            }
        }
        if (!seen)
            result.push_back(meta->property(mostDerived));
    }
    return result;
}

std::optional<QMetaProperty> publishedProperty(const QMetaObject *meta, const QString &name)
{
    for (const QMetaProperty &p : publishedProperties(meta)) {
        if (name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

std::optional<QString> declaredDefault(const QMetaObject *meta, const char *propertyName)
{
    const QByteArray key = QByteArray("Default.") + propertyName;
    const int index = meta->indexOfClassInfo(key.constData());
    if (index < 0)
        return std::nullopt;
    return QString::fromUtf8(meta->classInfo(index).value());
}

QString valueAsDefaultText(const QObject *object, const QMetaProperty &property)
{
    const QVariant value = property.read(object);
    if (property.isEnumType()) {
        const QMetaEnum e = property.enumerator();
        if (property.isFlagType()) {
            QStringList members;
            const int bits = value.toInt();
            for (int i = 0; i < e.keyCount(); ++i) {
                if (e.value(i) != 0 && (bits & e.value(i)) == e.value(i))
                    members << QLatin1String(e.key(i));
            }
            return QLatin1Char('[') + members.join(QLatin1String(", ")) + QLatin1Char(']');
        }
        return QLatin1String(e.valueToKey(value.toInt()));
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return value.toString();
    }
}

bool equalsDeclaredDefault(const QObject *object, const QMetaProperty &property)
{
    const auto def = declaredDefault(object->metaObject(), property.name());
    if (!def)
        return false;
    const QString current = valueAsDefaultText(object, property);
    if (property.metaType().id() == QMetaType::Double
        || property.metaType().id() == QMetaType::Float) {
        bool ok = false;
        const double d = def->toDouble(&ok);
        return ok && d == property.read(object).toDouble();
    }
    // Identifiers compare as the reader matches them; a text default is the exact text.
    const bool identifier = property.isEnumType() || property.metaType().id() == QMetaType::Bool;
    return current.compare(*def, identifier ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

namespace {
std::vector<std::pair<QString, IntegerIdents>> &integerIdentRegistry()
{
    static std::vector<std::pair<QString, IntegerIdents>> registry;
    return registry;
}
} // namespace

void registerIntegerIdents(const QString &typeName, IntegerIdents idents)
{
    for (auto &entry : integerIdentRegistry()) {
        if (entry.first == typeName) {
            entry.second = std::move(idents);
            return;
        }
    }
    integerIdentRegistry().emplace_back(typeName, std::move(idents));
}

const IntegerIdents *integerIdents(const QMetaObject *meta, const char *propertyName)
{
    const QByteArray key = QByteArray("Type.") + propertyName;
    const int index = meta->indexOfClassInfo(key.constData());
    if (index < 0)
        return nullptr;
    const QLatin1String type(meta->classInfo(index).value());
    for (const auto &entry : integerIdentRegistry()) {
        if (entry.first == type)
            return &entry.second;
    }
    return nullptr;
}

bool isCurrencyProperty(const QMetaObject *meta, const char *propertyName)
{
    const QByteArray key = QByteArray("Type.") + propertyName;
    const int index = meta->indexOfClassInfo(key.constData());
    return index >= 0 && std::strcmp(meta->classInfo(index).value(), "Currency") == 0;
}

PropertyMark propertyMark(const QMetaObject *meta, const QString &propertyName)
{
    const int index = meta->indexOfProperty(propertyName.toLatin1().constData());
    if (index < 0)
        return PropertyMark::None;
    const QMetaObject *declaring = declaringClass(meta, index);
    if (!declaring)
        return PropertyMark::None;
    // Marks belong to the declaration: only the declaring class's own entries count.
    for (int i = declaring->classInfoOffset(); i < declaring->classInfoCount(); ++i) {
        const QMetaClassInfo info = declaring->classInfo(i);
        if (QLatin1String(info.value()) != propertyName)
            continue;
        if (std::strcmp(info.name(), "SHOWININSPECTOR") == 0)
            return PropertyMark::ShowInInspector;
        if (std::strcmp(info.name(), "HIDEININSPECTOR") == 0)
            return PropertyMark::HideInInspector;
    }
    return PropertyMark::None;
}

QStringList ownIdeHints(const QMetaObject *meta)
{
    QStringList hints;
    for (int i = meta->classInfoOffset(); i < meta->classInfoCount(); ++i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (std::strcmp(info.name(), "IDEHINT") == 0)
            hints << QString::fromUtf8(info.value());
    }
    return hints;
}

bool isKeptProperty(const QMetaObject *meta, const QString &name)
{
    const QStringView first = QStringView(name).left(name.indexOf(QLatin1Char('.')) < 0
                                                         ? name.size()
                                                         : name.indexOf(QLatin1Char('.')));
    for (int i = meta->classInfoCount() - 1; i >= 0; --i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (qstrcmp(info.name(), "Kept") != 0)
            continue;
        const auto names = QLatin1String(info.value()).tokenize(QLatin1Char(' '),
                                                                Qt::SkipEmptyParts);
        for (const auto kept : names) {
            const bool dotted = kept.contains(QLatin1Char('.'));
            if ((dotted ? QStringView(name) : first).compare(kept, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

std::optional<QStringList> publishedEventNames(const QMetaObject *meta)
{
    std::optional<QStringList> names;
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (qstrcmp(info.name(), "Events") != 0)
            continue;
        if (!names)
            names.emplace();
        for (const auto event : QLatin1String(info.value()).tokenize(QLatin1Char(' '),
                                                                    Qt::SkipEmptyParts))
            *names << QString(event);
    }
    return names;
}

std::optional<bool> isPublishedEvent(const QMetaObject *meta, const QString &name)
{
    const std::optional<QStringList> names = publishedEventNames(meta);
    if (!names)
        return std::nullopt;
    return names->contains(name, Qt::CaseInsensitive);
}

} // namespace quenvaris::platform
