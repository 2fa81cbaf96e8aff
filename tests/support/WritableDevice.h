/*
 * A device component owning one TMyOPCServer with a single group "g", into which addItem puts
 * every item. The static read delivers a value to an item with a quality and the current time, as
 * a device's read would, while controls' writes reach SendItemValue, which records each one in
 * written and accepts it. The device reports itself as no real client and takes its name and GUID
 * source from the component.
 */
#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/opc/CustomDeviceI.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/Item.h"
#include "runtime/opc/SenderItemValue.h"
#include "runtime/opc/Server.h"

#include "platform/variant/OleDate.h"

#include <vector>

namespace quenvaris::testing {

// A device whose items take values as they come and which records what controls write to it.
class WritableDevice : public runtime::TZELIDEComponent,
                       public runtime::IOPCServerHost,
                       public runtime::IZELCustomDevice,
                       public runtime::ISenderItemValue
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IOPCServerHost quenvaris::runtime::IZELCustomDevice
                     quenvaris::runtime::ISenderItemValue)

public:
    Q_INVOKABLE WritableDevice() = default;

    // The group must exist before addItem is called, so initialize has to run first; it is created
    // only once, here.
    void initialize(platform::Component *owner) override
    {
        TZELIDEComponent::initialize(owner);
        server = platform::createComponent<runtime::TMyOPCServer>(this);
        group = server->OPCGroups()->Add(QStringLiteral("g"));
    }
    bool IsRealOPCClient() override { return false; }
    // Forwards to the component's own GUID source unchanged.
    int GetGUIDSource() override { return TZELIDEComponent::GetGUIDSource(); }
    // The device's name is the component name set on it.
    QString DeviceName() override { return name(); }
    bool SendItemValue(runtime::TMyOPCItem *item, const platform::Variant &value) override
    {
        written.push_back({item, value});
        return true;
    }

    // An empty unit, the default, still calls SetTheUnit, so the item's unit is set to empty.
    runtime::TMyOPCItem *addItem(const QString &id, const QString &unit = {})
    {
        runtime::TMyOPCItem *item = group->OPCItems()->AddItem(id);
        item->SetTheUnit(unit);
        return item;
    }
    // A read that delivered the value, as devices report it.
    static void read(runtime::TMyOPCItem *item,
                     const platform::Variant &value,
                     int quality = runtime::kQualityGood)
    {
        // The timestamp is taken at the moment of the call, so every read counts as fresh.
        item->SetReading(value, quality, platform::oleNow());
    }

    runtime::TMyOPCServer *server = nullptr;
    runtime::TMyOPCGroup *group = nullptr;
    // Writes in call order; each write is accepted with true.
    std::vector<std::pair<runtime::TMyOPCItem *, platform::Variant>> written;
};

} // namespace quenvaris::testing
