// The network devices against their bare libraries, in one run on loopback:
// - a Modbus round of the device (two block reads, every item of the map active, the hand-over
//   to the main thread) against a bare libmodbus loop doing the same two reads;
// - MQTT ingest of 100,000 messages from mosquitto_pub through the device against mosquitto_sub
//   on the same broker, and the memory the process holds after each batch;
// - the same flood into a window as the studio shows it while a project runs: a label bound to
//   the topic and the run logs fed by the device's status texts, with the messages per second
//   taken in, how often the window repaints, how late the main thread answers a 100 ms timer,
//   and the memory after each batch.
#include "runtime/controls/MyLabel.h"
#include "runtime/devices/MyArduinoEthernetModBus.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/opc/Groups.h"
#include "studio/LogTree.h"

#include "runtime/devices/ModbusTestServer.h"
#include "runtime/devices/MosquittoBroker.h"
#include "support/FakeRunContext.h"
#include "support/Watchers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <modbus/modbus.h>

#include <unistd.h>

#include <algorithm>
#include <thread>
#include <cstdio>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

// Rounds per timed measurement in the Modbus comparison. With the 1000 us server delay,
// benchModbus uses a tenth of this, 200 rounds, to keep the slow case's wall time in bounds.
constexpr int kRounds = 2000;
// Lines in the message file, and so messages per publisher run. Both the ingest loop and the flood
// loop wait until the engine has accounted for this many.
constexpr int kMessages = 100000;

// Counts the messages the devices' status texts account for instead of keeping the texts: one
// for a message shown, and the count of one that stands for messages merged before it.
class CountingEngine : public qtest::FakeRunContext
{
public:
    // A status whose text ends in the merge notice adds the number it carries; any other status
    // adds one. For example, a text ending ": 41 earlier messages not shown" adds 41. The count is
    // taken before the status goes on to the optional hook.
    void RunNotification(IIDEComponentStatus *status) override
    {
        // This is static so the pattern is compiled once for the whole flood of notifications. The
        // trailing $ makes only a notice at the end of the text count as a merge.
        static const QRegularExpression merged(
            QStringLiteral(": (\\d+) earlier messages not shown$"));
        const QString text = status->GetNotifyInformation();
        if (const QRegularExpressionMatch match = merged.match(text); match.hasMatch())
            texts += match.captured(1).toULongLong();
        else
            ++texts;
        if (forward)
            forward(status);
    }
    // Accumulates over every bench in the run and is never reset. Callers snapshot it and work
    // with the difference.
    quint64 texts = 0;
    // Set only while benchFloodIntoWindow runs, where it feeds the run log writer. That writer
    // lives on the function's stack, which is why the hook is cleared before the function returns.
    std::function<void(IIDEComponentStatus *)> forward;
};


// This is the baseline: the same two block reads per round over one connection, opened before the
// clock starts so that connecting is not timed. It returns the mean microseconds per round. A
// failed connect or a short read ends the whole program, because a partial baseline would skew
// every ratio printed after it.
double bareModbusUs(int port, int rounds)
{
    modbus_t *context = modbus_new_tcp("127.0.0.1", port);
    modbus_set_slave(context, 1);
    if (modbus_connect(context) == -1) {
        std::fprintf(stderr, "bare client cannot connect\n");
        std::exit(1);
    }
    uint8_t coils[128];
    uint16_t registers[125];
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        // A round counts only if each read returns the full count it asked for. The 128 bits and
        // 125 registers together are the 253 items the device's map covers.
        if (modbus_read_bits(context, 0, 128, coils) != 128
            || modbus_read_registers(context, 0, 125, registers) != 125) {
            std::fprintf(stderr, "bare read failed\n");
            std::exit(1);
        }
    }
    // Nanoseconds are turned into microseconds per round. For example, 2000 rounds in 300 ms give
    // 150 us.
    const double us = double(clock.nsecsElapsed()) / 1000.0 / rounds;
    modbus_close(context);
    modbus_free(context);
    return us;
}

// Sets every item of the first group active or inactive, then drives each round by hand. OnTimer
// starts the round. The first wait spins until the round's reads are done. The second pumps the
// main thread's events until the hand-over has been delivered. The figure therefore covers the
// reads and the main-thread fan-out together.
double deviceModbusUs(TMyArduinoEthernetModBus *device, bool itemsActive, int rounds)
{
    TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
    for (int i = 0; i < items->Count(); ++i)
        items->GetItem(i)->SetActive(itemsActive);
    device->SetActive(true);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        device->OnTimer();
        // The round finishes without the main thread's events, so yielding is enough here. Only
        // the hand-over needs the event loop.
        while (device->isRoundRunning())
            std::this_thread::yield();
        // The hand-over reaches the main thread through its event queue, so it clears only while
        // events are processed.
        while (device->isHandOverPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const double us = double(clock.nsecsElapsed()) / 1000.0 / rounds;
    // Deactivating after each measurement means the next measurement starts from the same inactive
    // device.
    device->SetActive(false);
    return us;
}

// For each server delay, five batches alternate the three measurements, so that machine load hits
// each alike. Each figure keeps its best batch. The first ratio, with no item active, is the one
// held to the 1.2 aim.
void benchModbus()
{
    qtest::ModbusTestServer server;
    auto *device = platform::createComponent<TMyArduinoEthernetModBus>(nullptr);
    device->SetHost(QStringLiteral("127.0.0.1"));
    device->SetPort(ushort(server.port()));
    device->SetUpdateRate(0); // rounds only when the benchmark starts them
    // The map is built once. Both device measurements reuse it and differ only in which items are
    // active.
    device->WizardBuildOPCMap();
    for (const int delayUs : {0, 1000}) {
        server.answerDelayUs = delayUs;
        // With the server delaying each of the two answers by 1 ms, a round takes at least 2 ms.
        // The 200 rounds then take roughly 0.4 s per measurement.
        const int rounds = delayUs ? kRounds / 10 : kRounds;
        // Starting far above any real time lets the first batch's result always win the minimum.
        double bare = 1e9;
        double idle = 1e9;
        double through = 1e9;
        for (int batch = 0; batch < 5; ++batch) {
            bare = std::min(bare, bareModbusUs(server.port(), rounds));
            idle = std::min(idle, deviceModbusUs(device, false, rounds));
            through = std::min(through, deviceModbusUs(device, true, rounds));
        }
        std::printf("modbus round, 128 coils + 125 registers, server answers after %d us "
                    "(best of 5 x %d):\n",
                    delayUs, rounds);
        std::printf("  bare libmodbus loop               %8.1f us\n", bare);
        std::printf("  device round, no item active      %8.1f us   ratio %5.2f (aim <= 1.2)\n",
                    idle, idle / bare);
        std::printf("  device round, all 253 items       %8.1f us   ratio %5.2f\n", through,
                    through / bare);
    }
    device->free();
}

// The second field of /proc/self/statm is the resident size in pages, converted here to KiB. For
// example, 25000 pages at 4096 bytes a page give 100000 KiB. It returns 0 when the file cannot be
// read or has too few fields, so a 0 in the output means the size was not measured.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Writes one line per message, numbered 0 to 99999. mosquitto_pub -l publishes each line as its
// own message. The file is written once per bench and replayed by every batch.
QString messagesFile(const qtest::TempDir &dir)
{
    QByteArray lines;
    for (int i = 0; i < kMessages; ++i)
        lines += QByteArray::number(i) + '\n';
    return dir.write(QStringLiteral("messages.txt"), lines);
}

// The caller owns the returned process. The file becomes its stdin, so publishing starts at once
// and stops at end of file. waitForStarted covers only the launch, not the connection to the
// broker.
QProcess *startPublisher(qtest::MosquittoBroker &broker, const QString &file, const QString &topic)
{
    auto *publisher = new QProcess;
    publisher->setStandardInputFile(file);
    QStringList arguments = broker.clientArguments();
    arguments << QStringLiteral("-t") << topic << QStringLiteral("-l");
    publisher->start(QStringLiteral("mosquitto_pub"), arguments);
    publisher->waitForStarted();
    return publisher;
}

// One publisher stream, received at once by mosquitto_sub and by the device: the times from
// the publisher's start until each has every message.
struct IngestTimes
{
    double subscriberMs = 0;
    double deviceMs = 0;
};

// The subscriber is started first and given time to subscribe before the publisher begins. The
// device has to be subscribed already. mosquitto_sub -C exits after that many messages, so its
// exit marks completion. The device's completion is read from the engine's count, which advances
// only while events are pumped. After 120 s the loop gives up, and an unfinished receiver keeps a
// time of 0.
IngestTimes ingest(qtest::MosquittoBroker &broker, const QString &file, CountingEngine &engine)
{
    QProcess subscriber;
    subscriber.setStandardOutputFile(QStringLiteral("/dev/null"));
    QStringList arguments = broker.clientArguments();
    arguments << QStringLiteral("-t") << QStringLiteral("bench/t") << QStringLiteral("-C")
              << QString::number(kMessages);
    subscriber.start(QStringLiteral("mosquitto_sub"), arguments);
    subscriber.waitForStarted();
    QThread::msleep(500); // until it has subscribed
    // The engine's count carries over from earlier batches, so only the growth since this snapshot
    // is compared against kMessages.
    const quint64 before = engine.texts;
    IngestTimes times;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProcess> publisher(startPublisher(broker, file, QStringLiteral("bench/t")));
    while ((times.deviceMs == 0 || times.subscriberMs == 0) && clock.elapsed() < 120000) {
        // Waiting at most 1 ms per pass keeps each completion time late by no more than about one
        // pass.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (times.deviceMs == 0 && engine.texts - before >= quint64(kMessages))
            times.deviceMs = double(clock.nsecsElapsed()) / 1e6;
        if (times.subscriberMs == 0 && subscriber.state() == QProcess::NotRunning)
            times.subscriberMs = double(clock.nsecsElapsed()) / 1e6;
        else if (times.subscriberMs == 0)
            subscriber.waitForFinished(0);
    }
    // Waiting for the publisher keeps the next batch from overlapping this stream. The unique_ptr
    // then deletes the process.
    publisher->waitForFinished();
    if (times.deviceMs == 0 || times.subscriberMs == 0)
        std::fprintf(stderr, "a receiver did not get every message\n");
    return times;
}

// A device on the broker with one topic as its active item; with bindTo, the item is bound to
// that control before the device connects and subscribes.
TMyMQTTDevice *subscribedDevice(qtest::MosquittoBroker &broker, const QString &topic,
                                uint updateRate, QObject *bindTo = nullptr)
{
    auto *device = platform::createComponent<TMyMQTTDevice>(nullptr);
    device->setName(QStringLiteral("Bench"));
    device->SetBrokerHostName(QStringLiteral("127.0.0.1"));
    device->SetBrokerPort(broker.port());
    device->SetUpdateRate(updateRate);
    device->SetTopics({topic});
    device->WizardBuildOPCMap();
    // With a single topic set, the first item of the first group is taken as that topic's item.
    TMyOPCItem *item = device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(0);
    item->SetActive(true);
    if (bindTo)
        device->AddGUIItem(item, bindTo, bindTo->objectName());
    device->SetActive(true);
    QElapsedTimer wait;
    wait.start();
    // Waits up to 10 s for the first topic to report it is subscribed. The device is returned
    // either way, so a timeout shows up later as a receiver that did not get every message.
    while (device->topicState(0).Status != tsuscribed && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return device;
}

// One subscribed device serves all five batches. Memory is sampled after each batch to show
// whether it grows with the number of messages taken in.
void benchMqtt(CountingEngine &engine)
{
    qtest::MosquittoBroker broker;
    qtest::TempDir dir;
    const QString file = messagesFile(dir);
    TMyMQTTDevice *device = subscribedDevice(broker, QStringLiteral("bench/t"), 50);

    double sub = 1e12;
    double through = 1e12;
    std::vector<long> resident;
    for (int batch = 0; batch < 5; ++batch) {
        const IngestTimes times = ingest(broker, file, engine);
        sub = std::min(sub, times.subscriberMs);
        through = std::min(through, times.deviceMs);
        resident.push_back(residentKiB());
    }
    std::printf("mqtt ingest of %d messages, both receivers on one publisher stream (best of 5):\n",
                kMessages);
    std::printf("  mosquitto_sub         %8.0f ms  %8.0f msg/s\n", sub, kMessages / sub * 1000);
    std::printf("  device                %8.0f ms  %8.0f msg/s\n", through,
                kMessages / through * 1000);
    // Dividing the subscriber's time by the device's gives the device's speed relative to
    // mosquitto_sub. For example, 800 ms against 1000 ms gives 0.80, which just meets the aim.
    std::printf("  ratio device / sub    %8.2f   (aim >= 0.8)\n", sub / through);
    std::printf("  resident after each batch of %d: %ld, %ld, %ld, %ld, %ld KiB (last value "
                "held: %lld bytes)\n",
                kMessages, resident[0], resident[1], resident[2], resident[3], resident[4],
                static_cast<long long>(device->topicState(0).Value.size()));
    device->free();
}

// The engine's hook feeds the writer, so every status both counts and lands in the two logs.
// Paints are counted on the label and the timeline's viewport; the components log is not watched.
// The label is bound to the topic's item, so each update the device passes on can repaint it.
void benchFloodIntoWindow(CountingEngine &engine)
{
    qtest::MosquittoBroker broker;
    qtest::TempDir dir;
    const QString file = messagesFile(dir);
    engine.runMode = true;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *timeline = new quenvaris::studio::TLogTree;
    auto *components = new quenvaris::studio::TLogTree;
    quenvaris::studio::RunLogWriter writer(timeline, components);
    // The lambda captures the writer by reference, and the writer is local to this function. That
    // is why forward is cleared at the end.
    engine.forward = [&](IIDEComponentStatus *status) { writer.RunningInformation(status); };
    auto *label = platform::createComponent<TMyLabel>(nullptr);
    label->setName(QStringLiteral("Label1"));
    label->setParent(&window);
    layout->addWidget(label);
    layout->addWidget(timeline);
    layout->addWidget(components);
    window.resize(640, 480);
    window.show();
    qtest::PaintCounter painted;
    label->installEventFilter(&painted);
    timeline->viewport()->installEventFilter(&painted);
    TMyMQTTDevice *device = subscribedDevice(broker, QStringLiteral("flood/t"), 100, label);

    // The watch is paused outside the batches and restarted at the start of each one. Its lateness
    // therefore covers only the time the flood is being taken in.
    qtest::TickWatch watch;
    watch.pause();
    std::printf("flood of %d messages into a window with a bound label and the run logs:\n",
                kMessages);
    std::vector<long> resident;
    for (int batch = 0; batch < 5; ++batch) {
        const quint64 before = engine.texts;
        const quint64 paintsBefore = painted.paints;
        QElapsedTimer clock;
        clock.start();
        watch.restart();
        const std::unique_ptr<QProcess> publisher(
            startPublisher(broker, file, QStringLiteral("flood/t")));
        // The loop ends when the engine has accounted for every message of this batch, or after
        // 120 s.
        while (engine.texts - before < quint64(kMessages) && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        watch.pause();
        publisher->waitForFinished();
        resident.push_back(residentKiB());
        // Rates are counts over elapsed milliseconds times 1000. For example, 100000 messages in
        // 2000 ms print as 50000 msg/s.
        std::printf("  batch %d: %8.0f msg/s taken in, %5.1f repaints/s, main thread at most "
                    "%lld ms late on a 100 ms timer, label shows \"%s\"\n",
                    batch + 1, double(engine.texts - before) / ms * 1000,
                    double(painted.paints - paintsBefore) / ms * 1000,
                    static_cast<long long>(watch.longestLate()),
                    qPrintable(label->Caption()));
    }
    std::printf("  resident after each batch: %ld, %ld, %ld, %ld, %ld KiB; timeline holds %d "
                "lines\n",
                resident[0], resident[1], resident[2], resident[3], resident[4],
                timeline->rootCount());
    device->free();
    label->free();
    // Clearing the hook stops any later status from reaching the writer, which is destroyed on
    // return.
    engine.forward = nullptr;
}

} // namespace

// The offscreen platform is set before QApplication is created, so no display is needed while
// widgets still paint. The one engine is shared, so its running count spans all three benches,
// which run in this order.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CountingEngine engine;
    benchModbus();
    benchMqtt(engine);
    benchFloodIntoWindow(engine);
    return 0;
}
