#pragma once

#include <QDateTime>

namespace quenvaris::platform {

// OLE Automation dates: days since 30 December 1899 as a double, the time of day as the
// fraction. Before the epoch the fraction still counts forward from midnight (-1.25 is
// 29 December 1899, 06:00), as OLE defines it.
double toOleDate(const QDateTime &dateTime);
QDateTime fromOleDate(double oleDate);
// The current local date and time.
double oleNow();

} // namespace quenvaris::platform
