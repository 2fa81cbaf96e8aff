/*
 * Turns a double into script text. NaN and infinities are given by name, whole values below 1e15
 * are written as integers, and the rest use 15 significant digits with the exponent rewritten by
 * delphiExponent.
 */
#include "NumberText.h"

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
    // One digit is always kept, so "e+00" becomes "E0".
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
    // 2.0 prints as "2", but 1e15 itself takes the 'g' path and prints as "1E15".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return delphiExponent(QString::number(value, 'g', 15));
}

} // namespace quenvaris::platform::script
