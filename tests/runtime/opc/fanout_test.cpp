/*
 * Tests a change round started by ArtificialOPCItemChange: the order in which the server's change
 * listener, the device and each linked control get the items, and how a failure in one of them is
 * contained and reported. The device and all controls push into one shared log, so each test
 * compares the whole sequence. The "start N" and "end N" entries come from the device's
 * round-observer role and "device <id>" from its per-item role; the last test uses a device
 * without the observer role.
 */
#include "TestReceiver.h"

#include "runtime/opc/Groups.h"

#include "support/FakeRunContext.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using Log = std::vector<QString>;

namespace {

// A form with a device of two items a and b, and controls to bind them to.
class FanOut : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = platform::createComponent<platform::TComponent>(nullptr);
        device = platform::createComponent<qtest::RecordingDevice>(form);
        device->setName(QStringLiteral("Device1"));
        device->log = &log;
        device->addGroup(QStringLiteral("g"), {QStringLiteral("a"), QStringLiteral("b")});
        a = device->item(QStringLiteral("g"), QStringLiteral("a"));
        b = device->item(QStringLiteral("g"), QStringLiteral("b"));
        label = control<qtest::PlainTestReceiver>(QStringLiteral("Label1"));
        led = control<qtest::PlainTestReceiver>(QStringLiteral("Led1"));
        chart = control<qtest::TestReceiver>(QStringLiteral("Chart1"));
    }
    void TearDown() override { form->free(); }

    template<class T>
    T *control(const QString &name)
    {
        // Creates the control under the form, so TearDown frees it, and points its log at the
        // shared one.
        auto *c = platform::createComponent<T>(form);
        c->setName(name);
        c->log = &log;
        return c;
    }
    // Puts the items into a TMyOPCItemList in the given order and runs a single round over it.
    void round(std::initializer_list<TMyOPCItem *> items)
    {
        TMyOPCItemList list;
        for (TMyOPCItem *item : items)
            list.Add(item);
        device->server->ArtificialOPCItemChange(list);
    }

    qtest::FakeRunContext run;
    Log log;
    platform::TComponent *form = nullptr;
    qtest::RecordingDevice *device = nullptr;
    TMyOPCItem *a = nullptr;
    TMyOPCItem *b = nullptr;
    qtest::PlainTestReceiver *label = nullptr;
    qtest::PlainTestReceiver *led = nullptr;
    qtest::TestReceiver *chart = nullptr;
};

// The listener runs first and sees the whole list, then the round starts. For each item the device
// comes first, then its controls in the order their links were added.
TEST_F(FanOut, TheDeviceGetsEachItemBeforeItsControlsInLinkOrder)
{
    device->gui->AddItem(a, label, -1, QString());
    device->gui->AddItem(a, led, -1, QString());
    device->gui->AddItem(b, led, -1, QString());
    std::vector<QString> listened;
    device->server->SetOnMyDatachange([&](QObject *sender, const TMyOPCItemList &list) {
        EXPECT_EQ(sender, device->server);
        log.push_back(QStringLiteral("listener %1").arg(list.Count()));
    });
    round({a, b});
    EXPECT_EQ(log,
              (Log{"listener 2",
                   "start 2",
                   "device a",
                   "Label1 a",
                   "Led1 a",
                   "device b",
                   "Led1 b",
                   "end 2"}));
}

// Label1 has no per-target role, so it gets a plain delivery despite its target. Chart1 gets the
// whole target string on the per-target call ("Chart1.Chart1.Series1") and a plain call for its
// link without a target.
TEST_F(FanOut, ATargetNameGoesToThePerTargetReceiverOnlyWhenTheControlHasIt)
{
    device->gui->AddItem(a, label, -1, QStringLiteral("Label1"));
    device->gui->AddItem(a, chart, -1, QStringLiteral("Chart1.Series1"));
    device->gui->AddItem(a, chart, -1, QString());
    round({a});
    EXPECT_EQ(
        log,
        (Log{"start 1", "device a", "Label1 a", "Chart1.Chart1.Series1 a", "Chart1 a", "end 1"}));
}

// A link whose control is null is passed over without an entry or an error.
TEST_F(FanOut, ALinkWithoutAControlIsSkipped)
{
    device->gui->AddItem(a, nullptr, -1, QString());
    device->gui->AddItem(a, label, -1, QString());
    round({a});
    EXPECT_EQ(log, (Log{"start 1", "device a", "Label1 a", "end 1"}));
}

// With no items, only the listener and the observer's "start 0" and "end 0" appear, with no device
// entries.
TEST_F(FanOut, AnEmptyRoundReachesOnlyTheListenerAndTheRoundObserver)
{
    device->gui->AddItem(a, label, -1, QString());
    device->server->SetOnMyDatachange(
        [&](QObject *, const TMyOPCItemList &) { log.push_back(QStringLiteral("listener")); });
    round({});
    EXPECT_EQ(log, (Log{"listener", "start 0", "end 0"}));
}

// The chart throws on every item, yet the label after it still gets each one. The two failures
// give one ropMessage report, named after the device and carrying the receiver's name and the
// exception text.
TEST_F(FanOut, AReceiverThatThrowsDoesNotStopTheRoundAndBecomesTheStatusText)
{
    chart->throwOnReceive = true;
    device->gui->AddItem(a, chart, -1, QString());
    device->gui->AddItem(a, label, -1, QString());
    device->gui->AddItem(b, chart, -1, QString());
    device->gui->AddItem(b, label, -1, QString());
    round({a, b});
    EXPECT_EQ(log,
              (Log{"start 2",
                   "device a",
                   "Chart1 a",
                   "Label1 a",
                   "device b",
                   "Chart1 b",
                   "Label1 b",
                   "end 2"}));
    ASSERT_FALSE(run.reports.empty());
    const auto &report = run.reports.back();
    EXPECT_EQ(report.operation, ropMessage);
    EXPECT_EQ(report.name, QStringLiteral("Device1"));
    EXPECT_EQ(report.text, QStringLiteral("Chart1 failed in a change round: receiver broke"));
    EXPECT_EQ(run.reports.size(), 1u) << "one report per round, not one per failure";
    // The next round runs as usual.
    chart->throwOnReceive = false;
    log.clear();
    round({a});
    EXPECT_EQ(log, (Log{"start 1", "device a", "Chart1 a", "Label1 a", "end 1"}));
}

// A throwing listener is reported under its own wording, and the round still reaches the device.
TEST_F(FanOut, AListenerThatThrowsDoesNotStopTheRound)
{
    device->server->SetOnMyDatachange(
        [&](QObject *, const TMyOPCItemList &) { throw std::runtime_error("tree broke"); });
    round({a});
    EXPECT_EQ(log, (Log{"start 1", "device a", "end 1"}));
    EXPECT_EQ(run.reports.back().text,
              QStringLiteral("The change listener failed in a change round: tree broke"));
}

// The listener frees the label before any control is reached, so its links go and it receives
// nothing. Killer's log is cleared, so only device entries remain. The one link left is Killer's.
TEST_F(FanOut, AReceiverMayFreeAControlDuringTheRound)
{
    auto *killer = control<qtest::TestReceiver>(QStringLiteral("Killer"));
    device->gui->AddItem(a, killer, -1, QString());
    device->gui->AddItem(a, label, -1, QString());
    device->gui->AddItem(b, label, -1, QString());
    // The listener frees the label first: its links go, and it gets nothing.
    killer->log = nullptr;
    device->server->SetOnMyDatachange([&](QObject *, const TMyOPCItemList &) {
        label->free();
        label = nullptr;
    });
    round({a, b});
    EXPECT_EQ(log, (Log{"start 2", "device a", "device b", "end 2"}));
    EXPECT_EQ(device->gui->linkCount(), 1);
}

// Removing all groups from inside a round is refused: the group count stays 1, the round still
// covers a and b, and a report is made.
TEST_F(FanOut, RemovingItemsDuringTheRoundIsRefused)
{
    device->server->SetOnMyDatachange(
        [&](QObject *, const TMyOPCItemList &) { device->server->OPCGroups()->RemoveAll(); });
    round({a, b});
    EXPECT_EQ(device->server->OPCGroups()->Count(), 1);
    EXPECT_EQ(log, (Log{"start 2", "device a", "device b", "end 2"}));
    EXPECT_FALSE(run.reports.empty());
}

// Without the observer role the device still gets each item in order, but no start or end entries
// appear. The device has no parent, so it is freed by hand.
TEST(FanOutWithoutObserver, ADeviceWithoutTheObserverRoleStillReceivesEachItem)
{
    qtest::FakeRunContext run;
    Log log;
    auto *device = platform::createComponent<qtest::ReceivingOnlyDevice>(nullptr);
    device->log = &log;
    device->addGroup(QStringLiteral("g"), {QStringLiteral("a"), QStringLiteral("b")});
    TMyOPCItemList list;
    list.Add(device->item(QStringLiteral("g"), QStringLiteral("a")));
    list.Add(device->item(QStringLiteral("g"), QStringLiteral("b")));
    device->server->ArtificialOPCItemChange(list);
    EXPECT_EQ(log, (Log{"device a", "device b"}));
    device->free();
}

} // namespace
