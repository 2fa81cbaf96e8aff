/*
 * Answers reads of two items from one memory snapshot per call, total and available physical
 * memory in 1024-byte units as decimal text, and defines both as read-only integers.
 */
#include "MySystemInformation.h"

#include "runtime/devices/MemoryStatus.h"

#include "platform/variant/OleDate.h"

namespace quenvaris::runtime {

bool TMySystemInformation::ReadOPCItem(TMyOPCItem *item)
{
    if (!item->Active())
        return false;
    const MemoryStatus status = currentMemoryStatus();
    const double now = platform::oleNow();
    const QString id = item->ItemID();
    // Decimal text, converted by the item to its integer type.
    if (id == QLatin1String("System Memory")) {
        // Integer division truncates: 8589934592 bytes gives 8388608, and 1500 gives 1.
        item->SetReading(QString::number(status.totalPhys / 1024), kQualityGood, now);
        return true;
    }
    if (id == QLatin1String("System Load")) {
        item->SetReading(QString::number(status.availPhys / 1024), kQualityGood, now);
        return true;
    }
    // Another ID gets only a fresh time stamp and, like an inactive item, returns false, so it
    // stays out of the round's list.
    item->SetTimeStamp(now);
    return false;
}

void TMySystemInformation::GetItemDefinitions(TItemDefinitionList &list)
{
    for (const char *id : {"System Memory", "System Load"}) {
        TItemDefinition definition;
        definition.ItemId = QString::fromLatin1(id);
        definition.opctypee = platform::vt::I4;
        definition.opcarr = accessRights({iaRead});
        definition.TheUnit = QStringLiteral("kBs");
        definition.fPinmode = pmInput;
        list.push_back(definition);
    }
}

} // namespace quenvaris::runtime
