/*
 * Serves the load-test device. Each read round gives every active item a new random integer with
 * good quality and the current time. The catalogue lists kItemCount read-only input items, and
 * writes are only reported.
 */
#include "MyBigDevice.h"

#include "runtime/devices/MyTestDevice.h"
#include "runtime/devices/RandomValues.h"

#include "platform/variant/OleDate.h"

namespace quenvaris::runtime {

bool TMyBigDevice::ReadOPCItem(TMyOPCItem *item)
{
    // Inactive items are not read and stay out of the round's list.
    if (!item->Active())
        return false;
    const int value = randomNumberBelow(1000);
    item->SetReading(platform::Variant(value), kQualityGood, platform::oleNow());
    return true;
}

void TMyBigDevice::GetItemDefinitions(TItemDefinitionList &list)
{
    for (int index = 0; index < kItemCount; ++index) {
        TItemDefinition definition;
        definition.ItemId = QStringLiteral("item%1").arg(index);
        definition.opctypee = platform::vt::I4;
        definition.opcarr = accessRights({iaRead});
        definition.fPinmode = pmInput;
        list.push_back(definition);
    }
}

bool TMyBigDevice::SendItemValue(TMyOPCItem *item, const platform::Variant &value)
{
    // The value only goes to reportWrittenValueTypes. The item's reading is left as it is, and the
    // next round replaces it anyway.
    reportWrittenValueTypes(this, item, value);
    return true;
}

} // namespace quenvaris::runtime
