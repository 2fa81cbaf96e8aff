/*
 * Links a device to one installation and relays its OPC item rounds to it. SetMyInstallation keeps
 * the link lists of both installations in step. notification() drops the pointer when the
 * installation is removed. Each relay method does nothing unless an installation is set and the
 * engine is in run mode, and it forwards only when the installation supports the interface it
 * needs.
 */
#include "CustomDevice.h"

#include "runtime/devices/MyCustomIntallation.h"

namespace quenvaris::runtime {

void TMyCustomDevice::SetMyInstallation(TMyCustomInstallation *value)
{
    if (value == m_installation)
        return;
    // The new installation is linked before the old one is unlinked. Setting the same installation
    // again returns early above, so a device is never added twice.
    if (value)
        value->AddLinked(this);
    if (m_installation)
        m_installation->RemoveLinked(this);
    m_installation = value;
}

void TMyCustomDevice::notification(platform::Component *component, platform::ComponentOperation op)
{
    TZELIDEComponent::notification(component, op);
    // The installation takes this device off its list by itself; only forget it here.
    if (op == platform::ComponentOperation::Remove && m_installation
        && component == static_cast<platform::Component *>(m_installation))
        m_installation = nullptr;
}

void TMyCustomDevice::StartChangesRound(const TdOPCItemList &itemList)
{
    if (!m_installation || !engineRunMode())
        return;
    if (auto *observer = platform::supports<IFlowItemsObserverByDevice>(m_installation))
        observer->StartChangesRound(this, itemList);
}

void TMyCustomDevice::ReceiveOPCItem(TMyOPCItem *item)
{
    if (!m_installation || !engineRunMode())
        return;
    if (auto *installation = platform::supports<IZELCustomInstallation>(m_installation))
        installation->OPCItemChanged(this, item);
}

void TMyCustomDevice::EndChangesRound(const TdOPCItemList &itemList)
{
    if (!m_installation || !engineRunMode())
        return;
    if (auto *observer = platform::supports<IFlowItemsObserverByDevice>(m_installation))
        observer->EndChangesRound(this, itemList);
}

} // namespace quenvaris::runtime
