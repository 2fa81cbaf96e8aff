#pragma once

#include "runtime/opc/Server.h"

#include <QObject>
#include <QString>

namespace quenvaris::runtime {

class TdGUIItem;
class TMyOPCGroups;
class TMyOPCItem;

// A device's server object and groups as the design-time editors work on them.
class IZELCustomOPCDispatcher
{
public:
    virtual ~IZELCustomOPCDispatcher() = default;
    virtual QString ServerName() = 0;
    virtual int GroupCount() = 0;
    virtual TMyOPCGroups *GetOPCGroups() = 0;
    virtual bool GetActive() = 0;
    virtual void SetActive(bool value) = 0;
    virtual void WizardBuildOPCMap() = 0;
    virtual void SetOPCServer(TMyOPCServer *value) = 0;
    virtual TMyOPCServer *GetOPCServer() = 0;
    virtual TMyOnOPCDataChangeEvent GetOnMyDatachange() = 0;
    virtual void SetOnMyDatachange(TMyOnOPCDataChangeEvent value) = 0;
    virtual TdGUIItem *AddGUIItem(TMyOPCItem *item, QObject *control, const QString &propName) = 0;
    virtual void DeleteGUIItem(QObject *control, const QString &propName) = 0;
    // After the device was asked to connect: why it does not reach its peer, or nothing when it
    // does or cannot tell yet. It may take one exchange with the peer, within the device's
    // time-outs.
    virtual QString ConnectionProblem() { return {}; }
    // Whether the device reaches its peer now. A device that connects in the background is
    // active some time before it is connected, or without ever being.
    virtual bool Connected() { return GetActive(); }
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::IZELCustomOPCDispatcher,
                    "{BF457F61-0F94-49CE-9D17-A82283F5FD6A}")
