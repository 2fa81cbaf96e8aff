/*
 * Appends "arduino/" to the Ethernet board's base URL.
 */
#include "Yun.h"

namespace quenvaris::runtime {

QString TZELArduinoYun::BaseURL() const
{
    return TZELArduinoEthernet::BaseURL() + QStringLiteral("arduino/");
}

} // namespace quenvaris::runtime
