#pragma once

#include "runtime/arduino/RoundStatus.h"
#include "runtime/arduino/Yun.h"
#include "runtime/component/IEditingRestriction.h"
#include "runtime/devices/OPCServerTimer.h"

#include <memory>

namespace quenvaris::runtime {

// An Arduino Yun reached over HTTP: reads every item of every group in each round and builds
// its items from the board's catalogue. Values written to its items are dropped.
class TMyArduinoYun : public TIDEComponentOPCServerTimer, public IEditingRestriction
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IEditingRestriction)
    Q_PROPERTY(QString ServerIP READ ServerIP WRITE SetServerIP)
    Q_CLASSINFO("SHOWININSPECTOR", "ServerIP")
    // The board's HTTP port; empty means 80, and an empty value is not stored.
    Q_PROPERTY(QString Port READ Port WRITE SetPort)

public:
    Q_INVOKABLE TMyArduinoYun();
    ~TMyArduinoYun() override;

    QString ServerIP() const { return fZELArduinoYun->GetServer(); }
    void SetServerIP(const QString &value) { fZELArduinoYun->SetServer(value); }
    QString Port() const { return fZELArduinoYun->GetPort(); }
    void SetPort(const QString &value) { fZELArduinoYun->SetPort(value); }

    // Deactivation does not wait for a request to a board that does not answer.
    void SetActive(bool value) override;
    void MyBeforeDestroy() override;

    // A failed request ends the round, so nothing of it is handed on.
    bool ReadOPCItem(TMyOPCItem *item) override;
    void GetItemDefinitions(TItemDefinitionList &list) override;
    bool IsRealOPCClient() override { return false; }
    QString ServerName() override { return QStringLiteral("Direct Arduino Yun"); }

    bool EditingAllowed(QString &aReason) override;
    // Asks the board for its item list once: a board that does not answer is said at once.
    QString ConnectionProblem() override;

    std::shared_ptr<TZELArduinoYun> transport() const { return fZELArduinoYun; }

private:
    std::shared_ptr<TZELArduinoYun> fZELArduinoYun;
    RoundStatus m_roundStatus;
};

} // namespace quenvaris::runtime
