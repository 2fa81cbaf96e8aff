#pragma once

#include <QString>

#include <stdexcept>

namespace quenvaris::platform::opcda {

// A failure of an OPC DA call: a server that is not found, a call on a closed connection, a
// write that the server refused ("Cannot write Items: ...").
class OpcError : public std::runtime_error
{
public:
    explicit OpcError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

} // namespace quenvaris::platform::opcda
