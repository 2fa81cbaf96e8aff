/*
 * Text and number routines of the script library for the Pascal and Basic dialects: stepping
 * ordinals, rounding, radix text, splitting, searching, replacing, joining and formatting. Each
 * routine takes its arguments as a span of Values and returns a new Value. Search results are
 * 1-based, with 0 for no match, made by adding one to a 0-based index. Errors are thrown as
 * ScriptException with a message and an exception class name. Texts that can grow are checked
 * against maxTextLength before or while they are built, through boundedProduct, requireTextLength
 * or appendWithinLimit, and the optional Compare argument is checked by the shared comparison
 * helper.
 */
#include "platform/script/library/LibraryRoutines.h"

#include "platform/script/library/TextFormat.h"
#include "platform/script/library/TextSearch.h"
#include "platform/script/run/Operators.h"
#include "platform/script/syntax/AllocationLimit.h"

#include <cmath>

namespace quenvaris::platform::script::library {

void invalidArgument()
{
    throw ScriptException(QStringLiteral("Invalid procedure call or argument"),
                          QStringLiteral("EArgumentException"));
}

qint64 checkedLength(qint64 count)
{
    if (count > maxTextLength)
        throw ScriptException(QStringLiteral("Invalid length %1").arg(count),
                              QStringLiteral("ERangeError"));
    return std::max<qint64>(count, 0);
}

Value ordinalStep(const Value &v, qint64 by)
{
    // Characters and Integers are stepped in unsigned arithmetic, so a step past the end of the
    // range wraps around instead of overflowing a signed value.
    if (v.isString())
        return charValue(qint64(quint64(ordinalOf(v)) + quint64(by)));
    if (v.isBool())
        return Value(v.rawBool() ? by < 0 : by > 0);
    if (v.isDouble())
        return Value(v.rawDouble() + double(by));
    if (v.isDate())
        return Value::date(v.rawDouble() + double(by));
    return Value(qint64(quint64(v.toInt()) + quint64(by)));
}

// Rounds half to even at `decimals` places, as Delphi's RoundTo and VB's Round do.
double roundHalfEven(double value, int decimals)
{
    // A decimals value below about -308 underflows this power to zero.
    const double scale = std::pow(10.0, decimals);
    // A unit larger than any Double: everything rounds to zero.
    if (scale == 0.0)
        return 0.0;
    const double scaled = value * scale;
    // Above 9e15 a Double has no fraction left to round, and an infinite product means the value
    // is far too small for the requested places, so in both cases the value comes back unchanged.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15)
        return value;
    // The decimal text decides ties: 2.675 is 2.67499999... in binary, and rounds down.
    const double nearest = std::nearbyint(scaled);
    // Only an exact tie takes nearbyint, which under the default rounding mode goes to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4. All other values take ordinary rounding.
    if (std::fabs(scaled - nearest) == 0.5)
        return nearest / scale;
    return std::round(scaled) / scale;
}

namespace {

QString radix(qint64 v, int base)
{
    // Negative Integers show their 32 bits, as Hex(-1) = "FFFFFFFF".
    const quint64 bits = v < 0 && v >= INT32_MIN ? quint64(quint32(v)) : quint64(v);
    return QString::number(bits, base).toUpper();
}

} // namespace

Value succ(Exec &, Args a)
{
    return ordinalStep(a[0], 1);
}

Value pred(Exec &, Args a)
{
    return ordinalStep(a[0], -1);
}

Value upCase(Exec &, Args a)
{
    return Value(a[0].toString().toUpper());
}

Value posEx(Exec &, ArgRefs a)
{
    QString subScratch;
    QString textScratch;
    const QString &sub = textOf(a[0], subScratch);
    const QString &text = textOf(a[1], textScratch);
    const qint64 offset = a.size() > 2 ? a[2].toInt() : 1;
    // Offset is 1-based; an empty Sub, or an Offset before the start or past the end of the text,
    // gives 0 without searching.
    if (sub.isEmpty() || offset < 1 || offset > text.size())
        return Value(qint64(0));
    // findText searches from the 0-based Offset - 1, and the index it returns is turned back into
    // a 1-based position.
    return Value(qint64(findText(text, sub, qsizetype(offset - 1)) + 1));
}

// FloatToStrF(Value, Format, Precision, Digits) with ffGeneral, ffExponent, ffFixed, ffNumber
// and ffCurrency (0 to 4).
Value floatToStrF(Exec &, Args a)
{
    const double value = a[0].toDouble();
    const qint64 format = a[1].toInt();
    // Precision is clamped to 1 to 18 and Digits to 0 to 18, so out-of-range requests still
    // format.
    const int precision = int(std::clamp<qint64>(a[2].toInt(), 1, 18));
    const int digits = int(std::clamp<qint64>(a[3].toInt(), 0, 18));
    QString pattern;
    switch (format) {
    case 1: { // ffExponent: d.dddE+dddd with Digits digits in the exponent
        // With Precision 3 and Digits 2 the pattern is "0.00E+00". The exponent always has at
        // least one digit.
        pattern = QStringLiteral("0.") + QString(precision - 1, u'0') + QStringLiteral("E+")
                  + QString(std::max(digits, 1), u'0');
        if (precision == 1)
            pattern.remove(1, 1);
        return Value(formatFloatText(pattern, value));
    }
    case 2: pattern = QStringLiteral("0"); break;
    case 3:
    case 4: pattern = QStringLiteral("#,##0"); break;
    // Format 0 (ffGeneral) and any unknown format round to Precision significant digits, then use
    // the plain float-to-text conversion.
    default: return Value(floatToText(QString::number(value, 'g', precision).toDouble()));
    }
    // ffFixed, ffNumber and ffCurrency share this step; Digits 2 turns "#,##0" into "#,##0.00".
    if (digits > 0)
        pattern += u'.' + QString(digits, u'0');
    return Value(formatFloatText(pattern, value));
}

Value ifThen(Exec &, Args a)
{
    if (a[0].toBool())
        return a[1];
    if (a.size() > 2)
        return a[2];
    // Without a third argument the false branch is an empty value of the true branch's kind: an
    // empty text when that branch is a text, and 0 otherwise.
    return a[1].isString() ? Value(QString()) : Value(qint64(0));
}

Value sign(Exec &, Args a)
{
    const double v = a[0].toDouble();
    // NaN fails both comparisons and gives 0.
    return Value(qint64(v > 0 ? 1 : (v < 0 ? -1 : 0)));
}

// RoundTo(1234.567, -2) = 1234.57; RoundTo(1234.567, 2) = 1200.
Value roundTo(Exec &, Args a)
{
    // Beyond 400 places either way the result no longer changes.
    return Value(roundHalfEven(a[0].toDouble(), int(-std::clamp<qint64>(a[1].toInt(), -400, 400))));
}

// Basic's Round(X) and Round(X, Decimals), half to even.
Value roundDigits(Exec &, Args a)
{
    // Decimals is clamped to 0 to 15.
    const int decimals = a.size() > 1 ? int(std::clamp<qint64>(a[1].toInt(), 0, 15)) : 0;
    const double rounded = roundHalfEven(a[0].toDouble(), decimals);
    // With no decimals, any result that fits a 64-bit Integer comes back as an Integer: Round(2.5)
    // is the Integer 2.
    if (decimals == 0 && std::fabs(rounded) < 9e18)
        return Value(qint64(rounded));
    return Value(rounded);
}

Value hex(Exec &, Args a)
{
    return Value(radix(a[0].toInt(), 16));
}

Value oct(Exec &, Args a)
{
    return Value(radix(a[0].toInt(), 8));
}

template<class Arguments>
Qt::CaseSensitivity comparison(const Arguments &a, size_t i)
{
    // A missing or Empty Compare means a binary, case-sensitive comparison; 1 means a text,
    // case-insensitive one; any other number is an invalid argument.
    if (a.size() <= i || a[i].isEmpty())
        return Qt::CaseSensitive;
    const qint64 mode = a[i].toInt();
    if (mode != 0 && mode != 1)
        invalidArgument();
    return mode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Split(Text[, Delimiter[, Limit[, Compare]]]): at most Limit parts (-1: all), the last
// holding the rest.
Value split(Exec &, Args a)
{
    const QString text = a[0].toString();
    const QString delimiter = a.size() > 1 ? a[1].toString() : QStringLiteral(" ");
    // An absent or Empty Limit means no limit.
    const qint64 limit = a.size() > 2 && !a[2].isEmpty() ? a[2].toInt() : -1;
    const Qt::CaseSensitivity cs = comparison(a, 3);
    auto array = ArrayData::create(0, 0);
    if (text.isEmpty() || limit == 0)
        return Value(std::move(array));
    qsizetype from = 0;
    // An empty delimiter never splits, and the loop stops once Limit - 1 parts are made:
    // Split("a,b,c", ",", 2) gives "a" and then "b,c".
    while (!delimiter.isEmpty() && (limit < 0 || array->size() < limit - 1)) {
        const qsizetype at = text.indexOf(delimiter, from, cs);
        if (at < 0)
            break;
        array->append(Value(text.mid(from, at - from)));
        from = at + delimiter.size();
    }
    array->append(Value(text.mid(from)));
    return Value(std::move(array));
}

// StrComp(A, B[, Compare]): -1, 0 or 1.
Value strComp(Exec &, Args a)
{
    if (a[0].isNull() || a[1].isNull())
        return Value::null();
    // Both texts are compared by QString::compare with the chosen sensitivity, and its sign is
    // reduced to -1, 0 or 1.
    const int order = a[0].toString().compare(a[1].toString(), comparison(a, 2));
    return Value(qint64(order < 0 ? -1 : order > 0 ? 1 : 0));
}

// InStr([Start, ]Text, Find[, Compare])
Value inStr(Exec &, ArgRefs a)
{
    // With three or more arguments the first one is Start, and the Compare argument moves to index
    // 3.
    const bool withStart = a.size() >= 3;
    // Null for a text to search or to find gives Null, as in VB.
    if (a[withStart ? 1 : 0].isNull() || a[withStart ? 2 : 1].isNull())
        return Value::null();
    const qint64 start = withStart ? a[0].toInt() : 1;
    if (start < 1)
        invalidArgument();
    QString textScratch;
    QString findScratch;
    const QString &text = textOf(a[withStart ? 1 : 0], textScratch);
    const QString &find = textOf(a[withStart ? 2 : 1], findScratch);
    // A Start just past the last character is still searched, so an empty Find there gives Start
    // itself.
    if (start > text.size() + 1)
        return Value(qint64(0));
    const qsizetype from = qsizetype(start - 1);
    if (comparison(a, 3) == Qt::CaseInsensitive)
        return Value(qint64(text.indexOf(find, from, Qt::CaseInsensitive) + 1));
    return Value(qint64(findText(text, find, from) + 1));
}

// Replace(Text, Find, With[, Start[, Count[, Compare]]]): the text from Start on, with at most
// Count replacements (-1: all).
Value replace(Exec &, Args a)
{
    requireNotNull(a[0]);
    QString findScratch;
    QString withScratch;
    const QString &find = textOf(a[1], findScratch);
    const QString &with = textOf(a[2], withScratch);
    // Start and Count left Empty take their defaults, 1 and -1.
    const qint64 start = a.size() > 3 && !a[3].isEmpty() ? a[3].toInt() : 1;
    qint64 count = a.size() > 4 && !a[4].isEmpty() ? a[4].toInt() : -1;
    const Qt::CaseSensitivity cs = comparison(a, 5);
    if (start < 1 || count < -1)
        invalidArgument();
    QString rest = movedText(a[0]);
    if (start > 1)
        rest = rest.mid(qsizetype(std::min<qint64>(start - 1, rest.size())));
    if (find.isEmpty())
        return Value(std::move(rest));
    // Count -1 replaces every match in one pass. A limited Count takes the loop below, which
    // checks the length after each piece it appends.
    if (count < 0)
        return Value(replacedAll(std::move(rest), find, with, cs));
    QString out;
    qsizetype from = 0;
    while (count != 0) {
        const qsizetype at = rest.indexOf(find, from, cs);
        if (at < 0)
            break;
        appendWithinLimit(out, QStringView(rest).mid(from, at - from));
        appendWithinLimit(out, with);
        from = at + find.size();
        --count;
    }
    // Whatever follows the last replacement is copied unchanged.
    out += QStringView(rest).mid(from);
    return Value(out);
}

QString replacedAll(QString &&text, const QString &from, const QString &to, Qt::CaseSensitivity cs)
{
    // One character is found without a string matcher.
    const bool oneChar = from.size() == 1;
    // Only a longer replacement can grow the text, so its growth is checked before anything is
    // built. Three matches of "a" replaced by "xyz" in a 10-character text are checked as 10 + 3 *
    // 2 = 16. A negative product from boundedProduct is passed on as -1.
    if (to.size() > from.size()) {
        const qint64 found = oneChar ? text.count(from.front(), cs) : text.count(from, cs);
        const qint64 grows = boundedProduct(found, to.size() - from.size(), maxTextLength);
        requireTextLength(grows < 0 ? -1 : grows + text.size());
    }
    // In place when nobody else holds the text and the lengths are equal.
    if (oneChar && to.size() == 1)
        return std::move(text.replace(from.front(), to.front(), cs));
    if (oneChar)
        return std::move(text.replace(from.front(), to, cs));
    return std::move(text.replace(from, to, cs));
}

// Filter(List, Match[, Include[, Compare]]): the texts that hold Match (or, with Include
// False, that do not).
Value filter(Exec &, Args a)
{
    if (!a[0].isArray())
        throw ScriptException(QStringLiteral("Type mismatch"), QStringLiteral("EInvalidCast"));
    const QString match = a[1].toString();
    // Include defaults to True when absent or Empty. An empty Match is held by every text, so with
    // Include False nothing is kept.
    const bool include = a.size() < 3 || a[2].isEmpty() || a[2].toBool();
    const Qt::CaseSensitivity cs = comparison(a, 3);
    auto array = ArrayData::create(0, 0);
    a[0].rawArray()->forEach([&](const Value &item) {
        // Items of any kind are compared by their text, and the kept element is that text, not the
        // original value.
        QString text = item.toString();
        if (text.contains(match, cs) == include)
            array->append(Value(std::move(text)));
    });
    return Value(std::move(array));
}

Value dupeString(Exec &, Args a)
{
    const QString text = a[0].toString();
    const qint64 count = a[1].toInt();
    // A count of zero or less, or an empty text, gives an empty text without checking the length.
    if (count <= 0 || text.isEmpty())
        return Value(QString());
    // The total length is checked before repeated builds the text.
    const qint64 length = boundedProduct(count, text.size(), maxTextLength);
    if (length < 0)
        throw ScriptException(QStringLiteral("Invalid length: %1 times %2 characters")
                                  .arg(count)
                                  .arg(text.size()),
                              QStringLiteral("ERangeError"));
    return Value(text.repeated(qsizetype(count)));
}

Value join(Exec &, Args a)
{
    if (!a[0].isArray())
        throw ScriptException(QStringLiteral("Array expected"),
                              QStringLiteral("EVariantInvalidOpError"));
    const QString delimiter = a.size() > 1 ? a[1].toString() : QStringLiteral(" ");
    QString text;
    bool first = true;
    a[0].rawArray()->forEach([&](const Value &item) {
        // The first flag puts the delimiter between items only, never before the first or after
        // the last.
        if (!first)
            appendWithinLimit(text, delimiter);
        first = false;
        appendWithinLimit(text, item.toString());
    });
    return Value(text);
}

Value strReverse(Exec &, Args a)
{
    requireNotNull(a[0]);
    QString text = a[0].toString();
    std::reverse(text.begin(), text.end());
    return Value(text);
}

// String(Count, Char); String(X) converts as CStr does. The character is a text's first or a
// code; an empty text is none.
Value stringOf(Exec &, Args a)
{
    // With one argument, String converts its value to text.
    if (a.size() == 1)
        return Value(a[0].toString());
    // basicLength rejects negative counts and counts beyond the text limit before anything is
    // built.
    const qint64 count = basicLength(a[0]);
    QChar c;
    if (a[1].isString()) {
        if (a[1].rawString().isEmpty())
            invalidArgument();
        c = a[1].rawString().at(0);
    } else {
        const qint64 code = a[1].toInt();
        // A numeric character must be one UTF-16 code unit, 0 to 0xFFFF.
        if (code < 0 || code > 0xFFFF)
            invalidArgument();
        c = QChar(char16_t(code));
    }
    return Value(QString(qsizetype(count), c));
}

Value makeArray(Exec &, Args a)
{
    auto array = ArrayData::create(0, 0);
    // Each argument is copied in order into a new array whose lower bound is 0.
    for (const Value &item : a)
        array->append(item);
    return Value(std::move(array));
}

// IsNumeric: numbers, Booleans, Empty (as 0) and texts that spell a number.
Value isNumeric(Exec &, Args a)
{
    if (a[0].isNumber() || a[0].isEmpty())
        return Value(true);
    // Any other value that is not a text is numeric only when it is a Boolean.
    if (!a[0].isString())
        return Value(a[0].isBool());
    bool ok = false;
    a[0].rawString().trimmed().toDouble(&ok);
    return Value(ok);
}

// InStrRev(Text, Find[, Start[, Compare]]): the last place of Find that lies wholly within the
// first Start characters (all of them when Start is -1).
Value inStrRev(Exec &, Args a)
{
    if (a[0].isNull() || a[1].isNull())
        return Value::null();
    const QString text = a[0].toString();
    const QString find = a[1].toString();
    const qint64 start = a.size() > 2 && !a[2].isEmpty() ? a[2].toInt() : -1;
    const Qt::CaseSensitivity cs = comparison(a, 3);
    // Start must be -1 or positive.
    if (start == 0 || start < -1)
        invalidArgument();
    if (start > text.size())
        return Value(qint64(0));
    const qint64 within = start < 0 ? text.size() : start;
    // An empty Find matches at the end of the range that is searched, so its position is that
    // range's length.
    if (find.isEmpty())
        return Value(within);
    // Find must end within the first Start characters. InStrRev("abcabc", "bc", 4) searches back
    // from index 2, finds index 1 and gives 2.
    const qint64 from = within - find.size();
    if (from < 0)
        return Value(qint64(0));
    return Value(qint64(text.lastIndexOf(find, qsizetype(from), cs) + 1));
}

// FormatNumber(X[, Decimals]): grouped thousands, two decimals by default.
Value formatNumber(Exec &, Args a)
{
    // Decimals is clamped to 0 to 15 and defaults to 2.
    const int decimals = a.size() > 1 ? int(std::clamp<qint64>(a[1].toInt(), 0, 15)) : 2;
    QString pattern = QStringLiteral("#,##0");
    if (decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    return Value(formatFloatText(pattern, a[0].toDouble()));
}

namespace {

// VB's named formats.
QString namedFormat(const QString &name)
{
    // The names match without regard to case; "general number" maps to an empty pattern.
    static const std::pair<const char *, const char *> names[] = {
        {"general number", ""},     {"fixed", "0.00"},      {"standard", "#,##0.00"},
        {"percent", "0.00%"},       {"scientific", "0.00E+00"},
    };
    for (const auto &[vb, pattern] : names) {
        if (name.compare(QLatin1String(vb), Qt::CaseInsensitive) == 0)
            return QLatin1String(pattern);
    }
    // Any other name is used unchanged as a custom pattern.
    return name;
}

} // namespace

// Format('%d items', [N]) in both dialects; in Basic also Format(Value, "0.00") with the
// value first, when the second argument is a format text rather than the arguments.
Value formatBoth(Exec &, ArgRefs a)
{
    // Two arguments whose first is not a text and whose second is a text are taken as Basic's
    // Format(Value, Pattern).
    if (a.size() == 2 && a[1].isString() && !a[0].isString()) {
        if (a[0].isDate())
            return Value(formatDateTimeText(a[1].rawString(), a[0].rawDouble()));
        if (a[0].isNumber() || a[0].isBool()) {
            QString pattern = namedFormat(a[1].rawString());
            double value = a[0].toDouble();
            // A percent pattern shows the value times 100, and each % is written as '%' in the
            // pattern: 0.125 with "Percent" gives 12.50%.
            if (pattern.contains(u'%')) {
                value *= 100;
                pattern.replace(u'%', QStringLiteral("'%'"));
            }
            return Value(formatFloatText(pattern, value));
        }
        // Values that are neither dates, numbers nor Booleans come back as their own text, and the
        // pattern is not used.
        return Value(a[0].toString());
    }
    QString scratch;
    const QString &format = textOf(a[0], scratch);
    if (a.size() > 1 && a[1].isArray()) {
        const ArrayData &list = *a[1].rawArray();
        // When the array keeps its values in a vector they are formatted in place; otherwise
        // list.values() supplies them.
        if (const std::vector<Value> *values = list.valueStorage())
            return Value(formatText(format, *values));
        return Value(formatText(format, list.values()));
    }
    // Basic's Format(Text, Values...): the values side by side.
    const size_t count = a.size() - 1;
    // The values after the format are copied side by side so that formatText can read them as one
    // span.
    Scratch<Value, 4> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = a[i + 1];
    return Value(formatText(format, std::span<const Value>(values.data(), count)));
}

} // namespace quenvaris::platform::script::library
