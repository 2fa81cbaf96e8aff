/*
 * Builds the EOutOfMemory script error raised by the limit checks in AllocationLimit.h. The
 * message gives the refused size in megabytes next to the limit.
 */
#include "AllocationLimit.h"

#include "platform/script/syntax/ScriptError.h"

namespace quenvaris::platform::script {

void allocationRefused(qint64 count, qint64 bytesEach)
{
    // Negative counts, and counts past 1024 times the limit, are not multiplied. Other counts
    // round up to whole MB: 300000000 two-byte characters give 573.
    const QString asked = count < 0 || count > maxAllocationBytes * 1024 / bytesEach
                              ? QStringLiteral("far more than that")
                              : QStringLiteral("%1 MB").arg((count * bytesEach + (1 << 20) - 1)
                                                            >> 20);
    throw ScriptException(QStringLiteral("Out of memory: the script asked for %1; a text or "
                                         "array may take at most %2 MB")
                              .arg(asked)
                              .arg(maxAllocationBytes >> 20),
                          QStringLiteral("EOutOfMemory"));
}

} // namespace quenvaris::platform::script
