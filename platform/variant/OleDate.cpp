#include "OleDate.h"

#include <cmath>

namespace quenvaris::platform {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double toOleDate(const QDateTime &dateTime)
{
    const qint64 days = kEpoch.daysTo(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromOleDate(double oleDate)
{
    if (!std::isfinite(oleDate))
        return {};
    const double whole = std::trunc(oleDate);
    const double fraction = std::fabs(oleDate - whole);
    qint64 ms = std::llround(fraction * kMsPerDay);
    qint64 days = qint64(whole);
    if (ms >= qint64(kMsPerDay)) { // rounding reached the next midnight
        ms = 0;
        days += oleDate < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double oleNow()
{
    return toOleDate(QDateTime::currentDateTime());
}

} // namespace quenvaris::platform
