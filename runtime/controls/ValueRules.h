#pragma once

#include "platform/variant/Variant.h"

#include <optional>

// How the display controls compare and convert the item values they take over.
namespace quenvaris::runtime {

// Variant comparison: the empty value equals 0, False and the empty text; numbers and
// Booleans (True is -1) compare by value; a text against a number compares as the number it
// reads as, and differs when it reads as none.
bool valuesDiffer(const platform::Variant &a, const platform::Variant &b);

// Whether the value holds text (of any of the text kinds).
bool isTextValue(const platform::Variant &value);

// The variant conversions, answering none instead of raising a conversion error.
std::optional<bool> toBoolean(const platform::Variant &value);
std::optional<double> toNumber(const platform::Variant &value);

} // namespace quenvaris::runtime
