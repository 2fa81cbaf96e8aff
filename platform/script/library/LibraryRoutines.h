#pragma once

#include "platform/script/run/Evaluator.h"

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

// The ordinal `by` places after v: Chars by their codes, Integers, Booleans (Succ, Inc).
Value ordinalStep(const Value &v, qint64 by);

// Strings and numbers
Value succ(Exec &, Args a);
Value pred(Exec &, Args a);
Value upCase(Exec &, Args a);
Value posEx(Exec &, Args a);
Value floatToStrF(Exec &, Args a);
Value ifThen(Exec &, Args a);
Value sign(Exec &, Args a);
Value roundTo(Exec &, Args a);
Value hex(Exec &, Args a);
Value oct(Exec &, Args a);
Value split(Exec &, Args a);
Value join(Exec &, Args a);
Value roundDigits(Exec &, Args a);
Value strReverse(Exec &, Args a);
Value stringOf(Exec &, Args a);
Value makeArray(Exec &, Args a);
Value isNumeric(Exec &, Args a);
Value inStrRev(Exec &, Args a);
Value formatNumber(Exec &, Args a);
Value formatBoth(Exec &, Args a);

// Dates, times and file names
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
Value dateSerial(Exec &, Args a);
Value timeSerial(Exec &, Args a);
Value timer(Exec &, Args a);
Value extractFileName(Exec &, Args a);
Value extractFilePath(Exec &, Args a);
Value changeFileExt(Exec &, Args a);

} // namespace quenvaris::platform::script::library
