#include "OPCServerTimer.h"

#include "runtime/component/Cursor.h"
#include "runtime/devices/ReadRoundPool.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quenvaris::runtime {

namespace {

qint64 steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

// One read round on the pool, shared by the main thread and the worker. The worker writes the
// list and the failure before it sets `pending` and `finished`; the main thread reads them only
// after it has seen those.
struct TIDEComponentOPCServerTimer::ReadRound
{
    std::vector<TMyOPCItem *> items; // taken on the main thread when the round starts
    std::unique_ptr<TMyOPCItemList> list = std::make_unique<TMyOPCItemList>();
    std::atomic<bool> cancelled{false};
    std::atomic<bool> pending{false};   // the hand-over is queued and has neither run nor gone
    std::atomic<bool> discarded{false}; // the hand-over is to do nothing when it comes
    QString failure;
    qint64 queuedAtNs = 0;

    std::mutex mutex;
    std::condition_variable ended;
    std::atomic<bool> finished{false};

    void finish()
    {
        std::lock_guard lock(mutex);
        finished.store(true, std::memory_order_release);
        ended.notify_all();
    }
    void waitFinished()
    {
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return finished.load(std::memory_order_acquire); });
    }
    bool isFinished() const { return finished.load(std::memory_order_acquire); }
};

TIDEComponentOPCServerTimer::TIDEComponentOPCServerTimer() = default;

TIDEComponentOPCServerTimer::~TIDEComponentOPCServerTimer()
{
    stopReadRounds();
}

void TIDEComponentOPCServerTimer::initialize(platform::Component *owner)
{
    TIDEComponentOPCServerCustom::initialize(owner);
    fTimer = new QTimer(this);
    QObject::connect(fTimer, &QTimer::timeout, this, [this] { OnTimer(); });
    // Items must never be removed from under a round or a pending hand-over.
    GetOPCServer()->setRemovalGuard([this] { WaitForReadRound(); });
}

void TIDEComponentOPCServerTimer::loaded()
{
    TIDEComponentOPCServerCustom::loaded();
    if (engineRunMode() && AutoActivateOnRun()) {
        m_timerEnabled = true;
        applyTimer();
    }
}

void TIDEComponentOPCServerTimer::beforeDestruction()
{
    MyBeforeDestroy();
    TIDEComponentOPCServerCustom::beforeDestruction();
}

void TIDEComponentOPCServerTimer::MyBeforeDestroy()
{
    TIDEComponentOPCServerCustom::MyBeforeDestroy();
    m_timerEnabled = false;
    applyTimer();
    if (!ReadInMainThread())
        stopReadRounds();
}

void TIDEComponentOPCServerTimer::stopReadRounds()
{
    if (fTimer)
        fTimer->stop();
    if (!fTask)
        return;
    fTask->cancelled.store(true, std::memory_order_relaxed);
    waitForRound();
    discardHandOver();
}

void TIDEComponentOPCServerTimer::SetActive(bool value)
{
    if (value == fActive)
        return;
    fActive = value;
    if (value) {
        TIDEComponentOPCServerCustom::SetActive(true);
        m_timerEnabled = true;
        applyTimer();
        return;
    }
    m_timerEnabled = false;
    applyTimer();
    if (!ReadInMainThread())
        waitForRound();
    TIDEComponentOPCServerCustom::SetActive(false);
}

void TIDEComponentOPCServerTimer::SetActivateOnDesign(bool value)
{
    if (value == fActivateOnDesign)
        return;
    fActivateOnDesign = value;
    SetActive(value);
}

void TIDEComponentOPCServerTimer::SetUpdateRate(uint value)
{
    m_interval = value;
    applyTimer();
}

void TIDEComponentOPCServerTimer::applyTimer()
{
    if (!fTimer)
        return;
    // A timer of interval 0 never fires (Qt's would fire at every turn of the event loop).
    if (!m_timerEnabled || m_interval == 0) {
        fTimer->stop();
        return;
    }
    const int interval = int(qMin<uint>(m_interval, uint(std::numeric_limits<int>::max())));
    if (!fTimer->isActive() || fTimer->interval() != interval)
        fTimer->start(interval);
}

bool TIDEComponentOPCServerTimer::isTimerRunning() const
{
    return fTimer && fTimer->isActive();
}

bool TIDEComponentOPCServerTimer::isRoundRunning() const
{
    return fTask && !fTask->isFinished();
}

bool TIDEComponentOPCServerTimer::isHandOverPending() const
{
    return fTask && fTask->isFinished() && fTask->pending.load(std::memory_order_acquire);
}

QString TIDEComponentOPCServerTimer::lastRoundFailure() const
{
    return fTask && fTask->isFinished() ? fTask->failure : QString();
}

void TIDEComponentOPCServerTimer::OnTimer()
{
    // Nothing may leave a timer event: a failing round is reported and the next tick retries.
    try {
        if (ReadInMainThread()) {
            if (!m_mainRoundRunning)
                runRoundHere();
            return;
        }
        if (fTask && (!fTask->isFinished() || fTask->pending.load(std::memory_order_acquire))) {
            ++m_skippedTicks;
            return;
        }
        startRound();
    } catch (const std::exception &e) {
        m_mainRoundRunning = false;
        SetNotifyInformation(QString::fromUtf8(e.what()));
    } catch (...) {
        m_mainRoundRunning = false;
        SetNotifyInformation(QStringLiteral("A read round failed"));
    }
}

void TIDEComponentOPCServerTimer::runRoundHere()
{
    m_mainRoundRunning = true; // a receiver that spins the event loop must not start another
    fOPCItemList.Clear();
    if (CanRead()) {
        TMyOPCGroups *groups = OPCGroups();
        for (int g = 0; g < groups->count(); ++g) {
            TMyOPCItems *items = groups->GetItem(g)->OPCItems();
            for (int i = 0; i < items->count(); ++i) {
                TMyOPCItem *item = items->GetItem(i);
                if (ReadOPCItem(item))
                    fOPCItemList.Add(item);
            }
        }
        AfterReadRound();
        if (!fOPCItemList.isEmpty())
            GetOPCServer()->ArtificialOPCItemChange(fOPCItemList);
    }
    m_mainRoundRunning = false;
}

void TIDEComponentOPCServerTimer::startRound()
{
    auto round = std::make_shared<ReadRound>();
    TMyOPCGroups *groups = OPCGroups();
    for (int g = 0; g < groups->count(); ++g) {
        TMyOPCItems *items = groups->GetItem(g)->OPCItems();
        for (int i = 0; i < items->count(); ++i)
            round->items.push_back(items->GetItem(i));
    }
    round->list->reserve(int(round->items.size()));
    fTask = round;
    startOnReadRoundPool([round, this] { runRound(round, this); });
}

void TIDEComponentOPCServerTimer::runRound(const std::shared_ptr<ReadRound> &round,
                                           TIDEComponentOPCServerTimer *device)
{
    bool handedOver = false;
    try {
        if (device->CanRead()) {
            for (TMyOPCItem *item : round->items) {
                if (round->cancelled.load(std::memory_order_relaxed))
                    break;
                if (device->ReadOPCItem(item))
                    round->list->Add(item);
            }
            device->AfterReadRound();
            if (!round->list->isEmpty() && !round->cancelled.load(std::memory_order_relaxed)) {
                round->queuedAtNs = steadyNowNs();
                handedOver = true;
                round->pending.store(true, std::memory_order_release);
                // The call carries nothing (what it carried would be shared without a lock that
                // race checkers see): the main thread takes the round it started, whose list
                // it may read once it sees `pending`. Qt drops the call when the device is gone.
                QMetaObject::invokeMethod(device, "deliverReadRound", Qt::QueuedConnection);
            }
        }
    } catch (...) {
        round->failure = failureText(std::current_exception());
    }
    // From the moment the hand-over is queued the list belongs to the main thread.
    if (!handedOver)
        round->list.reset();
    round->finish();
}

void TIDEComponentOPCServerTimer::deliverReadRound()
{
    // The call of a round whose hand-over was discarded may come after the next round started:
    // that round is then either not pending (nothing to do) or pending, and handed over early
    // (its own call then finds nothing to do).
    const std::shared_ptr<ReadRound> round = fTask;
    if (!round || !round->pending.load(std::memory_order_acquire))
        return;
    // A pending round's worker queued its call as the last step before it finished. Waiting
    // for that end takes a moment only, and it orders everything the worker did (the queued
    // event too, whose locking inside Qt race checkers cannot see) before what follows.
    round->waitFinished();
    handOver(round);
}

void TIDEComponentOPCServerTimer::handOver(const std::shared_ptr<ReadRound> &round)
{
    if (round->discarded.load(std::memory_order_relaxed))
        return;
    // Taken out first: a receiver that waits for the rounds discards nothing under our feet.
    const std::unique_ptr<TMyOPCItemList> list = std::move(round->list);
    m_handOverQueuedAtNs = round->queuedAtNs;
    try {
        if (list)
            GetOPCServer()->ArtificialOPCItemChange(*list);
    } catch (const std::exception &e) {
        SetNotifyInformation(QString::fromUtf8(e.what()));
    } catch (...) {
        SetNotifyInformation(QStringLiteral("A change round failed"));
    }
    m_handOverQueuedAtNs = 0;
    round->pending.store(false, std::memory_order_release);
}

void TIDEComponentOPCServerTimer::waitForRound()
{
    if (!fTask || fTask->isFinished())
        return;
    SetHourglassCursor();
    fTask->waitFinished();
    SetDefaultCursor();
}

void TIDEComponentOPCServerTimer::WaitForReadRound()
{
    waitForRound();
    discardHandOver();
}

void TIDEComponentOPCServerTimer::discardHandOver()
{
    if (!fTask || !fTask->isFinished() || !fTask->pending.load(std::memory_order_acquire))
        return;
    fTask->discarded.store(true, std::memory_order_relaxed);
    fTask->pending.store(false, std::memory_order_relaxed);
    fTask->list.reset();
}

} // namespace quenvaris::runtime
