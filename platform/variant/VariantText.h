#pragma once

#include "Variant.h"

#include "platform/core/FormatSettings.h"

#include <QString>

namespace quenvaris::platform {

// A number in the general number format, with the process-wide decimal separator: up to `precision` significant digits, trailing zeros
// dropped, scientific ("1.5E-5", "1E20") when the exponent is below -4 or above the precision.
QString floatToStr(double value, int precision = 15);

// Date and time as text: "yyyy-MM-dd hh:mm:ss", the date alone at midnight, the time alone on
// day zero.
QString dateTimeToStr(double oleDate);

// The value text of an item: empty for the empty value; an array element by element (nested
// arrays as "<...>", others followed by ";"); a value that cannot become text gives "".
QString valueStr(const Variant &value);

// "good", "uncertain", "bad" or nothing by the quality bits, followed by the sub-status name.
QString qualityText(int quality);

// "Integer", "Array Byte", "$0016", ... for a variant type code.
QString varTypeName(VarType type);
inline QString varTypeNameOf(const Variant &value) { return varTypeName(value.type()); }

} // namespace quenvaris::platform
