#include "runtime/opc/Groups.h"

#include "support/FakeRunContext.h"
#include "support/RecordingDevice.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using platform::Variant;

namespace {

// A worker writes readings whose quality and time stamp are functions of the value; the main
// thread must never see a value with another reading's quality or time.
TEST(ItemThreads, AReaderNeverSeesAValueWithAnotherReadingsQualityOrTime)
{
    qtest::FakeRunContext run;
    auto *device = platform::createComponent<qtest::RecordingDevice>(nullptr);
    device->addGroup(QStringLiteral("g"), {QStringLiteral("a")});
    TMyOPCItem *item = device->item(QStringLiteral("g"), QStringLiteral("a"));
    item->SetCanonicalDatatype(platform::vt::I4);
    item->SetReading(Variant(0), 0, 0.0);

    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 1; !stop.load(); i = i % 1000 + 1)
            item->SetReading(Variant(i), i % 256, double(i));
    });
    int mismatches = 0;
    for (int n = 0; n < 200000; ++n) {
        const TItemReading r = item->Reading();
        const int v = int(r.value.signedValue());
        if (r.quality != v % 256 || r.timeStamp != double(v))
            ++mismatches;
        // The main thread toggles the flag a round reads.
        item->SetActive(n % 2 == 0);
    }
    stop = true;
    writer.join();
    EXPECT_EQ(mismatches, 0);
    device->free();
}

// The main thread toggles an item while a worker reads it, as a round does: the worker sees
// both states as they change (not one value read once and kept), and the last one set stays.
TEST(ItemThreads, ActiveMayBeToggledWhileAWorkerReadsIt)
{
    qtest::FakeRunContext run;
    auto *device = platform::createComponent<qtest::RecordingDevice>(nullptr);
    device->addGroup(QStringLiteral("g"), {QStringLiteral("a")});
    TMyOPCItem *item = device->item(QStringLiteral("g"), QStringLiteral("a"));
    std::atomic<bool> stop{false};
    std::atomic<int> seenActive{0};
    std::atomic<int> seenInactive{0};
    std::thread reader([&] {
        while (!stop.load())
            ++(item->Active() ? seenActive : seenInactive);
    });
    const auto seenBoth = [&] { return seenActive.load() > 0 && seenInactive.load() > 0; };
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    // Many toggles, and on until the worker has seen both states.
    for (; n < 100000 || (!seenBoth() && clock.elapsed() < 5000); ++n)
        item->SetActive(n % 2 == 0);
    stop = true;
    reader.join();
    EXPECT_TRUE(seenBoth()) << seenActive.load() << " / " << seenInactive.load();
    EXPECT_EQ(item->Active(), (n - 1) % 2 == 0);
    device->free();
}

} // namespace
