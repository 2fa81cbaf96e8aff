/*
 * Serves ten fixed item IDs with constant, random and stored test values, and answers writes only
 * by reporting type names. ReadOPCItem maps each ID to its value; GetItemDefinitions lists the
 * same IDs with their types and rights; SendItemValue passes to reportWrittenValueTypes and stores
 * nothing.
 */
#include "MyTestDevice.h"

#include "runtime/devices/RandomValues.h"

#include "platform/variant/OleDate.h"
#include "platform/variant/VariantText.h"

#include <limits>

namespace quenvaris::runtime {

using platform::Variant;

bool TMyTestDevice::ReadOPCItem(TMyOPCItem *item)
{
    if (!item->Active())
        return false;
    const QString id = item->ItemID();
    Variant value;
    bool hasValue = true;
    // If randomNumberBelow(n) yields 0 to n-1, Bool random is true half the time, Latitude spans
    // -179 to 178 and Longitude -61 to 60.
    if (id == QLatin1String("Bool random"))
        value = Variant(randomNumberBelow(2) == 1);
    else if (id == QLatin1String("Bool true"))
        value = Variant(true);
    else if (id == QLatin1String("Bool false"))
        value = Variant(false);
    else if (id == QLatin1String("Bool write"))
        value = Variant(fBoolWrite);
    else if (id == QLatin1String("Integer random"))
        value = Variant(randomNumberBelow(std::numeric_limits<qint32>::max()));
    else if (id == QLatin1String("Integer min"))
        value = Variant(std::numeric_limits<qint32>::min());
    else if (id == QLatin1String("Integer max"))
        value = Variant(std::numeric_limits<qint32>::max());
    else if (id == QLatin1String("Integer write"))
        value = Variant(int(fIntegerWrite));
    else if (id == QLatin1String("Latitude"))
        value = Variant(randomNumberBelow(358) - 179);
    else if (id == QLatin1String("Longitude"))
        value = Variant(randomNumberBelow(122) - 61);
    else
        hasValue = false;
    // An unknown ID gets no new value, only good quality and the time, yet true is returned, so it
    // joins the round's changed list.
    if (hasValue)
        item->SetReading(value, kQualityGood, platform::oleNow());
    else
        item->MarkRead(kQualityGood, platform::oleNow());
    return true;
}

void TMyTestDevice::GetItemDefinitions(TItemDefinitionList &list)
{
    const TAccessRights read = accessRights({iaRead});
    const TAccessRights readWrite = accessRights({iaRead, iaWrite});
    // One row per item, in the order ReadOPCItem tests them; only Bool write gets write access.
    const struct
    {
        const char *id;
        quint16 type;
        TAccessRights rights;
    } entries[] = {
        {"Bool random", platform::vt::Bool, read},
        {"Bool true", platform::vt::Bool, read},
        {"Bool false", platform::vt::Bool, read},
        {"Bool write", platform::vt::Bool, readWrite},
        {"Integer random", platform::vt::I4, read},
        {"Integer min", platform::vt::I4, read},
        {"Integer max", platform::vt::I4, read},
        {"Integer write", platform::vt::I4, read},
        {"Latitude", platform::vt::R8, read},
        {"Longitude", platform::vt::R8, read},
    };
    for (const auto &e : entries) {
        TItemDefinition definition;
        definition.ItemId = QString::fromLatin1(e.id);
        definition.opctypee = e.type;
        definition.opcarr = e.rights;
        // Every item, the writable one too, is an input pin.
        definition.fPinmode = pmInput;
        list.push_back(definition);
    }
}

bool TMyTestDevice::SendItemValue(TMyOPCItem *item, const Variant &value)
{
    // Nothing is kept, so later reads of the write items return the same field values; true is
    // returned for any value.
    reportWrittenValueTypes(this, item, value);
    return true;
}

void reportWrittenValueTypes(IIDEComponentStatus *status, TMyOPCItem *item, const Variant &value)
{
    // First the type of the item's current value, then that of the written value.
    status->SetNotifyInformation(platform::varTypeNameOf(item->Value()));
    status->SetNotifyInformation(platform::varTypeNameOf(value));
}

} // namespace quenvaris::runtime
