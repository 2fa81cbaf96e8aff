/*
 * Implements the date-arithmetic routines that scripts call; each takes the executor and an
 * argument list and returns a Value. A date is a Double that counts days from 1899-12-30, with the
 * time of day as its fraction. dateOf and dayNumber convert between that count and QDate, and
 * secondsOf turns a moment into rounded whole seconds for the hour, minute and second intervals.
 * DateAdd, DateDiff and DatePart read their interval through intervalOf; weekdayOf numbers
 * weekdays from a chosen first day, and the week-of-year reckoning reuses it. Arguments outside
 * the supported ranges go to invalidArgument.
 */
#include "platform/script/library/LibraryRoutines.h"

#include "platform/script/library/TextFormat.h"

#include <QDate>
#include <QLocale>

#include <cmath>

// Date arithmetic: Basic's DateAdd, DateDiff, Weekday and names, Pascal's DateUtils.
namespace quenvaris::platform::script::library {

namespace {

// Day 0 of the Double date count; 1.5 is 1899-12-31 at noon.
const QDate epoch(1899, 12, 30);
constexpr qint64 secondsPerDay = 86400;

QDate dateOf(double dateTime)
{
    // About four million days is roughly eleven thousand years either way: larger values,
    // infinities and NaN are refused before the floor is cast to qint64.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 4e6)
        invalidArgument();
    // The floor takes the day that contains the moment, so -0.25 falls on day -1.
    return epoch.addDays(qint64(std::floor(dateTime)));
}

double dayNumber(const QDate &date)
{
    return double(epoch.daysTo(date));
}

double timeOfDay(double dateTime)
{
    // Always in [0, 1): for -0.25 the floor is -1 and the fraction 0.75.
    return dateTime - std::floor(dateTime);
}

// Whole seconds since the epoch, rounded so that 07:30:00 is not 07:29:59.999.
qint64 secondsOf(double dateTime)
{
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 4e6)
        invalidArgument();
    // 07:30 is 0.3125 days, 27000 seconds; rounding absorbs Double error that truncation would
    // turn into 26999.
    return std::llround(dateTime * secondsPerDay);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Rounds toward minus infinity, where plain division truncates toward zero: floorDiv(-1, 3600)
    // is -1, not 0, so a moment just before midnight lands in the previous hour.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

Value withMonths(double dateTime, qint64 months)
{
    // 120000 months is ten thousand years; the bound keeps the count within int for addMonths.
    if (months < -120000 || months > 120000)
        invalidArgument();
    // QDate::addMonths keeps the day when it can and otherwise takes the month's last day: January
    // 31 plus one month is the end of February.
    const QDate moved = dateOf(dateTime).addMonths(int(months));
    if (!moved.isValid())
        invalidArgument();
    // The time of day is carried over unchanged onto the moved date.
    return Value::date(dayNumber(moved) + timeOfDay(dateTime));
}

Value withSeconds(double dateTime, double seconds)
{
    return Value::date(dateTime + seconds / double(secondsPerDay));
}

// The interval letters of DateAdd and DateDiff.
enum class Interval { Year, Quarter, Month, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalOf(const Value &v)
{
    const QString text = v.toString().trimmed().toLower();
    // Matched after trimming and lowering, so " YYYY " works; "y" (day of the year) moves by days
    // as "d" does.
    static const std::pair<const char *, Interval> names[] = {
        {"yyyy", Interval::Year}, {"q", Interval::Quarter},  {"m", Interval::Month},
        {"y", Interval::Day},     {"d", Interval::Day},      {"w", Interval::Weekday},
        {"ww", Interval::Week},   {"h", Interval::Hour},     {"n", Interval::Minute},
        {"s", Interval::Second},
    };
    for (const auto &[name, interval] : names) {
        if (text == QLatin1String(name))
            return interval;
    }
    invalidArgument();
}

// 1 for the first day of the week (Sunday unless `firstDay` names another, 1 to 7).
int weekdayOf(double dateTime, qint64 firstDay)
{
    if (firstDay < 0 || firstDay > 7)
        invalidArgument();
    // QDate counts Monday 1 .. Sunday 7; % 7 + 1 turns Sunday 7 into 1 and Monday 1 into 2.
    const int sundayBased = dateOf(dateTime).dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
    // 0 (use the system setting) is read as Sunday.
    const int first = firstDay == 0 ? 1 : int(firstDay);
    // The +7 keeps the remainder non-negative: with Monday first (2), a Monday gives (2 - 2 + 7) %
    // 7 + 1 = 1 and a Sunday 7.
    return (sundayBased - first + 7) % 7 + 1;
}

qint64 optionalInt(Args a, size_t i, qint64 fallback)
{
    // A missing or empty argument takes the fallback.
    return a.size() > i && !a[i].isEmpty() ? a[i].toInt() : fallback;
}

} // namespace

Value dateAdd(Exec &, Args a)
{
    const qint64 n = a[1].toInt();
    const double d = a[2].toDouble();
    // Past the range of dates, but not past the Integers' range when multiplied.
    const qint64 years = std::clamp<qint64>(n, -1'000'000, 1'000'000);
    switch (intervalOf(a[0])) {
    case Interval::Year: return withMonths(d, years * 12);
    case Interval::Quarter: return withMonths(d, years * 3);
    case Interval::Month: return withMonths(d, n);
    case Interval::Day:
    // "w" moves by plain days here, the same as "d".
    case Interval::Weekday: return Value::date(d + double(n));
    case Interval::Week: return Value::date(d + double(n) * 7);
    case Interval::Hour: return withSeconds(d, double(n) * 3600);
    case Interval::Minute: return withSeconds(d, double(n) * 60);
    case Interval::Second: return withSeconds(d, double(n));
    }
    invalidArgument();
}

// The number of interval boundaries from the first date to the second, as Basic counts them.
Value dateDiff(Exec &, Args a)
{
    const double from = a[1].toDouble();
    const double to = a[2].toDouble();
    const QDate d1 = dateOf(from);
    const QDate d2 = dateOf(to);
    // Counted from the floors, so the time of day never counts: 1.9 to 2.1 is one day.
    const qint64 days = qint64(std::floor(to)) - qint64(std::floor(from));
    switch (intervalOf(a[0])) {
    // Only the years are compared: December 31 to January 1 is one year.
    case Interval::Year: return Value(qint64(d2.year() - d1.year()));
    case Interval::Quarter:
        // Quarters are months 1-3, 4-6, 7-9, 10-12; (month - 1) / 3 is the quarter from 0.
        return Value(qint64((d2.year() - d1.year()) * 4 + (d2.month() - 1) / 3
                            - (d1.month() - 1) / 3));
    case Interval::Month:
        return Value(qint64((d2.year() - d1.year()) * 12 + d2.month() - d1.month()));
    case Interval::Day: return Value(days);
    // Whole seven-day spans; a negative count truncates toward zero.
    case Interval::Weekday: return Value(days / 7);
    case Interval::Week: {
        // Sundays (or the given first day) passed.
        const qint64 first = optionalInt(a, 3, 1);
        // Moves each date back to the first day of its own week, so the difference of the two is a
        // multiple of seven.
        const qint64 start = qint64(std::floor(from)) - (weekdayOf(from, first) - 1);
        const qint64 end = qint64(std::floor(to)) - (weekdayOf(to, first) - 1);
        // From a Saturday to the next Sunday, with Sunday first, gives 1: one week start passed.
        return Value((end - start) / 7);
    }
    case Interval::Hour:
        // Counts hour boundaries crossed: 10:59:59 to 11:00:00 is 1, while 10:00 to 10:59 is 0.
        return Value(floorDiv(secondsOf(to), 3600) - floorDiv(secondsOf(from), 3600));
    case Interval::Minute:
        return Value(floorDiv(secondsOf(to), 60) - floorDiv(secondsOf(from), 60));
    case Interval::Second: return Value(secondsOf(to) - secondsOf(from));
    }
    invalidArgument();
}

namespace {

// The day that week 1 of the year starts on: the week of January 1 (vbFirstJan1, 1), the
// first with four days of the year (vbFirstFourDays, 2), the first whole one
// (vbFirstFullWeek, 3).
qint64 firstWeekStart(int year, qint64 firstDay, qint64 firstWeek)
{
    const double january1 = dayNumber(QDate(year, 1, 1));
    const int weekday = weekdayOf(january1, firstDay);
    // The first day of the week that contains January 1.
    const qint64 start = qint64(january1) - (weekday - 1);
    switch (firstWeek) {
    case 0:
    case 1: return start;
    // January 1 in weekday 1 to 4 leaves at least four days of that week in the new year (8 -
    // weekday), so it is week 1; otherwise week 1 starts seven days later.
    case 2: return weekday <= 4 ? start : start + 7;
    // Only a January 1 that opens a week starts a whole week of the year.
    case 3: return weekday == 1 ? start : start + 7;
    default: invalidArgument();
    }
}

} // namespace

// DatePart(Interval, Date[, FirstDayOfWeek[, FirstWeekOfYear]]): "yyyy" "q" "m" "y" (day of
// the year) "d" "w" (weekday) "ww" (week of the year) "h" "n" "s".
Value datePartOf(Exec &, Args a)
{
    // The interval is matched here directly rather than through intervalOf, because "y", "d" and
    // "w" mean different parts.
    const QString interval = a[0].toString().trimmed().toLower();
    const double dateTime = a[1].toDouble();
    const qint64 firstDay = optionalInt(a, 2, 1);
    const qint64 firstWeek = optionalInt(a, 3, 1);
    // Times count in whole seconds, as Hour, Minute and Second count them.
    const qint64 seconds = secondsOf(dateTime);
    // The date comes from the rounded seconds, so 23:59:59.6 counts as the next day at 00:00:00.
    const QDate date = dateOf(double(floorDiv(seconds, secondsPerDay)));
    // Seconds since that day's midnight, 0 to 86399, also for dates before the epoch.
    const qint64 ofDay = seconds - floorDiv(seconds, secondsPerDay) * secondsPerDay;
    if (interval == QLatin1String("yyyy"))
        return Value(qint64(date.year()));
    if (interval == QLatin1String("q"))
        return Value(qint64((date.month() - 1) / 3 + 1));
    if (interval == QLatin1String("m"))
        return Value(qint64(date.month()));
    if (interval == QLatin1String("y"))
        return Value(qint64(date.dayOfYear()));
    if (interval == QLatin1String("d"))
        return Value(qint64(date.day()));
    if (interval == QLatin1String("w"))
        return Value(qint64(weekdayOf(dayNumber(date), firstDay)));
    if (interval == QLatin1String("ww")) {
        const qint64 day = qint64(dayNumber(date));
        int year = date.year();
        // A day before week 1 of its own year is counted in the previous year's weeks. With Monday
        // first and firstWeek 2, Friday 2021-01-01 is before week 1, which starts on January 4, so
        // it counts from 2019-12-30, week 1 of 2020: 368 days, giving week 53.
        if (day < firstWeekStart(year, firstDay, firstWeek))
            --year;
        return Value((day - firstWeekStart(year, firstDay, firstWeek)) / 7 + 1);
    }
    if (interval == QLatin1String("h"))
        return Value(ofDay / 3600);
    if (interval == QLatin1String("n"))
        return Value(ofDay / 60 % 60);
    if (interval == QLatin1String("s"))
        return Value(ofDay % 60);
    invalidArgument();
}

Value weekday(Exec &, Args a)
{
    return Value(qint64(weekdayOf(a[0].toDouble(), optionalInt(a, 1, 1))));
}

Value weekdayName(Exec &, Args a)
{
    const qint64 day = a[0].toInt();
    const bool abbreviate = a.size() > 1 && a[1].toBool();
    const qint64 first = optionalInt(a, 2, 1);
    // Day 1 to 7 and first day 0 to 7; 0 stands for Sunday as in weekdayOf.
    if (day < 1 || day > 7 || first < 0 || first > 7)
        invalidArgument();
    // Qt counts Monday 1 .. Sunday 7; Basic's day 1 is the first day of the week.
    const qint64 sundayBased = (day - 1 + (first == 0 ? 1 : first) - 1) % 7 + 1;
    // Shifts Sunday 1 .. Saturday 7 to Qt's Monday 1 .. Sunday 7: Sunday 1 becomes 7 and Monday 2
    // becomes 1. Names come from the C locale, so they are always English.
    const int qtDay = int((sundayBased + 5) % 7 + 1);
    return Value(QLocale::c().dayName(qtDay, abbreviate ? QLocale::ShortFormat
                                                        : QLocale::LongFormat));
}

Value monthName(Exec &, Args a)
{
    const qint64 month = a[0].toInt();
    if (month < 1 || month > 12)
        invalidArgument();
    const bool abbreviate = a.size() > 1 && a[1].toBool();
    return Value(QLocale::c().monthName(int(month), abbreviate ? QLocale::ShortFormat
                                                               : QLocale::LongFormat));
}

Value isLeapYear(Exec &, Args a)
{
    // Clamped so that a huge Integer fits the int that QDate takes.
    return Value(QDate::isLeapYear(int(std::clamp<qint64>(a[0].toInt(), -9999, 9999))));
}

Value daysInMonth(Exec &, Args a)
{
    return Value(qint64(dateOf(a[0].toDouble()).daysInMonth()));
}

Value daysInAMonth(Exec &, Args a)
{
    // Clamping year to 1..9999 and month to 1..12 keeps the first of the month a valid QDate.
    const QDate date(int(std::clamp<qint64>(a[0].toInt(), 1, 9999)),
                     int(std::clamp<qint64>(a[1].toInt(), 1, 12)), 1);
    return Value(qint64(date.daysInMonth()));
}

Value daysInYear(Exec &, Args a)
{
    return Value(qint64(dateOf(a[0].toDouble()).daysInYear()));
}

Value incYear(Exec &, Args a)
{
    // The same clamp as DateAdd's years, so the product stays in range before withMonths checks
    // it.
    return withMonths(a[0].toDouble(),
                      std::clamp<qint64>(optionalInt(a, 1, 1), -1'000'000, 1'000'000) * 12);
}

Value incWeek(Exec &, Args a)
{
    // Weeks and days shift the Double directly; the time of day stays unchanged.
    return Value::date(a[0].toDouble() + double(optionalInt(a, 1, 1)) * 7);
}

Value incDay(Exec &, Args a)
{
    return Value::date(a[0].toDouble() + double(optionalInt(a, 1, 1)));
}

Value incHour(Exec &, Args a)
{
    return withSeconds(a[0].toDouble(), double(optionalInt(a, 1, 1)) * 3600);
}

Value incMinute(Exec &, Args a)
{
    return withSeconds(a[0].toDouble(), double(optionalInt(a, 1, 1)) * 60);
}

Value incSecond(Exec &, Args a)
{
    return withSeconds(a[0].toDouble(), double(optionalInt(a, 1, 1)));
}

// Whole units between two moments, whichever comes first.
Value unitsBetween(Args a, double unitsPerDay)
{
    // The absolute difference makes the order of the two moments irrelevant.
    const double span = std::fabs(a[0].toDouble() - a[1].toDouble()) * unitsPerDay;
    // Half a millisecond of slack, so that a span computed in Doubles counts its last unit.
    const double units = std::floor(span + unitsPerDay / (2.0 * 86400000.0));
    // Also false for NaN, so neither a span too large for qint64 nor a NaN reaches the cast.
    if (!(units < 9.2e18))
        throw ScriptException(QStringLiteral("Invalid floating point operation"),
                              QStringLiteral("EInvalidOp"));
    return Value(qint64(units));
}

Value yearsBetween(Exec &, Args a)
{
    // A year is taken as 365.25 days and a month as a twelfth of that, 30.4375 days, whatever the
    // calendar months are.
    return unitsBetween(a, 1.0 / 365.25);
}
Value monthsBetween(Exec &, Args a)
{
    return unitsBetween(a, 1.0 / 30.4375);
}
Value weeksBetween(Exec &, Args a)
{
    return unitsBetween(a, 1.0 / 7);
}
Value daysBetween(Exec &, Args a)
{
    return unitsBetween(a, 1);
}
Value hoursBetween(Exec &, Args a)
{
    return unitsBetween(a, 24);
}
Value minutesBetween(Exec &, Args a)
{
    return unitsBetween(a, 24 * 60);
}
Value secondsBetween(Exec &, Args a)
{
    return unitsBetween(a, secondsPerDay);
}

// Monday 1 .. Sunday 7, as DateUtils counts.
Value dayOfTheWeek(Exec &, Args a)
{
    return Value(qint64(dateOf(a[0].toDouble()).dayOfWeek()));
}

Value dayOfTheYear(Exec &, Args a)
{
    return Value(qint64(dateOf(a[0].toDouble()).dayOfYear()));
}

Value dateOnly(Exec &, Args a)
{
    return Value::date(std::floor(a[0].toDouble()));
}

Value timeOnly(Exec &, Args a)
{
    return Value::date(timeOfDay(a[0].toDouble()));
}

Value startOfTheMonth(Exec &, Args a)
{
    const QDate date = dateOf(a[0].toDouble());
    return Value::date(dayNumber(QDate(date.year(), date.month(), 1)));
}

Value endOfTheMonth(Exec &, Args a)
{
    const QDate date = dateOf(a[0].toDouble());
    const QDate last(date.year(), date.month(), date.daysInMonth());
    // 86399999 / 86400000 of a day is 23:59:59.999, the last millisecond of the month.
    return Value::date(dayNumber(last) + 86399999.0 / 86400000.0);
}

Value yesterday(Exec &, Args)
{
    // The floor drops the current time, giving midnight of the day before.
    return Value::date(std::floor(currentDateTime()) - 1);
}

Value tomorrow(Exec &, Args)
{
    return Value::date(std::floor(currentDateTime()) + 1);
}

Value encodeDateAndTime(Exec &, Args a)
{
    int parts[7];
    // Seven parts read by encodingPart, passed to encodeDateTime in argument order.
    for (size_t i = 0; i < 7; ++i)
        parts[i] = encodingPart(a[i]);
    return Value::date(
        encodeDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]));
}

} // namespace quenvaris::platform::script::library
