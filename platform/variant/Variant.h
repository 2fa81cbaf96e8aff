#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace quenvaris::platform {

// OLE Automation variant type codes (VARTYPE), with the flags that mark arrays and references.
using VarType = quint16;

namespace vt {
constexpr VarType Empty = 0;
constexpr VarType Null = 1;
constexpr VarType I2 = 2;
constexpr VarType I4 = 3;
constexpr VarType R4 = 4;
constexpr VarType R8 = 5;
constexpr VarType Currency = 6;
constexpr VarType Date = 7;
constexpr VarType BStr = 8;
constexpr VarType Dispatch = 9;
constexpr VarType Error = 10;
constexpr VarType Bool = 11;
constexpr VarType Variant = 12;
constexpr VarType Unknown = 13;
constexpr VarType Decimal = 14;
constexpr VarType I1 = 16;
constexpr VarType UI1 = 17;
constexpr VarType UI2 = 18;
constexpr VarType UI4 = 19;
constexpr VarType I8 = 20;
constexpr VarType UI8 = 21;
// Text kinds of the original run-time library; they take part in the text forms only.
constexpr VarType String = 256;
constexpr VarType Any = 257;
constexpr VarType UString = 258;
constexpr VarType TypeMask = 0x0FFF;
constexpr VarType Array = 0x2000;
constexpr VarType ByRef = 0x4000;
} // namespace vt

// A value of one of the OLE Automation types. Copies are cheap: scalars are held inline, text
// is implicitly shared and arrays are shared immutable element lists.
class Variant
{
public:
    Variant() = default;
    Variant(bool value);
    Variant(int value);
    Variant(qint64 value);
    Variant(double value);
    Variant(const QString &value);
    Variant(const char *value);

    static Variant null();
    static Variant fromI1(qint8 value);
    static Variant fromI2(qint16 value);
    static Variant fromUI1(quint8 value);
    static Variant fromUI2(quint16 value);
    static Variant fromUI4(quint32 value);
    static Variant fromUI8(quint64 value);
    static Variant fromR4(float value);
    // Currency holds the amount times 10000.
    static Variant fromCurrencyScaled(qint64 scaled);
    // An OLE Automation date: days since 30 December 1899, the time of day as the fraction.
    static Variant fromDate(double oleDate);
    static Variant fromError(qint32 code);
    // Elements must already be of elementType, except for arrays of Variant.
    static Variant array(VarType elementType, std::vector<Variant> elements, int lowBound = 0);

    VarType type() const { return m_type; }
    VarType baseType() const { return m_type & vt::TypeMask; }
    bool isEmpty() const { return m_type == vt::Empty; }
    bool isNull() const { return m_type == vt::Null; }
    bool isArray() const { return (m_type & vt::Array) != 0; }

    // The stored value, as held: no conversion (VariantChangeType converts).
    bool boolValue() const { return m_num.i != 0; }
    qint64 signedValue() const { return m_num.i; }
    quint64 unsignedValue() const { return m_num.u; }
    double realValue() const { return m_num.d; }
    const QString &text() const { return m_text; }
    const std::vector<Variant> &elements() const;
    int lowBound() const;

    // Same type and same value.
    bool operator==(const Variant &other) const;
    bool operator!=(const Variant &other) const { return !(*this == other); }

private:
    struct ArrayData
    {
        std::vector<Variant> elements;
        int lowBound = 0;
    };

    static Variant signedOf(VarType type, qint64 value);
    static Variant unsignedOf(VarType type, quint64 value);
    static Variant realOf(VarType type, double value);

    VarType m_type = vt::Empty;
    union {
        qint64 i;
        quint64 u;
        double d;
    } m_num{0};
    QString m_text;
    std::shared_ptr<const ArrayData> m_array;
};

// Bridges to Qt's variant for scripts and properties: numbers, Booleans, text, lists.
QVariant toQVariant(const Variant &value);
Variant fromQVariant(const QVariant &value);

} // namespace quenvaris::platform
