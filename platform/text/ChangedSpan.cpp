/*
 * Measures the run two texts share at their start and at their end.
 */
#include "ChangedSpan.h"

#include <algorithm>

namespace quenvaris::platform {

ChangedSpan changedSpan(QStringView before, QStringView after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    ChangedSpan span;
    while (span.head < shorter && before[span.head] == after[span.head])
        ++span.head;
    // The tail is limited to what the head left, so for "aa" and "aaa" head is 2 and tail 0, and
    // the two runs never overlap.
    while (span.tail < shorter - span.head
           && before[before.size() - 1 - span.tail] == after[after.size() - 1 - span.tail])
        ++span.tail;
    return span;
}

} // namespace quenvaris::platform
