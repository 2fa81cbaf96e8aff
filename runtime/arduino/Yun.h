#pragma once

#include "runtime/arduino/Ethernet.h"

namespace quenvaris::runtime {

// An Arduino Yun: its bridge passes requests under "/arduino/" to the sketch.
class TZELArduinoYun : public TZELArduinoEthernet
{
public:
    QString BaseURL() const override;

protected:
    QString basePath() const override { return QStringLiteral("/arduino/"); }
};

} // namespace quenvaris::runtime
