#pragma once

#include "platform/script/run/Number.h"
#include "platform/script/run/PackedVariants.h"

#include <QExplicitlySharedDataPointer>
#include <QObject>
#include <QPointer>
#include <QSharedData>
#include <QString>
#include <QVariant>

#include <cstring>
#include <new>
#include <vector>

namespace quenvaris::platform::script {

class ArrayData;
struct Routine;

// The static type of a variable, parameter or expression as far as the declarations tell.
// A variable of a type other than Variant always holds a value of that kind.
enum class TypeTag : quint8 { Variant, Integer, Double, Boolean, String, Object, Array };

// The script value: a tagged union small enough to live in frame slots. Integers are 64-bit;
// dates are Doubles of their own kind, so that they show as dates and stay dates in sums;
// strings share their text until written (QString); objects are guarded and read as nil once
// their QObject is gone; arrays are shared by reference like dynamic arrays.
class Value
{
public:
    enum class Kind : quint8 {
        Empty,
        Null,
        Integer,
        Double,
        Date, // a Double counting days since 1899-12-30, shown as a date
        Boolean,
        Routine,   // a script routine used as a value (event handlers)
        Reference, // a var parameter's link to the caller's variable
        String,    // kinds from here on own heap data
        Object,
        Array,
    };

    Value() noexcept
        : m_int(0)
    {}
    Value(qint64 v) noexcept
        : m_kind(Kind::Integer)
        , m_int(v)
    {}
    Value(int v) noexcept
        : m_kind(Kind::Integer)
        , m_int(v)
    {}
    Value(double v) noexcept
        : m_kind(Kind::Double)
        , m_double(v)
    {}
    Value(bool v) noexcept
        : m_kind(Kind::Boolean)
        , m_bool(v)
    {}
    Value(const QString &v)
        : m_kind(Kind::String)
    {
        new (m_raw) QString(v);
    }
    Value(QString &&v) noexcept
        : m_kind(Kind::String)
    {
        new (m_raw) QString(std::move(v));
    }
    Value(const char *v)
        : Value(QString::fromUtf8(v))
    {}
    Value(QObject *v);
    Value(QExplicitlySharedDataPointer<ArrayData> v);
    Value(const Routine *routine) noexcept
        : m_kind(Kind::Routine)
        , m_routine(routine)
    {}
    static Value date(double v) noexcept
    {
        Value d(v);
        d.m_kind = Kind::Date;
        return d;
    }
    static Value null()
    {
        Value v;
        v.m_kind = Kind::Null;
        return v;
    }
    // A number's Value, of the same kind (not for Other).
    static Value of(Number n) noexcept
    {
        return n.kind == Number::Kind::Integer ? Value(n.integer) : Value(n.floating);
    }
    static Value reference(Value *target)
    {
        Value v;
        v.m_kind = Kind::Reference;
        v.m_ref = target;
        return v;
    }

    Value(const Value &other)
        : m_kind(other.m_kind)
    {
        if (other.ownsHeap())
            copyHeap(other);
        else
            m_bits = other.m_bits;
    }
    Q_ALWAYS_INLINE Value(Value &&other) noexcept
        : m_kind(other.m_kind)
    {
        relocateFrom(other);
    }
    Value &operator=(const Value &other)
    {
        if (this != &other) {
            if (!ownsHeap() && !other.ownsHeap()) {
                m_kind = other.m_kind;
                m_bits = other.m_bits;
            } else {
                Value copy(other);
                *this = std::move(copy);
            }
        }
        return *this;
    }
    Q_ALWAYS_INLINE Value &operator=(Value &&other) noexcept
    {
        if (this != &other) {
            if (ownsHeap())
                release();
            m_kind = other.m_kind;
            relocateFrom(other);
        }
        return *this;
    }
    // Out of line: destructors stand in every node, and an inline text case there made the
    // hot paths of numeric code larger and slower.
    ~Value()
    {
        if (ownsHeap())
            releaseHeap();
    }

    void clear() noexcept
    {
        if (ownsHeap())
            release();
        m_kind = Kind::Empty;
        m_int = 0;
    }
    void setInt(qint64 v) noexcept
    {
        if (ownsHeap())
            release();
        m_kind = Kind::Integer;
        m_int = v;
    }
    void setDouble(double v) noexcept
    {
        if (ownsHeap())
            release();
        m_kind = Kind::Double;
        m_double = v;
    }

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isInt() const { return m_kind == Kind::Integer; }
    bool isDouble() const { return m_kind == Kind::Double; }
    bool isDate() const { return m_kind == Kind::Date; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Double; }
    bool isBool() const { return m_kind == Kind::Boolean; }
    bool isString() const { return m_kind == Kind::String; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isRoutine() const { return m_kind == Kind::Routine; }
    bool isReference() const { return m_kind == Kind::Reference; }

    // Unchecked reads, for callers that tested the kind.
    qint64 rawInt() const { return m_int; }
    double rawDouble() const { return m_double; } // a Double's or a Date's
    bool rawBool() const { return m_bool; }
    const QString &rawString() const
    {
        return *std::launder(reinterpret_cast<const QString *>(m_raw));
    }
    QString &rawString() { return *std::launder(reinterpret_cast<QString *>(m_raw)); }
    QObject *rawObject() const;
    inline ArrayData *rawArray() const;
    const Routine *rawRoutine() const { return m_routine; }
    Value *rawReference() const { return m_ref; }

    // An Integer's or a Double's Number; Other for any other kind.
    Number number() const
    {
        return m_kind == Kind::Integer  ? Number::of(m_int)
               : m_kind == Kind::Double ? Number::of(m_double)
                                        : Number();
    }

    // Conversions with the variant rules of the dialects; they throw ScriptException.
    qint64 toInt() const { return m_kind == Kind::Integer ? m_int : convertToInt(); }
    double toDouble() const
    {
        return m_kind == Kind::Double    ? m_double
               : m_kind == Kind::Integer ? double(m_int)
                                         : convertToDouble();
    }
    bool toBool() const { return m_kind == Kind::Boolean ? m_bool : convertToBool(); }
    QString toString() const;
    QObject *toObject() const;

    QString kindName() const;
    static QString kindName(Kind kind);

    QVariant toVariant() const;
    static Value fromVariant(const QVariant &variant);

private:
    qint64 convertToInt() const;
    double convertToDouble() const;
    bool convertToBool() const;
    bool ownsHeap() const { return m_kind >= Kind::String; }
    void copyHeap(const Value &other);
    // The heap kinds (QString, QPointer, QExplicitlySharedDataPointer) are relocatable, as Qt's
    // containers move them: their bytes move, and the bytes left behind, all zero, are the
    // kind's empty value (a null text, pointer or array) as its move would leave it.
    Q_ALWAYS_INLINE void relocateFrom(Value &other) noexcept
    {
        if (other.ownsHeap()) {
            std::memcpy(m_raw, other.m_raw, sizeof(m_raw));
            std::memset(other.m_raw, 0, sizeof(other.m_raw));
        } else {
            m_bits = other.m_bits; // only what was written: a wider read would wait for it
        }
    }
    // Texts, the kind met most, are released without a call when a value is replaced.
    void release() noexcept
    {
        if (m_kind == Kind::String) {
            rawString().~QString();
            m_kind = Kind::Empty;
        } else {
            releaseHeap();
        }
    }
    void releaseHeap() noexcept;

    Kind m_kind = Kind::Empty;
    union
    {
        qint64 m_int;
        double m_double;
        bool m_bool;
        const Routine *m_routine;
        Value *m_ref;
        quint64 m_bits;
        alignas(QString) unsigned char m_raw[sizeof(QString)];
    };
};

static_assert(QTypeInfo<QString>::isRelocatable && QTypeInfo<QPointer<QObject>>::isRelocatable
              && QTypeInfo<QExplicitlySharedDataPointer<ArrayData>>::isRelocatable);

// Array storage: shared by reference, with the low bound of its declaration (0 for dynamic
// arrays and Basic, any for Pascal's array[lo..hi]). Arrays of Integers, Doubles and Booleans
// hold their elements bare (8, 8 and 1 bytes each); untyped arrays hold theirs packed (a kind
// and a number) until an element is given a text, an object or an array, and hold Values from
// then on; every other array holds Values.
class ArrayData : public QSharedData
{
public:
    qint64 low = 0;
    // Basic's DIM a(2, 3) is one array of two dimensions, held as rows that a script never
    // sees alone; 1 for any other array (whose elements may be arrays of their own).
    quint8 dimensions = 1;
    // Declared with its bounds (Basic's DIM a(10)): REDIM may not change them.
    bool fixedSize = false;

    static QExplicitlySharedDataPointer<ArrayData> create(qint64 low,
                                                          qint64 count,
                                                          TypeTag elementType = TypeTag::Variant);
    // A copy of its own, and of the arrays its elements hold (Basic's arrays are values).
    // Throws for arrays nested deeper than any declaration makes them (an array that holds
    // itself).
    QExplicitlySharedDataPointer<ArrayData> deepCopy(int depth = 0) const;

    TypeTag elementType() const { return m_elementType; }
    // Converts every element to the type (throws as coerce does), storing them bare where the
    // type allows.
    void setElementType(TypeTag type);

    // New elements get the element type's default value.
    void resize(qint64 count);
    Q_ALWAYS_INLINE qint64 size() const
    {
        switch (m_storage) {
        case Storage::Values:
            return qint64(m_values.size());
        case Storage::Integers:
            return qint64(m_integers.size());
        case Storage::Doubles:
            return qint64(m_doubles.size());
        case Storage::Booleans:
            return qint64(m_booleans.size());
        case Storage::Variants:
            return qint64(m_packed.size());
        }
        return 0;
    }
    bool isEmpty() const { return size() == 0; }
    qint64 high() const { return low + size() - 1; }

    // The place of an index among the elements; throws ScriptException ("Index out of
    // bounds") for an index outside low..high.
    Q_ALWAYS_INLINE size_t offsetOf(qint64 index) const
    {
        // An index below low wraps around to a place past every element.
        const size_t offset = size_t(quint64(index) - quint64(low));
        if (offset >= size_t(size())) [[unlikely]]
            outOfBounds(index);
        return offset;
    }
    // Element reads and writes by place (offsetOf); a write converts to the element type.
    Q_ALWAYS_INLINE Value item(size_t offset) const
    {
        switch (m_storage) {
        case Storage::Values:
            return m_values[offset];
        case Storage::Integers:
            return Value(m_integers[offset]);
        case Storage::Doubles:
            return Value(m_doubles[offset]);
        case Storage::Booleans:
            return Value(m_booleans[offset] != 0);
        case Storage::Variants:
            return packedItem(offset);
        }
        return Value();
    }
    qint64 intItem(size_t offset) const
    {
        if (m_storage == Storage::Integers)
            return m_integers[offset];
        if (m_storage == Storage::Variants && m_packed.tag(offset) == PackedVariants::Tag::Integer)
            return m_packed.integer(offset);
        return m_storage == Storage::Values ? m_values[offset].toInt() : item(offset).toInt();
    }
    double doubleItem(size_t offset) const
    {
        if (m_storage == Storage::Doubles)
            return m_doubles[offset];
        if (m_storage == Storage::Integers)
            return double(m_integers[offset]);
        if (m_storage == Storage::Variants) {
            if (m_packed.tag(offset) == PackedVariants::Tag::Double)
                return m_packed.floating(offset);
            if (m_packed.tag(offset) == PackedVariants::Tag::Integer)
                return double(m_packed.integer(offset));
        }
        return m_storage == Storage::Values ? m_values[offset].toDouble() : item(offset).toDouble();
    }
    // An element as a Number: Other for one that is neither an Integer nor a Double.
    Q_ALWAYS_INLINE Number numberItem(size_t offset) const
    {
        switch (m_storage) {
        case Storage::Values:
            return m_values[offset].number();
        case Storage::Integers:
            return Number::of(m_integers[offset]);
        case Storage::Doubles:
            return Number::of(m_doubles[offset]);
        case Storage::Booleans:
            break;
        case Storage::Variants:
            if (m_packed.tag(offset) == PackedVariants::Tag::Double)
                return Number::of(m_packed.floating(offset));
            if (m_packed.tag(offset) == PackedVariants::Tag::Integer)
                return Number::of(m_packed.integer(offset));
            break;
        }
        return Number();
    }
    bool boolItem(size_t offset) const
    {
        if (m_storage == Storage::Booleans)
            return m_booleans[offset] != 0;
        if (m_storage == Storage::Variants) {
            const PackedVariants::Tag tag = m_packed.tag(offset);
            if (tag == PackedVariants::Tag::True || tag == PackedVariants::Tag::False)
                return tag == PackedVariants::Tag::True;
        }
        return m_storage == Storage::Values ? m_values[offset].toBool() : item(offset).toBool();
    }
    Q_ALWAYS_INLINE void setItem(size_t offset, Value value)
    {
        switch (m_storage) {
        case Storage::Values:
            if (m_elementType == TypeTag::Variant && !value.isReference()) {
                m_values[offset] = std::move(value);
                return;
            }
            break;
        case Storage::Integers:
            if (value.isInt()) {
                m_integers[offset] = value.rawInt();
                return;
            }
            break;
        case Storage::Doubles:
            if (value.isDouble()) {
                m_doubles[offset] = value.rawDouble();
                return;
            }
            break;
        case Storage::Booleans:
            if (value.isBool()) {
                m_booleans[offset] = value.rawBool() ? 1 : 0;
                return;
            }
            break;
        case Storage::Variants:
            if (setPacked(offset, value))
                return;
            break;
        }
        setConverted(offset, std::move(value));
    }
    // Stores a number as setItem would, where the array takes it as it is (as a Variant or of
    // the element type); false, storing nothing, where it would be converted.
    Q_ALWAYS_INLINE bool setNumber(size_t offset, Number n)
    {
        switch (m_storage) {
        case Storage::Values:
            if (m_elementType != TypeTag::Variant)
                return false;
            m_values[offset] = Value::of(n);
            return true;
        case Storage::Integers:
            if (!n.isInt())
                return false;
            m_integers[offset] = n.integer;
            return true;
        case Storage::Doubles:
            if (n.isInt())
                return false;
            m_doubles[offset] = n.floating;
            return true;
        case Storage::Booleans:
            return false;
        case Storage::Variants:
            if (n.isInt())
                m_packed.setInteger(offset, n.integer);
            else
                m_packed.setFloating(offset, PackedVariants::Tag::Double, n.floating);
            return true;
        }
        return false;
    }
    // Where a Value element is, for arrays that hold Values; null for bare elements.
    Value *valueItem(size_t offset)
    {
        return m_storage == Storage::Values ? &m_values[offset] : nullptr;
    }
    const Value *valueItem(size_t offset) const
    {
        return m_storage == Storage::Values ? &m_values[offset] : nullptr;
    }

    Value element(qint64 index) const { return item(offsetOf(index)); }
    void setElement(qint64 index, Value value) { setItem(offsetOf(index), std::move(value)); }
    // The elements of an array that holds Values, read without a copy; null for bare elements.
    const std::vector<Value> *valueStorage() const
    {
        return m_storage == Storage::Values ? &m_values : nullptr;
    }
    // Adds an element at the end (building arrays from lists).
    void append(Value value);
    // Every element in order, as Values.
    std::vector<Value> values() const;
    template<class F>
    void forEach(F &&f) const
    {
        const size_t count = size_t(size());
        for (size_t i = 0; i < count; ++i)
            f(item(i));
    }

    [[noreturn]] static void outOfBounds(qint64 index);
    // An array of several dimensions indexed by another number of indices.
    [[noreturn]] static void wrongIndexCount();
    void checkIndexCount(size_t count) const
    {
        if (dimensions != 1 && count != dimensions) [[unlikely]]
            wrongIndexCount();
    }

private:
    enum class Storage : quint8 { Values, Integers, Doubles, Booleans, Variants };
    static Storage storageFor(TypeTag type);
    void setConverted(size_t offset, Value value);
    Q_ALWAYS_INLINE Value packedItem(size_t offset) const
    {
        using Tag = PackedVariants::Tag;
        switch (m_packed.tag(offset)) {
        case Tag::Empty:
            return Value();
        case Tag::Null:
            return Value::null();
        case Tag::False:
            return Value(false);
        case Tag::True:
            return Value(true);
        case Tag::Integer:
            return Value(m_packed.integer(offset));
        case Tag::Double:
            return Value(m_packed.floating(offset));
        case Tag::Date:
            return Value::date(m_packed.floating(offset));
        }
        return Value();
    }
    // Stores a value of a kind that packs; false for any other.
    Q_ALWAYS_INLINE bool setPacked(size_t offset, const Value &value)
    {
        using Tag = PackedVariants::Tag;
        switch (value.kind()) {
        case Value::Kind::Empty:
            m_packed.setTag(offset, Tag::Empty);
            return true;
        case Value::Kind::Null:
            m_packed.setTag(offset, Tag::Null);
            return true;
        case Value::Kind::Boolean:
            m_packed.setTag(offset, value.rawBool() ? Tag::True : Tag::False);
            return true;
        case Value::Kind::Integer:
            m_packed.setInteger(offset, value.rawInt());
            return true;
        case Value::Kind::Double:
            m_packed.setFloating(offset, Tag::Double, value.rawDouble());
            return true;
        case Value::Kind::Date:
            m_packed.setFloating(offset, Tag::Date, value.rawDouble());
            return true;
        default:
            return false;
        }
    }
    // From packed elements to Values, once an element is to hold a kind that does not pack.
    void unpack();

    TypeTag m_elementType = TypeTag::Variant;
    Storage m_storage = Storage::Values;
    std::vector<Value> m_values;
    std::vector<qint64> m_integers;
    std::vector<double> m_doubles;
    std::vector<quint8> m_booleans;
    PackedVariants m_packed;
};

// The elements a FOR EACH visits: an array's own, or every element of an array of several
// dimensions, the first index changing fastest as in Basic.
std::vector<Value> elementsInOrder(const ArrayData &array);

// Hot in element reads: inline where ArrayData is complete.
inline ArrayData *Value::rawArray() const
{
    return std::launder(reinterpret_cast<const QExplicitlySharedDataPointer<ArrayData> *>(m_raw))
        ->data();
}

} // namespace quenvaris::platform::script
