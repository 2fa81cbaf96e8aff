#pragma once

#include "runtime/devices/ModbusClient.h"
#include "runtime/devices/OPCServerTimer.h"
#include "runtime/opc/SenderItemValue.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace quenvaris::runtime {

// A board with a Modbus TCP server (unit 1): each round reads coils 0..127 and holding
// registers 0..124 and hands them to the active items "Mb.C<n>" and "Mb.R<n>". Written values
// go to the board as single-coil and single-register writes at the start of the next round.
// A connection that the board closes is opened again by the next round; while the board
// cannot be reached, or answers garbled, rounds wait longer and longer before they try again.
class TMyArduinoEthernetModBus : public TIDEComponentOPCServerTimer, public ISenderItemValue
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::ISenderItemValue)
    Q_CLASSINFO("IDEHINT", "An Arduino/Genuino Ethernet Shield ModBus device")
    Q_PROPERTY(QString Host READ Host WRITE SetHost)
    Q_PROPERTY(ushort Port READ Port WRITE SetPort)

public:
    static constexpr int kCoilCount = 128;
    static constexpr int kRegisterCount = 125;
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLongestRetryMs = 30000;

    Q_INVOKABLE TMyArduinoEthernetModBus() = default;
    ~TMyArduinoEthernetModBus() override;

    QString Host() const { return m_host; }
    void SetHost(const QString &value) { m_host = value; }
    ushort Port() const { return m_port; }
    void SetPort(ushort value) { m_port = value; }

    // True connects (the client's error reaches the caller when the board cannot be reached)
    // and then starts polling; false ends a request, or a new connection, under way, stops
    // polling, then closes.
    void SetActive(bool value) override;
    // An activation asked for while the form file is read (ActivateOnDesign) happens here, once
    // the connection settings, which the file holds after it, have been read.
    void loaded() override;
    void MyBeforeDestroy() override;
    bool CanRead() override;
    bool ReadOPCItem(TMyOPCItem *item) override;
    void GetItemDefinitions(TItemDefinitionList &list) override;
    bool IsRealOPCClient() override { return false; }
    QString ServerName() override { return QStringLiteral("TMyArduinoEthernetModBus"); }
    bool SendItemValue(TMyOPCItem *item, const platform::Variant &value) override;

    ModbusClient &client() { return m_client; }

protected:
    // Before the item map is rebuilt: a request that waits for its answer is ended rather than
    // waited for, and the connection opens again.
    void waitForReadRounds() override;

private:
    struct Write
    {
        bool coil;
        int address;
        quint16 value;
        QString itemId;
    };

    void disconnectClient();
    void performWrites();
    // On the round's thread: a new connection when the last one broke or fell out of step,
    // unless the time to try again has not come yet.
    bool connectionUsable();
    // After a round failed: when the next one may try again, and what is said about it.
    void roundFailed();
    void retryLater();
    // "host:port" of the board.
    QString where() const;
    void reportLater(const QString &text);

    bool m_activateWhenLoaded = false;
    QString m_host;
    ushort m_port = 502;
    ModbusClient m_client;
    // One per connection, so that a late notice about an old connection is dropped.
    std::atomic<quint64> m_generation{0};
    std::vector<std::uint8_t> MbC = std::vector<std::uint8_t>(kCoilCount);
    std::vector<std::uint16_t> MbR = std::vector<std::uint16_t>(kRegisterCount);
    // Used by the rounds alone, one at a time.
    quint64 m_roundGeneration = 0; // the connection the round started on
    qint64 m_retryAtMs = 0;        // on the steady clock
    int m_retryDelayMs = kFirstRetryMs;
    bool m_failing = false; // said so; the next success is said too
    std::mutex m_writesLock;
    std::vector<Write> m_writes;
};

// "Mb.R<n>" (register) or "Mb.C<n>" (coil), any letter case; false for anything else.
bool parseModbusItemId(const QString &itemId, bool &coil, int &address);

} // namespace quenvaris::runtime
