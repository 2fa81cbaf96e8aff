/*
 * Declares a load-test device on the polling base. It offers kItemCount read-only integer items
 * and fills them with random values. Through ISenderItemValue it accepts writes without storing
 * them. Because IsRealOPCClient is false, the item map is built from GetItemDefinitions instead of
 * a browse.
 */
#pragma once

#include "runtime/devices/OPCServerTimer.h"
#include "runtime/opc/SenderItemValue.h"

namespace quenvaris::runtime {

// 1001 random integer items, item0 to item1000, for load.
class TMyBigDevice : public TIDEComponentOPCServerTimer, public ISenderItemValue
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::ISenderItemValue)
    Q_CLASSINFO("IDEHINT",
                "A device for test pourpose with a lot of measures. Drop in the form "
                "and double-click to configure it")

public:
    Q_INVOKABLE TMyBigDevice() = default;

    bool ReadOPCItem(TMyOPCItem *item) override;
    void GetItemDefinitions(TItemDefinitionList &list) override;
    bool IsRealOPCClient() override { return false; }
    QString ServerName() override { return QStringLiteral("TMyBigDevice"); }
    bool SendItemValue(TMyOPCItem *item, const platform::Variant &value) override;

    static constexpr int kItemCount = 1001;
};

} // namespace quenvaris::runtime
