#pragma once

#include "runtime/devices/CustomDevice.h"
#include "runtime/opc/Dispatcher.h"
#include "runtime/opc/ItemDefinition.h"
#include "runtime/opc/MyOPCGUIUnit.h"
#include "runtime/opc/Server.h"

namespace quenvaris::runtime {

// A device with its OPC server object and binding object: activation at design time and in a
// run, and the item map built from the device's catalogue or a real server's address space.
class TIDEComponentOPCServerCustom : public TMyCustomDevice,
                                     public IZELCustomOPCDispatcher,
                                     public IOPCServerHost
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELCustomOPCDispatcher quenvaris::runtime::IOPCServerHost)
    Q_PROPERTY(bool ActivateOnDesign READ GetActivateOnDesign WRITE SetActivateOnDesign)
    Q_PROPERTY(bool AutoActivateOnRun READ AutoActivateOnRun WRITE SetAutoActivateOnRun)
    Q_PROPERTY(quenvaris::runtime::TMyOPCServer *OPCServer READ GetOPCServer)
    Q_CLASSINFO("HIDEININSPECTOR", "OPCServer")
    Q_PROPERTY(quenvaris::runtime::TMyOPCGui *OPCGUI READ OPCGUI)
    Q_CLASSINFO("HIDEININSPECTOR", "OPCGUI")

public:
    void initialize(platform::Component *owner) override;
    void loaded() override;

    // The server object's Active here; the polling base keeps a flag of its own.
    bool GetActive() override;
    // Activation failures become the status text "<Name> opc server <ServerName> not found".
    void SetActive(bool value) override;
    // Activates at once. A failure to connect reaches the caller, except while the form file
    // is read: then it becomes the status text, as with SetActive.
    virtual void SetActivateOnDesign(bool value);
    virtual bool GetActivateOnDesign() { return fActivateOnDesign; }
    bool AutoActivateOnRun() const { return fAutoActivate; }
    void SetAutoActivateOnRun(bool value) { fAutoActivate = value; }

    // Reads one item now; true puts it into the round's list. Called by read rounds only.
    virtual bool ReadOPCItem(TMyOPCItem *item);
    // Appends the device's item catalogue.
    virtual void GetItemDefinitions(TItemDefinitionList &list);
    bool IsRealOPCClient() override { return true; }
    // The server's program identifier, or the device's own name for its server object.
    QString ServerName() override = 0;

    TMyOPCGui *OPCGUI() const { return fOPCGui; }
    TMyOPCGroups *OPCGroups() const { return fOPCServer->OPCGroups(); }
    QStringList Browser() const { return fOPCServer->Browse(); }

    // IZELCustomOPCDispatcher
    int GroupCount() override { return fOPCServer->GroupCount(); }
    TMyOPCGroups *GetOPCGroups() override { return OPCGroups(); }
    void WizardBuildOPCMap() override;
    void SetOPCServer(TMyOPCServer *value) override { fOPCServer = value; }
    TMyOPCServer *GetOPCServer() override { return fOPCServer; }
    TMyOnOPCDataChangeEvent GetOnMyDatachange() override { return fOPCServer->OnMyDatachange(); }
    void SetOnMyDatachange(TMyOnOPCDataChangeEvent value) override;
    TdGUIItem *AddGUIItem(TMyOPCItem *item, QObject *control, const QString &propName) override;
    void DeleteGUIItem(QObject *control, const QString &propName) override;
    // While the device is not active: why its last activation failed.
    QString ConnectionProblem() override;

protected:
    void setConnectionProblem(const QString &text) { fConnectionProblem = text; }
    QString lastConnectionProblem() const { return fConnectionProblem; }
    // Before the item map is rebuilt; the polling base waits for its read round here.
    virtual void waitForReadRounds() {}

private:
    void reportServerNotFound();

    bool fAutoActivate = true;
    bool fActivateOnDesign = false;
    TMyOPCServer *fOPCServer = nullptr;
    TMyOPCGui *fOPCGui = nullptr;
    QString fConnectionProblem;
};

} // namespace quenvaris::runtime
