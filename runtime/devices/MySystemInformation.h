#pragma once

#include "runtime/devices/OPCServerTimer.h"

namespace quenvaris::runtime {

// Total and available physical memory of the machine, in kibibytes.
class TMySystemInformation : public TIDEComponentOPCServerTimer
{
    Q_OBJECT
    Q_CLASSINFO("IDEHINT", "Monitor the the system memory and memory load.")

public:
    Q_INVOKABLE TMySystemInformation() = default;

    bool ReadOPCItem(TMyOPCItem *item) override;
    void GetItemDefinitions(TItemDefinitionList &list) override;
    bool IsRealOPCClient() override { return false; }
    QString ServerName() override { return QStringLiteral("TMySystemInformation"); }
};

} // namespace quenvaris::runtime
