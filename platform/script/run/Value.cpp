/*
 * Implements the out-of-line parts of the script value and its array storage: conversions between
 * kinds under the variant rules (throwing ScriptException on failure), building and destroying the
 * heap kinds in the raw union bytes, translation to and from QVariant, and the array operations
 * that switch storage layouts. A Value holding a text, object or array builds it in place in
 * m_raw, so copyHeap and releaseHeap must follow m_kind exactly. An array keeps its elements in
 * the one vector its storage names. Untyped arrays start packed, unpack to Values once an element
 * takes a kind that does not pack, and pack again when emptied.
 */
#include "Value.h"

#include "platform/script/syntax/AllocationLimit.h"
#include "platform/script/run/Operators.h"
#include "platform/script/run/ValueText.h"
#include "platform/script/syntax/ScriptError.h"

#include <QStringList>

#include <cmath>

namespace quenvaris::platform::script {

namespace {

// Shared end for conversions that have no rule: the message names the source kind and the target
// type.
[[noreturn]] void cannotConvert(Value::Kind from, const char *to)
{
    throw ScriptException(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                              .arg(Value::kindName(from), QLatin1String(to)),
                          QStringLiteral("EVariantTypeCastError"));
}

// Reads m_raw as the QPointer that the Object constructor or copyHeap built there, so it is only
// meaningful while m_kind is Object; std::launder is needed because the object was made by
// placement new in byte storage.
QPointer<QObject> &objectSlot(unsigned char *raw)
{
    return *std::launder(reinterpret_cast<QPointer<QObject> *>(raw));
}

using ArrayPointer = QExplicitlySharedDataPointer<ArrayData>;

// As objectSlot, for the shared pointer an Array value builds in m_raw.
ArrayPointer &arraySlot(unsigned char *raw)
{
    return *std::launder(reinterpret_cast<ArrayPointer *>(raw));
}

} // namespace

Value::Value(QObject *v)
    : m_kind(Kind::Object)
{
    new (m_raw) QPointer<QObject>(v);
}

Value::Value(QExplicitlySharedDataPointer<ArrayData> v)
    : m_kind(Kind::Array)
{
    new (m_raw) ArrayPointer(std::move(v));
}

QObject *Value::rawObject() const
{
    // The const_cast only reaches the slot helper; data() reads without writing, and gives null
    // once the guarded QObject is destroyed.
    return objectSlot(const_cast<unsigned char *>(m_raw)).data();
}

// Called by the copy constructor only for heap kinds, with m_kind already set to other's and m_raw
// holding nothing yet.
void Value::copyHeap(const Value &other)
{
    auto *raw = const_cast<unsigned char *>(other.m_raw);
    switch (other.m_kind) {
    case Kind::String:
        new (m_raw) QString(other.rawString());
        break;
    case Kind::Object:
        new (m_raw) QPointer<QObject>(objectSlot(raw));
        break;
    case Kind::Array:
        // Shares the same ArrayData, raising its count rather than copying, so writes through
        // either value are seen by both.
        new (m_raw) ArrayPointer(arraySlot(raw));
        break;
    default:
        break;
    }
}

// Destroys whatever m_kind says m_raw holds; resetting to Empty afterwards keeps the destructor or
// a later release from destroying it twice.
void Value::releaseHeap() noexcept
{
    switch (m_kind) {
    case Kind::String:
        rawString().~QString();
        break;
    case Kind::Object:
        objectSlot(m_raw).~QPointer<QObject>();
        break;
    case Kind::Array:
        arraySlot(m_raw).~ArrayPointer();
        break;
    default:
        break;
    }
    m_kind = Kind::Empty;
}

// The slow path of toInt, which answers Integer itself.
qint64 Value::convertToInt() const
{
    switch (m_kind) {
    case Kind::Integer: return m_int;
    case Kind::Empty: return 0;
    // True is -1 as a number, as in Basic and in Variants.
    case Kind::Boolean: return m_bool ? -1 : 0;
    case Kind::Double:
    case Kind::Date:
        // NaN, the infinities and magnitudes beyond 9.2e18 throw; the bound sits just under the
        // largest qint64 (about 9.22e18), so the cast below cannot overflow.
        if (!std::isfinite(m_double) || std::fabs(m_double) > 9.2e18)
            throw ScriptException(QStringLiteral("Invalid floating point operation"),
                                  QStringLiteral("EInvalidOp"));
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        return qint64(std::nearbyint(m_double));
    case Kind::String: {
        bool ok = false;
        // Trimming lets " 42 " read as 42.
        const QString text = rawString().trimmed();
        qint64 v = text.toLongLong(&ok);
        if (ok)
            return v;
        // A leading $ marks hex: "$FF" gives 255; a bare "$" fails and falls through to the double
        // parse.
        if (text.startsWith(u'$'))
            v = text.mid(1).toLongLong(&ok, 16);
        if (ok)
            return v;
        // Last try as a double: "3.6" gives 4 and "1e3" gives 1000.
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18)
            return qint64(std::nearbyint(d));
        throw ScriptException(QStringLiteral("'%1' is not a valid integer value").arg(rawString()),
                              QStringLiteral("EConvertError"));
    }
    // Null throws here, unlike Empty, as do Object, Array, Routine and Reference.
    default: cannotConvert(m_kind, "Integer");
    }
}

double Value::convertToDouble() const
{
    switch (m_kind) {
    case Kind::Integer: return double(m_int);
    case Kind::Double:
    case Kind::Date: return m_double;
    case Kind::Empty: return 0.0;
    case Kind::Boolean: return m_bool ? -1.0 : 0.0;
    case Kind::String: {
        bool ok = false;
        const double d = rawString().trimmed().toDouble(&ok);
        if (ok)
            return d;
        throw ScriptException(
            QStringLiteral("'%1' is not a valid floating point value").arg(rawString()),
            QStringLiteral("EConvertError"));
    }
    default: cannotConvert(m_kind, "Double");
    }
}

// Texts accept true and false in any case, then any number: "0" is false and "2.5" is true.
bool Value::convertToBool() const
{
    switch (m_kind) {
    case Kind::Boolean: return m_bool;
    case Kind::Integer: return m_int != 0;
    case Kind::Double:
    case Kind::Date: return m_double != 0.0;
    case Kind::Empty: return false;
    case Kind::String: {
        const QString text = rawString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok)
            return d != 0.0;
        throw ScriptException(QStringLiteral("'%1' is not a valid boolean value").arg(text),
                              QStringLiteral("EConvertError"));
    }
    default: cannotConvert(m_kind, "Boolean");
    }
}

// Empty and Null both give a null QString, while objects, arrays, routines and references have no
// text and throw.
QString Value::toString() const
{
    switch (m_kind) {
    case Kind::String: return rawString();
    case Kind::Integer: return QString::number(m_int);
    case Kind::Double: return floatToText(m_double);
    case Kind::Date: return dateTimeText(m_double);
    case Kind::Boolean: return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Empty:
    case Kind::Null: return QString();
    default: cannotConvert(m_kind, "String");
    }
}

// A guarded object that has been destroyed reads as nullptr through rawObject.
QObject *Value::toObject() const
{
    switch (m_kind) {
    case Kind::Object: return rawObject();
    case Kind::Empty:
    case Kind::Null: return nullptr;
    default: cannotConvert(m_kind, "Object");
    }
}

QString Value::kindName() const
{
    return kindName(m_kind);
}

QString Value::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Empty: return QStringLiteral("Empty");
    case Kind::Null: return QStringLiteral("Null");
    case Kind::Integer: return QStringLiteral("Integer");
    case Kind::Double: return QStringLiteral("Double");
    case Kind::Date: return QStringLiteral("Date");
    case Kind::Boolean: return QStringLiteral("Boolean");
    case Kind::String: return QStringLiteral("String");
    case Kind::Object: return QStringLiteral("Object");
    case Kind::Array: return QStringLiteral("Array");
    case Kind::Routine: return QStringLiteral("Routine");
    case Kind::Reference: return QStringLiteral("Reference");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

// Dates become plain doubles, arrays become nested QVariantLists element by element, a reference
// gives its target's variant, and Empty, Null and Routine give an invalid QVariant.
QVariant Value::toVariant() const
{
    switch (m_kind) {
    case Kind::Integer: return QVariant(m_int);
    case Kind::Double:
    case Kind::Date: return QVariant(m_double);
    case Kind::Boolean: return QVariant(m_bool);
    case Kind::String: return QVariant(rawString());
    case Kind::Object: return QVariant::fromValue(rawObject());
    case Kind::Array: {
        QVariantList list;
        rawArray()->forEach([&](const Value &item) { list.append(item.toVariant()); });
        return list;
    }
    case Kind::Reference: return m_ref->toVariant();
    default: return QVariant();
    }
}

// Order matters: a QVariant wrapped in a QVariant is unwrapped first, any QObject subclass pointer
// is caught by its flag before the type switch, and enumerations become integers.
Value Value::fromVariant(const QVariant &variant)
{
    const QMetaType type = variant.metaType();
    if (!type.isValid())
        return Value();
    if (type.id() == QMetaType::QVariant)
        return fromVariant(*static_cast<const QVariant *>(variant.constData()));
    if (type.flags() & QMetaType::PointerToQObject)
        return Value(variant.value<QObject *>());
    if (type.flags() & QMetaType::IsEnumeration)
        return Value(variant.toLongLong());
    switch (type.id()) {
    case QMetaType::Bool: return Value(variant.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return Value(variant.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Value(variant.toDouble());
    case QMetaType::Nullptr: return Value(static_cast<QObject *>(nullptr));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = variant.toList();
        // An untyped array with low bound 0 that starts packed; append unpacks it if an item turns
        // out to be a text or an array.
        auto array = ArrayData::create(0, 0);
        for (const QVariant &item : list)
            array->append(fromVariant(item));
        return Value(std::move(array));
    }
    default: break;
    }
    // Any other type that converts to text becomes a String, and anything else becomes Empty.
    if (variant.canConvert<QString>())
        return Value(variant.toString());
    return Value();
}

QExplicitlySharedDataPointer<ArrayData> ArrayData::create(qint64 low,
                                                          qint64 count,
                                                          TypeTag elementType)
{
    QExplicitlySharedDataPointer<ArrayData> array(new ArrayData);
    array->low = low;
    array->m_elementType = elementType;
    // The storage must be chosen before resize, which fills whichever vector it names; a negative
    // count gives an empty array.
    array->m_storage = storageFor(elementType);
    array->resize(count);
    return array;
}

// Only Integer, Double and Boolean get bare vectors and Variant the packed one; String, Object and
// Array element types hold Values.
ArrayData::Storage ArrayData::storageFor(TypeTag type)
{
    switch (type) {
    case TypeTag::Integer:
        return Storage::Integers;
    case TypeTag::Double:
        return Storage::Doubles;
    case TypeTag::Boolean:
        return Storage::Booleans;
    case TypeTag::Variant:
        return Storage::Variants;
    default:
        return Storage::Values;
    }
}

QExplicitlySharedDataPointer<ArrayData> ArrayData::deepCopy(int depth) const
{
    if (depth > 200)
        throw ScriptException(QStringLiteral("Arrays nested too deeply to copy"),
                              QStringLiteral("ERangeError"));
    // QSharedData's copy starts the new count at zero; the vectors are copied, so nested arrays
    // are still shared until the loop below replaces them.
    QExplicitlySharedDataPointer<ArrayData> array(new ArrayData(*this));
    // The copy's size is the declaration of whatever it is assigned to, not the original's.
    array->fixedSize = false;
    // Only m_values is walked, since bare and packed storage cannot hold arrays.
    for (Value &item : array->m_values) {
        if (item.isArray())
            item = Value(item.rawArray()->deepCopy(depth + 1));
    }
    return array;
}

void ArrayData::setElementType(TypeTag type)
{
    requireArrayElements(size());
    // Every element is coerced into a copy before anything is cleared, so a throwing coerce leaves
    // the array as it was.
    std::vector<Value> items = values();
    for (Value &item : items)
        item = coerce(std::move(item), type);
    m_values.clear();
    m_integers.clear();
    m_doubles.clear();
    m_booleans.clear();
    m_packed = PackedVariants();
    m_elementType = type;
    m_storage = storageFor(type);
    // append stores each item under the new storage, and for Variant it unpacks if a text, object
    // or array arrives.
    for (Value &item : items)
        append(std::move(item));
}

void ArrayData::resize(qint64 count)
{
    // Negative counts are clamped to 0; shrinking drops the tail and growing fills with the type's
    // default.
    requireArrayElements(std::max<qint64>(count, 0));
    const size_t length = size_t(std::max<qint64>(count, 0));
    // An untyped array emptied (Erase, REDIM) packs its elements again.
    if (length == 0 && m_storage == Storage::Values && m_elementType == TypeTag::Variant) {
        // A fresh vector releases the capacity, which clear() would keep.
        m_values = std::vector<Value>();
        m_storage = Storage::Variants;
    }
    switch (m_storage) {
    case Storage::Values:
        m_values.resize(length, defaultValue(m_elementType));
        break;
    case Storage::Integers:
        m_integers.resize(length, 0);
        break;
    case Storage::Doubles:
        m_doubles.resize(length, 0.0);
        break;
    case Storage::Booleans:
        m_booleans.resize(length, 0);
        break;
    case Storage::Variants:
        m_packed.resize(length);
        break;
    }
}

// The elements keep their offsets, so an offset taken before unpacking still indexes m_values.
void ArrayData::unpack()
{
    std::vector<Value> values;
    values.reserve(m_packed.size());
    for (size_t i = 0, count = m_packed.size(); i < count; ++i)
        values.push_back(packedItem(i));
    m_values = std::move(values);
    m_packed = PackedVariants();
    m_storage = Storage::Values;
}

// The slow path of setItem for values that do not match the storage; coerce may throw, leaving the
// element unchanged. For a packed [1, 2.5], writing "x" at offset 1 unpacks to Values [1, 2.5] and
// then stores "x".
void ArrayData::setConverted(size_t offset, Value value)
{
    switch (m_storage) {
    case Storage::Values:
        m_values[offset] = coerce(std::move(value), m_elementType);
        break;
    case Storage::Integers:
        m_integers[offset] = coerce(std::move(value), m_elementType).rawInt();
        break;
    case Storage::Doubles:
        m_doubles[offset] = coerce(std::move(value), m_elementType).rawDouble();
        break;
    case Storage::Booleans:
        m_booleans[offset] = coerce(std::move(value), m_elementType).rawBool() ? 1 : 0;
        break;
    case Storage::Variants:
        value = coerce(std::move(value), m_elementType);
        if (setPacked(offset, value))
            break;
        unpack();
        m_values[offset] = std::move(value);
        break;
    }
}

void ArrayData::append(Value value)
{
    // The count is checked before anything grows, so a refused append changes nothing.
    requireArrayElements(size() + 1);
    value = coerce(std::move(value), m_elementType);
    switch (m_storage) {
    case Storage::Values:
        m_values.push_back(std::move(value));
        break;
    case Storage::Integers:
        m_integers.push_back(value.rawInt());
        break;
    case Storage::Doubles:
        m_doubles.push_back(value.rawDouble());
        break;
    case Storage::Booleans:
        m_booleans.push_back(value.rawBool() ? 1 : 0);
        break;
    case Storage::Variants:
        // The slot is added first so setPacked has an offset to write; if the value does not pack,
        // unpack carries that slot over as an Empty Value, and back() is then replaced.
        m_packed.appendEmpty();
        if (!setPacked(m_packed.size() - 1, value)) {
            unpack();
            m_values.back() = std::move(value);
        }
        break;
    }
}

std::vector<Value> ArrayData::values() const
{
    // A copy of the vector: texts and nested arrays are shared by their counts, not duplicated.
    if (m_storage == Storage::Values)
        return m_values;
    std::vector<Value> items;
    items.reserve(size_t(size()));
    forEach([&](Value item) { items.push_back(std::move(item)); });
    return items;
}

void ArrayData::wrongIndexCount()
{
    throw ScriptException(QStringLiteral("Subscript out of range"), QStringLiteral("ERangeError"));
}

std::vector<Value> elementsInOrder(const ArrayData &array)
{
    // A multi-dimensional array is rows of Value elements, each holding the next level's array;
    // valueItem is taken to be non-null for every level but the last.
    if (array.dimensions == 1)
        return array.values();
    // The extent of each dimension, from the first row of each level (the rows of one
    // dimension are all alike).
    std::vector<size_t> extents;
    const ArrayData *level = &array;
    for (int d = 0; d < array.dimensions; ++d) {
        extents.push_back(size_t(level->size()));
        // Any empty level means no elements at all.
        if (level->isEmpty())
            return {};
        if (d + 1 < array.dimensions)
            level = level->valueItem(0)->rawArray();
    }
    std::vector<Value> out;
    std::vector<size_t> index(extents.size(), 0);
    // An odometer with index[0] fastest: extents {2, 3} visit [0][0], [1][0], [0][1], [1][1],
    // [0][2], [1][2]; the first d indices address rows, and the last picks the element.
    for (;;) {
        const ArrayData *row = &array;
        for (size_t d = 0; d + 1 < index.size(); ++d)
            row = row->valueItem(index[d])->rawArray();
        out.push_back(row->item(index.back()));
        size_t d = 0;
        while (d < index.size() && ++index[d] == extents[d])
            index[d++] = 0;
        // Every index rolled back to 0, so each element has been visited once.
        if (d == index.size())
            return out;
    }
}

// Reports the script's index, not the offset offsetOf computed from it.
void ArrayData::outOfBounds(qint64 index)
{
    throw ScriptException(QStringLiteral("Index out of bounds (%1)").arg(index),
                          QStringLiteral("ERangeError"));
}

} // namespace quenvaris::platform::script
