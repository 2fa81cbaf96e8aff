#pragma once

#include "runtime/opc/Connection.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/ItemList.h"

#include "platform/core/Component.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace quenvaris::runtime {

using TMyOnOPCDataChangeEvent = std::function<void(QObject *sender, const TMyOPCItemList &list)>;

// What the server object asks of the device that owns it.
class IOPCServerHost
{
public:
    virtual ~IOPCServerHost() = default;
    // True when a real OPC DA server stands behind the device.
    virtual bool IsRealOPCClient() = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IOPCServerHost, "quenvaris.runtime.IOPCServerHost")

namespace quenvaris::runtime {

// A device's OPC server object: its groups and items, its connection, and the fan-out of every
// change round to the device, its installation (through the device) and the bound controls.
class TMyOPCServer : public platform::TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString ServerName READ ServerName WRITE SetServerName)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(quenvaris::runtime::TMyOPCGroups *OPCGroups READ OPCGroups)
    Q_PROPERTY(int ConnectDelay READ ConnectDelay WRITE SetConnectDelay)
    Q_CLASSINFO("Default.ConnectDelay", "300")
    Q_PROPERTY(int Protocol READ Protocol WRITE SetProtocol)
    Q_CLASSINFO("Default.Protocol", "0")
    Q_PROPERTY(QStringList Params READ Params WRITE SetParams)
    Q_PROPERTY(QString ClientName READ ClientName WRITE SetClientName)
    Q_CLASSINFO("Default.ClientName", "")
    Q_PROPERTY(QString ComputerName READ ComputerName WRITE SetComputerName)
    Q_CLASSINFO("Default.ComputerName", "")
    Q_PROPERTY(int KeepAlive READ KeepAlive WRITE SetKeepAlive)
    Q_CLASSINFO("Default.KeepAlive", "0")

public:
    Q_INVOKABLE TMyOPCServer();
    ~TMyOPCServer() override;

    void initialize(platform::Component *owner) override;
    void loaded() override;
    bool isPropertyStored(const char *propertyName) const override;

    QString ServerName() const { return m_serverName; }
    // Outside loading, a new name first deactivates the server object.
    void SetServerName(const QString &value);
    bool Active() const { return m_active; }
    // Connects (through the device's connection choice) and creates every group and item on
    // the connection; a failure is raised to the caller. While loading it only records.
    void SetActive(bool value);
    TMyOPCGroups *OPCGroups() const { return m_groups; }
    int GroupCount() const { return m_groups->count(); }
    int ConnectDelay() const { return m_connectDelay; }
    void SetConnectDelay(int value) { m_connectDelay = value; }
    int Protocol() const { return m_protocol; }
    void SetProtocol(int value) { m_protocol = value; }
    QStringList Params() const { return m_params; }
    void SetParams(const QStringList &value) { m_params = value; }
    QString ClientName() const { return m_clientName; }
    void SetClientName(const QString &value) { m_clientName = value; }
    QString ComputerName() const { return m_computerName; }
    void SetComputerName(const QString &value) { m_computerName = value; }
    int KeepAlive() const { return m_keepAlive; }
    void SetKeepAlive(int value) { m_keepAlive = value; }

    // The owning device's IsRealOPCClient.
    bool IsRealOPCServer() const;
    QObject *OwningDevice() const;
    // Item ids of a flat browse of the connected server.
    QStringList Browse() const;

    TMyOnOPCDataChangeEvent OnMyDatachange() const { return FOnInternalDatachange; }
    void SetOnMyDatachange(TMyOnOPCDataChangeEvent value);

    // A round of a polling device, handed over on the main thread.
    void ArtificialOPCItemChange(const TMyOPCItemList &list);
    // The fan-out of a change round (main thread). A receiver that throws does not stop the
    // round: the rest is delivered and the first failure becomes the device's status text.
    void DataChange(QObject *sender, const TMyOPCItemList &list);

    bool HasToPropagate(const TMyOPCItem *item) const;

    // The connection while active.
    bool isConnected() const { return m_active && m_connection; }
    OPCConnection *connection() const { return m_connection.get(); }
    void itemChanged(TMyOPCItem *item);
    void groupChanged(TMyOPCGroup *group);

    // Called before groups or items are removed: a polling device waits here for its read
    // round. Removal during a fan-out of this server is refused (it would pull items from
    // under the round).
    void setRemovalGuard(std::function<void()> guard) { m_removalGuard = std::move(guard); }
    void prepareRemoval();

protected:
    void beforeDestruction() override;

private:
    void deactivate();
    void reportRoundFailure(const QString &text);

    QString m_serverName;
    bool m_active = false;
    bool m_activeWhenLoaded = false;
    TMyOPCGroups *m_groups;
    int m_connectDelay = 300;
    int m_protocol = 0;
    QStringList m_params;
    QString m_clientName;
    QString m_computerName;
    int m_keepAlive = 0;
    IOPCServerHost *m_host = nullptr;
    std::unique_ptr<OPCConnection> m_connection;
    TMyOnOPCDataChangeEvent FOnInternalDatachange;
    std::function<void()> m_removalGuard;
    int m_fanOutDepth = 0;
};

} // namespace quenvaris::runtime
