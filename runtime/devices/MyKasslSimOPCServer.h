#pragma once

#include "runtime/devices/MyCustomIDEOPCServer.h"
#include "runtime/opc/SenderItemValue.h"

namespace quenvaris::runtime {

// A client of the simulation server, to which it also writes.
class TMyKasslSimOPCServer : public TIDEComponentOPCServerCustom, public ISenderItemValue
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::ISenderItemValue)

public:
    Q_INVOKABLE TMyKasslSimOPCServer() = default;

    QString ServerName() override { return QStringLiteral("dOPCSim.Kassl.Simulation"); }
    // Writes the value asynchronously and answers true at once; the item shows the new value
    // when the server reports it back. A refused write ("Cannot write Items: ...") goes on to
    // the caller.
    bool SendItemValue(TMyOPCItem *item, const platform::Variant &value) override;
};

} // namespace quenvaris::runtime
