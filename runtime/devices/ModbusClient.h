#pragma once

#include <QString>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

struct _modbus;

namespace quenvaris::runtime {

// A Modbus TCP client on libmodbus. Opening and closing belong to the main thread; requests
// are made by one thread at a time (the device's read round). abort() may come from any
// thread: it ends at once a request that waits for its answer, or a connection being made
// again, and the connection with it; no connection is made again until the next open().
// The server's name is looked up by open(): connecting again goes to the addresses found then.
class ModbusClient
{
public:
    ModbusClient();
    ~ModbusClient();
    ModbusClient(const ModbusClient &) = delete;
    ModbusClient &operator=(const ModbusClient &) = delete;

    int unitId() const { return m_unitId; }
    int responseTimeoutMs() const { return m_responseTimeoutMs; }
    void setResponseTimeoutMs(int value) { m_responseTimeoutMs = value; }
    int connectTimeoutMs() const { return m_connectTimeoutMs; }
    void setConnectTimeoutMs(int value) { m_connectTimeoutMs = value; }

    // Throws std::runtime_error with the reason when the server cannot be reached.
    void open(const QString &host, quint16 port);
    // Whether open() succeeded and close() has not come since; a lost link stays open here.
    bool isOpen() const { return m_context != nullptr; }
    // Whether the link still works: open, and no request found it broken.
    bool isConnected() const { return isOpen() && !m_broken.load(std::memory_order_acquire); }
    void abort();
    void close();
    // Whether the next request opens a new connection first: the link broke, or the stream
    // is out of step after an answer that did not come or came garbled.
    bool needsNewConnection() const { return isOpen() && (m_stale || linkBroken()); }
    // Opens the connection of an open client again, on the thread that makes the requests;
    // answers false and leaves the reason in lastError() when the server cannot be reached.
    bool reconnect();

    // Each answers false and leaves the reason in lastError() on a time-out, an exception
    // response, a reply of another function or a broken link.
    bool readCoils(int start, int count, std::vector<std::uint8_t> &out);
    bool readHoldingRegisters(int start, int count, std::vector<std::uint16_t> &out);
    bool writeCoil(int address, bool value);
    bool writeRegister(int address, std::uint16_t value);
    QString lastError() const { return m_lastError; }
    // The last failure broke the link (reset, closed by the server, aborted).
    bool linkBroken() const { return m_broken.load(std::memory_order_acquire); }
    // The last failure was an answer the client could not take (garbled, or of another
    // function): the server is there but does not speak as it should.
    bool answerGarbled() const { return m_garbled; }

private:
    enum class Failure {
        LinkBroken, // reset, closed by the server, aborted
        TimedOut,   // no whole answer within the response time-out
        Garbled,    // an answer the client cannot take
        Refused,    // the server's exception response: the stream stays in step
        NotSent,    // the request was not made
    };
    using Deadline = std::chrono::steady_clock::time_point;

    struct Address
    {
        sockaddr_storage address;
        socklen_t length;
        int family;
        int protocol;
    };

    bool ready();
    // Sends the request's protocol data unit and takes the whole answer of this unit to it
    // within the response time-out; answer holds the answer's protocol data unit.
    bool transact(const std::vector<std::uint8_t> &pdu,
                  int answerPduSize,
                  std::vector<std::uint8_t> &answer);
    bool sendAll(int socket, const std::vector<std::uint8_t> &bytes, Deadline deadline);
    bool receive(int socket, std::uint8_t *into, int size, Deadline deadline);
    bool writeSingle(int function, int address, int value);
    bool failed(Failure failure, const QString &reason);
    // A connection to the first address that takes one, with the socket options libmodbus
    // gives its own; -1 and the reason in lastError() when none does or abort() came.
    int connectToServer();
    // Whether the connection under way to the address was made (abort() may end it).
    bool connectSocket(int socket, const Address &address);
    // The socket abort() is to end from now on; false once abort() has come.
    bool watchSocket(int socket);
    bool aborted();

    _modbus *m_context = nullptr;
    std::vector<Address> m_addresses;
    std::mutex m_socketLock; // abort() never ends a socket that is being closed
    int m_socket = -1;       // under m_socketLock
    bool m_aborted = false;  // under m_socketLock
    std::atomic<bool> m_broken{false};
    bool m_stale = false;
    bool m_garbled = false;
    std::uint16_t m_transaction = 0;
    int m_unitId = 1;
    int m_responseTimeoutMs = 15000;
    int m_connectTimeoutMs = 5000;
    QString m_lastError;
};

} // namespace quenvaris::runtime
