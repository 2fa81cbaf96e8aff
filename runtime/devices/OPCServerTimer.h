#pragma once

#include "runtime/devices/MyCustomIDEOPCServer.h"

#include <memory>
#include <vector>

class QTimer;

namespace quenvaris::runtime {

// Base of the devices that read their items themselves: every UpdateRate milliseconds a read
// round reads each item of each group, on a worker thread (or on the main thread when the
// device asks for it), and the items it read go to the main thread for the fan-out.
// At most one round per device runs or waits for its hand-over; ticks meanwhile are skipped.
class TIDEComponentOPCServerTimer : public TIDEComponentOPCServerCustom
{
    Q_OBJECT
    Q_PROPERTY(uint UpdateRate READ GetUpdateRate WRITE SetUpdateRate)
    Q_CLASSINFO("SHOWININSPECTOR", "UpdateRate")

public:
    TIDEComponentOPCServerTimer();
    ~TIDEComponentOPCServerTimer() override;

    void initialize(platform::Component *owner) override;
    void loaded() override;
    // Reports, stops the timer, cancels the running round, waits for it and drops its
    // hand-over; nothing of this device is fanned out afterwards.
    void MyBeforeDestroy() override;

    bool GetActive() override { return fActive; }
    // Deactivating stops the timer and waits for a running round before the server object
    // goes inactive; a hand-over already queued still runs.
    void SetActive(bool value) override;
    void SetActivateOnDesign(bool value) override;
    bool GetActivateOnDesign() override { return fActivateOnDesign; }

    // Hooks of the round. CanRead and AfterReadRound run on the worker thread of a pool round.
    virtual bool CanRead() { return true; }
    virtual void AfterReadRound() {}
    virtual bool ReadInMainThread() { return false; }
    // Milliseconds; 0 means no rounds.
    virtual void SetUpdateRate(uint value);
    virtual uint GetUpdateRate() const { return m_interval; }

    // Waits (hourglass cursor) until no round runs and drops a pending hand-over.
    void WaitForReadRound();

    // The timer's event.
    void OnTimer();

    bool isTimerRunning() const;
    bool isRoundRunning() const;
    bool isHandOverPending() const;
    quint64 skippedTicks() const { return m_skippedTicks; }
    // Why the last pool round failed; empty when it did not.
    QString lastRoundFailure() const;
    // While a pool round is fanned out: when its worker queued the hand-over (steady clock, ns).
    qint64 handOverQueuedAtNs() const { return m_handOverQueuedAtNs; }

protected:
    // Stops the rounds while the derived device is still whole: its ReadOPCItem runs on worker
    // threads, so no part of it may be destroyed under a round. free() gets here before any
    // destructor, also when an owner is deleted outright, so a derived class needs no
    // destructor of its own for this.
    void beforeDestruction() override;
    void waitForReadRounds() override { WaitForReadRound(); }

private:
    // Cancels and waits for a running round and drops its hand-over, without reports.
    void stopReadRounds();

    struct ReadRound;

    // Queued by a pool round when its items are to be fanned out.
    Q_INVOKABLE void deliverReadRound();

    void applyTimer();
    void startRound();
    void runRoundHere();
    void handOver(const std::shared_ptr<ReadRound> &round);
    void waitForRound();
    void discardHandOver();
    static void runRound(const std::shared_ptr<ReadRound> &round,
                         TIDEComponentOPCServerTimer *device);

    QTimer *fTimer = nullptr;
    uint m_interval = 1000;
    bool m_timerEnabled = false;
    std::shared_ptr<ReadRound> fTask;
    bool fActive = false;
    bool fActivateOnDesign = false;
    TMyOPCItemList fOPCItemList;
    bool m_mainRoundRunning = false;
    quint64 m_skippedTicks = 0;
    qint64 m_handOverQueuedAtNs = 0;
};

} // namespace quenvaris::runtime
