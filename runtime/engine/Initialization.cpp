#include "Initialization.h"

#include "platform/core/FormatSettings.h"

#include <QLocale>

namespace quenvaris::runtime {

void initializeRuntime()
{
    platform::setDecimalSeparator(QLocale::system().decimalPoint().front());
}

} // namespace quenvaris::runtime
