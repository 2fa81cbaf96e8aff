#pragma once

#include "runtime/devices/MyCustomIDEOPCServer.h"

namespace quenvaris::runtime {

// A client of the OPC DA server for Arduino boards. It takes no writes: values that controls
// write to its items are dropped.
class TMyArduinoOPCServer : public TIDEComponentOPCServerCustom
{
    Q_OBJECT

public:
    Q_INVOKABLE TMyArduinoOPCServer() = default;

    QString ServerName() override { return QStringLiteral("ArduinoOPCServer.1"); }
};

} // namespace quenvaris::runtime
