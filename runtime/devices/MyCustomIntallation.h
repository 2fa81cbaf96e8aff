#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/devices/MyCustomIntallationI.h"
#include "runtime/opc/CustomDeviceI.h"

#include "platform/core/Multicast.h"

#include <QPointer>

namespace quenvaris::runtime {

class TMyCustomDBConnection;
class TMyOPCItem;

using TOPCItemChangedEvent = platform::Multicast<TMyOPCItem *>;
using TStartChangesRound = platform::Multicast<IZELCustomDevice *, const TdOPCItemList &>;
using TEndChangesRound = platform::Multicast<IZELCustomDevice *, const TdOPCItemList &>;

// Gathers the devices (and live trees) linked to it; while a project runs, hands the items of
// their rounds marked ToDB to its database connection and announces every round and item.
class TMyCustomInstallation : public TZELIDEComponent,
                              public IFlowItemsObserverByDevice,
                              public IZELCustomInstallation
{
    Q_OBJECT
    Q_INTERFACES(
        quenvaris::runtime::IFlowItemsObserverByDevice quenvaris::runtime::IZELCustomInstallation)
    Q_PROPERTY(quenvaris::runtime::TMyCustomDBConnection *MyDataBaseConnection READ
                   MyDataBaseConnection WRITE SetMyDataBaseConnection)
    Q_CLASSINFO("SHOWININSPECTOR", "MyDataBaseConnection")
    Q_MOC_INCLUDE("runtime/devices/MyCustomDBConnection.h")

public:
    TMyCustomInstallation();
    ~TMyCustomInstallation() override;

    int GetGUIDSource() override { return TZELIDEComponent::GetGUIDSource(); }

    // A connection that is destroyed is dropped here by itself.
    TMyCustomDBConnection *MyDataBaseConnection() const;
    void SetMyDataBaseConnection(TMyCustomDBConnection *value);

    TOPCItemChangedEvent &OnOPCItemChangedEvent() { return fOnOPCItemChangedEvent; }
    TStartChangesRound &OnStartChangesRound() { return fOnStartChangesRoundEvent; }
    TEndChangesRound &OnEndChangesRound() { return fOnEndChangesRoundEvent; }

    virtual void OPCItemChanged(IZELCustomDevice *aDevice, TMyOPCItem *item) override;
    QString InstallationName() override { return name(); }
    TLinkedComponents &GetLinkedtome() override { return fLinkedtome; }
    void SetLinkedtome(const TLinkedComponents &value) override;
    int LinkedDevicesCount() override;
    int DevicesLinked() const { return int(fLinkedtome.size()); }

    void StartChangesRound(IZELCustomDevice *aDevice, const TdOPCItemList &itemList) override;
    void EndChangesRound(IZELCustomDevice *aDevice, const TdOPCItemList &itemList) override;

    // Used by the MyInstallation setters of the linked components: each is listed at most
    // once and leaves the list when it is destroyed, whichever form owns it.
    void AddLinked(platform::Component *component);
    void RemoveLinked(platform::Component *component);

protected:
    void notification(platform::Component *component, platform::ComponentOperation op) override;

private:
    QPointer<TMyCustomDBConnection> fMyCustomDBConnection;
    TOPCItemChangedEvent fOnOPCItemChangedEvent;
    TStartChangesRound fOnStartChangesRoundEvent;
    TEndChangesRound fOnEndChangesRoundEvent;
    TLinkedComponents fLinkedtome;
};

} // namespace quenvaris::runtime
