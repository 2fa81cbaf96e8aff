#include "Connection.h"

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
    return realFactory() ? realFactory()(server) : nullptr;
}

} // namespace quenvaris::runtime
