/*
 * Converts between Qt properties, accessed through QMetaProperty, and form Values. storedValue
 * reads a property and chooses its Value form, assignStoredValue checks a Value against the
 * property's type and writes it, and isPlainStorable reports whether a property's type falls in
 * their explicit cases. Flags become sets of enum keys, enums become identifiers, and integers
 * become integer values or names from integerIdents. Doubles become plain or currency floats, and
 * a QDateTime becomes a date float counted in days from 30 Dec 1899. Failures throw StreamError
 * with no file name, carrying the Value's line when writing and 0 when reading.
 */
#include "PropertyValue.h"

#include "StreamError.h"
#include "platform/core/PublishedProperties.h"

#include <QDateTime>
#include <QMetaEnum>

#include <cmath>
#include <limits>

namespace quenvaris::platform {

namespace {

// Equals 86,400,000 ms per day.
constexpr qint64 msecsPerDay = 24 * 60 * 60 * 1000;

const QDate &dayZero()
{
    static const QDate zero(1899, 12, 30);
    return zero;
}

struct IntegerRange
{
    qint64 min;
    qint64 max;
};

// Types whose maximum exceeds qint64's, such as qulonglong, are clamped to [0, qint64 max] because
// a Value holds qint64. rangeOf<uint>() is {0, 4294967295}.
template<class T>
constexpr IntegerRange rangeOf()
{
    if constexpr (std::numeric_limits<T>::max() > quint64(std::numeric_limits<qint64>::max()))
        return {0, std::numeric_limits<qint64>::max()};
    else
        return {qint64(std::numeric_limits<T>::min()), qint64(std::numeric_limits<T>::max())};
}

// nullopt means the type is not an integer type, so callers also use this as a type test. Long and
// ULong take the platform's width through rangeOf.
std::optional<IntegerRange> integerRange(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
        return rangeOf<int>();
    case QMetaType::UInt:
        return rangeOf<uint>();
    case QMetaType::LongLong:
        return rangeOf<qlonglong>();
    case QMetaType::ULongLong:
        return rangeOf<qulonglong>();
    case QMetaType::Long:
        return rangeOf<long>();
    case QMetaType::ULong:
        return rangeOf<ulong>();
    case QMetaType::Short:
        return rangeOf<short>();
    case QMetaType::UShort:
        return rangeOf<ushort>();
    case QMetaType::SChar:
        return rangeOf<signed char>();
    case QMetaType::UChar:
        return rangeOf<uchar>();
    default:
        return std::nullopt;
    }
}

[[noreturn]] void invalid(const QMetaProperty &property, const Value &value, const QString &what)
{
    throw StreamError({}, value.line,
                      QStringLiteral("Invalid value for property %1: %2")
                          .arg(QLatin1String(property.name()), what));
}

// Keys match ignoring case and the first match wins; a key that matches nothing throws.
int enumKey(const QMetaProperty &property, const Value &value, const QString &key)
{
    const QMetaEnum e = property.enumerator();
    for (int i = 0; i < e.keyCount(); ++i) {
        if (key.compare(QLatin1String(e.key(i)), Qt::CaseInsensitive) == 0)
            return e.value(i);
    }
    invalid(property, value, QStringLiteral("%1 is not one of its values").arg(key));
}

// The read-only check comes first. variant is a copy because convert changes it in place to the
// property's exact type, for example qint64 to int. A failed conversion and a rejected write give
// the same error.
void write(QObject *object, const QMetaProperty &property, const Value &value, QVariant variant)
{
    if (!property.isWritable())
        throw StreamError({}, value.line,
                          QStringLiteral("Property %1 is read-only")
                              .arg(QLatin1String(property.name())));
    if (!variant.convert(property.metaType()) || !property.write(object, variant))
        invalid(property, value, QStringLiteral("the property did not accept it"));
}

// An integer is accepted where a float is expected, so "Ratio = 2" works for a double property.
double number(const QMetaProperty &property, const Value &value)
{
    if (value.kind == Value::Kind::Integer)
        return double(value.integer);
    if (value.kind == Value::Kind::Float)
        return value.number;
    invalid(property, value, QStringLiteral("number expected"));
}

// Given keys A=1, B=2 and AB=3, the bits 3 yield A, B and AB. Zero-valued keys are skipped, since
// any bit pattern would contain them.
QStringList setMembers(const QMetaProperty &property, int bits)
{
    // As the declared defaults spell sets: every key whose bits are all present.
    const QMetaEnum e = property.enumerator();
    QStringList members;
    for (int i = 0; i < e.keyCount(); ++i) {
        if (e.value(i) != 0 && (bits & e.value(i)) == e.value(i))
            members << QLatin1String(e.key(i));
    }
    return members;
}

} // namespace

// Whole days from day zero plus the fraction of the day, so 31 Dec 1899 12:00 gives 1 + 0.5 = 1.5.
double dateTimeToDays(const QDateTime &dateTime)
{
    const qint64 days = dayZero().daysTo(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / msecsPerDay;
    // Before the day zero the time of day still counts forward: -1.25 is 29 Dec 1899, 06:00.
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

// The inverse conversion: the truncated part is the day and the absolute fraction is the time. For
// -1.25, whole is -1 and the time is 21,600,000 ms, giving 29 Dec 1899 06:00.
QDateTime daysToDateTime(double days)
{
    const double whole = std::trunc(days);
    qint64 msecs = std::llround(std::fabs(days - whole) * msecsPerDay);
    qint64 day = qint64(whole);
    // Rounding to milliseconds can reach a full day, as with 0.9999999999. The day is then carried
    // one step away from zero and the time wraps to 0.
    if (msecs >= msecsPerDay) {
        msecs -= msecsPerDay;
        day += days < 0 ? -1 : 1;
    }
    return QDateTime(dayZero().addDays(day), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

// The types listed here, together with enums (flags included) and integers, are the ones
// storedValue and assignStoredValue handle without falling to their default error.
bool isPlainStorable(const QMetaProperty &property)
{
    if (property.isEnumType())
        return true;
    const int id = property.metaType().id();
    if (integerRange(id))
        return true;
    switch (id) {
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

Value storedValue(const QObject *object, const QMetaProperty &property)
{
    const QVariant v = property.read(object);
    if (property.isFlagType())
        return Value::ofSet(setMembers(property, v.toInt()));
    if (property.isEnumType())
        return Value::ofIdentifier(QLatin1String(property.enumerator().valueToKey(v.toInt())));
    const int id = property.metaType().id();
    if (integerRange(id)) {
        // A qulonglong above qint64's maximum cannot be held in a Value integer, matching the
        // clamp in rangeOf.
        if (id == QMetaType::ULongLong && v.toULongLong() > quint64(rangeOf<qint64>().max))
            throw StreamError({}, 0,
                              QStringLiteral("The value of property %1 is too large to store")
                                  .arg(QLatin1String(property.name())));
        // When idents are registered for this property and the value has a name, the name is
        // stored instead of the number.
        if (const IntegerIdents *idents = integerIdents(object->metaObject(), property.name())) {
            if (const auto ident = idents->toIdent(v.toLongLong()))
                return Value::ofIdentifier(*ident);
        }
        return Value::ofInteger(v.toLongLong());
    }
    // Infinities and NaN have no form-text spelling, so they throw instead of being stored.
    auto finite = [&](double d) {
        if (!std::isfinite(d))
            throw StreamError({}, 0,
                              QStringLiteral("Property %1 holds no finite number")
                                  .arg(QLatin1String(property.name())));
        return d;
    };
    switch (id) {
    case QMetaType::Bool:
        return Value::ofIdentifier(v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    case QMetaType::Double:
        // Currency is rounded to four decimal places, so 1.23456 becomes 1.2346; assignStoredValue
        // rounds the same way.
        if (isCurrencyProperty(object->metaObject(), property.name()))
            return Value::ofFloat(std::round(finite(v.toDouble()) * 10000) / 10000,
                                  Value::FloatType::Currency);
        return Value::ofFloat(finite(v.toDouble()));
    case QMetaType::Float:
        // The float is widened to double; formatFloat later prints the shortest float digits for
        // Single.
        return Value::ofFloat(finite(v.toFloat()), Value::FloatType::Single);
    case QMetaType::QString:
        return Value::ofString(v.toString());
    case QMetaType::QStringList: {
        std::vector<Value> items;
        for (const QString &line : v.toStringList())
            items.push_back(Value::ofString(line));
        return Value::ofList(std::move(items));
    }
    case QMetaType::QByteArray:
        return Value::ofBinary(v.toByteArray());
    case QMetaType::QDateTime:
        return Value::ofFloat(dateTimeToDays(v.toDateTime()), Value::FloatType::Date);
    default:
        throw StreamError({}, 0,
                          QStringLiteral("Property %1 has a type that cannot be stored (%2)")
                              .arg(QLatin1String(property.name()),
                                   QLatin1String(property.typeName())));
    }
}

void assignStoredValue(QObject *object, const QMetaProperty &property, const Value &value)
{
    // The keys are OR-ed together; "[]" writes 0, and a repeated key changes nothing.
    if (property.isFlagType()) {
        if (value.kind != Value::Kind::Set)
            invalid(property, value, QStringLiteral("set expected"));
        int bits = 0;
        for (const QString &member : value.members)
            bits |= enumKey(property, value, member);
        write(object, property, value, QVariant(bits));
        return;
    }
    if (property.isEnumType()) {
        if (value.kind != Value::Kind::Identifier)
            invalid(property, value, QStringLiteral("identifier expected"));
        write(object, property, value, QVariant(enumKey(property, value, value.text)));
        return;
    }
    const int id = property.metaType().id();
    if (const auto range = integerRange(id)) {
        const IntegerIdents *idents = integerIdents(object->metaObject(), property.name());
        // Names are tried only when idents exist for the property; otherwise an identifier fails
        // with "integer expected".
        if (idents && value.kind == Value::Kind::Identifier) {
            const auto named = idents->fromIdent(value.text);
            if (!named)
                invalid(property, value, QStringLiteral("%1 is not a known name").arg(value.text));
            write(object, property, value, QVariant(*named));
            return;
        }
        if (value.kind != Value::Kind::Integer)
            invalid(property, value, QStringLiteral("integer expected"));
        qint64 integer = value.integer;
        // A hexadecimal bit pattern of a 32-bit value ($FFFFFFFF) reads as its signed meaning.
        if (id == QMetaType::Int && integer > range->max && integer <= 0xFFFFFFFFLL)
            integer = qint64(qint32(quint32(integer)));
        if (integer < range->min || integer > range->max)
            invalid(property, value, QStringLiteral("%1 is out of range").arg(value.integer));
        write(object, property, value, QVariant(integer));
        return;
    }
    switch (id) {
    case QMetaType::Bool:
        // Only True and False, ignoring case, are accepted; the integer 1 is rejected.
        if (value.kind == Value::Kind::Identifier
            && value.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            write(object, property, value, QVariant(true));
        else if (value.kind == Value::Kind::Identifier
                 && value.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            write(object, property, value, QVariant(false));
        else
            invalid(property, value, QStringLiteral("True or False expected"));
        return;
    case QMetaType::Double: {
        double d = number(property, value);
        if (isCurrencyProperty(object->metaObject(), property.name()))
            d = std::round(d * 10000) / 10000;
        write(object, property, value, QVariant(d));
        return;
    }
    case QMetaType::Float: {
        const double d = number(property, value);
        // Checked before narrowing, since float(d) would otherwise turn the value into an
        // infinity.
        if (std::fabs(d) > double(std::numeric_limits<float>::max()))
            invalid(property, value, QStringLiteral("out of range"));
        write(object, property, value, QVariant(float(d)));
        return;
    }
    case QMetaType::QString:
        if (value.kind != Value::Kind::String)
            invalid(property, value, QStringLiteral("string expected"));
        write(object, property, value, QVariant(value.text));
        return;
    case QMetaType::QStringList: {
        if (value.kind != Value::Kind::List)
            invalid(property, value, QStringLiteral("list of strings expected"));
        QStringList lines;
        for (const Value &item : value.items) {
            if (item.kind != Value::Kind::String)
                invalid(property, item, QStringLiteral("string expected"));
            lines << item.text;
        }
        write(object, property, value, QVariant(lines));
        return;
    }
    case QMetaType::QByteArray:
        if (value.kind != Value::Kind::Binary)
            invalid(property, value, QStringLiteral("binary data expected"));
        write(object, property, value, QVariant(value.bytes));
        return;
    case QMetaType::QDateTime: {
        const double days = number(property, value);
        // The range QDate can hold, well beyond any date a form stores.
        if (std::fabs(days) > 1e9)
            invalid(property, value, QStringLiteral("date out of range"));
        // Any number is accepted, so "Start = 0" gives 30 Dec 1899 at 00:00.
        write(object, property, value, QVariant(daysToDateTime(days)));
        return;
    }
    default:
        throw StreamError({}, value.line,
                          QStringLiteral("Property %1 has a type that cannot be read (%2)")
                              .arg(QLatin1String(property.name()),
                                   QLatin1String(property.typeName())));
    }
}

} // namespace quenvaris::platform
