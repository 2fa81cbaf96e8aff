#include "OleDate.h"

#include <atomic>
#include <cmath>
#include <mutex>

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
    // Read rounds stamp every item: the local-time conversion of QDateTime is far too slow for
    // that, so the offset from UTC is looked up once per quarter hour (offsets change on
    // quarter hours at the finest) and kept as one atomic word: quarter number and offset.
    static std::atomic<qint64> cache{0};
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 quarter = utcMs / (15 * 60 * 1000);
    qint64 cached = cache.load(std::memory_order_relaxed);
    qint64 offsetSeconds;
    if ((cached >> 20) == quarter) {
        offsetSeconds = (cached & 0xFFFFF) - 0x80000;
    } else {
        // Qt's local-time conversion resets the C library's time-zone state under a lock that
        // race checkers do not see: worker threads take turns here under one they do see.
        static std::mutex lookup;
        const std::lock_guard lock(lookup);
        offsetSeconds = QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc();
        cache.store((quarter << 20) | (offsetSeconds + 0x80000), std::memory_order_relaxed);
    }
    constexpr double kUnixEpoch = 25569.0; // 1 January 1970 as an OLE date
    return kUnixEpoch + double(utcMs + offsetSeconds * 1000) / kMsPerDay;
}

} // namespace quenvaris::platform
