/*
 * Default bodies for the transport operations, each throwing an ArduinoError that names the
 * operation. Also helpers that turn the boards' numeric catalogue codes into access rights,
 * variant types and item definitions.
 */
#include "Arduino.h"

namespace quenvaris::runtime {

namespace {

// Never returns, so the overrides below need no return statement.
[[noreturn]] void notCarried(const char *operation)
{
    throw ArduinoError(QStringLiteral("This board transport has no %1")
                           .arg(QLatin1String(operation)));
}

} // namespace

bool TZELGenericArduinoProtocol::GetArduinoFrame(QString &)
{
    notCarried("GetArduinoFrame");
}

bool TZELGenericArduinoProtocol::WriteOPCItemValue(const QString &, const platform::Variant &)
{
    notCarried("WriteOPCItemValue");
}

void TZELGenericArduinoProtocol::SendOPCItemName(const QString &)
{
    notCarried("SendOPCItemName");
}

TAccessRights arduinoAccessRights(qint64 code)
{
    switch (code) {
    case 0: return accessRights({iaRead});
    case 1: return accessRights({iaWrite});
    case 2: return accessRights({iaRead, iaWrite});
    // An unknown code gives no access rights (0) instead of an error.
    default: return 0;
    }
}

quint16 arduinoVarType(qint64 code)
{
    switch (code) {
    case 0: return platform::vt::Bool;
    case 1: return platform::vt::UI1;
    case 2: return platform::vt::I4;
    case 3: return platform::vt::R8;
    // Example: code 4 gives an empty type rather than failing.
    default: return platform::vt::Empty;
    }
}

TItemDefinition arduinoItemDefinition(const QString &name, TAccessRights rights, quint16 varType)
{
    TItemDefinition definition;
    definition.ItemId = name;
    definition.opcarr = rights;
    definition.opctypee = varType;
    definition.fPinmode = pmUnknown;
    definition.EUType = kEUNone;
    return definition;
}

} // namespace quenvaris::runtime
