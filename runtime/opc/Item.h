#pragma once

#include "runtime/opc/ItemDefinition.h"

#include "platform/core/Collection.h"
#include "platform/variant/Variant.h"

#include <QList>

#include <atomic>
#include <mutex>

namespace quenvaris::runtime {

class IZELCustomDevice;
class TdGUIItem;
class TMyOPCGroup;
class TMyOPCServer;

// What a read delivers: value, quality and time stamp, always set and read as one.
struct TItemReading
{
    platform::Variant value;
    int quality = kQualityBad;
    double timeStamp = 0; // OLE Automation date
};

// One data point of a device. Read rounds set its reading on a worker thread while the main
// thread reads it, so the reading is guarded by a lock of the item's own and the activation
// flags are atomic; everything else belongs to the main thread.
class TMyOPCItem : public platform::TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString ItemID READ ItemID WRITE SetItemID)
    Q_PROPERTY(QString AccessPath READ AccessPath WRITE SetAccessPath)
    Q_CLASSINFO("Default.AccessPath", "")
    Q_PROPERTY(bool IsActive READ IsActive WRITE SetIsActive)
    Q_PROPERTY(int RequestDatatype READ RequestDatatype WRITE SetRequestDatatype)
    Q_PROPERTY(int CanonicalDatatype READ CanonicalDatatype WRITE SetCanonicalDatatype)
    Q_PROPERTY(bool ToDB READ ToDB WRITE SetToDB)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString TheUnit READ TheUnit WRITE SetTheUnit)
    Q_CLASSINFO("Default.TheUnit", "")
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_CLASSINFO("Default.Description", "")

public:
    Q_INVOKABLE TMyOPCItem();
    ~TMyOPCItem() override;

    QString ItemID() const { return m_itemId; }
    // The setter of the OPC client: on an active real server the item follows its new id there.
    void SetItemID(const QString &value);
    QString AccessPath() const { return m_accessPath; }
    void SetAccessPath(const QString &value) { m_accessPath = value; }
    int RequestDatatype() const { return m_requestDatatype; }
    void SetRequestDatatype(int value) { m_requestDatatype = value; }

    // The activation that a real OPC DA server honours.
    bool IsActive() const { return m_isActive.load(std::memory_order_relaxed); }
    void SetIsActive(bool value);

    int CanonicalDatatype() const { return m_canonicalDatatype.load(std::memory_order_relaxed); }
    void SetCanonicalDatatype(int value);
    bool ToDB() const { return fToDB; }
    void SetToDB(bool value);
    // IsActive for an item of a real OPC DA server, else the item's own flag.
    bool Active() const;
    void SetActive(bool value);
    QString TheUnit() const { return fUnit; }
    void SetTheUnit(const QString &value) { fUnit = value; }
    QString Description() const { return fDescription; }
    void SetDescription(const QString &value) { fDescription = value; }

    TPinMode PinMode = pmUnknown;
    int EUType() const { return m_euType; }
    platform::Variant EUInfo() const { return m_euInfo; }

    // The reading, guarded. Value setters convert to CanonicalDatatype; a value that does not
    // convert leaves the previous one (the quality and time stamp given beside it still apply).
    platform::Variant Value() const;
    void SetValue(const platform::Variant &value);
    int Quality() const;
    void SetQuality(int value);
    double TimeStamp() const;
    void SetTimeStamp(double value);
    TItemReading Reading() const;
    void SetReading(const platform::Variant &value, int quality, double timeStamp);
    // A read that found no new value: quality and time stamp only.
    void MarkRead(int quality, double timeStamp);

    bool BooleanValue() const;
    QString ValueStr() const;

    void SetPropertiesByItemDefinition(const TItemDefinition &definition);

    // The owning device's role, or none; the write hands the value to the owning device.
    IZELCustomDevice *Device() const;
    void SendValueToDevice(const platform::Variant &value);
    // The OPC client's asynchronous write of this item on its server, with no quality and no
    // time stamp: returns before the server has written, and the item's value changes when the
    // server reports it back. A refused write, or an item on no connected server, raises an
    // error whose text begins "Cannot write Items:".
    void WriteAsync(const platform::Variant &value);

    TMyOPCGroup *Group() const;
    TMyOPCServer *OwningServer() const;
    QObject *OwningDevice() const;

    // The binding links resolved to this item, in the order they were resolved.
    const QList<TdGUIItem *> &links() const { return m_links; }

private:
    friend class TdGUIItem;
    // Stores the converted value; the caller holds the lock.
    void storeValue(const platform::Variant &value);

    QString m_itemId;
    QString m_accessPath;
    int m_requestDatatype = 0;
    std::atomic<bool> m_isActive{true};
    std::atomic<int> m_canonicalDatatype{0};
    bool fToDB = false;
    std::atomic<bool> fActive{true};
    QString fDescription;
    QString fUnit;
    int m_euType = kEUNone;
    platform::Variant m_euInfo;

    mutable std::mutex m_readingLock;
    TItemReading m_reading;

    QList<TdGUIItem *> m_links;
};

} // namespace quenvaris::runtime
