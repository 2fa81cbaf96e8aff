#pragma once

#include "platform/script/run/ExprNodes.h"

#include <algorithm>
#include <span>

// Routines of the run-time library kept outside RuntimeLibrary.cpp, which holds the one table
// that names them all.
namespace quenvaris::platform::script::library {

using Args = std::span<Value>;

// The variable behind a var argument.
inline Value &target(Value &arg)
{
    return arg.isReference() ? *arg.rawReference() : arg;
}

// The text of a value, without a copy when it is a string already.
inline const QString &textOf(const Value &v, QString &scratch)
{
    if (v.isString())
        return v.rawString();
    scratch = v.toString();
    return scratch;
}

// The text of a value the routine owns (its arguments are its own copies): moved out when it
// is a string, so that a change in place copies nothing nobody else holds.
inline QString movedText(Value &v)
{
    return v.isString() ? std::move(v.rawString()) : v.toString();
}

// Every occurrence of `from` (not empty) in the text replaced by `to`, left to right; "Out of
// memory" when the result would pass the limit on texts.
QString replacedAll(QString &&text, const QString &from, const QString &to, Qt::CaseSensitivity cs);

// "Invalid procedure call or argument" (Basic's error 5).
[[noreturn]] void invalidArgument();

// A length a routine was asked to make (StringOfChar, Space, String, IntToHex's digits):
// "Invalid length" beyond the limit on texts; a negative one makes an empty text.
qint64 checkedLength(qint64 count);

// A part of a date or time to encode (year, month, ..., milliseconds): any number beyond every
// part's range stays beyond it instead of being cut to an int.
inline int encodingPart(const Value &v)
{
    return int(std::clamp<qint64>(v.toInt(), -1, 10000));
}

// The ordinal `by` places after v: Chars by their codes, Integers, Booleans (Succ, Inc).
Value ordinalStep(const Value &v, qint64 by);

// value rounded half to even at `decimals` places (negative: tens, hundreds, ...).
double roundHalfEven(double value, int decimals);

// Strings and numbers
Value succ(Exec &, Args a);
Value pred(Exec &, Args a);
Value upCase(Exec &, Args a);
Value posEx(Exec &, ArgRefs a);
Value floatToStrF(Exec &, Args a);
Value ifThen(Exec &, Args a);
Value sign(Exec &, Args a);
Value roundTo(Exec &, Args a);
Value hex(Exec &, Args a);
Value oct(Exec &, Args a);
Value split(Exec &, Args a);
Value strComp(Exec &, Args a);
Value inStr(Exec &, ArgRefs a);
Value replace(Exec &, Args a);
Value dupeString(Exec &, Args a);
Value filter(Exec &, Args a);
Value join(Exec &, Args a);
Value roundDigits(Exec &, Args a);
Value strReverse(Exec &, Args a);
Value stringOf(Exec &, Args a);
Value makeArray(Exec &, Args a);
Value isNumeric(Exec &, Args a);
Value inStrRev(Exec &, Args a);
Value formatNumber(Exec &, Args a);
Value formatBoth(Exec &, ArgRefs a);

// Basic's own, as VBScript defines them
Value asc(Exec &, Args a);
Value toText(Exec &, Args a);
Value spaces(Exec &, Args a);
Value rnd(Exec &, Args a);
Value randomizeRnd(Exec &, Args a);
// CInt and CLng: a number rounded half to even, VB's "Overflow" outside low..high.
Value toIntegerWithin(Args a, qint64 low, qint64 high);
template<qint64 low, qint64 high>
Value toIntegerWithin(Exec &, Args a)
{
    return toIntegerWithin(a, low, high);
}
// "Invalid use of Null" (Basic's error 94) where a routine needs a value.
void requireNotNull(const Value &v);
// A length a Basic routine was asked to make (Space, String): "Invalid procedure call or
// argument" when negative, "Out of memory" beyond the limit on texts.
qint64 basicLength(const Value &count);
Value chrWide(Exec &, Args a);
Value toCurrency(Exec &, Args a);
Value rgb(Exec &, Args a);
Value formatDateTimeNamed(Exec &, Args a);
Value formatPercent(Exec &, Args a);
Value datePartOf(Exec &, Args a);

// A routine of Basic that passes Null through: Null as its first argument gives Null, as
// Mid(Null, 2) and Len(Null) do.
template<auto Routine>
Value nullPassing(Exec &x, Args a)
{
    if (!a.empty() && a[0].isNull())
        return Value::null();
    return Routine(x, a);
}
template<auto Routine>
Value nullPassingReader(Exec &x, ArgRefs a)
{
    if (a.size() > 0 && a[0].isNull())
        return Value::null();
    return Routine(x, a);
}

// Math
Value arcTan2(Exec &, Args a);
Value radToDeg(Exec &, Args a);
Value degToRad(Exec &, Args a);
Value intPower(Exec &, Args a);
Value log2(Exec &, Args a);
Value logN(Exec &, Args a);
Value hypot(Exec &, Args a);
Value sinh(Exec &, Args a);
Value cosh(Exec &, Args a);
Value tanh(Exec &, Args a);
Value isNaN(Exec &, Args a);
Value isInfinite(Exec &, Args a);
Value ensureRange(Exec &, Args a);
Value inRange(Exec &, Args a);

// Date arithmetic
Value dateAdd(Exec &, Args a);
Value dateDiff(Exec &, Args a);
Value weekday(Exec &, Args a);
Value weekdayName(Exec &, Args a);
Value monthName(Exec &, Args a);
Value isLeapYear(Exec &, Args a);
Value daysInMonth(Exec &, Args a);
Value daysInAMonth(Exec &, Args a);
Value daysInYear(Exec &, Args a);
Value incYear(Exec &, Args a);
Value incWeek(Exec &, Args a);
Value incDay(Exec &, Args a);
Value incHour(Exec &, Args a);
Value incMinute(Exec &, Args a);
Value incSecond(Exec &, Args a);
Value yearsBetween(Exec &, Args a);
Value monthsBetween(Exec &, Args a);
Value weeksBetween(Exec &, Args a);
Value daysBetween(Exec &, Args a);
Value hoursBetween(Exec &, Args a);
Value minutesBetween(Exec &, Args a);
Value secondsBetween(Exec &, Args a);
Value dayOfTheWeek(Exec &, Args a);
Value dayOfTheYear(Exec &, Args a);
Value dateOnly(Exec &, Args a);
Value timeOnly(Exec &, Args a);
Value startOfTheMonth(Exec &, Args a);
Value endOfTheMonth(Exec &, Args a);
Value yesterday(Exec &, Args a);
Value tomorrow(Exec &, Args a);
Value encodeDateAndTime(Exec &, Args a);

// Dates, times and file names
Value toDate(Exec &, Args a);
Value isDate(Exec &, Args a);
Value dateValue(Exec &, Args a);
Value timeValue(Exec &, Args a);
Value decodeDate(Exec &, Args a);
Value decodeTime(Exec &, Args a);
Value dayOfWeek(Exec &, Args a);
Value incMonth(Exec &, Args a);
Value strToDate(Exec &, Args a);
Value strToDateTime(Exec &, Args a);
Value datePart(Exec &, Args a, int part);
Value year(Exec &x, Args a);
Value month(Exec &x, Args a);
Value day(Exec &x, Args a);
Value hour(Exec &x, Args a);
Value minute(Exec &x, Args a);
Value second(Exec &x, Args a);
// Basic's Year .. Second (Part 0 .. 5) read the time rounded to the second, as VB does:
// 2.02083 (00:29:59.7) is in minute 30.
Value roundedDatePart(Args a, int part);
template<int Part>
Value basicDatePart(Exec &, Args a)
{
    return roundedDatePart(a, Part);
}
Value dateSerial(Exec &, Args a);
Value timeSerial(Exec &, Args a);
Value timer(Exec &, Args a);
Value extractFileName(Exec &, Args a);
Value extractFilePath(Exec &, Args a);
Value changeFileExt(Exec &, Args a);

} // namespace quenvaris::platform::script::library
