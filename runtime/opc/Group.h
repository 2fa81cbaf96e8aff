#pragma once

#include "runtime/opc/Item.h"

#include "platform/core/Collection.h"

namespace quenvaris::runtime {

class TMyOPCGroup;
class TMyOPCServer;

// A group's item collection.
class TMyOPCItems : public platform::TCollection
{
    Q_OBJECT

public:
    explicit TMyOPCItems(TMyOPCGroup *group);

    TMyOPCGroup *group() const;
    int Count() const { return count(); }
    TMyOPCItem *GetItem(int index) const { return itemAs<TMyOPCItem>(index); }
    // Creates an item with that id; on an active real server the item is added there too.
    TMyOPCItem *AddItem(const QString &itemId, bool flag = false);
    // The first item whose id equals itemId exactly, or none.
    TMyOPCItem *FindOPCItem(const QString &itemId) const;
    // Removes one item, after its device's read rounds have let go of it.
    void Remove(TMyOPCItem *item);
};

// The settings a group gives its new items ("DefaultItem.IsActive = True" in form files).
class TdOPCDefaultItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool IsActive READ IsActive WRITE SetIsActive)
    Q_CLASSINFO("Default.IsActive", "True")
    Q_PROPERTY(QString AccessPath READ AccessPath WRITE SetAccessPath)
    Q_PROPERTY(int RequestDatatype READ RequestDatatype WRITE SetRequestDatatype)
    Q_CLASSINFO("Default.RequestDatatype", "0")

public:
    explicit TdOPCDefaultItem(QObject *parent)
        : QObject(parent)
    {}
    bool IsActive() const { return m_isActive; }
    void SetIsActive(bool value) { m_isActive = value; }
    QString AccessPath() const { return m_accessPath; }
    void SetAccessPath(const QString &value) { m_accessPath = value; }
    int RequestDatatype() const { return m_requestDatatype; }
    void SetRequestDatatype(int value) { m_requestDatatype = value; }

private:
    bool m_isActive = true;
    QString m_accessPath;
    int m_requestDatatype = 0;
};

// A named group of items.
class TMyOPCGroup : public platform::TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(bool IsActive READ IsActive WRITE SetIsActive)
    Q_PROPERTY(int UpdateRate READ UpdateRate WRITE SetUpdateRate)
    Q_PROPERTY(double DeadBand READ DeadBand WRITE SetDeadBand)
    Q_CLASSINFO("Default.DeadBand", "0")
    Q_PROPERTY(int LocaleId READ LocaleId WRITE SetLocaleId)
    Q_CLASSINFO("Default.LocaleId", "0")
    Q_PROPERTY(int TimeBias READ TimeBias WRITE SetTimeBias)
    Q_CLASSINFO("Default.TimeBias", "0")
    Q_PROPERTY(quenvaris::runtime::TdOPCDefaultItem *DefaultItem READ DefaultItem)
    Q_PROPERTY(quenvaris::runtime::TMyOPCItems *OPCItems READ OPCItems)
    Q_PROPERTY(int XMLHoldtime READ XMLHoldtime WRITE SetXMLHoldtime)
    Q_CLASSINFO("Default.XMLHoldtime", "0")
    Q_PROPERTY(int XMLWaittime READ XMLWaittime WRITE SetXMLWaittime)
    Q_CLASSINFO("Default.XMLWaittime", "0")
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("Default.Tag", "0")

public:
    Q_INVOKABLE TMyOPCGroup();

    QString Name() const { return m_name; }
    void SetName(const QString &value) { m_name = value; }
    bool IsActive() const { return m_isActive; }
    // On an active real server the group follows its new activation and rate there.
    void SetIsActive(bool value);
    // The rate an OPC DA server applies; polling devices read at their own rate.
    int UpdateRate() const { return m_updateRate; }
    void SetUpdateRate(int value);
    double DeadBand() const { return m_deadBand; }
    void SetDeadBand(double value) { m_deadBand = value; }
    int LocaleId() const { return m_localeId; }
    void SetLocaleId(int value) { m_localeId = value; }
    int TimeBias() const { return m_timeBias; }
    void SetTimeBias(int value) { m_timeBias = value; }
    TdOPCDefaultItem *DefaultItem() const { return m_defaultItem; }
    TMyOPCItems *OPCItems() const { return m_items; }
    int XMLHoldtime() const { return m_xmlHoldtime; }
    void SetXMLHoldtime(int value) { m_xmlHoldtime = value; }
    int XMLWaittime() const { return m_xmlWaittime; }
    void SetXMLWaittime(int value) { m_xmlWaittime = value; }
    int Tag() const { return m_tag; }
    void SetTag(int value) { m_tag = value; }

    TMyOPCServer *Server() const;
    QString displayName() const override { return m_name; }

private:
    QString m_name;
    bool m_isActive = true;
    int m_updateRate = 1000;
    double m_deadBand = 0;
    int m_localeId = 0;
    int m_timeBias = 0;
    int m_xmlHoldtime = 0;
    int m_xmlWaittime = 0;
    int m_tag = 0;
    TdOPCDefaultItem *m_defaultItem;
    TMyOPCItems *m_items;
};

} // namespace quenvaris::runtime
