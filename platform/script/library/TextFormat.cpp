/*
 * Turns script values into the text forms of the run-time library's Format, FormatFloat and date
 * routines. formatText walks a format string, copying literal runs and expanding each % specifier
 * (argument index, alignment, width, precision, letter) from the next argument. Every append goes
 * through appendWithinLimit, and requireTextLength vets widths and precisions before any text is
 * built. formatFloatText splits a pattern into positive;negative;zero sections, parses each into a
 * FloatPattern and renders it with floatDigits. Date-times are doubles counting days from
 * dateTimeEpoch with the time of day as the fraction; formatDateTimeText splits one into a QDate
 * and a QTime and expands the format's letter runs.
 */
#include "TextFormat.h"

#include "platform/script/syntax/AllocationLimit.h"
#include "platform/script/run/Value.h"
#include "platform/script/syntax/ScriptError.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace quenvaris::platform::script {

namespace {

// Day zero of the date-time doubles: 1.5 is 31 Dec 1899 at 12:00.
const QDate dateTimeEpoch(1899, 12, 30);

// Fixed-point text rounded half away from zero, as the dialects' formatting routines round.
QString fixedDigits(double value, int decimals)
{
    // Scaling first lets std::round settle the last digit: 0.125 with 2 decimals scales to 12.5,
    // rounds to 13 and gives "0.13", and -0.125 gives "-0.13".
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Up to about 9e15 a double still holds every integer exactly; above that the value goes to
    // QString::number unrounded.
    if (std::fabs(scaled) < 9e15)
        value = std::round(scaled) / scale;
    return QString::number(value, 'f', decimals);
}

QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // for "1234567", before the 2 and the 5, giving "1,234,567". The input must be bare digits
        // without a sign.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

[[noreturn]] void badFormat(const QString &format)
{
    // Every malformed specifier, and every argument that does not fit its letter, ends here as an
    // EConvertError.
    throw ScriptException(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format),
        QStringLiteral("EConvertError"));
}

QString fixedText(double value, int decimals, bool thousands)
{
    // The magnitude is formatted so that grouping sees digits only; the sign is added afterwards.
    QString text = fixedDigits(std::fabs(value), decimals);
    if (thousands) {
        const qsizetype dot = text.indexOf(u'.');
        const QString whole = dot < 0 ? text : text.left(dot);
        text = groupThousands(whole) + (dot < 0 ? QString() : text.mid(dot));
    }
    // The minus shows only when a non-zero digit survives rounding, so -0.001 with 2 decimals
    // gives "0.00", not "-0.00".
    const bool showMinus = value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return showMinus ? u'-' + text : text;
}

// An Integer's decimal digits appended without a text of their own.
void appendDecimal(QString &out, qint64 v)
{
    // Room for the 19 digits of the largest Int64 magnitude plus a sign, filled backwards from the
    // end.
    char16_t digits[21];
    char16_t *end = digits + std::size(digits);
    char16_t *p = end;
    // The magnitude without a sign: -Low(Int64) has no Int64 of its own.
    quint64 magnitude = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0)
        *--p = u'-';
    // The whole number goes in one append under the text limit, with no temporary QString.
    appendWithinLimit(out, QStringView(p, end - p));
}

} // namespace

QString formatText(const QString &format, std::span<const Value> args)
{
    QString out;
    out.reserve(format.size() + 8 * qsizetype(args.size()));
    // The index of the argument the next specifier or '*' takes; an "%n:" index resets it.
    size_t next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != u'%') {
            // The literal text up to the next specifier, at once.
            qsizetype end = format.indexOf(u'%', i);
            if (end < 0)
                end = format.size();
            appendWithinLimit(out, QStringView(format).sliced(i, end - i));
            // One before the '%' so the loop's ++i lands on it.
            i = end - 1;
            continue;
        }
        // A lone '%' at the end of the format is refused.
        if (++i >= format.size())
            badFormat(format);
        // "%%" gives one percent sign and takes no argument.
        if (format.at(i) == u'%') {
            out += u'%';
            continue;
        }
        bool left = false;
        qint64 width = -1;
        qint64 precision = -1;
        // Widths and precisions beyond any text's length stop growing there; the text they
        // ask for is refused below.
        auto readNumber = [&]() -> qint64 {
            qint64 n = 0;
            bool any = false;
            // '*' takes its number from the next argument and uses it up; a negative one acts like
            // no width.
            if (i < format.size() && format.at(i) == u'*') {
                if (next >= args.size())
                    badFormat(format);
                ++i;
                return std::min(args[next++].toInt(), maxTextLength + 1);
            }
            while (i < format.size() && format.at(i).isDigit()) {
                n = std::min(n * 10 + format.at(i).digitValue(), maxTextLength + 1);
                ++i;
                any = true;
            }
            // -1 means no number was written.
            return any ? n : -1;
        };
        qint64 number = readNumber();
        // A number followed by ':' is an argument index: "%1:s %s" with [a, b, c] gives "b c". An
        // index past the end passes the clamp but fails the argument check below.
        if (i < format.size() && format.at(i) == u':') {
            next = size_t(std::clamp<qint64>(number, 0, qint64(args.size())));
            ++i;
            number = -1;
        }
        // '-' counts only before the width, so "%-5d" left-aligns while "%5-d" reaches '-' as its
        // letter and is refused.
        if (number < 0 && i < format.size() && format.at(i) == u'-') {
            left = true;
            ++i;
        }
        if (number < 0)
            number = readNumber();
        width = number;
        if (i < format.size() && format.at(i) == u'.') {
            ++i;
            // "%.d" with no digits means precision 0.
            precision = std::max<qint64>(readNumber(), 0);
        }
        requireTextLength(std::max({width, precision, qint64(0)}));
        // Refused when the letter is missing or no argument is left.
        if (i >= format.size() || next >= args.size())
            badFormat(format);
        const Value &arg = args[next++];
        // Letters are matched ignoring case, so "%D" works like "%d".
        const char16_t kind = format.at(i).toLower().unicode();
        // A plain "%d" or "%u" of an Integer writes its digits straight into out.
        if ((kind == u'd' || kind == u'u') && width < 0 && precision < 0 && arg.isInt()) {
            appendDecimal(out, arg.rawInt());
            continue;
        }
        QString text;
        switch (kind) {
        case 'd':
        case 'u': {
            // Booleans are accepted too and print through toInt.
            if (!arg.isInt() && !arg.isBool())
                badFormat(format);
            const qint64 v = arg.toInt();
            // The magnitude without a sign: -Low(Int64) has no Int64 of its own.
            text = QString::number(v < 0 ? 0 - quint64(v) : quint64(v));
            // Precision pads the digits, not the sign: "%.4d" of -42 gives "-0042".
            if (precision > text.size())
                text = QString(precision - text.size(), u'0') + text;
            if (v < 0)
                text.prepend(u'-');
            break;
        }
        case 'x': {
            if (!arg.isInt())
                badFormat(format);
            // A negative Integer shows its 32 bits (-1 is FFFFFFFF), a wider one its 64.
            const qint64 v = arg.rawInt();
            text = QString::number(v >= INT32_MIN && v < 0 ? quint64(quint32(v)) : quint64(v), 16)
                       .toUpper();
            // "%.4x" of 255 gives "00FF".
            if (precision > text.size())
                text = QString(precision - text.size(), u'0') + text;
            break;
        }
        case 'f':
        case 'm':
            if (!arg.isNumber() && !arg.isDate())
                badFormat(format);
            // Two decimals by default; a Date prints as its day count, and "%.1f" of -0.04 gives
            // "0.0".
            text = fixedText(arg.toDouble(), precision < 0 ? 2 : int(precision), false);
            break;
        case 'n':
            if (!arg.isNumber() && !arg.isDate())
                badFormat(format);
            // Groups the whole part: "%n" of 1234567.891 gives "1,234,567.89".
            text = fixedText(arg.toDouble(), precision < 0 ? 2 : int(precision), true);
            break;
        case 'e':
            if (!arg.isNumber() && !arg.isDate())
                badFormat(format);
            // Precision counts significant digits (15 by default), one more than Qt's 'E' digits
            // after the point: "%.2e" of 1500 gives "1.5E+03", widened below to "1.5E+003".
            text = QString::number(arg.toDouble(),
                                   'E',
                                   int(std::max<qint64>((precision < 0 ? 15 : precision) - 1, 0)));
            // The exponent has three digits: 1.5E+003
            if (const qsizetype e = text.indexOf(u'E'); e >= 0 && text.size() - e - 2 < 3)
                text.insert(e + 2, QString(3 - (text.size() - e - 2), u'0'));
            break;
        case 'g':
            if (!arg.isNumber() && !arg.isDate())
                badFormat(format);
            // Without a precision the value's own number text; with one, Qt's 'g' form with that
            // many significant digits, passed through delphiExponent.
            text = precision < 0
                       ? floatToText(arg.toDouble())
                       : delphiExponent(QString::number(arg.toDouble(), 'g', int(precision)));
            break;
        case 's':
            if (arg.isObject() || arg.isArray())
                badFormat(format);
            text = arg.toString();
            // Precision cuts the text: "%.3s" of "abcdef" gives "abc".
            if (precision >= 0)
                text.truncate(precision);
            break;
        case 'p':
            // The Integer in upper-case hex, padded with zeros to 16 digits.
            text = QString::number(arg.toInt(), 16).toUpper().rightJustified(16, u'0');
            break;
        default: badFormat(format);
        }
        // Padding uses spaces and never truncates: "%-5d" of 42 gives "42   ", and a text longer
        // than the width stays whole.
        if (width > text.size())
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        appendWithinLimit(out, text);
    }
    return out;
}

namespace {

// The sections of a FormatFloat pattern (positive;negative;zero), split outside quotes.
QStringList floatSections(const QString &format)
{
    // Starts with one section, so an empty format still gives one empty section; quotes stay in
    // the sections for parseFloatPattern to strip. "0.00;(0.00);'zero'" gives three.
    QStringList sections(1);
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

struct FloatPattern
{
    QString prefix; // literal text before the first digit placeholder, quotes removed
    QString suffix; // literal text after it
    QString whole;  // 0, # and , before the point
    QString fraction;
    // Set once any of 0, #, comma or point appears.
    bool hasDigits = false;
    QChar exponent; // E or e for a scientific pattern
    bool exponentPlus = false;
    // The zeros after E+ or E-, capped at 4.
    int exponentDigits = 0;
};

FloatPattern parseFloatPattern(const QString &section)
{
    FloatPattern p;
    bool inFraction = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        // Literal text belongs to the prefix until the first placeholder, then to the suffix.
        QString &literal = p.hasDigits ? p.suffix : p.prefix;
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // section.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            literal += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end;
        } else if ((c == u'E' || c == u'e') && p.hasDigits && p.exponent.isNull()
                   && i + 1 < section.size()
                   && (section.at(i + 1) == u'+' || section.at(i + 1) == u'-')) {
            p.exponent = c;
            p.exponentPlus = section.at(i + 1) == u'+';
            i += 2;
            while (i < section.size() && section.at(i) == u'0' && p.exponentDigits < 4) {
                ++p.exponentDigits;
                ++i;
            }
            // Steps back so the loop's ++i lands on the first character after the exponent zeros.
            --i;
        } else if (p.exponent.isNull() && p.suffix.isEmpty()
                   && (c == u'0' || c == u'#' || c == u',' || c == u'.')) {
            p.hasDigits = true;
            if (c == u'.')
                inFraction = true;
            else
                (inFraction ? p.fraction : p.whole) += c;
        } else {
            literal += c;
        }
    }
    return p;
}

// The digits of a non-negative value as the pattern asks, without sign or literal text.
QString floatDigits(const FloatPattern &p, double value)
{
    // Each '0' is a digit always shown, each '#' one shown only when needed.
    const int maxDecimals = int(p.fraction.count(u'0') + p.fraction.count(u'#'));
    const int minDecimals = int(p.fraction.count(u'0'));
    const int minWhole = int(p.whole.count(u'0'));
    int exponent = 0;
    if (!p.exponent.isNull() && value != 0.0) {
        // The exponent leaves as many whole digits as the pattern has zeros (at least one): 1234
        // as "00.0E+0" gets exponent 2, mantissa 12.34, and gives "12.3E+2".
        const int wholeDigits = std::max(minWhole, 1);
        exponent = int(std::floor(std::log10(value))) - (wholeDigits - 1);
        double mantissa = value / std::pow(10.0, exponent);
        // Rounding may carry into one more digit (9.996 as 0.00E+00 is 1.00E+01).
        if (fixedDigits(mantissa, maxDecimals).indexOf(u'.') > wholeDigits
            || (maxDecimals == 0 && fixedDigits(mantissa, 0).size() > wholeDigits)) {
            ++exponent;
            mantissa = value / std::pow(10.0, exponent);
        }
        value = mantissa;
    }
    const QString text = fixedDigits(value, maxDecimals);
    const qsizetype point = text.indexOf(u'.');
    QString intPart = point < 0 ? text : text.left(point);
    QString fracPart = point < 0 ? QString() : text.mid(point + 1);
    // Trailing zeros beyond the required decimals go: "0.0##" gives "1.5" for 1.5 and "1.235" for
    // 1.23456.
    while (fracPart.size() > minDecimals && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // With no whole zeros, as in "#.##", a lone leading 0 is hidden: 0.5 gives ".5".
    if (intPart == QLatin1String("0") && minWhole == 0)
        intPart.clear();
    if (intPart.size() < minWhole)
        intPart = QString(minWhole - intPart.size(), u'0') + intPart;
    if (p.whole.contains(u','))
        intPart = groupThousands(intPart);
    QString number = intPart + (fracPart.isEmpty() ? QString() : u'.' + fracPart);
    // When every digit is hidden ("#.##" for 0), "0" is shown.
    if (number.isEmpty())
        number = QStringLiteral("0");
    if (!p.exponent.isNull()) {
        // Exponent digits are zero-padded to the pattern's count; a minus shows for a negative
        // exponent, a plus only for E+ patterns.
        QString digits = QString::number(std::abs(exponent))
                             .rightJustified(std::max(p.exponentDigits, 1), u'0');
        const QString sign = exponent < 0 ? QStringLiteral("-")
                                          : (p.exponentPlus ? QStringLiteral("+") : QString());
        number += p.exponent + sign + digits;
    }
    return number;
}

bool hasNonZeroDigit(const QString &text)
{
    for (const QChar c : text) {
        if (c.isDigit() && c != u'0')
            return true;
    }
    return false;
}

} // namespace

QString formatFloatText(const QString &format, double value)
{
    // NaN and infinities take the value's own text.
    if (!std::isfinite(value))
        return floatToText(value);
    const QStringList sections = floatSections(format);
    const FloatPattern positive = parseFloatPattern(sections.front());
    // A single section with neither placeholders nor literal text, such as an empty format, falls
    // back to the plain number text.
    if (!positive.hasDigits && sections.size() == 1 && positive.prefix.isEmpty())
        return floatToText(value);
    // Only the first section gets a minus from here; the negative and zero sections show whatever
    // sign their own literals spell.
    auto render = [&](const FloatPattern &p, bool minus) {
        if (!p.hasDigits)
            return p.prefix + p.suffix;
        return p.prefix + (minus ? QStringLiteral("-") : QString())
               + floatDigits(p, std::fabs(value)) + p.suffix;
    };
    // Zero is a value that shows no digit but zeros in the first section's pattern.
    const QString shown = positive.hasDigits ? floatDigits(positive, std::fabs(value)) : QString();
    // A value that rounds to zero in the first pattern also counts: with "0.00;;'zero'", 0.001
    // gives "zero".
    const bool zero = value == 0.0 || (positive.hasDigits && !hasNonZeroDigit(shown));
    if (zero && sections.size() >= 3 && !sections.at(2).isEmpty())
        return render(parseFloatPattern(sections.at(2)), false);
    // An empty negative section falls back to the first section with a minus.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return render(parseFloatPattern(sections.at(1)), false);
    // A negative value that rounds to zero shows no minus.
    return render(positive, value < 0 && !zero);
}

double currentDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Local date and time: whole days since the epoch plus the fraction of the day elapsed.
    const double days = double(dateTimeEpoch.daysTo(now.date()));
    return days + now.time().msecsSinceStartOfDay() / 86400000.0;
}

double encodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, ms);
    // Years are limited to 1..9999 beyond QDate's own checks; impossible dates or times, such as
    // 30 February or hour 24, throw EConvertError.
    if (year < 1 || year > 9999 || !date.isValid() || !time.isValid())
        throw ScriptException(QStringLiteral("Invalid argument to date encode"),
                              QStringLiteral("EConvertError"));
    // 2000-01-01 at 12:00 gives 36526.5.
    return double(dateTimeEpoch.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

namespace {

// The length of the am/pm specifier at `at` ("am/pm", "ampm" or "a/p" in any case), or 0.
qsizetype amPmLength(const QString &format, qsizetype at)
{
    // Compared ignoring case at `at`; returns 5, 4 or 3. Near the end of the format mid yields a
    // shorter text, which matches nothing.
    for (QLatin1String spec : {QLatin1String("am/pm"), QLatin1String("ampm"),
                               QLatin1String("a/p")}) {
        if (format.mid(at, spec.size()).compare(spec, Qt::CaseInsensitive) == 0)
            return spec.size();
    }
    return 0;
}

// "am/pm" and "a/p" show in the case they are written; "ampm" shows AM or PM.
QString amPmText(const QString &spec, bool morning)
{
    if (spec.size() == 4)
        return morning ? QStringLiteral("AM") : QStringLiteral("PM");
    const qsizetype half = spec.size() / 2;
    // "am/pm" splits at the slash into "am" and "pm", "a/p" into "a" and "p", each as written.
    return morning ? spec.left(half) : spec.mid(half + 1);
}

bool twelveHourClock(const QString &format, qsizetype from)
{
    // Scans forward for the first am/pm, skipping quoted text; a further h, an 'a' that starts no
    // am/pm, or an unclosed quote gives false.
    for (qsizetype i = from; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'"' || c == u'\'') {
            i = format.indexOf(c, i + 1);
            if (i < 0)
                return false;
        } else if (c == u'h' || c == u'H') {
            return false;
        } else if (c == u'a' || c == u'A') {
            return amPmLength(format, i) > 0;
        }
    }
    return false;
}

} // namespace

QString formatDateTimeText(const QString &format, double dateTime)
{
    // No date to show: the number, as a date's text shows it.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3e6)
        return floatToText(dateTime);
    // floor counts negative values back from the epoch: -0.25 is 29 Dec 1899 at 18:00.
    const double whole = std::floor(dateTime);
    const QDate date = dateTimeEpoch.addDays(qint64(whole));
    // Rounded to whole milliseconds and kept below one day.
    const int msecs = int(std::llround((dateTime - whole) * 86400000.0)) % 86400000;
    const QTime time = QTime::fromMSecsSinceStartOfDay(msecs);
    // The C locale names months and days the same on every system.
    const QLocale c = QLocale::c();
    // An empty format means "c", the date and any time.
    const QString fmt = format.isEmpty() ? QStringLiteral("c") : format;

    // "m" right after an hour means minutes, as in the dialects' date formats.
    bool afterHour = false;
    QString out;
    for (qsizetype i = 0; i < fmt.size();) {
        const QChar ch = fmt.at(i);
        const char16_t lower = ch.toLower().unicode();
        // A run counts the repeats of a letter ignoring case, so "yyyy" and "YyYy" are both one
        // run of 4.
        qsizetype run = 1;
        while (i + run < fmt.size() && fmt.at(i + run).toLower() == ch.toLower())
            ++run;
        // Quoted text is copied as is; an unclosed quote runs to the end.
        if (ch == u'"' || ch == u'\'') {
            const qsizetype end = fmt.indexOf(ch, i + 1);
            out += fmt.mid(i + 1, (end < 0 ? fmt.size() : end) - i - 1);
            i = end < 0 ? fmt.size() : end + 1;
            continue;
        }
        // Tried before letter runs, so the m of "am/pm" is not read as a month.
        if (const qsizetype length = amPmLength(fmt, i)) {
            out += amPmText(fmt.mid(i, length), time.hour() < 12);
            i += length;
            continue;
        }
        switch (lower) {
        case 'y':
            // "y" and "yy" give two digits of the year; three or more give four.
            out += run <= 2 ? QString::number(date.year() % 100).rightJustified(2, u'0')
                            : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case 'm':
            // "m" or "mm" after an hour are minutes; elsewhere they give the month, "mmm" its
            // short name and longer runs its full name.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute())
                                : QString::number(time.minute()).rightJustified(2, u'0');
            } else if (run == 1) {
                out += QString::number(date.month());
            } else if (run == 2) {
                out += QString::number(date.month()).rightJustified(2, u'0');
            } else if (run == 3) {
                out += c.monthName(date.month(), QLocale::ShortFormat);
            } else {
                out += c.monthName(date.month(), QLocale::LongFormat);
            }
            break;
        case 'd':
            // "ddd" and "dddd" give day names, "ddddd" the numeric date, and longer runs the long
            // date.
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += QString::number(date.day()).rightJustified(2, u'0');
            else if (run == 3)
                out += c.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                out += c.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 5)
                out += date.toString(QStringLiteral("dd/MM/yyyy"));
            else
                out += c.toString(date, QStringLiteral("dddd, d MMMM yyyy"));
            break;
        case 'h': {
            // An am/pm after the hour (before the next hour) makes it count 12, 1 .. 11.
            const int hour = twelveHourClock(fmt, i + run) ? (time.hour() + 11) % 12 + 1
                                                           : time.hour();
            out += run == 1 ? QString::number(hour) : QString::number(hour).rightJustified(2, u'0');
            break;
        }
        case 'n':
            out += run == 1 ? QString::number(time.minute())
                            : QString::number(time.minute()).rightJustified(2, u'0');
            break;
        case 's':
            out += run == 1 ? QString::number(time.second())
                            : QString::number(time.second()).rightJustified(2, u'0');
            break;
        case 'z':
            // "zz" and longer pad milliseconds to three digits.
            out += run == 1 ? QString::number(time.msec())
                            : QString::number(time.msec()).rightJustified(3, u'0');
            break;
        case 'c':
            out += date.toString(QStringLiteral("dd/MM/yyyy"));
            // The time is left off at exactly midnight.
            if (time.msecsSinceStartOfDay() != 0)
                out += u' ' + time.toString(QStringLiteral("hh:mm:ss"));
            break;
        case 't':
            out += run == 1 ? time.toString(QStringLiteral("hh:mm"))
                            : time.toString(QStringLiteral("hh:mm:ss"));
            break;
        // Any other character is copied with its whole run.
        default: out += fmt.mid(i, run); break;
        }
        // The hour flag survives ':' and ' ' so "hh:mm" gives minutes, and clears after those
        // minutes or any other character. Quoted text and am/pm skip this step, so "hh'h'mm" also
        // reads minutes.
        if (lower == 'h')
            afterHour = true;
        else if (lower != ':' && lower != ' ' && !(lower == 'm' && afterHour))
            afterHour = false;
        else if (lower == 'm')
            afterHour = false;
        i += run;
    }
    return out;
}

} // namespace quenvaris::platform::script
