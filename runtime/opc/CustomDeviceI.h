#pragma once

#include "runtime/component/UID.h"
#include "runtime/opc/ItemList.h"

#include <QObject>
#include <QString>

namespace quenvaris::runtime {

// A device as installations and items see it.
class IZELCustomDevice : public IZELDIDEComponentUID
{
public:
    virtual QString DeviceName() = 0;
};

// The start and end of a linked device's change round, as an installation receives them.
class IFlowItemsObserverByDevice
{
public:
    virtual ~IFlowItemsObserverByDevice() = default;
    virtual void StartChangesRound(IZELCustomDevice *aDevice, const TdOPCItemList &itemList) = 0;
    virtual void EndChangesRound(IZELCustomDevice *aDevice, const TdOPCItemList &itemList) = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IZELCustomDevice, "{F613BA7B-756E-4D29-9DED-A781414282FA}")
// Qt finds interfaces by this id and casts without checking, so the device-form of the round
// observer needs an id of its own; a component has one form or the other, never both.
Q_DECLARE_INTERFACE(quenvaris::runtime::IFlowItemsObserverByDevice,
                    "{73160E80-1B6A-4F46-A15A-C0979B9A3AB7}.ByDevice")
