#pragma once

#include <QString>
#include <QStringView>

// The one limit on what a script may ask for at once: a text or an array larger than this is
// refused with a script error at the statement instead of taking the machine's memory.
namespace quenvaris::platform::script {

inline constexpr qint64 maxAllocationBytes = qint64(256) << 20;
// What one array element may cost, whatever its type.
inline constexpr qint64 arrayElementBytes = 16;
inline constexpr qint64 maxTextLength = maxAllocationBytes / qint64(sizeof(char16_t));
inline constexpr qint64 maxArrayElements = maxAllocationBytes / arrayElementBytes;

// "Out of memory" (EOutOfMemory), saying how much was asked for.
[[noreturn]] void allocationRefused(qint64 count, qint64 bytesEach);

inline bool textLengthFits(qint64 length)
{
    return length >= 0 && length <= maxTextLength;
}

inline void requireTextLength(qint64 length)
{
    if (!textLengthFits(length)) [[unlikely]]
        allocationRefused(length, qint64(sizeof(char16_t)));
}

inline void requireArrayElements(qint64 count)
{
    if (count < 0 || count > maxArrayElements) [[unlikely]]
        allocationRefused(count, arrayElementBytes);
}

// count * each, or -1 when that passes the limit (or either is negative).
inline qint64 boundedProduct(qint64 count, qint64 each, qint64 limit)
{
    if (count < 0 || each < 0)
        return -1;
    if (each != 0 && count > limit / each)
        return -1;
    return count * each;
}

// Texts joined within the limit.
inline void appendWithinLimit(QString &to, QStringView part)
{
    requireTextLength(qint64(to.size()) + part.size());
    to.append(part);
}
inline QString joinedText(QStringView left, QStringView right)
{
    requireTextLength(qint64(left.size()) + right.size());
    QString text;
    text.reserve(left.size() + right.size());
    text.append(left);
    text.append(right);
    return text;
}

} // namespace quenvaris::platform::script
