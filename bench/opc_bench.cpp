// Read rounds and the fan-out under load: the large test device's pool round per item, the
// hand-over latency from a round's end to its fan-out on the main thread, the fan-out rate
// with one installation and one bound receiver per item, and skipped ticks of 8 large devices.
#include "runtime/devices/MyBigDevice.h"
#include "runtime/devices/MySimpleInstallation.h"
#include "runtime/opc/IReceiverItem.h"
#include "runtime/opc/Item.h"

#include "support/FakeRunContext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;

namespace {

// Counts every item delivered to it. benchFanOut sums these counts over all receivers to report
// how many deliveries the fan-out made.
class CountingReceiver : public platform::TComponent, public IZELOPCReceiver
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::IZELOPCReceiver)
public:
    Q_INVOKABLE CountingReceiver() = default;
    void ReceiveOPCItem(TMyOPCItem *) override { ++received; }
    quint64 received = 0;
};

// benchHandOverLatency subtracts the device's queued time from this value, so both must come from
// the same steady clock.
qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Picks the nearest-rank value from a sorted copy; the vector is taken by value, so the caller's
// order is left alone. For example, 200 values at p = 0.99 give index 0.99 * 199 + 0.5 = 197.51,
// truncated to 197. An empty input returns 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Builds the map and activates every item of the first group, but leaves the device itself
// inactive. The owner passed in becomes the device's owner.
TMyBigDevice *bigDevice(platform::Component *owner)
{
    auto *device = platform::createComponent<TMyBigDevice>(owner);
    device->WizardBuildOPCMap();
    TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
    for (int i = 0; i < items->Count(); ++i)
        items->GetItem(i)->SetActive(true);
    return device;
}

// Runs the event loop until the condition holds.
template<class Condition>
void runUntil(Condition condition, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// With update rate 0, rounds start only from the explicit OnTimer. Only the span until the round's
// reads end is timed, then divided by the item count. For example, 2 ms over 10000 items gives 200
// ns per item.
void benchPoolRound(platform::Component *form)
{
    TMyBigDevice *device = bigDevice(form);
    device->SetUpdateRate(0);
    std::vector<double> perItem;
    for (int round = 0; round < 200; ++round) {
        const qint64 start = nowNs();
        device->OnTimer();
        while (device->isRoundRunning())
            QThread::yieldCurrentThread();
        perItem.push_back(double(nowNs() - start) / TMyBigDevice::kItemCount);
        device->WaitForReadRound(); // drop the hand-over: only the round is timed here
    }
    std::printf("pool read round, large test device: %.1f ns per item (median), %.1f (p99)\n",
                percentile(perItem, 0.5),
                percentile(perItem, 0.99));
    device->free();
}

// The callback fires at fan-out on the main thread. Its latency is measured from the time the
// device queued the hand-over. The hand-over travels through events, so runUntil's event loop must
// run. It stops at 300 samples or after 20 s.
void benchHandOverLatency(platform::Component *form)
{
    TMyBigDevice *device = bigDevice(form);
    std::vector<double> latencyMs;
    device->SetOnMyDatachange([&](QObject *, const TMyOPCItemList &) {
        latencyMs.push_back(double(nowNs() - device->handOverQueuedAtNs()) / 1e6);
    });
    device->SetUpdateRate(10);
    device->SetActive(true);
    runUntil([&] { return latencyMs.size() >= 300; }, 20000);
    device->SetActive(false);
    std::printf("hand-over latency, round end to fan-out: median %.3f ms, p99 %.3f ms "
                "(%zu rounds)\n",
                percentile(latencyMs, 0.5),
                percentile(latencyMs, 0.99),
                latencyMs.size());
    device->free();
}

// Calls the change fan-out directly with the full list 3000 times, with no event loop and no
// reads. The elapsed time therefore covers fan-out alone. The printed totals can be checked
// against rounds times items; with 1000 items, that would be 3 million deliveries.
void benchFanOut(platform::Component *form)
{
    auto *installation = platform::createComponent<TMySimpleInstallation>(form);
    quint64 announced = 0;
    installation->OnOPCItemChangedEvent().add([&](TMyOPCItem *) { ++announced; });
    TMyBigDevice *device = bigDevice(form);
    device->SetMyInstallation(installation);
    TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
    std::vector<CountingReceiver *> receivers;
    TMyOPCItemList list;
    for (int i = 0; i < items->Count(); ++i) {
        auto *receiver = platform::createComponent<CountingReceiver>(form);
        device->AddGUIItem(items->GetItem(i), receiver, QString());
        receivers.push_back(receiver);
        list.Add(items->GetItem(i));
    }
    const int rounds = 3000;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r)
        device->GetOPCServer()->ArtificialOPCItemChange(list);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Items pushed through the fan-out in total, the numerator of the per-second rate.
    const double items_ = double(rounds) * list.Count();
    quint64 received = 0;
    for (CountingReceiver *r : receivers)
        received += r->received;
    std::printf("fan-out: %.2f million items per second (1 installation, 1 receiver per item; "
                "%llu announced, %llu received)\n",
                items_ / seconds / 1e6,
                static_cast<unsigned long long>(announced),
                static_cast<unsigned long long>(received));
    device->free();
    installation->free();
}

// Eight devices tick at update rate 50 for 5 s of event loop; the 6000 ms timeout is only a
// backstop. The skipped ticks summed over all devices show how often a round was still busy when
// its next tick came.
void benchSkippedTicks(platform::Component *form)
{
    std::vector<TMyBigDevice *> devices;
    quint64 fanOuts = 0;
    for (int d = 0; d < 8; ++d) {
        TMyBigDevice *device = bigDevice(form);
        device->SetOnMyDatachange([&](QObject *, const TMyOPCItemList &) { ++fanOuts; });
        device->SetUpdateRate(50);
        devices.push_back(device);
    }
    for (TMyBigDevice *device : devices)
        device->SetActive(true);
    QElapsedTimer timer;
    timer.start();
    // The condition is checked every millisecond, so the run ends within about 1 ms of the 5 s
    // mark.
    runUntil([&] { return timer.elapsed() >= 5000; }, 6000);
    quint64 skipped = 0;
    for (TMyBigDevice *device : devices) {
        device->SetActive(false);
        skipped += device->skippedTicks();
    }
    std::printf("8 large test devices at UpdateRate 50 for 5 s on %d cores: %llu rounds fanned "
                "out, %llu ticks skipped\n",
                QThread::idealThreadCount(),
                static_cast<unsigned long long>(fanOuts),
                static_cast<unsigned long long>(skipped));
    for (TMyBigDevice *device : devices)
        device->free();
}

} // namespace

// A platform already set in the environment is kept; offscreen is used only as a fallback. The
// form owns every component the benches create, and freeing it last cleans up whatever each bench
// leaves behind.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quenvaris::testing::FakeRunContext run;
    run.runMode = true; // installations receive rounds only in a run
    run.basePath = QDir::tempPath() + QLatin1Char('/');
    auto *form = platform::createComponent<platform::TComponent>(nullptr);
    benchPoolRound(form);
    benchHandOverLatency(form);
    benchFanOut(form);
    benchSkippedTicks(form);
    form->free();
    return 0;
}

#include "opc_bench.moc"
