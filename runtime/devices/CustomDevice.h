/*
 * Declares a component device that points at one installation and implements the OPC receiver,
 * link property, flow observer and custom device interfaces. The constructor calls
 * hearSiblingNotices(), and notification() clears m_installation on the installation's removal
 * notice. The relay methods forward changes to the installation only while a project runs.
 */
#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/devices/MyInstallationLinkProperty.h"
#include "runtime/opc/CustomDeviceI.h"
#include "runtime/opc/IReceiverItem.h"

namespace quenvaris::runtime {

class TMyCustomInstallation;

// A device linked to one installation; while a project runs it relays its change rounds and
// their items to that installation.
class TMyCustomDevice : public TZELIDEComponent,
                        public IZELOPCReceiver,
                        public IMyInstallationLinkProperty,
                        public IFlowItemsObserver,
                        public IZELCustomDevice
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver quenvaris::runtime::IMyInstallationLinkProperty
                     quenvaris::runtime::IFlowItemsObserver quenvaris::runtime::IZELCustomDevice)
    Q_PROPERTY(quenvaris::runtime::TMyCustomInstallation *MyInstallation READ GetMyInstallation
                   WRITE SetMyInstallation)
    Q_CLASSINFO("SHOWININSPECTOR", "MyInstallation")
    Q_MOC_INCLUDE("runtime/devices/MyCustomIntallation.h")

public:
    TMyCustomDevice() { hearSiblingNotices(); }
    // Forwards to the component base so that the interface override and the component share one
    // implementation.
    int GetGUIDSource() override { return TZELIDEComponent::GetGUIDSource(); }
    // The device name is the component's own name.
    QString DeviceName() override { return name(); }

    TMyCustomInstallation *GetMyInstallation() const override { return m_installation; }
    void SetMyInstallation(TMyCustomInstallation *value) override;

    // The relay to the installation, only while a project runs.
    void ReceiveOPCItem(TMyOPCItem *item) override;
    void StartChangesRound(const TdOPCItemList &itemList) override;
    void EndChangesRound(const TdOPCItemList &itemList) override;

protected:
    void notification(platform::Component *component, platform::ComponentOperation op) override;

private:
    // This device does not own the installation. The pointer is null when no installation is
    // linked or after the installation's removal notice.
    TMyCustomInstallation *m_installation = nullptr;
};

} // namespace quenvaris::runtime
