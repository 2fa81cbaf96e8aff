#pragma once

#include "platform/script/run/ValueText.h"

#include <QString>

#include <span>

namespace quenvaris::platform::script {

class Value;

// Text forms of the run-time library, following the dialects' conventions (the numbers'
// own text is in ValueText.h).

// Format('%d items, %5.2f%%', [n, x]): d u x s f e g n m p and the width/precision forms.
QString formatText(const QString &format, std::span<const Value> args);

// FormatFloat('0.00', x) and FormatFloat('#,##0.0', x).
QString formatFloatText(const QString &format, double value);

// TDateTime is a Double counting days since 1899-12-30.
double currentDateTime();
QString formatDateTimeText(const QString &format, double dateTime);
double encodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms);

} // namespace quenvaris::platform::script
