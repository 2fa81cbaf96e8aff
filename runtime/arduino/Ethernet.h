#pragma once

#include "runtime/arduino/Arduino.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <mutex>

namespace quenvaris::runtime {

class TMyOPCItem;

// A board that answers HTTP GET requests with small JSON objects: "<base>itemsmap" gives
// {"M":[{"I":id,"R":access,"T":type},...]} and "<base><id>" gives {"V":value}.
//
// One HTTP connection per transport, used by the read round's worker and by the main thread's
// catalogue request in turn. Every request gives up after the connect and total time-outs, and
// at once while the transport is aborting, so that no silent board holds a round for ever.
class TZELArduinoEthernet : public TZELGenericArduinoProtocol
{
public:
    static constexpr int kDefaultConnectTimeoutMs = 5000;
    static constexpr int kDefaultTotalTimeoutMs = 10000;
    // Replies longer than this are refused.
    static constexpr qsizetype kMaxReplyBytes = 1024 * 1024;

    TZELArduinoEthernet();
    ~TZELArduinoEthernet() override;

    // "http://" Server ":" Port "/"; an empty Port means port 80.
    virtual QString BaseURL() const;
    virtual QString GetServer() const;
    virtual void SetServer(const QString &value);
    QString GetPort() const;
    void SetPort(const QString &value);

    // Sets the item's value (quality 192) from the reply's "V", or quality 0 when the reply is
    // not a JSON object or its "V" is no plain value; answers true. A failed request or a
    // reply without "V" fails with an ArduinoError.
    bool ReadOPCItemValue(TMyOPCItem *item);
    // A failed request or a reply without an "M" array adds nothing; an element without a
    // whole "R" or "T", or without "I", fails with an ArduinoError.
    void GetOPCItemsMap(TItemDefinitionList &aOPCItemsMap) override;
    // Why a request for the item list fails, or nothing when the board answers it.
    QString reachFailure();

    void setTimeouts(int connectMs, int totalMs);
    // While set, a request under way and every new one fail at once.
    void setAborting(bool aborting) { m_aborting.store(aborting, std::memory_order_release); }
    bool isAborting() const { return m_aborting.load(std::memory_order_acquire); }

protected:
    // The path below the server where the board's names start, beginning and ending with "/".
    virtual QString basePath() const { return QStringLiteral("/"); }

private:
    struct Http;

    // The reply body of GET <base><name>, the name percent-encoded; fails with an ArduinoError.
    QByteArray get(const QString &name);
    QString requestUrl(const QString &name) const;

    mutable std::mutex m_configLock;
    QString fServer; // under m_configLock
    QString fPort;   // under m_configLock
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    int m_totalTimeoutMs = kDefaultTotalTimeoutMs;

    std::mutex m_httpLock;
    std::unique_ptr<Http> fIdHTTP; // under m_httpLock
    std::atomic<bool> m_aborting{false};
};

} // namespace quenvaris::runtime
