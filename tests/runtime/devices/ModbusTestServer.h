#pragma once

#include <modbus/modbus.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quenvaris::testing {

// A Modbus TCP server on a free loopback port, on libmodbus, serving 128 coils and 125 holding
// registers to one client at a time. It can answer the coil read with an exception, hold its
// next answer back, drop the connection at the next request, hang up on every client at once,
// or answer with another function's reply or with bytes that are no reply at all; it can answer
// register reads as another unit, or send them a byte at a time.
class ModbusTestServer
{
public:
    ModbusTestServer()
    {
        m_context = modbus_new_tcp("127.0.0.1", 0);
        m_mapping = modbus_mapping_new(128, 0, 125, 0);
        if (!m_context || !m_mapping)
            throw std::runtime_error("cannot create the Modbus test server");
        m_listen = modbus_tcp_listen(m_context, 1);
        if (m_listen < 0)
            throw std::runtime_error("cannot listen");
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~ModbusTestServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
        modbus_mapping_free(m_mapping);
        modbus_free(m_context);
    }

    int port() const { return m_port; }

    void setRegister(int address, uint16_t value)
    {
        std::lock_guard lock(m_lock);
        m_mapping->tab_registers[address] = value;
    }
    uint16_t reg(int address)
    {
        std::lock_guard lock(m_lock);
        return m_mapping->tab_registers[address];
    }
    void setCoil(int address, bool value)
    {
        std::lock_guard lock(m_lock);
        m_mapping->tab_bits[address] = value ? 1 : 0;
    }
    bool coil(int address)
    {
        std::lock_guard lock(m_lock);
        return m_mapping->tab_bits[address] != 0;
    }

    std::atomic<bool> coilException{false};
    std::atomic<int> answerDelayUs{0}; // every answer, as a board on a real network
    std::atomic<int> holdNextAnswerMs{0};
    std::atomic<bool> dropAtNextRequest{false};
    std::atomic<bool> hangUpAtOnce{false};
    enum Garble { Clean, OtherFunction, Noise };
    std::atomic<Garble> garble{Clean};
    std::atomic<int> answerAsUnit{0}; // register reads answered as this unit when not 0
    std::atomic<int> trickleMs{0};    // register reads sent a byte every so many ms
    std::atomic<int> coilReads{0};
    std::atomic<int> registerReads{0};
    std::atomic<int> registerWrites{0};
    std::atomic<int> connections{0};

private:
    bool readable(int fd, int ms)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval timeout{0, ms * 1000};
        return select(fd + 1, &set, nullptr, nullptr, &timeout) > 0;
    }

    void serve()
    {
        while (!m_stop) {
            if (!readable(m_listen, 20))
                continue;
            int listen = m_listen;
            const int client = modbus_tcp_accept(m_context, &listen);
            if (client < 0)
                continue;
            ++connections;
            if (!hangUpAtOnce)
                serveClient(client);
            ::close(client);
        }
    }

    void serveClient(int client)
    {
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        const int header = modbus_get_header_length(m_context);
        while (!m_stop) {
            if (!readable(client, 20))
                continue;
            const int length = modbus_receive(m_context, query);
            if (length == 0)
                continue;
            if (length < 0)
                return;
            if (dropAtNextRequest.exchange(false))
                return;
            const int function = query[header];
            if (function == MODBUS_FC_READ_COILS)
                ++coilReads;
            if (function == MODBUS_FC_READ_HOLDING_REGISTERS)
                ++registerReads;
            if (function == MODBUS_FC_WRITE_SINGLE_REGISTER)
                ++registerWrites;
            if (const int hold = holdNextAnswerMs.exchange(0)) {
                // Held until the time is up, or the client has gone.
                char peek;
                for (int waited = 0; waited < hold && !m_stop; waited += 10) {
                    if (::recv(client, &peek, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
                        return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            if (const int delay = answerDelayUs)
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
            if (const Garble how = garble; how != Clean) {
                // The request's transaction id, and then a reply of a function it did not ask
                // for (with a well-formed length), or bytes that make no reply.
                const uint8_t other[] = {
                    query[0], query[1], 0, 0, 0, 4, query[6], uint8_t(function == 4 ? 3 : 4), 1, 0};
                const uint8_t noise[] = {0xde, 0xad, 0xbe, 0xef, 0x00, 0x03, 0x01, 0x99, 0x42};
                if (how == OtherFunction)
                    ::send(client, other, sizeof other, MSG_NOSIGNAL);
                else
                    ::send(client, noise, sizeof noise, MSG_NOSIGNAL);
                continue;
            }
            if (function == MODBUS_FC_READ_HOLDING_REGISTERS && (answerAsUnit || trickleMs)) {
                sendRegisters(client, query);
                continue;
            }
            if (function == MODBUS_FC_READ_COILS && coilException) {
                modbus_reply_exception(m_context, query, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
                continue;
            }
            std::lock_guard lock(m_lock);
            modbus_reply(m_context, query, length, m_mapping);
        }
    }

    // A register read's answer made here, where its unit and pace can be chosen.
    void sendRegisters(int client, const uint8_t *query)
    {
        const int start = (query[8] << 8) | query[9];
        const int count = (query[10] << 8) | query[11];
        const int unit = answerAsUnit ? answerAsUnit.load() : query[6];
        const int length = 3 + 2 * count;
        std::vector<uint8_t> answer{query[0],
                                    query[1],
                                    0,
                                    0,
                                    uint8_t(length >> 8),
                                    uint8_t(length),
                                    uint8_t(unit),
                                    query[7],
                                    uint8_t(2 * count)};
        {
            std::lock_guard lock(m_lock);
            for (int i = 0; i < count; ++i) {
                const uint16_t value = m_mapping->tab_registers[start + i];
                answer.push_back(uint8_t(value >> 8));
                answer.push_back(uint8_t(value));
            }
        }
        const int pace = trickleMs;
        for (size_t sent = 0; sent < answer.size() && !m_stop;) {
            const size_t chunk = pace ? 1 : answer.size() - sent;
            if (::send(client, answer.data() + sent, chunk, MSG_NOSIGNAL) <= 0)
                return;
            sent += chunk;
            if (pace && sent < answer.size())
                std::this_thread::sleep_for(std::chrono::milliseconds(pace));
        }
    }

    modbus_t *m_context = nullptr;
    modbus_mapping_t *m_mapping = nullptr;
    int m_listen = -1;
    int m_port = 0;
    std::mutex m_lock;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace quenvaris::testing
