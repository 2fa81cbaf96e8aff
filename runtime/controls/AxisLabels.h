#pragma once

#include <QLocale>

namespace quenvaris::runtime {

// Axis numbers as people read them: as many decimals as the tick step needs (200, not 200.0;
// 0.25 with two), the process-wide decimal separator, and large numbers grouped.
int decimalsForStep(double step);
QLocale axisLocale();

} // namespace quenvaris::runtime
