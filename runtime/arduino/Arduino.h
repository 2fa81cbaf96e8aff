#pragma once

#include "runtime/opc/ItemDefinition.h"

#include "platform/variant/Variant.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace quenvaris::runtime {

// A board refused or broke an exchange: a reply that cannot be used, a command that cannot be
// sent, a request that failed. Its text is for people.
class ArduinoError : public std::runtime_error
{
public:
    explicit ArduinoError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
    QString message() const { return QString::fromStdString(what()); }
};

// What every board transport offers its device. Transports are shared objects, freed with the
// last reference; each device keeps the one it creates. Operations a transport does not carry
// fail with an ArduinoError when called.
class TZELGenericArduinoProtocol
{
public:
    virtual ~TZELGenericArduinoProtocol() = default;

    // One reply line; true when it ended with a line feed.
    virtual bool GetArduinoFrame(QString &AFrame);
    virtual bool WriteOPCItemValue(const QString &opcItemName, const platform::Variant &aValue);
    virtual void SendOPCItemName(const QString &opcItemName);
    // Appends the board's item catalogue.
    virtual void GetOPCItemsMap(TItemDefinitionList &aOPCItemsMap) = 0;
};

using IZELGenericArduinoProtocol = std::shared_ptr<TZELGenericArduinoProtocol>;

// Catalogue codes shared by the serial frame and the Yun's JSON: 0 read, 1 write, 2 both.
TAccessRights arduinoAccessRights(qint64 code);
// 0 Boolean, 1 byte, 2 integer, 3 double; any other number no type.
quint16 arduinoVarType(qint64 code);
// A catalogue entry as the boards describe it: no unit, no description, unknown pin.
TItemDefinition arduinoItemDefinition(const QString &name, TAccessRights rights,
                                      quint16 varType);

} // namespace quenvaris::runtime
