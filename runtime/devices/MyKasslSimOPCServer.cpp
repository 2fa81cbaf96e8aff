/*
 * Forwards control writes to the simulation server as asynchronous item writes.
 */
#include "MyKasslSimOPCServer.h"

namespace quenvaris::runtime {

bool TMyKasslSimOPCServer::SendItemValue(TMyOPCItem *item, const platform::Variant &value)
{
    item->WriteAsync(value);
    return true;
}

} // namespace quenvaris::runtime
