#pragma once

#include "platform/variant/Variant.h"

#include <QString>

#include <vector>

namespace quenvaris::runtime {

// The pin of a board that an item stands for.
enum TPinMode : quint8 { pmUnknown, pmInput, pmOutput, pmServo };

enum TAccessRight : quint8 { iaRead, iaWrite };
// Bit 0 read, bit 1 write: 1 read, 2 write, 3 both.
using TAccessRights = quint8;
constexpr TAccessRights accessRights(std::initializer_list<TAccessRight> rights)
{
    TAccessRights set = 0;
    for (TAccessRight r : rights)
        set |= TAccessRights(1u << r);
    return set;
}

// OPC DA quality words that the system's own devices set.
constexpr int kQualityBad = 0;
constexpr int kQualityUncertain = 64;
constexpr int kQualityGood = 192;

// Engineering-unit types as in OPC DA.
constexpr int kEUNone = 0;
constexpr int kEUAnalog = 1;
constexpr int kEUEnumerated = 2;

// One entry of a device's item catalogue.
struct TItemDefinition
{
    QString ItemId;
    quint16 opctypee = 0; // canonical data type as a variant type code
    TAccessRights opcarr = 0; // declared by the device; not carried over to the item
    QString Description;
    QString TheUnit;
    TPinMode fPinmode = pmUnknown;
    qint32 EUType = kEUNone;
    platform::Variant EUInfo;
};

using TItemDefinitionList = std::vector<TItemDefinition>;

} // namespace quenvaris::runtime
