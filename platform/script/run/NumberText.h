#pragma once

#include <QString>

namespace quenvaris::platform::script {

// The text of a floating-point number as both dialects show it: the decimal separator is
// always a point, up to 15 significant digits, Delphi's exponent form ("1.5E-5").
QString floatToText(double value);

// "1e+20" -> "1E20", "1.5e-05" -> "1.5E-5"
QString delphiExponent(QString text);

} // namespace quenvaris::platform::script
