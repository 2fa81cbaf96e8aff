/*
 * Keeps one process-wide decimal separator in an atomic and applies it when floating-point numbers
 * are turned into text.
 */
#include "FormatSettings.h"

#include <QLocale>

#include <atomic>

namespace quenvaris::platform {

namespace {
std::atomic<char16_t> g_separator{u'.'};
}

QChar decimalSeparator()
{
    return QChar(g_separator.load(std::memory_order_relaxed));
}

void setDecimalSeparator(QChar separator)
{
    g_separator.store(separator.unicode(), std::memory_order_relaxed);
}

QString floatToText(double value)
{
    // QString::number always writes a point, so it is swapped afterwards: 2.5 gives "2,5" under a
    // comma separator.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    const QChar separator = decimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

} // namespace quenvaris::platform
