/*
 * Implements the script routines that convert between Double dates and their parts or text, and a
 * few file-name helpers. decode splits a date into a QDate and the time in whole milliseconds.
 * Year, Month, Day, Hour, Minute and Second pick one of those parts through partOf. Text is read
 * by three parsers: dd/mm/yyyy and times raise EConvertError through notADate, while the ISO
 * parser reports failure as an empty optional; parseDateTime combines them for CDate and IsDate. A
 * date is a count of days from 1899-12-30 with the time of day as the fraction.
 */
#include "platform/script/library/LibraryRoutines.h"

#include "platform/script/library/TextFormat.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <optional>

namespace quenvaris::platform::script::library {

namespace {

const QDate epoch(1899, 12, 30);

// The date and the time of day of one moment, the time in milliseconds.
struct DateParts
{
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
};

DateParts decode(double dateTime)
{
    // Beyond the years 100 .. 9999 (and for NaN) there is no date to decode.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3e6)
        invalidArgument();
    const double whole = std::floor(dateTime);
    DateParts parts;
    // The fraction is rounded to whole milliseconds; it can reach a full day, 86400000, when it
    // lies within half a millisecond of midnight.
    const qint64 msecs = std::llround((dateTime - whole) * 86400000.0);
    // That full day moves the date forward, and the time below becomes 00:00:00.000.
    parts.date = epoch.addDays(qint64(whole) + msecs / 86400000);
    const QTime time = QTime(0, 0).addMSecs(int(msecs % 86400000));
    parts.hour = time.hour();
    parts.minute = time.minute();
    parts.second = time.second();
    parts.msec = time.msec();
    return parts;
}

// The message names the text and what it failed to be, for example "'31/02/2024' is not a valid
// date".
[[noreturn]] void notADate(const QString &text, const char *what)
{
    throw ScriptException(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)),
                          QStringLiteral("EConvertError"));
}

// Day, month and year in the order DateToStr writes them (dd/mm/yyyy), with / - or . between;
// a two-digit year is in 1950..2049.
double parseDate(const QString &text, const char *what)
{
    // Each separator is matched on its own, so "1/2-2024" is read too; a three-digit year does not
    // match.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        notADate(text, what);
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    // QDate rejects days the month does not have, so 31/02/2024 fails here after matching the
    // pattern.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        notADate(text, what);
    return double(epoch.daysTo(date));
}

// "2024-01-02", as ISO writes dates.
std::optional<double> parseIsoDate(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    // Unlike parseDate, failure is an empty optional rather than an exception.
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return double(epoch.daysTo(date));
}

// Declared ahead because parseDateTime uses it.
double parseTime(const QString &text, const char *what);

// A date, a time, or a date and a time, as CDate and IsDate read them.
std::optional<double> parseDateTime(const QString &text)
{
    // ISO form is tried first, then dd/mm/yyyy; a parse exception becomes an empty optional.
    auto dateOf = [](const QString &part) -> std::optional<double> {
        if (std::optional<double> iso = parseIsoDate(part))
            return iso;
        try {
            return parseDate(part, "date");
        } catch (const ScriptException &) {
            return std::nullopt;
        }
    };
    auto timeOf = [](const QString &part) -> std::optional<double> {
        try {
            return parseTime(part, "time");
        } catch (const ScriptException &) {
            return std::nullopt;
        }
    };
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(u' ');
    if (space < 0) {
        if (std::optional<double> date = dateOf(trimmed))
            return date;
        // A lone time is a fraction below one, on day 0.
        return timeOf(trimmed);
    }
    // Splits at the first space; the rest must be a time, and both halves must read for a result.
    const std::optional<double> date = dateOf(trimmed.left(space));
    const std::optional<double> time = timeOf(trimmed.mid(space + 1));
    if (!date || !time)
        return std::nullopt;
    // "2024-01-02 12:00" gives the day number plus 0.5.
    return *date + *time;
}

double parseTime(const QString &text, const char *what)
{
    // Seconds are optional; with none, captured(3) is empty and toInt gives 0.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        notADate(text, what);
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // QTime refuses hours over 23 and minutes or seconds over 59.
    if (!time.isValid())
        notADate(text, what);
    // A fraction of a day: "06:00" is 0.25.
    return time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

// CDate: a number is a day count, a text is read as a date and/or time.
Value toDate(Exec &, Args a)
{
    // Anything but text, numbers included, is taken as a day count.
    if (!a[0].isString())
        return Value::date(a[0].toDouble());
    if (std::optional<double> v = parseDateTime(a[0].rawString()))
        return Value::date(*v);
    throw ScriptException(QStringLiteral("Type mismatch"), QStringLiteral("EConvertError"));
}

Value isDate(Exec &, Args a)
{
    // Numbers do not count as dates here; only date values and text that parses do.
    return Value(a[0].isDate() || (a[0].isString() && parseDateTime(a[0].rawString())));
}

Value dateValue(Exec &x, Args a)
{
    // The floor drops the time of day.
    return Value::date(std::floor(toDate(x, a).rawDouble()));
}

Value timeValue(Exec &x, Args a)
{
    const double v = toDate(x, a).rawDouble();
    return Value::date(v - std::floor(v));
}

Value decodeDate(Exec &, Args a)
{
    const DateParts parts = decode(a[0].toDouble());
    // The results go back through target into the second to fourth arguments; the call itself
    // returns an empty Value.
    target(a[1]) = Value(qint64(parts.date.year()));
    target(a[2]) = Value(qint64(parts.date.month()));
    target(a[3]) = Value(qint64(parts.date.day()));
    return Value();
}

Value decodeTime(Exec &, Args a)
{
    const DateParts parts = decode(a[0].toDouble());
    target(a[1]) = Value(qint64(parts.hour));
    target(a[2]) = Value(qint64(parts.minute));
    target(a[3]) = Value(qint64(parts.second));
    target(a[4]) = Value(qint64(parts.msec));
    return Value();
}

// 1 for Sunday to 7 for Saturday.
Value dayOfWeek(Exec &, Args a)
{
    // Sunday 7 becomes 1 and Monday 1 becomes 2.
    return Value(qint64(decode(a[0].toDouble()).date.dayOfWeek() % 7 + 1));
}

// The same day Months later, or the month's last day when it has fewer days.
Value incMonth(Exec &, Args a)
{
    const double value = a[0].toDouble();
    const double time = value - std::floor(value);
    const QDate date = decode(value).date;
    // Without a second argument the date moves one month.
    const qint64 months = a.size() > 1 ? a[1].toInt() : 1;
    // Ten thousand years of months at most, which keeps the count within int.
    if (months < -120000 || months > 120000)
        invalidArgument();
    const QDate moved = date.addMonths(int(months));
    return Value::date(double(epoch.daysTo(moved)) + time);
}

Value strToDate(Exec &, Args a)
{
    // Only dd/mm/yyyy is accepted; ISO text fails.
    return Value::date(parseDate(a[0].toString(), "date"));
}

Value strToDateTime(Exec &, Args a)
{
    const QString text = a[0].toString().trimmed();
    const qsizetype space = text.indexOf(u' ');
    // Text with no space must be a date alone.
    if (space < 0)
        return Value::date(parseDate(text, "date and time"));
    return Value::date(parseDate(text.left(space), "date and time")
                       + parseTime(text.mid(space + 1), "date and time"));
}

namespace {

qint64 partOf(double dateTime, int part)
{
    const DateParts parts = decode(dateTime);
    const int values[] = {parts.date.year(),
                          parts.date.month(),
                          parts.date.day(),
                          parts.hour,
                          parts.minute,
                          parts.second};
    // part 0 to 5 picks year, month, day, hour, minute, second.
    return values[part];
}

} // namespace

Value roundedDatePart(Args a, int part)
{
    // Rounded to whole seconds before decoding: 10:59:59.6 reads as 11:00:00, so its hour is 11,
    // where datePart would give 10 from the millisecond time.
    return Value(partOf(std::round(a[0].toDouble() * 86400.0) / 86400.0, part));
}

Value datePart(Exec &, Args a, int part)
{
    return Value(partOf(a[0].toDouble(), part));
}

Value year(Exec &x, Args a)
{
    return datePart(x, a, 0);
}
Value month(Exec &x, Args a)
{
    return datePart(x, a, 1);
}
Value day(Exec &x, Args a)
{
    return datePart(x, a, 2);
}
Value hour(Exec &x, Args a)
{
    return datePart(x, a, 3);
}
Value minute(Exec &x, Args a)
{
    return datePart(x, a, 4);
}
Value second(Exec &x, Args a)
{
    return datePart(x, a, 5);
}

// DateSerial(2024, 14, 1) is 2025-02-01: months and days out of range carry over, as in VB.
Value dateSerial(Exec &, Args a)
{
    qint64 year = a[0].toInt();
    const qint64 month = a[1].toInt();
    const qint64 day = a[2].toInt();
    // Years 0 to 99 are 1900 to 1999, as VBScript reads them.
    if (year >= 0 && year < 100)
        year += 1900;
    // After the 1900 shift, years 100..9999 are allowed; the month and day bounds keep the counts
    // within the int addMonths takes and the day range of dates.
    if (year < 100 || year > 9999 || month < -120000 || month > 120000 || day < -4000000
        || day > 4000000)
        invalidArgument();
    // Starting from January 1 lets any month and day count carry: DateSerial(2024, 3, 0) is one
    // day before March 1, 2024-02-29.
    const QDate date = QDate(int(year), 1, 1).addMonths(int(month - 1)).addDays(day - 1);
    return Value::date(double(epoch.daysTo(date)));
}

Value timeSerial(Exec &, Args a)
{
    // No part is range-checked, so TimeSerial(36, 0, 0) is 1.5, past one day.
    const double seconds = double(a[0].toInt()) * 3600 + double(a[1].toInt()) * 60
                           + double(a[2].toInt());
    return Value::date(seconds / 86400.0);
}

// Seconds since midnight.
Value timer(Exec &, Args)
{
    // Milliseconds kept as a fraction: 12:00:00.250 gives 43200.25.
    return Value(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

Value extractFileName(Exec &, Args a)
{
    const QString path = a[0].toString();
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return Value(path.mid(at + 1));
}

Value extractFilePath(Exec &, Args a)
{
    const QString path = a[0].toString();
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // The trailing separator stays; a path without one gives an empty text.
    return Value(path.left(at + 1));
}

Value changeFileExt(Exec &, Args a)
{
    const QString path = a[0].toString();
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot counts only after the last separator, so "dir.v1/file" has no extension and keeps its
    // whole name.
    const QString stem = dot > separator ? path.left(dot) : path;
    // The new extension is appended as given, dot included: "a.txt" with ".bak" is "a.bak", and an
    // empty one removes it.
    return Value(stem + a[1].toString());
}

} // namespace quenvaris::platform::script::library
