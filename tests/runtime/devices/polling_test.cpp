/*
 * Exercises the polling of a GatedDevice, a test device whose reads can be held at a gate, through
 * read rounds run on the shared read-round pool. A tick (OnTimer) starts a round on a worker
 * thread. When the round ends, its results wait as a queued hand-over until the main thread's
 * event loop delivers them to the OPC server's data-change callback, which the fixture counts as a
 * fan-out. The tests hold rounds at the gate to check several things: ticks are skipped while a
 * round or its hand-over is outstanding; deactivation, destruction, map rebuilding and
 * WaitForReadRound wait for a running round; and only some of these drop a pending hand-over.
 */
#include "runtime/devices/ReadRoundPool.h"

#include "support/FakeRunContext.h"
#include "support/GatedDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThreadPool>

#include <thread>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// Each test gets a fresh device with three items; fanOuts and lastRoundSize change only on the
// main thread, inside the data-change callback.
class Polling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        run.basePath = temp.path() + QLatin1Char('/');
        device = platform::createComponent<qtest::GatedDevice>(nullptr);
        // Three items, so a full round hands over a list of 3, as lastRoundSize shows.
        device->addItems(3);
        watch(device);
    }
    void TearDown() override
    {
        // device is null when the test has already freed it.
        if (device) {
            // Opening the gate first lets a round still held at it end, since free waits for a
            // running round.
            device->openGate();
            device->free();
        }
    }
    void watch(qtest::GatedDevice *d)
    {
        // Runs only when a hand-over is delivered; a round that hands over nothing leaves both
        // counters as they are.
        d->GetOPCServer()->SetOnMyDatachange([this](QObject *, const TMyOPCItemList &list) {
            ++fanOuts;
            lastRoundSize = list.Count();
        });
    }
    // Starts one pool round by hand (the timer stays off with UpdateRate 0).
    void startRound()
    {
        device->SetUpdateRate(0);
        device->OnTimer();
    }
    // Waits for the worker without running the event loop: its hand-over stays queued.
    bool waitForRoundEndWithoutEvents()
    {
        // Up to 5000 sleeps of 1 ms, about five seconds; sleeping instead of processing events
        // keeps the hand-over undelivered.
        for (int i = 0; i < 5000 && device->isRoundRunning(); ++i)
            QThread::msleep(1);
        return !device->isRoundRunning();
    }

    qtest::TempDir temp;
    qtest::FakeRunContext run;
    qtest::GatedDevice *device = nullptr;
    int fanOuts = 0;
    // Stays -1 until the first fan-out.
    int lastRoundSize = -1;
};

TEST_F(Polling, ANewDeviceHasUpdateRate1000AndRateZeroMeansNoRounds)
{
    // Rate 0 keeps the timer off even when active, so 80 ms of events call canRead not once; rate
    // 5 then starts it, and two fan-outs carry all three items.
    EXPECT_EQ(device->GetUpdateRate(), 1000u);
    device->SetUpdateRate(0);
    device->SetActive(true);
    EXPECT_FALSE(device->isTimerRunning());
    qtest::spin(80);
    EXPECT_EQ(device->canReadCalls, 0);
    device->SetUpdateRate(5);
    EXPECT_TRUE(device->isTimerRunning());
    EXPECT_TRUE(qtest::waitUntil([&] { return fanOuts >= 2; }));
    EXPECT_EQ(lastRoundSize, 3);
}

TEST_F(Polling, ATickWhileTheRoundRunsOrItsHandOverWaitsStartsNothing)
{
    // The closed gate holds the worker at its first read, so the next OnTimer finds the round
    // running and is counted as skipped.
    device->closeGate();
    startRound();
    ASSERT_TRUE(device->waitForReadAtGate());
    device->OnTimer();
    EXPECT_EQ(device->skippedTicks(), 1u);
    device->openGate();
    // The round has ended, but no events ran, so its hand-over is still pending and this tick is
    // skipped as well.
    ASSERT_TRUE(waitForRoundEndWithoutEvents());
    EXPECT_TRUE(device->isHandOverPending());
    device->OnTimer();
    EXPECT_EQ(device->skippedTicks(), 2u);
    // One canRead call across three ticks: only the first started a round.
    EXPECT_EQ(device->canReadCalls, 1);
    // waitUntil runs the event loop, which delivers the hand-over and clears the pending flag, so
    // the next tick starts a fresh round.
    ASSERT_TRUE(qtest::waitUntil([&] { return fanOuts == 1; }));
    EXPECT_FALSE(device->isHandOverPending());
    device->OnTimer();
    EXPECT_TRUE(qtest::waitUntil([&] { return fanOuts == 2; }));
    EXPECT_FALSE(device->overlapped);
}

TEST_F(Polling, CanReadFalseReadsNothingAndHandsNothingOver)
{
    // With canRead false the round reads nothing and never reaches afterRounds; the 20 ms spin
    // lets any queued hand-over arrive before fanOuts is checked.
    device->canRead = false;
    startRound();
    ASSERT_TRUE(qtest::waitUntil([&] { return !device->isRoundRunning(); }));
    qtest::spin(20);
    EXPECT_EQ(device->reads, 0);
    EXPECT_EQ(device->afterRounds, 0);
    EXPECT_EQ(fanOuts, 0);
}

TEST_F(Polling, ARoundInWhichNoReadAnswersTrueHasNoFanOut)
{
    // All three items are read and the round completes, but as no read answered true nothing is
    // handed over and nothing stays pending.
    device->answer = false;
    startRound();
    ASSERT_TRUE(qtest::waitUntil([&] { return !device->isRoundRunning(); }));
    qtest::spin(20);
    EXPECT_EQ(device->reads, 3);
    EXPECT_EQ(device->afterRounds, 1);
    EXPECT_EQ(fanOuts, 0);
    EXPECT_FALSE(device->isHandOverPending());
}

TEST_F(Polling, AFailingRoundIsKeptAndTheNextTickStartsAnother)
{
    // The first failing read ends the round (reads 1) and its message is kept; the next normal
    // round fans out, resets the failure to an empty string and, like the failed one, writes no
    // report.
    device->failReads = true;
    startRound();
    ASSERT_TRUE(qtest::waitUntil([&] { return !device->isRoundRunning(); }));
    EXPECT_EQ(device->lastRoundFailure(), QStringLiteral("line broke"));
    EXPECT_EQ(device->reads, 1);
    device->failReads = false;
    device->OnTimer();
    ASSERT_TRUE(qtest::waitUntil([&] { return fanOuts == 1; }));
    EXPECT_EQ(device->lastRoundFailure(), QString());
    EXPECT_TRUE(run.reports.empty()) << "a pool round writes no status text";
}

TEST_F(Polling, DeactivationWaitsForTheRunningRoundWhoseHandOverStillArrives)
{
    device->SetUpdateRate(0);
    device->SetActive(true);
    device->closeGate();
    device->OnTimer();
    ASSERT_TRUE(device->waitForReadAtGate());
    // The gate is opened from another thread because SetActive(false) blocks the main thread until
    // the round ends; 40 rather than 60 ms leaves room for timer granularity.
    std::thread opener([&] {
        QThread::msleep(60);
        device->openGate();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    device->SetActive(false);
    EXPECT_GE(elapsed.elapsed(), 40);
    EXPECT_FALSE(device->isRoundRunning());
    EXPECT_FALSE(device->GetOPCServer()->Active());
    opener.join();
    // Deactivation does not drop the finished round: its hand-over still arrives once events run.
    EXPECT_TRUE(qtest::waitUntil([&] { return fanOuts == 1; }));
}

TEST_F(Polling, SetActiveWithTheCurrentValueDoesNothing)
{
    device->SetUpdateRate(0);
    device->SetActive(true);
    device->closeGate();
    device->OnTimer();
    ASSERT_TRUE(device->waitForReadAtGate());
    device->SetActive(true); // no wait: returns while the round is held
    EXPECT_TRUE(device->isRoundRunning());
    device->openGate();
}

TEST_F(Polling, DestroyingWhileARoundRunsWaitsAndFansNothingOut)
{
    device->closeGate();
    startRound();
    ASSERT_TRUE(device->waitForReadAtGate());
    // The pointer is copied because device is cleared before the thread opens the gate.
    std::thread opener([d = device] {
        QThread::msleep(30);
        d->openGate();
    });
    device->free();
    device = nullptr;
    opener.join();
    qtest::spin(30);
    // free waited for the round but dropped its hand-over, so no fan-out comes, while destruction
    // still wrote reports.
    EXPECT_EQ(fanOuts, 0);
    ASSERT_FALSE(run.reports.empty());
}

TEST_F(Polling, DestroyingWithAPendingHandOverDropsIt)
{
    startRound();
    ASSERT_TRUE(waitForRoundEndWithoutEvents());
    ASSERT_TRUE(device->isHandOverPending());
    device->free();
    device = nullptr;
    qtest::spin(30);
    EXPECT_EQ(fanOuts, 0);
}

TEST_F(Polling, WaitForReadRoundDiscardsThePendingHandOver)
{
    startRound();
    ASSERT_TRUE(waitForRoundEndWithoutEvents());
    // The pending hand-over is discarded, so 30 ms of events fan nothing out; the device still
    // polls, as the next tick shows.
    device->WaitForReadRound();
    EXPECT_FALSE(device->isHandOverPending());
    qtest::spin(30);
    EXPECT_EQ(fanOuts, 0);
    device->OnTimer();
    EXPECT_TRUE(qtest::waitUntil([&] { return fanOuts == 1; }));
}

TEST_F(Polling, RebuildingTheMapWaitsForTheRound)
{
    device->closeGate();
    startRound();
    ASSERT_TRUE(device->waitForReadAtGate());
    std::thread opener([d = device] {
        QThread::msleep(30);
        d->openGate();
    });
    device->OPCGroups()->RemoveAll(); // must not pull the items from under the worker
    opener.join();
    // RemoveAll returned only after the round ended, and that round fans nothing out.
    EXPECT_EQ(device->OPCGroups()->Count(), 0);
    qtest::spin(30);
    EXPECT_EQ(fanOuts, 0);
}

TEST_F(Polling, AMainThreadDeviceReadsInTheTickAndNeverCreatesATask)
{
    // The tick reads synchronously: fanOuts is 1 right after OnTimer with no event loop run, and
    // no round or hand-over is left behind.
    device->readInMain = true;
    device->SetUpdateRate(0);
    device->OnTimer();
    EXPECT_EQ(fanOuts, 1);
    EXPECT_FALSE(device->isRoundRunning());
    EXPECT_FALSE(device->isHandOverPending());
    device->SetActive(true);
    device->SetActive(false);
}

TEST_F(Polling, LoadedInARunStartsTheTimerEvenWhenActivationFailed)
{
    // realClient makes activation fail; loaded() in run mode still starts the timer, and the last
    // report names the device and its class.
    run.runMode = true;
    auto *failing = platform::createComponent<qtest::GatedDevice>(nullptr);
    failing->realClient = true;
    failing->beginLoading();
    failing->setName(QStringLiteral("Rig"));
    failing->loaded();
    EXPECT_FALSE(failing->GetOPCServer()->Active());
    EXPECT_TRUE(failing->isTimerRunning());
    EXPECT_EQ(run.reports.back().text, QStringLiteral("Rig opc server GatedDevice not found"));
    failing->free();
}

TEST_F(Polling, RoundsNeverOverlap)
{
    // A 1 ms rate sends ticks faster than rounds end; 20 fan-outs with overlapped still false show
    // that the skipped ticks kept rounds apart.
    device->SetUpdateRate(1);
    device->SetActive(true);
    EXPECT_TRUE(qtest::waitUntil([&] { return fanOuts >= 20; }));
    device->SetActive(false);
    EXPECT_FALSE(device->overlapped);
}

TEST_F(Polling, DestroyingReportsTheForcedDestructionFirstInARun)
{
    run.runMode = true;
    auto *d = platform::createComponent<qtest::GatedDevice>(nullptr);
    // Clearing first leaves only what free writes: at least three reports, forced destruction
    // first, destroying second, destroyed last.
    run.reports.clear();
    d->free();
    ASSERT_GE(run.reports.size(), 3u);
    EXPECT_EQ(run.reports[0].operation, ropComponentForceDestroy);
    EXPECT_EQ(run.reports[1].operation, ropComponentDestroying);
    EXPECT_EQ(run.reports.back().operation, ropComponentDestroyed);
}

// More rounds than the pool has threads: the rest wait in the pool's queue and run on threads
// that served a round before. Run under ThreadSanitizer, whose report would name any hand-over
// it cannot see.
TEST_F(Polling, MoreRoundsThanPoolThreadsAllRunAndAllAreHandedOver)
{
    // Eight more devices than pool threads, so while every thread is held at a gate some rounds
    // wait in the pool's queue.
    const int count = readRoundPool().maxThreadCount() + 8;
    std::vector<qtest::GatedDevice *> devices;
    // Counts items, not fan-outs: with two items each, a wave adds 2 * count, e.g. 8 threads give
    // 16 devices and 32 per wave, checked as the running total wave * 2 * count.
    int delivered = 0;
    for (int i = 0; i < count; ++i) {
        auto *d = platform::createComponent<qtest::GatedDevice>(nullptr);
        d->addItems(2);
        d->SetUpdateRate(0);
        d->GetOPCServer()->SetOnMyDatachange(
            [&](QObject *, const TMyOPCItemList &list) { delivered += list.Count(); });
        devices.push_back(d);
    }
    for (int wave = 1; wave <= 2; ++wave) {
        SCOPED_TRACE(wave);
        for (qtest::GatedDevice *d : devices) {
            d->closeGate();
            d->OnTimer();
        }
        // Gives the pool time to start the rounds it can before the gates open.
        qtest::spin(20);
        for (qtest::GatedDevice *d : devices)
            d->openGate();
        EXPECT_TRUE(qtest::waitUntil([&] { return delivered == wave * 2 * count; }, 20000));
    }
    for (qtest::GatedDevice *d : devices) {
        // Two items in each of two waves give four reads per device.
        EXPECT_EQ(d->reads, 4);
        d->free();
    }
}

} // namespace
