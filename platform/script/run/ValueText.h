#pragma once

#include <QString>

namespace quenvaris::platform::script {

// The text of a floating-point number as both dialects show it: the decimal separator is
// always a point, up to 15 significant digits, Delphi's exponent form ("1.5E-5").
QString floatToText(double value);

// "1e+20" -> "1E20", "1.5e-05" -> "1.5E-5"
QString delphiExponent(QString text);

// The text of a date value (days since 1899-12-30) in the system's short formats:
// "02/01/2024" for a date, "07:30:00" for a time of day alone, both for a date with a time.
QString dateTimeText(double dateTime);

} // namespace quenvaris::platform::script
