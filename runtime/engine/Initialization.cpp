#include "Initialization.h"

#include "runtime/engine/EventTable.h"

#include "platform/core/FormatSettings.h"

#include <QLocale>

namespace quenvaris::runtime {

void initializeRuntime()
{
    platform::setDecimalSeparator(QLocale::system().decimalPoint().front());
    registerEventTable();
}

} // namespace quenvaris::runtime
