#pragma once

#include "Variant.h"

namespace quenvaris::platform {

enum class ChangeTypeResult {
    Ok,
    TypeMismatch, // the value has no form in the asked type ("abc" as an integer, Null)
    Overflow,     // the value is out of the asked type's range
    BadVarType,   // the asked type is not one a value can be converted to
};

// The OLE Automation coercion (VariantChangeType without flags): numbers convert with a range
// check, reals round half to even into integers, True is -1, text is parsed as a number with
// the process's decimal separator or as True/False, the empty value is 0, "" or False, arrays
// convert element by element. On any failure `destination` keeps what it held.
ChangeTypeResult variantChangeType(Variant &destination, const Variant &source, VarType type);

// Conversions that answer a fallback when the coercion fails.
bool variantToBool(const Variant &value, bool fallback = false);
qint64 variantToInt64(const Variant &value, qint64 fallback = 0);
double variantToDouble(const Variant &value, double fallback = 0);

} // namespace quenvaris::platform
