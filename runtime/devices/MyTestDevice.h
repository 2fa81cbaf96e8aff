#pragma once

#include "runtime/devices/OPCServerTimer.h"
#include "runtime/opc/SenderItemValue.h"

namespace quenvaris::runtime {

// Ten items of fixed, random and extreme values; reads on the main thread.
class TMyTestDevice : public TIDEComponentOPCServerTimer, public ISenderItemValue
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::ISenderItemValue)
    Q_CLASSINFO("IDEHINT",
                "A device for test pourpose. Drop in the form and double-click to configure it")

public:
    Q_INVOKABLE TMyTestDevice() = default;

    bool ReadOPCItem(TMyOPCItem *item) override;
    void GetItemDefinitions(TItemDefinitionList &list) override;
    bool IsRealOPCClient() override { return false; }
    QString ServerName() override { return QStringLiteral("TMyTestDevice"); }
    bool ReadInMainThread() override { return true; }
    // Reports the type names of the item's value and of the written value; takes nothing.
    bool SendItemValue(TMyOPCItem *item, const platform::Variant &value) override;

private:
    bool fBoolWrite = false;
    qint32 fIntegerWrite = 0;
};

// Reports, as two status texts, the type names of an item's current value and of a value
// written to it.
void reportWrittenValueTypes(IIDEComponentStatus *status,
                             TMyOPCItem *item,
                             const platform::Variant &value);

} // namespace quenvaris::runtime
