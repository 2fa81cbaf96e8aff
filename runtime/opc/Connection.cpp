/*
 * Builds connections to real OPC DA servers through a factory kept in one function-local static,
 * falling back to the built-in OPC DA client connection while that factory is empty.
 */
#include "Connection.h"

#include "runtime/opc/Item.h"
#include "runtime/opc/OPCDAConnection.h"

#include <stdexcept>

namespace quenvaris::runtime {

namespace {
RealOPCConnectionFactory &realFactory()
{
    static RealOPCConnectionFactory factory;
    return factory;
}
} // namespace

void setRealOPCConnectionFactory(RealOPCConnectionFactory factory)
{
    realFactory() = std::move(factory);
}

std::unique_ptr<OPCConnection> createRealOPCConnection(TMyOPCServer *server)
{
    if (realFactory())
        return realFactory()(server);
    return std::make_unique<OPCDAConnection>(server);
}

// The base refuses every write; only overriding connections can write.
void OPCConnection::writeAsync(TMyOPCItem *item, const platform::Variant &)
{
    throw std::runtime_error("Cannot write Items: " + item->ItemID().toStdString()
                             + " is on no OPC DA server");
}

} // namespace quenvaris::runtime
