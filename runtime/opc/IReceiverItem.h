#pragma once

#include "runtime/opc/ItemList.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace quenvaris::runtime {

class TMyOPCItem;

// An item of a change round reaches the receiver (controls, the live tree, devices).
class IZELOPCReceiver
{
public:
    virtual ~IZELOPCReceiver() = default;
    virtual void ReceiveOPCItem(TMyOPCItem *item) = 0;
};

// An item reaches one named target of a control (a series of a chart).
class IControlToProperty
{
public:
    virtual ~IControlToProperty() = default;
    virtual void ReceiveOPCItemToProperty(TMyOPCItem *item, const QString &target) = 0;
};

// A control with several targets lists them for the binding editor.
class IMultipleComponentsReceiver
{
public:
    virtual ~IMultipleComponentsReceiver() = default;
    virtual void GetComponentNames(QStringList &list) = 0;
    virtual QObject *FindComponentByName(const QString &name) = 0;
};

// The start and the end of a change round.
class IFlowItemsObserver
{
public:
    virtual ~IFlowItemsObserver() = default;
    virtual void StartChangesRound(const TdOPCItemList &itemList) = 0;
    virtual void EndChangesRound(const TdOPCItemList &itemList) = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IZELOPCReceiver, "{792F5C5A-0A21-4495-9D1C-7B949E7AC3FD}")
Q_DECLARE_INTERFACE(quenvaris::runtime::IControlToProperty, "{C8D2FDFA-922A-4563-AB86-5E2DC51FC329}")
Q_DECLARE_INTERFACE(quenvaris::runtime::IMultipleComponentsReceiver,
                    "{8CFE6258-57E2-4DC1-BEAD-48A0D0ECFEC0}")
Q_DECLARE_INTERFACE(quenvaris::runtime::IFlowItemsObserver, "{73160E80-1B6A-4F46-A15A-C0979B9A3AB7}")
