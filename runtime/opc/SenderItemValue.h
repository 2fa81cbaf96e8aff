#pragma once

#include "platform/variant/Variant.h"

#include <QObject>

namespace quenvaris::runtime {

class TMyOPCItem;

// A device accepts a value written to one of its items; the answer says whether it took it.
class ISenderItemValue
{
public:
    virtual ~ISenderItemValue() = default;
    virtual bool SendItemValue(TMyOPCItem *item, const platform::Variant &value) = 0;
};

} // namespace quenvaris::runtime

Q_DECLARE_INTERFACE(quenvaris::runtime::ISenderItemValue, "{E89C14F2-764E-486C-AA48-8019E42D3DE7}")
