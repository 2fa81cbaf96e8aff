/*
 * Works out how axis numbers are written: decimalsForStep finds the fewest decimals, at most six,
 * that show a tick step exactly, and axisLocale picks a locale whose decimal point is the
 * process-wide separator.
 */
#include "AxisLabels.h"

#include "platform/core/FormatSettings.h"

#include <cmath>

namespace quenvaris::runtime {

int decimalsForStep(double step)
{
    step = std::fabs(step);
    if (!std::isfinite(step) || step == 0)
        return 0;
    constexpr int most = 6;
    for (int decimals = 0; decimals < most; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        const double whole = std::round(scaled);
        // Step 0.25: 0.25 rounds to 0, 2.5 rounds to 3 and misses, 25 fits, so 2; the relative
        // 1e-6 tolerance absorbs binary error such as 0.1 × 10.
        if (whole >= 1 && std::fabs(scaled - whole) <= 1e-6 * scaled)
            return decimals;
    }
    return most;
}

QLocale axisLocale()
{
    const QChar separator = platform::decimalSeparator();
    QLocale locale = QLocale::system();
    if (locale.decimalPoint() != QString(separator)) {
        // A locale whose separator is the process's, grouping with the other mark.
        locale = separator == QLatin1Char(',')
                     ? QLocale(QLocale::German, QLocale::Germany)
                     : QLocale(QLocale::English, QLocale::UnitedStates);
    }
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

} // namespace quenvaris::runtime
