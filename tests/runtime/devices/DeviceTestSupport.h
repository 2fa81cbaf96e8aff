#pragma once

#include "runtime/devices/OPCServerTimer.h"
#include "runtime/opc/Groups.h"

#include "platform/variant/OleDate.h"

#include "support/WaitUntil.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace quenvaris::testing {

// A polling device whose reads can be held at a gate, fail, or answer false, and that counts
// what its rounds do; every item read gets the number of its round as value.
class GatedDevice : public runtime::TIDEComponentOPCServerTimer
{
    Q_OBJECT

public:
    Q_INVOKABLE GatedDevice() = default;
    ~GatedDevice() override { stopReadRounds(); }

    QString ServerName() override { return serverName; }
    bool IsRealOPCClient() override { return realClient; }
    bool ReadInMainThread() override { return readInMain; }
    bool CanRead() override
    {
        ++canReadCalls;
        return canRead.load();
    }
    void AfterReadRound() override { ++afterRounds; }

    bool ReadOPCItem(runtime::TMyOPCItem *item) override
    {
        const int running = ++concurrentReads;
        if (running > 1)
            overlapped = true;
        ++reads;
        {
            std::unique_lock lock(m_gateLock);
            ++waitingAtGate;
            m_gateChanged.notify_all();
            m_gateChanged.wait(lock, [this] { return m_gateOpen; });
            --waitingAtGate;
        }
        --concurrentReads;
        if (failReads)
            throw std::runtime_error("line broke");
        item->SetReading(platform::Variant(reads.load()), runtime::kQualityGood,
                         platform::oleNow());
        return answer.load();
    }

    void closeGate()
    {
        std::lock_guard lock(m_gateLock);
        m_gateOpen = false;
    }
    void openGate()
    {
        std::lock_guard lock(m_gateLock);
        m_gateOpen = true;
        m_gateChanged.notify_all();
    }
    // Until a read waits at the closed gate.
    bool waitForReadAtGate(int timeoutMs = 5000)
    {
        std::unique_lock lock(m_gateLock);
        return m_gateChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [this] { return waitingAtGate > 0; });
    }

    // Adds a group "default" with n active items i0, i1, ...
    void addItems(int n)
    {
        runtime::TMyOPCGroup *group = OPCGroups()->Add(QStringLiteral("default"));
        for (int i = 0; i < n; ++i)
            group->OPCItems()->AddItem(QStringLiteral("i%1").arg(i));
    }

    // Read by the constructor's second phase: set them on a subclass or before activating.
    inline static QString serverName = QStringLiteral("GatedDevice");
    bool realClient = false;
    bool readInMain = false;
    std::atomic<bool> canRead{true};
    std::atomic<bool> answer{true};
    std::atomic<bool> failReads{false};
    std::atomic<int> reads{0};
    std::atomic<int> canReadCalls{0};
    std::atomic<int> afterRounds{0};
    std::atomic<int> concurrentReads{0};
    std::atomic<bool> overlapped{false};

private:
    std::mutex m_gateLock;
    std::condition_variable m_gateChanged;
    bool m_gateOpen = true;
    int waitingAtGate = 0;
};

} // namespace quenvaris::testing
