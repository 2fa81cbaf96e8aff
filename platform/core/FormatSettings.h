#pragma once

#include <QChar>
#include <QString>

namespace quenvaris::platform {

// The process-wide decimal separator used wherever numbers become text for people to read
// (value texts, scripts' FloatToStr). Both programs set it from the system's default locale
// at start-up; until then it is a point.
QChar decimalSeparator();
void setDecimalSeparator(QChar separator);

// A floating-point number as text with the process-wide separator ("1,5" or "1.5"), shortest
// form that reads back to the same value.
QString floatToText(double value);

} // namespace quenvaris::platform
