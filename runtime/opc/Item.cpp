/*
 * One device data point. Settings belong to the main thread and notify the owning server when they
 * change, while the reading is set by workers under the item's own lock. Active switches between
 * the server-side activation and a local flag by server kind. Writes go either to the owning
 * device as a sender role or asynchronously through the server connection. The destructor detaches
 * all binding links.
 */
#include "Item.h"

#include "runtime/devices/CustomDeviceI.h"
#include "runtime/opc/GUIItem.h"
#include "runtime/opc/Group.h"
#include "runtime/opc/SenderItemValue.h"
#include "runtime/opc/Server.h"

#include "platform/core/Roles.h"
#include "platform/variant/VariantChangeType.h"
#include "platform/variant/VariantText.h"

#include <stdexcept>

namespace quenvaris::runtime {

using platform::Variant;

TMyOPCItem::TMyOPCItem() = default;

TMyOPCItem::~TMyOPCItem()
{
    // No link may keep referring to an item that is gone.
    const auto links = std::move(m_links);
    for (TdGUIItem *link : links)
        link->m_item = nullptr;
}

void TMyOPCItem::SetItemID(const QString &value)
{
    if (value == m_itemId)
        return;
    m_itemId = value;
    if (TMyOPCServer *server = OwningServer())
        server->itemChanged(this);
}

void TMyOPCItem::SetIsActive(bool value)
{
    // exchange returns the old flag, so the server hears only of a real change.
    if (m_isActive.exchange(value, std::memory_order_relaxed) == value)
        return;
    if (TMyOPCServer *server = OwningServer())
        server->itemChanged(this);
}

void TMyOPCItem::SetCanonicalDatatype(int value)
{
    m_canonicalDatatype.store(value, std::memory_order_relaxed);
}

void TMyOPCItem::SetToDB(bool value)
{
    // SetToDB(true) on an inactive item activates it; SetToDB(false) leaves activation alone.
    fToDB = value;
    if (value && !IsActive())
        SetIsActive(true);
}

bool TMyOPCItem::Active() const
{
    const TMyOPCServer *server = OwningServer();
    // A real OPC DA server uses the server-side activation, everything else the local flag.
    if (server && server->IsRealOPCServer())
        return IsActive();
    return fActive.load(std::memory_order_relaxed);
}

void TMyOPCItem::SetActive(bool value)
{
    const TMyOPCServer *server = OwningServer();
    if (server && server->IsRealOPCServer())
        SetIsActive(value);
    else
        fActive.store(value, std::memory_order_relaxed);
}

void TMyOPCItem::storeValue(const Variant &value)
{
    const int type = CanonicalDatatype();
    // An item whose type the device could not tell takes values as they come.
    if (type == platform::vt::Empty) {
        m_reading.value = value;
        return;
    }
    platform::variantChangeType(m_reading.value, value, platform::VarType(type));
}

Variant TMyOPCItem::Value() const
{
    std::lock_guard lock(m_readingLock);
    return m_reading.value;
}

void TMyOPCItem::SetValue(const Variant &value)
{
    std::lock_guard lock(m_readingLock);
    storeValue(value);
}

int TMyOPCItem::Quality() const
{
    std::lock_guard lock(m_readingLock);
    return m_reading.quality;
}

void TMyOPCItem::SetQuality(int value)
{
    std::lock_guard lock(m_readingLock);
    m_reading.quality = value;
}

double TMyOPCItem::TimeStamp() const
{
    std::lock_guard lock(m_readingLock);
    return m_reading.timeStamp;
}

void TMyOPCItem::SetTimeStamp(double value)
{
    std::lock_guard lock(m_readingLock);
    m_reading.timeStamp = value;
}

TItemReading TMyOPCItem::Reading() const
{
    std::lock_guard lock(m_readingLock);
    return m_reading;
}

void TMyOPCItem::SetReading(const Variant &value, int quality, double timeStamp)
{
    std::lock_guard lock(m_readingLock);
    // Value, quality and time stamp change under one lock, so a reader never sees a new value
    // beside an old quality.
    storeValue(value);
    m_reading.quality = quality;
    m_reading.timeStamp = timeStamp;
}

void TMyOPCItem::MarkRead(int quality, double timeStamp)
{
    std::lock_guard lock(m_readingLock);
    m_reading.quality = quality;
    m_reading.timeStamp = timeStamp;
}

bool TMyOPCItem::BooleanValue() const
{
    return platform::variantToBool(Value());
}

QString TMyOPCItem::ValueStr() const
{
    return platform::valueStr(Value());
}

void TMyOPCItem::SetPropertiesByItemDefinition(const TItemDefinition &definition)
{
    // The definition's type goes to CanonicalDatatype before any value arrives, so later readings
    // convert to it.
    m_itemId = definition.ItemId; // directly: no follow-up on a server
    SetCanonicalDatatype(definition.opctypee);
    fDescription = definition.Description;
    fUnit = definition.TheUnit;
    PinMode = definition.fPinmode;
    // EUType outside 0 to 2, such as 5, is stored as kEUNone.
    const bool knownType = definition.EUType >= kEUNone && definition.EUType <= kEUEnumerated;
    m_euType = knownType ? definition.EUType : kEUNone;
    m_euInfo = definition.EUInfo;
}

TMyOPCGroup *TMyOPCItem::Group() const
{
    auto *items = qobject_cast<TMyOPCItems *>(collection());
    return items ? items->group() : nullptr;
}

TMyOPCServer *TMyOPCItem::OwningServer() const
{
    TMyOPCGroup *group = Group();
    return group ? group->Server() : nullptr;
}

QObject *TMyOPCItem::OwningDevice() const
{
    TMyOPCServer *server = OwningServer();
    return server ? server->OwningDevice() : nullptr;
}

IZELCustomDevice *TMyOPCItem::Device() const
{
    return platform::supports<IZELCustomDevice>(OwningDevice());
}

void TMyOPCItem::SendValueToDevice(const Variant &value)
{
    // A device without the sender role gets nothing.
    if (auto *sender = platform::supports<ISenderItemValue>(OwningDevice()))
        sender->SendItemValue(this, value);
}

void TMyOPCItem::WriteAsync(const Variant &value)
{
    TMyOPCServer *server = OwningServer();
    // An item with no server, or on an unconnected one, raises the "Cannot write Items:" error.
    if (!server || !server->isConnected())
        throw std::runtime_error("Cannot write Items: " + m_itemId.toStdString()
                                 + " (the OPC server is not connected)");
    server->connection()->writeAsync(this, value);
}

} // namespace quenvaris::runtime
