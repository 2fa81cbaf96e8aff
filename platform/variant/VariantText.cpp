/*
 * Turns variant values and related codes into display text. valueStr flattens arrays recursively
 * and sends each scalar to plainText, which uses floatToStr for reals, currencyText for scaled
 * currency and dateTimeToStr for dates, while qualityText and varTypeName name a quality bit field
 * and a type code. Every number with a fraction reads the process's decimal separator on each
 * call, and the BStr coercion in VariantChangeType reuses valueStr for currency and dates.
 */
#include "VariantText.h"

#include "OleDate.h"

#include <cmath>
#include <cstdio>

namespace quenvaris::platform {

namespace {
QString currencyText(qint64 scaled)
{
    const bool negative = scaled < 0;
    // The magnitude is negated in unsigned arithmetic so the most negative amount needs no signed
    // negation. Example: -12345 gives magnitude 12345, whole "1" and fraction "2345", so
    // "-1.2345"; 15000 gives "1.5" and 20000 gives "2".
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / 10000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += decimalSeparator() + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

// The text of one scalar value; arrays are handled by valueStr.
QString plainText(const Variant &value)
{
    switch (value.type()) {
    case vt::Bool:
        // Booleans read "True" or "False" here, while the BStr coercion in VariantChangeType
        // yields "-1" or "0".
        return value.boolValue() ? QStringLiteral("True") : QStringLiteral("False");
    case vt::I1:
    case vt::I2:
    case vt::I4:
    case vt::I8:
        return QString::number(value.signedValue());
    case vt::UI1:
    case vt::UI2:
    case vt::UI4:
    case vt::UI8:
        return QString::number(value.unsignedValue());
    case vt::R4:
        return floatToStr(value.realValue(), 7);
    case vt::R8:
        return floatToStr(value.realValue(), 15);
    case vt::Currency:
        return currencyText(value.signedValue());
    case vt::Date:
        return dateTimeToStr(value.realValue());
    case vt::BStr:
    case vt::String:
    case vt::UString:
        return value.text();
    default: // empty, null, error, objects
        return {};
    }
}
} // namespace

QString floatToStr(double value, int precision)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    // Precision is clamped to 1..18 digits before it sizes the printf format.
    precision = qBound(1, precision, 18);

    // d.ddddde[+-]x: the significant digits and the power of ten of the first one.
    char buffer[64];
    // Example with precision 15: 123.45 prints as 1.23450000000000e+02, giving digits "12345" and
    // exponent 3, so the plain branch below writes "123" and then ".45".
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    const QByteArray scientific(buffer);
    const int e = scientific.indexOf('e');
    QByteArray digits = scientific.left(e);
    digits.replace(".", "");
    // Trailing zeros go but one digit always stays, so 1000 keeps the digits "1" with exponent 4.
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    const int exponent = scientific.mid(e + 1).toInt() + 1; // value = 0.digits * 10^exponent

    QString text = value < 0 ? QStringLiteral("-") : QString();
    const QChar separator = decimalSeparator();
    // Scientific form: 0.000015 has digits "15" and exponent -4 and prints "1.5E-5"; 1e20 has
    // exponent 21, above 15, and prints "1E20".
    if (exponent > precision || exponent < -3) {
        text += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            text += separator + QString::fromLatin1(digits.mid(1));
        text += QLatin1Char('E') + QString::number(exponent - 1);
    } else if (exponent <= 0) {
        // Small values get zeros after the separator: 0.05 has exponent -1 and prints "0.05".
        text += QLatin1Char('0') + QString(separator) + QString(-exponent, QLatin1Char('0'))
                + QString::fromLatin1(digits);
    } else {
        // The whole part is padded with zeros when the digits run out, so 1000 prints "1000" with
        // no fraction.
        const QByteArray whole = digits.left(exponent).leftJustified(exponent, '0');
        text += QString::fromLatin1(whole);
        if (digits.size() > exponent)
            text += separator + QString::fromLatin1(digits.mid(exponent));
    }
    return text;
}

QString dateTimeToStr(double oleDate)
{
    const QDateTime dateTime = fromOleDate(oleDate);
    if (!dateTime.isValid())
        return {};
    // Midnight of any day prints the date alone, including 0.0 as "1899-12-30"; a value strictly
    // between -1 and 1 with a time prints the time alone, so 0.5 gives "12:00:00".
    const bool noTime = dateTime.time().msecsSinceStartOfDay() == 0;
    if (std::trunc(oleDate) == 0 && !noTime)
        return dateTime.time().toString(QStringLiteral("hh:mm:ss"));
    if (noTime)
        return dateTime.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString valueStr(const Variant &value)
{
    if (!value.isArray())
        return plainText(value);
    QString text;
    // Example: elements 1 and 2 and a nested array holding 3 give "1;2;<3;>"; a nested array gets
    // no ';' of its own.
    for (const Variant &element : value.elements()) {
        if (element.isArray())
            text += QLatin1Char('<') + valueStr(element) + QLatin1Char('>');
        else
            text += plainText(element) + QLatin1Char(';');
    }
    return text;
}

QString qualityText(int quality)
{
    QString text;
    // The top two bits choose the prefix; 128 matches no case and leaves it empty.
    switch (quality & 192) {
    case 0:
        text = QStringLiteral("bad");
        break;
    case 64:
        text = QStringLiteral("uncertain");
        break;
    case 192:
        text = QStringLiteral("good");
        break;
    default:
        break;
    }
    // The mask drops only the low two bits, so the sub-status is matched together with the prefix
    // bits: 216 gives "goodLocalOverride", 24 gives "badCommFailure" and 192 alone gives "good".
    switch (quality & 252) {
    case 4: return text + QStringLiteral("ConfigurationError");
    case 8: return text + QStringLiteral("NotConnected");
    case 12: return text + QStringLiteral("DeviceFailure");
    case 16: return text + QStringLiteral("SensorFailure");
    case 20: return text + QStringLiteral("LastKnownValue");
    case 24: return text + QStringLiteral("CommFailure");
    case 28: return text + QStringLiteral("OutOfService");
    case 68: return text + QStringLiteral("LastUsableValue");
    case 80: return text + QStringLiteral("SensorNotAccurate");
    case 84: return text + QStringLiteral("EUExceeded");
    case 88: return text + QStringLiteral("SubNormal");
    case 216: return text + QStringLiteral("LocalOverride");
    default: return text;
    }
}

QString varTypeName(VarType type)
{
    // Indexed by the base codes 0 to 21; "$0F" fills the one code without a name.
    static const char *const names[] = {
        "Empty", "Null", "Smallint", "Integer", "Single", "Double", "Currency", "Date",
        "OleStr", "Dispatch", "Error", "Boolean", "Variant", "Unknown", "Decimal", "$0F",
        "ShortInt", "Byte", "Word", "Cardinal", "Int64", "UInt64",
    };
    const VarType base = type & vt::TypeMask;
    QString name;
    // Codes with no name print as "$" and four uppercase hex digits, so 0x24 reads "$0024".
    if (base < std::size(names))
        name = QString::fromLatin1(names[base]);
    else if (base == vt::String)
        name = QStringLiteral("String");
    else if (base == vt::Any)
        name = QStringLiteral("Any");
    else if (base == vt::UString)
        name = QStringLiteral("UnicodeString");
    else
        name = QStringLiteral("$%1").arg(base, 4, 16, QLatin1Char('0')).toUpper();
    // The Array prefix goes on before ByRef, so a by-reference array of I4 reads "ByRef Array
    // Integer".
    if (type & vt::Array)
        name = QStringLiteral("Array ") + name;
    if (type & vt::ByRef)
        name = QStringLiteral("ByRef ") + name;
    return name;
}

} // namespace quenvaris::platform
