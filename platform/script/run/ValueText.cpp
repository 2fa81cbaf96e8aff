/*
 * Turns script numbers and date values into text. floatToText prints whole values as integers and
 * other values with 15 significant digits, then passes the result through delphiExponent to
 * rewrite the exponent. dateTimeText splits a day count into a date and a time of day.
 */
#include "ValueText.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace quenvaris::platform::script {

QString delphiExponent(QString text)
{
    const qsizetype e = text.indexOf(u'e');
    if (e < 0)
        return text;
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(u'-');
    if (exponent.startsWith(u'+') || negative)
        exponent.remove(0, 1);
    // Leading zeros are dropped but one digit always stays, so "+00" becomes "0".
    while (exponent.size() > 1 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
}

QString floatToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Whole values below 1e15 print with no point or exponent: 3.0 gives "3" and -0.0 gives "0".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return delphiExponent(QString::number(value, 'g', 15));
}

QString dateTimeText(double dateTime)
{
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 3e6)
        return floatToText(dateTime);
    const double whole = std::floor(dateTime);
    // Rounding can give a full 86400000 ms. In that case the date takes the extra day and the time
    // becomes midnight.
    const qint64 msecs = std::llround((dateTime - whole) * 86400000.0);
    // For example, 45293.3125 is day 45293 after 1899-12-30, which is 2024-01-02, and its fraction
    // is 27000000 ms, which is 07:30:00.
    const QDate date = QDate(1899, 12, 30).addDays(qint64(whole) + msecs / 86400000);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs % 86400000));
    const QString dateText = date.toString(QStringLiteral("dd/MM/yyyy"));
    const QString timeText = time.toString(QStringLiteral("hh:mm:ss"));
    // A time of exactly midnight shows the date alone, so 0.0 gives "30/12/1899" and not a time.
    if (time.msecsSinceStartOfDay() == 0)
        return dateText;
    if (whole == 0.0)
        return timeText;
    return dateText + u' ' + timeText;
}

} // namespace quenvaris::platform::script
