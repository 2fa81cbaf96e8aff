/*
 * Prepares the process before its first window: registers the MQTT property editors, then takes
 * the system locale's decimal separator for number formatting.
 */
#include "Initialization.h"

#include "runtime/editors/MQTTPropertyEditors.h"

#include "platform/core/FormatSettings.h"

#include <QLocale>

namespace quenvaris::runtime {

void initializeRuntime()
{
    registerMQTTPropertyEditors();
    platform::setDecimalSeparator(QLocale::system().decimalPoint().front());
}

} // namespace quenvaris::runtime
