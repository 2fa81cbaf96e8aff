/*
 * Relays the rounds and item changes of linked devices. Every changed item is announced, and those
 * marked ToDB are first handed to the database connection while it still exists. The list of
 * linked components holds no duplicates or nulls. Each entry is watched by free notification, so a
 * destroyed component drops out of the list.
 */
#include "MyCustomIntallation.h"

#include "runtime/devices/MyCustomDBConnection.h"
#include "runtime/opc/Item.h"

namespace quenvaris::runtime {

TMyCustomInstallation::TMyCustomInstallation()
{
    hearSiblingNotices();
}

TMyCustomInstallation::~TMyCustomInstallation() = default;

TMyCustomDBConnection *TMyCustomInstallation::MyDataBaseConnection() const
{
    return fMyCustomDBConnection.data();
}

void TMyCustomInstallation::SetMyDataBaseConnection(TMyCustomDBConnection *value)
{
    fMyCustomDBConnection = value;
}

void TMyCustomInstallation::OPCItemChanged(IZELCustomDevice *aDevice, TMyOPCItem *item)
{
    // The QPointer is null once the connection is destroyed, and a connection without the
    // interface is skipped. The event fires in every case.
    if (item->ToDB() && fMyCustomDBConnection) {
        if (auto *db = platform::supports<IZELCustomDBConnection>(fMyCustomDBConnection.data()))
            db->StoreOPCItem(this, aDevice, item);
    }
    fOnOPCItemChangedEvent.invoke(item);
}

void TMyCustomInstallation::StartChangesRound(IZELCustomDevice *aDevice,
                                              const TdOPCItemList &itemList)
{
    fOnStartChangesRoundEvent.invoke(aDevice, itemList);
}

void TMyCustomInstallation::EndChangesRound(IZELCustomDevice *aDevice,
                                            const TdOPCItemList &itemList)
{
    fOnEndChangesRoundEvent.invoke(aDevice, itemList);
}

void TMyCustomInstallation::SetLinkedtome(const TLinkedComponents &value)
{
    // Notifications for the old entries are dropped before the list is replaced. AddLinked then
    // filters the new list, so {A, A, null} becomes {A}.
    for (platform::Component *c : std::as_const(fLinkedtome))
        removeFreeNotification(c);
    fLinkedtome.clear();
    for (platform::Component *c : value)
        AddLinked(c);
}

int TMyCustomInstallation::LinkedDevicesCount()
{
    int count = 0;
    for (platform::Component *c : std::as_const(fLinkedtome)) {
        // Only components that support the device interface are counted; DevicesLinked counts
        // every entry.
        if (platform::supports<IZELCustomDevice>(c->object()))
            ++count;
    }
    return count;
}

void TMyCustomInstallation::AddLinked(platform::Component *component)
{
    if (!component || fLinkedtome.contains(component))
        return;
    fLinkedtome.append(component);
    freeNotification(component);
}

void TMyCustomInstallation::RemoveLinked(platform::Component *component)
{
    // The free notification is removed only if the component was listed.
    if (fLinkedtome.removeOne(component))
        removeFreeNotification(component);
}

void TMyCustomInstallation::notification(platform::Component *component,
                                         platform::ComponentOperation op)
{
    TZELIDEComponent::notification(component, op);
    // A destroyed component leaves the list, so no dangling pointer stays behind.
    if (op == platform::ComponentOperation::Remove)
        fLinkedtome.removeOne(component);
}

} // namespace quenvaris::runtime
