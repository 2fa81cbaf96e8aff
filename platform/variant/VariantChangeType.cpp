/*
 * Converts a Variant into a requested VARTYPE following OLE Automation coercion rules.
 * variantChangeType rejects by-reference targets, walks array sources element by element and hands
 * each scalar to scalarTo, which picks a path by target type: text through toText, Boolean through
 * toBool, text-to-date through textToDate and every numeric target through a Number. toNumber
 * builds that Number, with text parsed by parseNumber, and numberTo range-checks it, using
 * toSigned or toUnsigned for integers, which round reals half to even and report Overflow outside
 * the range. Parsing and formatting read the process's decimal separator on each call, and the
 * three fallback helpers wrap the whole coercion.
 */
#include "VariantChangeType.h"

#include "OleDate.h"
#include "VariantText.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace quenvaris::platform {

namespace {

using Result = ChangeTypeResult;

// A scalar source as a number: exact integers stay exact, everything else is a double.
struct Number
{
    // Only the field named by kind is meaningful; the others keep their zero defaults and are
    // never read for that value.
    enum Kind { Signed, Unsigned, Real } kind = Signed;
    // Holds Signed results, including True as -1 and Empty as 0.
    qint64 s = 0;
    quint64 u = 0;
    double d = 0;
    // Set only for Boolean sources, so toUnsigned can turn True (-1 in s) into the target's
    // all-ones value instead of failing its negative check.
    bool fromBool = false;
};

bool isIntegerTarget(VarType t)
{
    switch (t) {
    case vt::I1: case vt::I2: case vt::I4: case vt::I8:
    case vt::UI1: case vt::UI2: case vt::UI4: case vt::UI8:
        return true;
    default:
        return false;
    }
}

bool isNumberTarget(VarType t)
{
    // Currency and Date count as numbers because numberTo produces both from a Number; BStr and
    // Bool targets are taken by scalarTo before this test.
    return isIntegerTarget(t) || t == vt::R4 || t == vt::R8 || t == vt::Currency || t == vt::Date;
}

QString trimmedText(const QString &text)
{
    return text.trimmed();
}

// Text as a number: optional sign, digits with the decimal separator (or '.'), an exponent,
// or "&H" hexadecimal and "&O" octal. Nothing else may stand around it but spaces.
bool parseNumber(const QString &raw, Number &out)
{
    // White space around the number is dropped first, so " 12 " parses while "12 kg" fails in the
    // loop below.
    const QString text = trimmedText(raw);
    if (text.isEmpty())
        return false;
    // A leading '&' needs at least one character after the base letter; "&H" alone has size 2,
    // goes to the decimal loop and fails on the '&'.
    if (text.size() > 2 && text[0] == u'&') {
        const QChar base = text[1].toUpper();
        bool ok = false;
        // For an unknown base letter toULongLong runs with base 0, but the check below discards
        // the result, so "&X10" fails.
        const quint64 v = text.mid(2).toULongLong(&ok, base == u'H' ? 16 : base == u'O' ? 8 : 0);
        if (!ok || (base != u'H' && base != u'O'))
            return false;
        // Hexadecimal constants up to 32 bits read as signed 32-bit values, as in OLE.
        out.kind = Number::Signed;
        // Example: "&HFFFFFFFF" gives -1, "&H7FFF" gives 32767, and "&H100000000" is wider than 32
        // bits and stays 4294967296.
        out.s = v <= 0xFFFFFFFFull ? qint64(qint32(quint32(v))) : qint64(v);
        return true;
    }
    // Accepted characters are copied into an ASCII buffer with '.' as the separator, so the
    // conversions below do not depend on the locale.
    QByteArray ascii;
    bool digits = false, fraction = false, exponent = false;
    int i = 0;
    if (text[i] == u'+' || text[i] == u'-')
        ascii += char(text[i++].unicode());
    const QChar separator = decimalSeparator();
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only ASCII digits count; any other Unicode digit makes the whole text fail.
        if (c.isDigit() && c.unicode() < 128) {
            ascii += char(c.unicode());
            digits = true;
        } else if ((c == separator || c == u'.') && !fraction && !exponent) {
            ascii += '.';
            fraction = true;
        } else if ((c == u'e' || c == u'E') && digits && !exponent) {
            ascii += 'e';
            exponent = true;
            if (i + 1 < text.size() && (text[i + 1] == u'+' || text[i + 1] == u'-'))
                ascii += char(text[++i].unicode());
            if (i + 1 >= text.size() || !text[i + 1].isDigit())
                return false;
        } else {
            return false;
        }
    }
    // A text of only a sign or a separator, such as "-" or ".", has no digits and fails.
    if (!digits)
        return false;
    // Plain integers stay exact as Signed, so 9007199254740993 keeps its last digit; when
    // toLongLong overflows, as with twenty nines, the text falls through and is read as a Real.
    if (!fraction && !exponent) {
        bool ok = false;
        const qint64 v = ascii.toLongLong(&ok);
        if (ok) {
            out.kind = Number::Signed;
            out.s = v;
            return true;
        }
    }
    bool ok = false;
    out.kind = Number::Real;
    out.d = ascii.toDouble(&ok);
    // An overflowing literal such as "1e999" may report failure with an infinite result; it is
    // still accepted, so the target's range check answers Overflow rather than TypeMismatch.
    return ok || std::isinf(out.d);
}

Result toNumber(const Variant &v, Number &out)
{
    // Empty reads as Signed 0 and True as -1; Null, Error, objects and arrays fall to the default
    // TypeMismatch.
    switch (v.type()) {
    case vt::Empty:
        out = Number{};
        return Result::Ok;
    case vt::Bool:
        out.kind = Number::Signed;
        out.s = v.boolValue() ? -1 : 0;
        out.fromBool = true;
        return Result::Ok;
    case vt::I1: case vt::I2: case vt::I4: case vt::I8:
        out.kind = Number::Signed;
        out.s = v.signedValue();
        return Result::Ok;
    case vt::UI1: case vt::UI2: case vt::UI4: case vt::UI8:
        out.kind = Number::Unsigned;
        out.u = v.unsignedValue();
        return Result::Ok;
    case vt::R4: case vt::R8: case vt::Date:
        out.kind = Number::Real;
        out.d = v.realValue();
        return Result::Ok;
    case vt::Currency:
        out.kind = Number::Real;
        // Currency is unscaled into a double: a stored 12345 becomes 1.2345.
        out.d = double(v.signedValue()) / 10000.0;
        return Result::Ok;
    case vt::BStr: case vt::String: case vt::UString:
        // Text that parseNumber rejects is a type mismatch, never zero.
        return parseNumber(v.text(), out) ? Result::Ok : Result::TypeMismatch;
    default:
        return Result::TypeMismatch;
    }
}

// Round half to even, the rounding of OLE's real-to-integer conversions.
double bankersRound(double d)
{
    return std::nearbyint(d); // the default floating-point rounding mode is to nearest even
}

Result toSigned(const Number &n, qint64 min, qint64 max, qint64 &out)
{
    // Exact integers are compared directly; reals are first rounded half to even, so 2.5 gives 2,
    // 3.5 gives 4 and -2.5 gives -2 before the range check.
    if (n.kind == Number::Signed) {
        if (n.s < min || n.s > max)
            return Result::Overflow;
        out = n.s;
        return Result::Ok;
    }
    if (n.kind == Number::Unsigned) {
        // Only the upper bound matters for an unsigned source, since every caller passes a
        // negative min.
        if (n.u > quint64(max))
            return Result::Overflow;
        out = qint64(n.u);
        return Result::Ok;
    }
    // NaN and infinities have no integer form and count as overflow, not mismatch.
    if (!std::isfinite(n.d))
        return Result::Overflow;
    const double r = bankersRound(n.d);
    // 2^63 itself is out of range; doubles cannot hold INT64_MAX exactly.
    if (r < double(min) || r >= std::ldexp(1.0, 63) || r > double(max))
        return Result::Overflow;
    out = qint64(r);
    return Result::Ok;
}

Result toUnsigned(const Number &n, quint64 max, quint64 &out)
{
    if (n.fromBool) { // True is all bits set of the target width
        out = n.s ? max : 0;
        return Result::Ok;
    }
    // Any negative signed value fails, so -1 to UI1 is Overflow, while True was already turned
    // into 255 above.
    if (n.kind == Number::Signed) {
        if (n.s < 0 || quint64(n.s) > max)
            return Result::Overflow;
        out = quint64(n.s);
        return Result::Ok;
    }
    if (n.kind == Number::Unsigned) {
        if (n.u > max)
            return Result::Overflow;
        out = n.u;
        return Result::Ok;
    }
    if (!std::isfinite(n.d))
        return Result::Overflow;
    const double r = bankersRound(n.d);
    // As in toSigned, 2^64 is checked on its own because double(UINT64_MAX) rounds up to it; for
    // smaller targets the max decides, so 255.5 rounds to 256 and overflows UI1 while 254.5 rounds
    // to 254.
    if (r < 0 || r >= std::ldexp(1.0, 64) || r > double(max))
        return Result::Overflow;
    out = quint64(r);
    return Result::Ok;
}

// Integers beyond 2^53 lose low digits here; numberTo uses it only for the R4, R8, Currency and
// Date targets.
double asDouble(const Number &n)
{
    switch (n.kind) {
    case Number::Signed: return double(n.s);
    case Number::Unsigned: return double(n.u);
    default: return n.d;
    }
}

// Each integer case checks the range through toSigned or toUnsigned and writes out only on Ok, so
// a failed conversion leaves out unchanged.
Result numberTo(const Number &n, VarType type, Variant &out)
{
    qint64 s = 0;
    quint64 u = 0;
    Result r = Result::Ok;
    switch (type) {
    case vt::I1:
        if ((r = toSigned(n, -128, 127, s)) == Result::Ok) out = Variant::fromI1(qint8(s));
        return r;
    case vt::I2:
        if ((r = toSigned(n, -32768, 32767, s)) == Result::Ok) out = Variant::fromI2(qint16(s));
        return r;
    case vt::I4:
        r = toSigned(n, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), s);
        if (r == Result::Ok) out = Variant(int(s));
        return r;
    case vt::I8:
        r = toSigned(n, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), s);
        if (r == Result::Ok) out = Variant(s);
        return r;
    case vt::UI1:
        if ((r = toUnsigned(n, 0xFF, u)) == Result::Ok) out = Variant::fromUI1(quint8(u));
        return r;
    case vt::UI2:
        if ((r = toUnsigned(n, 0xFFFF, u)) == Result::Ok) out = Variant::fromUI2(quint16(u));
        return r;
    case vt::UI4:
        if ((r = toUnsigned(n, 0xFFFFFFFFu, u)) == Result::Ok) out = Variant::fromUI4(quint32(u));
        return r;
    case vt::UI8:
        r = toUnsigned(n, std::numeric_limits<quint64>::max(), u);
        if (r == Result::Ok) out = Variant::fromUI8(u);
        return r;
    case vt::R4: {
        const double d = asDouble(n);
        // Only finite values beyond the float range overflow; values smaller than any float simply
        // round when narrowed.
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
            return Result::Overflow;
        out = Variant::fromR4(float(d));
        return Result::Ok;
    }
    case vt::R8:
        out = Variant(asDouble(n));
        return Result::Ok;
    case vt::Currency: {
        // The amount is scaled before rounding: 1.23456 becomes 12345.6 and is stored as 12346,
        // that is 1.2346.
        const double scaled = bankersRound(asDouble(n) * 10000.0);
        // The bound applies to the scaled value, so amounts from about 922 trillion upward
        // overflow.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= std::ldexp(1.0, 63))
            return Result::Overflow;
        out = Variant::fromCurrencyScaled(qint64(scaled));
        return Result::Ok;
    }
    case vt::Date: {
        const double d = asDouble(n);
        // 1 January 100 to 31 December 9999, the range of OLE dates.
        if (!std::isfinite(d) || d < -657434.0 || d >= 2958466.0)
            return Result::Overflow;
        out = Variant::fromDate(d);
        return Result::Ok;
    }
    default:
        return Result::BadVarType;
    }
}

// Formats R4 and R8 for a BStr target with printf's %G, which keeps up to precision significant
// digits, drops trailing zeros and switches to exponent form for large or small values; only '.'
// is then replaced by the process separator, and infinities and NaN take floatToStr's words.
QString realText(double d, int precision)
{
    if (!std::isfinite(d))
        return floatToStr(d, precision);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", precision, d);
    QString text = QString::fromLatin1(buffer);
    text.replace(QLatin1Char('.'), decimalSeparator());
    return text;
}

// Unlike valueStr, a Boolean becomes "-1" or "0" and reals go through realText; currency and dates
// share valueStr's forms, and objects fall to TypeMismatch.
Result toText(const Variant &v, Variant &out)
{
    switch (v.type()) {
    case vt::Empty:
        out = Variant(QString());
        return Result::Ok;
    case vt::Bool: // without the "alpha" flag a Boolean becomes its number
        out = Variant(v.boolValue() ? QStringLiteral("-1") : QStringLiteral("0"));
        return Result::Ok;
    case vt::I1: case vt::I2: case vt::I4: case vt::I8:
        out = Variant(QString::number(v.signedValue()));
        return Result::Ok;
    case vt::UI1: case vt::UI2: case vt::UI4: case vt::UI8:
        out = Variant(QString::number(v.unsignedValue()));
        return Result::Ok;
    case vt::R4:
        out = Variant(realText(v.realValue(), 7));
        return Result::Ok;
    case vt::R8:
        out = Variant(realText(v.realValue(), 15));
        return Result::Ok;
    case vt::Currency:
    case vt::Date:
        out = Variant(valueStr(v));
        return Result::Ok;
    case vt::BStr: case vt::String: case vt::UString:
        out = Variant(v.text());
        return Result::Ok;
    default:
        return Result::TypeMismatch;
    }
}

Result toBool(const Variant &v, Variant &out)
{
    // "True" and "False" in any letter case, after trimming, are tried before numeric parsing;
    // other text must parse as a number that is true when nonzero, so "2" gives True, "0" False
    // and "yes" TypeMismatch, and Empty is False through Number's zero.
    if (v.type() == vt::BStr || v.type() == vt::String || v.type() == vt::UString) {
        const QString text = trimmedText(v.text());
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            out = Variant(true);
            return Result::Ok;
        }
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            out = Variant(false);
            return Result::Ok;
        }
    }
    Number n;
    if (const Result r = toNumber(v, n); r != Result::Ok)
        return r;
    out = Variant(asDouble(n) != 0);
    return Result::Ok;
}

Result textToDate(const QString &text, Variant &out)
{
    const QString t = trimmedText(text);
    // Date text is accepted only in these forms, tried in order; numeric text such as "45000" is
    // not read as a day number and ends as TypeMismatch.
    for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-ddThh:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid()) {
            out = Variant::fromDate(toOleDate(dt));
            return Result::Ok;
        }
    }
    if (const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd")); d.isValid()) {
        // A date alone is midnight, so its OLE value is a whole number.
        out = Variant::fromDate(toOleDate(QDateTime(d, QTime(0, 0))));
        return Result::Ok;
    }
    for (const char *format : {"hh:mm:ss", "hh:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid()) {
            // A time alone becomes a fraction of day zero: "12:00" gives 0.5 and "06:00:00" gives
            // 0.25.
            out = Variant::fromDate(time.msecsSinceStartOfDay() / 86400000.0);
            return Result::Ok;
        }
    }
    return Result::TypeMismatch;
}

Result scalarTo(const Variant &source, VarType type, Variant &out)
{
    // The order of these tests matters: an Empty target always succeeds, and a Null target accepts
    // only Null or Empty sources.
    if (type == vt::Empty) {
        out = Variant();
        return Result::Ok;
    }
    if (type == vt::Null) {
        if (!source.isNull() && !source.isEmpty())
            return Result::TypeMismatch;
        out = Variant::null();
        return Result::Ok;
    }
    // Null, Error and array sources convert only unchanged into their own exact type, before any
    // text or number rule sees them; Error to I4 is TypeMismatch, not a number.
    if (source.isNull() || source.type() == vt::Error || source.isArray())
        return source.type() == type && !source.isArray() ? (out = source, Result::Ok)
                                                          : Result::TypeMismatch;
    if (type == vt::BStr)
        return toText(source, out);
    if (type == vt::Bool)
        return toBool(source, out);
    // Only text goes through textToDate; every other source reaches Date through toNumber, so 1.5
    // becomes noon of 31 December 1899.
    if (type == vt::Date && (source.type() == vt::BStr || source.type() == vt::UString
                             || source.type() == vt::String))
        return textToDate(source.text(), out);
    if (isNumberTarget(type)) {
        Number n;
        if (const Result r = toNumber(source, n); r != Result::Ok)
            return r;
        return numberTo(n, type, out);
    }
    // Dispatch, Unknown, Decimal, Error from a non-error source, and the run-time text kinds as
    // targets all end here.
    return Result::BadVarType;
}

} // namespace

ChangeTypeResult variantChangeType(Variant &destination, const Variant &source, VarType type)
{
    // Rejects by-reference targets, converts arrays element by element keeping the source's low
    // bound, and refuses a plain Variant target; the local result means destination changes only
    // when everything succeeds.
    if (type & vt::ByRef)
        return Result::BadVarType;
    Variant result;
    if (type & vt::Array) {
        if (!source.isArray())
            return Result::TypeMismatch;
        // The element type drops the flag bits; a Variant element type copies each element
        // unchanged, nested arrays included.
        const VarType element = type & vt::TypeMask;
        std::vector<Variant> elements;
        elements.reserve(source.elements().size());
        for (const Variant &e : source.elements()) {
            Variant converted;
            if (element == vt::Variant) {
                converted = e;
            } else if (const Result r = scalarTo(e, element, converted); r != Result::Ok) {
                return r;
            }
            elements.push_back(std::move(converted));
        }
        result = Variant::array(element, std::move(elements), source.lowBound());
    } else if (type == vt::Variant) {
        return Result::BadVarType;
    } else if (const Result r = scalarTo(source, type, result); r != Result::Ok) {
        return r;
    }
    destination = std::move(result);
    return Result::Ok;
}

bool variantToBool(const Variant &value, bool fallback)
{
    Variant out;
    // "yes", Null or an array answers the fallback; "0", "false" and Empty answer false.
    return variantChangeType(out, value, vt::Bool) == Result::Ok ? out.boolValue() : fallback;
}

qint64 variantToInt64(const Variant &value, qint64 fallback)
{
    Variant out;
    // Goes through I8, so "2.5" gives 2 and True gives -1; non-numeric text and out-of-range reals
    // answer the fallback.
    return variantChangeType(out, value, vt::I8) == Result::Ok ? out.signedValue() : fallback;
}

double variantToDouble(const Variant &value, double fallback)
{
    Variant out;
    // Null, Error and non-numeric text answer the fallback; Currency comes back unscaled.
    return variantChangeType(out, value, vt::R8) == Result::Ok ? out.realValue() : fallback;
}

} // namespace quenvaris::platform
