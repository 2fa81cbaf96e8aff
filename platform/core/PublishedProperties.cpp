/*
 * Answers designer questions about a class's published properties: which they are, found ignoring
 * case, and what its class infos declare about them. Lookups by name, default, type and kept name
 * go through one table per meta-object. Each table is built under a mutex on first use and never
 * freed, so references and views into it stay valid. Inspector marks and hints read the class
 * infos directly, and the event list is collected afresh on each call.
 */
#include "PublishedProperties.h"

#include "FoldedHash.h"

#include <QMetaEnum>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quenvaris::platform {

namespace {

// A class name of "Q" followed by a capital letter counts as Qt's: "QWidget" does, "TLabel" does
// not.
bool isQtClass(const QMetaObject *meta)
{
    const char *name = meta->className();
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z';
}

// Climbs to the class whose own properties begin at or below the index. Qt numbers a base's
// properties before the derived class's, so with a base at offset 0 and a derived class at offset
// 1, index 0 lands on the base.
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

namespace {

// The published properties of one class, found by name ignoring case. Built on the first
// question about the class and kept: form loading asks once per property of every component.
struct PublishedTable
{
    std::vector<QMetaProperty> ordered;
    std::vector<QString> names; // the keys of byName point into these
    std::unordered_map<QStringView, std::size_t, FoldedHash, FoldedEqual> byName;
    // "Default.<Prop>" and "Type.<Prop>" class infos by property name, the most derived
    // declaration winning as with QMetaObject::indexOfClassInfo.
    std::unordered_map<std::string_view, const char *> defaults;
    std::unordered_map<std::string_view, const char *> types;
    // The "Kept" entries: plain ones keep every dotted name under them, dotted ones that name.
    std::vector<QString> keptNames; // the keys of the two sets point into these
    std::unordered_set<QStringView, FoldedHash, FoldedEqual> keptPlain;
    std::unordered_set<QStringView, FoldedHash, FoldedEqual> keptDotted;
};

std::unique_ptr<PublishedTable> buildPublishedTable(const QMetaObject *meta)
{
    auto table = std::make_unique<PublishedTable>();
    // Indexes run from base to derived, so an overridden name is met first at its base position.
    // indexOfProperty then supplies the most derived declaration, which keeps the order of first
    // declaration.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (!isPublished(meta, i))
            continue;
        const char *name = meta->property(i).name();
        // The duplicate check compares exactly while byName ignores case; for two names that
        // differ only in case, both enter ordered and lookup finds the earlier one, since emplace
        // keeps the first key.
        const bool seen = std::any_of(table->ordered.begin(), table->ordered.end(),
                                      [&](const QMetaProperty &p) {
                                          return std::strcmp(p.name(), name) == 0;
                                      });
        if (!seen)
            table->ordered.push_back(meta->property(meta->indexOfProperty(name)));
    }
    table->names.reserve(table->ordered.size());
    for (const QMetaProperty &p : table->ordered)
        table->names.push_back(QString::fromLatin1(p.name()));
    // The views are taken only once names is complete, so no reallocation can move the strings
    // under them.
    for (std::size_t i = 0; i < table->names.size(); ++i)
        table->byName.emplace(QStringView(table->names[i]), i);
    // Walked from the most derived entry down, and emplace keeps the first key, so a derived
    // "Default.X" wins over a base's. The string_view keys and the values point into the
    // meta-object's own class-info strings.
    for (int i = meta->classInfoCount() - 1; i >= 0; --i) {
        const QMetaClassInfo info = meta->classInfo(i);
        const std::string_view name(info.name());
        for (auto [prefix, map] : {std::pair{std::string_view("Default."), &table->defaults},
                                   std::pair{std::string_view("Type."), &table->types}}) {
            if (name.substr(0, prefix.size()) == prefix)
                map->emplace(name.substr(prefix.size()), info.value());
        }
        // Every "Kept" entry of the class and its bases is collected, each a space-separated list
        // of names.
        if (name == "Kept") {
            for (const auto kept :
                 QLatin1String(info.value()).tokenize(QLatin1Char(' '), Qt::SkipEmptyParts))
                table->keptNames.push_back(QString(kept));
        }
    }
    // Filled only after keptNames is complete, for the same reason as byName: "Font.Pitch" goes to
    // keptDotted, "DragKind" to keptPlain.
    for (const QString &kept : table->keptNames)
        (kept.contains(u'.') ? table->keptDotted : table->keptPlain).insert(QStringView(kept));
    return table;
}

const PublishedTable &publishedTable(const QMetaObject *meta)
{
    static std::mutex mutex;
    static std::unordered_map<const QMetaObject *, std::unique_ptr<PublishedTable>> tables;
    const std::lock_guard lock(mutex);
    // operator[] inserts an empty slot for a new meta-object, which is filled once. The table
    // lives on the heap, so its address survives rehashing and the returned reference outlives the
    // lock.
    std::unique_ptr<PublishedTable> &table = tables[meta];
    if (!table)
        table = buildPublishedTable(meta);
    return *table;
}

// The member pointer picks the defaults or the types map, so both lookups share one search; null
// when nothing is declared for the name.
const char *classInfoOf(const QMetaObject *meta, const char *propertyName,
                        std::unordered_map<std::string_view, const char *> PublishedTable::*infos)
{
    const auto &map = publishedTable(meta).*infos;
    const auto found = map.find(std::string_view(propertyName));
    return found == map.end() ? nullptr : found->second;
}

} // namespace

const std::vector<QMetaProperty> &publishedProperties(const QMetaObject *meta)
{
    return publishedTable(meta).ordered;
}

std::optional<QMetaProperty> publishedProperty(const QMetaObject *meta, const QString &name)
{
    const PublishedTable &table = publishedTable(meta);
    const auto found = table.byName.find(QStringView(name));
    if (found == table.byName.end())
        return std::nullopt;
    return table.ordered[found->second];
}

std::optional<QString> declaredDefault(const QMetaObject *meta, const char *propertyName)
{
    const char *value = classInfoOf(meta, propertyName, &PublishedTable::defaults);
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

QString valueAsDefaultText(const QObject *object, const QMetaProperty &property)
{
    const QVariant value = property.read(object);
    if (property.isEnumType()) {
        const QMetaEnum e = property.enumerator();
        // Flags list every non-zero key whose bits are all set: with a=1, b=2, c=4 and a value of
        // 5 the text is "[a, c]", and 0 gives "[]".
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
    // A property with no declared default never counts as equal to it.
    const auto def = declaredDefault(object->metaObject(), property.name());
    if (!def)
        return false;
    const QString current = valueAsDefaultText(object, property);
    // Doubles and floats compare as numbers, so a default written "1.50" matches a value of 1.5; a
    // default that does not parse never matches.
    if (property.metaType().id() == QMetaType::Double
        || property.metaType().id() == QMetaType::Float) {
        bool ok = false;
        const double d = def->toDouble(&ok);
        return ok && d == property.read(object).toDouble();
    }
    // Identifiers compare as the reader matches them; a text default is the exact text.
    const bool identifier = property.isEnumType() || property.metaType().id() == QMetaType::Bool;
    // So "true" matches True and "ALCLIENT" matches alClient, while a text default must match in
    // case too.
    return current.compare(*def, identifier ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

namespace {
std::vector<std::pair<QString, IntegerIdents>> &integerIdentRegistry()
{
    // One list for the program; a type name registered again replaces its earlier entry.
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
    // The property's "Type.<Prop>" class info names the registered type; no declaration, or a name
    // never registered, gives null.
    const char *value = classInfoOf(meta, propertyName, &PublishedTable::types);
    if (!value)
        return nullptr;
    const QLatin1String type(value);
    for (const auto &entry : integerIdentRegistry()) {
        if (entry.first == type)
            return &entry.second;
    }
    return nullptr;
}

bool isCurrencyProperty(const QMetaObject *meta, const char *propertyName)
{
    const char *value = classInfoOf(meta, propertyName, &PublishedTable::types);
    return value && std::strcmp(value, "Currency") == 0;
}

PropertyMark propertyMark(const QMetaObject *meta, const QString &propertyName)
{
    // Unlike publishedProperty, this lookup and the comparison with the marks below both match the
    // name's letter case exactly.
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
        // The first own entry naming the property decides; a class that lists it under both marks
        // gets whichever comes first.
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
    // Starting at classInfoOffset leaves the base classes' hints out.
    for (int i = meta->classInfoOffset(); i < meta->classInfoCount(); ++i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (std::strcmp(info.name(), "IDEHINT") == 0)
            hints << QString::fromUtf8(info.value());
    }
    return hints;
}

bool isKeptProperty(const QMetaObject *meta, const QString &name)
{
    const PublishedTable &table = publishedTable(meta);
    // Only the part before the first dot meets keptPlain: with "Touch" kept,
    // "Touch.InteractiveGestures" is kept. A dotted entry such as "Font.Pitch" keeps that full
    // name only, and does not keep a plain "Font".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QStringView first = dot < 0 ? QStringView(name) : QStringView(name).left(dot);
    return table.keptPlain.count(first) > 0
           || (dot >= 0 && table.keptDotted.count(QStringView(name)) > 0);
}

std::optional<QStringList> publishedEventNames(const QMetaObject *meta)
{
    std::optional<QStringList> names;
    // Starts at 0, so the bases' lists count too and all "Events" entries add up. A class whose
    // only entry is empty gets an empty list and publishes no events.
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
