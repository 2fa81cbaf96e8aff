#pragma once

#include "runtime/arduino/RoundStatus.h"
#include "runtime/arduino/Serial.h"
#include "runtime/devices/OPCServerTimer.h"
#include "runtime/opc/SenderItemValue.h"

#include <memory>

namespace quenvaris::runtime {

// A board on a serial port: reads every item of every group in each round, builds its items
// from the board's catalogue and writes the values that controls set on its items. The port
// is open exactly while the device is active.
class TMySerialArduino : public TIDEComponentOPCServerTimer, public ISenderItemValue
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::ISenderItemValue)
    Q_PROPERTY(QString Port READ Port WRITE SetPort)
    Q_CLASSINFO("SHOWININSPECTOR", "Port")

public:
    Q_INVOKABLE TMySerialArduino();
    ~TMySerialArduino() override;

    QString Port() const { return fZELArduinoSerial->Port(); }
    // Moves an open connection to the new port without deactivating the device.
    void SetPort(const QString &value);

    // Whether the port is open, not whether the device was asked to be active.
    bool GetActive() override { return fZELArduinoSerial->Connected(); }
    void SetActive(bool value) override;
    void loaded() override;

    bool ReadOPCItem(TMyOPCItem *item) override;
    void GetItemDefinitions(TItemDefinitionList &list) override;
    bool IsRealOPCClient() override { return false; }
    QString ServerName() override { return QStringLiteral("Direct Arduino Serial"); }
    // Booleans travel as 1 and 0; the item shows the new value after the next read.
    bool SendItemValue(TMyOPCItem *item, const platform::Variant &value) override;

    std::shared_ptr<TZELArduinoSerial> link() const { return fZELArduinoSerial; }

private:
    QString portStatus(const QString &detail);
    void openLink();

    bool fActive = false;
    std::shared_ptr<TZELArduinoSerial> fZELArduinoSerial;
    RoundStatus m_roundStatus;
};

} // namespace quenvaris::runtime
