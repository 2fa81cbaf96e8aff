#pragma once

#include "runtime/component/MyIDEComponent.h"
#include "runtime/devices/DatabaseConnection.h"
#include "runtime/devices/MyCustomDBConnectionI.h"

#include "platform/core/Multicast.h"

namespace quenvaris::runtime {

using TMyCustomDBConnectionConnectedEvent = platform::Multicast<IZELCustomDBConnection *>;
using TMyCustomDBConnectionDisconnectedEvent = platform::Multicast<IZELCustomDBConnection *>;

// Base of components that store the items installations hand them. It connects when it is
// loaded in a run and reports its progress as status texts; what is stored, and whether a
// connect request may open the connection, is the subclass's.
class TMyCustomDBConnection : public TZELIDEComponent, public IZELCustomDBConnection
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELCustomDBConnection)
    Q_PROPERTY(bool Connected READ GetConnected WRITE SetConnected)
    Q_CLASSINFO("SHOWININSPECTOR", "Connected")

public:
    TMyCustomDBConnection();
    ~TMyCustomDBConnection() override;

    void loaded() override;

    bool GetConnected() override { return fADConnection->isOpen(); }
    // Closes, or opens when CanConnect allows, then raises OnConnected or OnDisconnected by the
    // resulting state. While the form is read the request is only recorded: Loaded decides.
    void SetConnected(bool value) override;

    DatabaseConnection *ADConnection() const { return fADConnection.get(); }
    DatabaseConnection *GetADConnection() override { return fADConnection.get(); }
    QString GetValue(const QString &name) override { return fADConnection->value(name); }

    TMyCustomDBConnectionConnectedEvent &OnConnected() { return fOnConnectedEvent; }
    TMyCustomDBConnectionDisconnectedEvent &OnDisconnected() { return fOnDisconnectedEvent; }

    virtual void CheckDBStructure();
    void StoreOPCItem(IZELCustomInstallation *installation, IZELCustomDevice *device,
                      TMyOPCItem *item) override;
    // Whether a connect request may open the connection; no by default.
    virtual bool CanConnect() { return false; }

private:
    void connectInRun();

    TMyCustomDBConnectionConnectedEvent fOnConnectedEvent;
    TMyCustomDBConnectionDisconnectedEvent fOnDisconnectedEvent;
    std::unique_ptr<DatabaseConnection> fADConnection;
};

} // namespace quenvaris::runtime
