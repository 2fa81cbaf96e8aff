#pragma once

#include "platform/variant/Variant.h"

#include <QObject>

namespace quenvaris::runtime {

class TMyOPCItem;

// A control writes a value to its item's device (SendValueToDevice). The control's events
// come from the event loop, which no failure may reach: a write the device refuses becomes
// the device's status text, "<control>: <reason>", and the control goes on.
void sendValueFromControl(QObject *control, TMyOPCItem *item, const platform::Variant &value);

} // namespace quenvaris::runtime
