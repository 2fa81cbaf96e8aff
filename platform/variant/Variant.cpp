/*
 * Builds, compares and converts tagged Variant values. A scalar keeps its number in the m_num
 * union, read as i, u or d depending on m_type, and its text in m_text. An array holds its
 * elements and low bound in a const ArrayData behind a shared pointer. The factory helpers set the
 * tag and the union member that tag reads. toQVariant and fromQVariant recurse through arrays
 * element by element.
 */
#include "Variant.h"

namespace quenvaris::platform {

Variant::Variant(bool value) : m_type(vt::Bool)
{
    // Bool is stored as 1 or 0 in the integer member, so operator== compares it like the integer
    // types.
    m_num.i = value ? 1 : 0;
}

Variant::Variant(int value) : m_type(vt::I4)
{
    m_num.i = value;
}

Variant::Variant(qint64 value) : m_type(vt::I8)
{
    m_num.i = value;
}

Variant::Variant(double value) : m_type(vt::R8)
{
    m_num.d = value;
}

Variant::Variant(const QString &value) : m_type(vt::BStr), m_text(value) {}

Variant::Variant(const char *value) : m_type(vt::BStr), m_text(QString::fromUtf8(value)) {}

// Callers widen smaller values before they come here, so fromI1(-5) stores -5 sign-extended in the
// 64-bit member.
Variant Variant::signedOf(VarType type, qint64 value)
{
    Variant v;
    v.m_type = type;
    v.m_num.i = value;
    return v;
}

Variant Variant::unsignedOf(VarType type, quint64 value)
{
    Variant v;
    v.m_type = type;
    v.m_num.u = value;
    return v;
}

Variant Variant::realOf(VarType type, double value)
{
    Variant v;
    v.m_type = type;
    v.m_num.d = value;
    return v;
}

Variant Variant::null()
{
    Variant v;
    v.m_type = vt::Null;
    return v;
}

Variant Variant::fromI1(qint8 value) { return signedOf(vt::I1, value); }
Variant Variant::fromI2(qint16 value) { return signedOf(vt::I2, value); }
Variant Variant::fromUI1(quint8 value) { return unsignedOf(vt::UI1, value); }
Variant Variant::fromUI2(quint16 value) { return unsignedOf(vt::UI2, value); }
Variant Variant::fromUI4(quint32 value) { return unsignedOf(vt::UI4, value); }
Variant Variant::fromUI8(quint64 value) { return unsignedOf(vt::UI8, value); }
Variant Variant::fromR4(float value) { return realOf(vt::R4, value); }
// Currency is kept scaled, and toQVariant divides by 10000, so a scaled value of 12345 reads back
// as 1.2345.
Variant Variant::fromCurrencyScaled(qint64 scaled) { return signedOf(vt::Currency, scaled); }
Variant Variant::fromDate(double oleDate) { return realOf(vt::Date, oleDate); }
Variant Variant::fromError(qint32 code) { return signedOf(vt::Error, code); }

Variant Variant::array(VarType elementType, std::vector<Variant> elements, int lowBound)
{
    Variant v;
    // Only the base type of elementType is kept, under the Array flag, so any bits outside
    // vt::TypeMask are dropped.
    v.m_type = vt::Array | (elementType & vt::TypeMask);
    v.m_array = std::make_shared<const ArrayData>(ArrayData{std::move(elements), lowBound});
    return v;
}

const std::vector<Variant> &Variant::elements() const
{
    // Values that are not arrays answer this empty vector, so elements() can be iterated on any
    // Variant.
    static const std::vector<Variant> none;
    return m_array ? m_array->elements : none;
}

int Variant::lowBound() const
{
    return m_array ? m_array->lowBound : 0;
}

bool Variant::operator==(const Variant &other) const
{
    if (m_type != other.m_type)
        return false;
    if (isArray())
        return lowBound() == other.lowBound() && elements() == other.elements();
    switch (m_type) {
    case vt::Empty:
    case vt::Null:
        return true;
    case vt::R4:
    case vt::R8:
    case vt::Date:
        // Reals compare with double ==, so NaN never equals itself and 0.0 equals -0.0.
        return m_num.d == other.m_num.d;
    case vt::BStr:
    case vt::String:
    case vt::UString:
        return m_text == other.m_text;
    default:
        return m_num.i == other.m_num.i;
    }
}

QVariant toQVariant(const Variant &value)
{
    if (value.isArray()) {
        QVariantList list;
        for (const Variant &e : value.elements())
            list.append(toQVariant(e));
        return list;
    }
    switch (value.type()) {
    case vt::Empty:
        return {};
    case vt::Null:
        // Null becomes a QVariant holding nullptr, which differs from the invalid QVariant that
        // Empty gives, and fromQVariant maps it back to Null.
        return QVariant::fromValue(nullptr);
    case vt::Bool:
        return value.boolValue();
    case vt::I1:
    case vt::I2:
    case vt::I4:
    case vt::Error:
        // Error codes become plain ints, so the Error tag does not survive a round trip through
        // fromQVariant.
        return int(value.signedValue());
    case vt::I8:
    case vt::Currency:
        return value.type() == vt::Currency ? QVariant(double(value.signedValue()) / 10000.0)
                                            : QVariant(value.signedValue());
    case vt::UI1:
    case vt::UI2:
    case vt::UI4:
    case vt::UI8:
        return value.unsignedValue();
    case vt::R4:
    case vt::R8:
    case vt::Date:
        return value.realValue();
    case vt::BStr:
    case vt::String:
    case vt::UString:
        return value.text();
    default:
        return {};
    }
}

Variant fromQVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Nullptr:
        return Variant::null();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
        return value.toInt();
    case QMetaType::LongLong:
    case QMetaType::Long:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        // Every smaller unsigned type widens to UI4, and Short and SChar to I4, so a round trip
        // loses the original width.
        return Variant::fromUI4(value.toUInt());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return Variant::fromUI8(value.toULongLong());
    case QMetaType::Float:
        return Variant::fromR4(value.toFloat());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantList: {
        std::vector<Variant> elements;
        for (const QVariant &e : value.toList())
            elements.push_back(fromQVariant(e));
        return Variant::array(vt::Variant, std::move(elements));
    }
    default:
        // Other types become text where Qt converts them to a string, and Empty otherwise.
        return value.canConvert<QString>() ? Variant(value.toString()) : Variant();
    }
}

} // namespace quenvaris::platform
