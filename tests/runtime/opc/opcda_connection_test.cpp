/*
 * Tests the connection from a recording device's server to a simulation OPC DA server. It covers
 * reports reaching the main thread, unknown items, activation and id changes of items and groups,
 * groups added or removed while active, asynchronous writes, and deactivation or freeing while
 * rounds are queued. The fixture sets realClient so activation opens a real connection, and sends
 * the device's log into its own log. Helpers count "device <id>" entries, one per delivered item.
 * Tests wait with waitUntil or spin for rounds to arrive and then check the log, which is expected
 * to open with a start entry and close with an end entry.
 */
#include "support/RecordingDevice.h"

#include "runtime/opc/Groups.h"
#include "runtime/opc/OPCDAConnection.h"

#include "platform/variant/OleDate.h"

#include "support/FakeRunContext.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using namespace quenvaris::runtime;
using platform::Variant;
using Log = std::vector<QString>;

namespace {

// A device whose server object connects to the simulation server.
class OPCDAConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = platform::createComponent<qtest::RecordingDevice>(nullptr);
        device->realClient = true;
        device->log = &log;
        // realClient and the server name must be set before any test calls SetActive, since
        // activation uses them.
        device->server->SetServerName(QStringLiteral("dOPCSim.Kassl.Simulation"));
    }
    void TearDown() override
    {
        // A test may already have freed the device and set it to null.
        if (device)
            device->free();
    }

    TMyOPCGroup *addGroup(const QString &name, const QStringList &ids, int updateRate = 10)
    {
        TMyOPCGroup *group = device->addGroup(name, ids);
        // A low default update rate keeps rounds frequent, so waits stay short.
        group->SetUpdateRate(updateRate);
        return group;
    }
    TMyOPCItem *item(const QString &id, const QString &group = QStringLiteral("g")) const
    {
        return device->item(group, id);
    }
    int received(const QString &id) const
    {
        // Only entries equal to "device " plus the id count; round markers and other items'
        // entries do not.
        return int(std::count(log.begin(), log.end(), QStringLiteral("device ") + id));
    }
    // Lets the rounds already queued be delivered, then forgets them.
    void settle()
    {
        // Delivering what is already queued before clearing means later checks see only new
        // reports.
        qtest::spin(60);
        log.clear();
    }

    qtest::FakeRunContext engine;
    qtest::RecordingDevice *device = nullptr;
    Log log;
};

TEST_F(OPCDAConnectionTest, ServerReportsSetTheItemsAndGoThroughTheFanOutOnTheMainThread)
{
    addGroup(QStringLiteral("g"), {QStringLiteral("Counter.Int4"), QStringLiteral("Memory.Int4")});
    item(QStringLiteral("Counter.Int4"))->SetCanonicalDatatype(platform::vt::R8);
    std::vector<Qt::HANDLE> threads;
    // Each round records the thread it runs on, and every entry must equal the application's
    // thread.
    device->server->SetOnMyDatachange([&](QObject *sender, const TMyOPCItemList &) {
        EXPECT_EQ(sender, device->server);
        threads.push_back(QThread::currentThreadId());
    });
    device->server->SetActive(true);
    ASSERT_NE(dynamic_cast<OPCDAConnection *>(device->server->connection()), nullptr);
    // Three counter reports prove that several rounds came through.
    ASSERT_TRUE(qtest::waitUntil([&] { return received(QStringLiteral("Counter.Int4")) >= 3; }));
    for (Qt::HANDLE thread : threads)
        EXPECT_EQ(thread, qApp->thread()->currentThreadId());

    // Both items come at first, in one round or two; later only the counter, which changes.
    EXPECT_EQ(received(QStringLiteral("Memory.Int4")), 1);
    ASSERT_GE(log.size(), 3u);
    EXPECT_TRUE(log.front().startsWith(QLatin1String("start ")));
    EXPECT_TRUE(log.back().startsWith(QLatin1String("end ")));
    TMyOPCItem *counter = item(QStringLiteral("Counter.Int4"));
    // The server's canonical type replaces the one the item had.
    EXPECT_EQ(counter->CanonicalDatatype(), platform::vt::I4);
    EXPECT_EQ(counter->Value().type(), platform::vt::I4);
    EXPECT_EQ(counter->Quality(), kQualityGood);
    // The tolerance is one minute in OLE days: 1/24/60.
    EXPECT_NEAR(counter->TimeStamp(), platform::oleNow(), 1.0 / 24 / 60);
    EXPECT_EQ(item(QStringLiteral("Memory.Int4"))->Value(), Variant(0));
}

TEST_F(OPCDAConnectionTest, AnItemTheServerDoesNotKnowIsBadAndTheOthersAreStillReported)
{
    addGroup(QStringLiteral("g"), {QStringLiteral("No.Such.Item"), QStringLiteral("Counter.Int4")});
    device->server->SetActive(true);
    // The unknown item gets this quality as soon as the server is activated; the counter is still
    // reported and the unknown item never is.
    EXPECT_EQ(item(QStringLiteral("No.Such.Item"))->Quality(), 4); // badConfigurationError
    ASSERT_TRUE(qtest::waitUntil([&] { return received(QStringLiteral("Counter.Int4")) >= 2; }));
    EXPECT_EQ(received(QStringLiteral("No.Such.Item")), 0);
}

TEST_F(OPCDAConnectionTest, ItemsAndGroupsFollowTheirActivationAndIdOnTheServer)
{
    TMyOPCGroup *group = addGroup(QStringLiteral("g"), {QStringLiteral("Counter.Int4"),
                                                        QStringLiteral("Memory.Int4")});
    device->server->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return received(QStringLiteral("Counter.Int4")) >= 2; }));

    // Reports queued before a deactivation are not delivered after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The sleep lets the server queue reports. After the item is deactivated, spinning must
    // deliver none of them.
    item(QStringLiteral("Counter.Int4"))->SetIsActive(false);
    log.clear();
    qtest::spin(60);
    EXPECT_TRUE(log.empty());

    item(QStringLiteral("Counter.Int4"))->SetIsActive(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The same holds for a whole group deactivated after reports were queued.
    group->SetIsActive(false);
    log.clear();
    qtest::spin(60);
    EXPECT_TRUE(log.empty());

    // An activated group reports every active item once more.
    group->SetIsActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return received(QStringLiteral("Counter.Int4")) >= 2; }));
    EXPECT_EQ(received(QStringLiteral("Memory.Int4")), 1);

    // Under its new id the item reports the new item's value, which stays.
    TMyOPCItem *renamed = item(QStringLiteral("Counter.Int4"));
    // Under the new id the server's canonical type UI1 replaces I4. settle drops the first report,
    // and afterwards the value 0 stays and no further report arrives.
    renamed->SetItemID(QStringLiteral("Memory.Byte"));
    settle();
    EXPECT_EQ(renamed->Value(), Variant::fromUI1(0));
    EXPECT_EQ(renamed->CanonicalDatatype(), platform::vt::UI1);
    qtest::spin(60);
    EXPECT_EQ(received(QStringLiteral("Memory.Byte")), 0);
}

TEST_F(OPCDAConnectionTest, GroupsAndItemsAddedOrRemovedWhileActiveFollowOnTheServer)
{
    addGroup(QStringLiteral("g"), {QStringLiteral("Counter.Int4")});
    device->server->SetActive(true);
    // A group added while the server is active is created on the server straight away, and its
    // item takes the server's canonical type R8.
    TMyOPCGroup *late = device->server->OPCGroups()->Add(QStringLiteral("late"));
    late->SetUpdateRate(10);
    late->OPCItems()->AddItem(QStringLiteral("Random.Real8"));
    ASSERT_TRUE(qtest::waitUntil([&] { return received(QStringLiteral("Random.Real8")) >= 2; }));
    TMyOPCItem *added = device->item(QStringLiteral("late"), QStringLiteral("Random.Real8"));
    EXPECT_EQ(added->CanonicalDatatype(), platform::vt::R8);

    late->OPCItems()->Remove(late->OPCItems()->GetItem(0));
    device->server->OPCGroups()->RemoveAll();
    settle();
    qtest::spin(60);
    // After the item and all groups are removed, settle and a further spin leave the log empty, so
    // removed objects report nothing.
    EXPECT_TRUE(log.empty());
}

TEST_F(OPCDAConnectionTest, AsynchronousWritesComeBackInALaterRoundAndRefusalsRaise)
{
    addGroup(QStringLiteral("g"), {QStringLiteral("Memory.Int4"), QStringLiteral("Random.Int4"),
                                   QStringLiteral("No.Such.Item")});
    // Answers the exception text, or an empty string when WriteAsync does not throw.
    auto refusal = [](TMyOPCItem *target, const Variant &value) {
        try {
            target->WriteAsync(value);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    TMyOPCItem *memory = item(QStringLiteral("Memory.Int4"));
    EXPECT_TRUE(refusal(memory, Variant(1)).startsWith(QLatin1String("Cannot write Items:")))
        << "an inactive server takes no writes";

    device->server->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return received(QStringLiteral("Memory.Int4")) == 1; }));
    struct Refused
    {
        const char *itemId;
        Variant value;
        const char *message;
    };
    // Each refused write throws the shared prefix followed by the item id and the reason: a
    // read-only item, a value that does not convert, or an id the server lacks.
    const Refused refused[] = {
        {"Random.Int4", Variant(1), "Cannot write Items: Random.Int4 is read only"},
        {"Memory.Int4", Variant("one"),
         "Cannot write Items: Memory.Int4: the value does not fit the item's type"},
        {"No.Such.Item", Variant(1), "Cannot write Items: No.Such.Item is not on the OPC server"},
    };
    for (const Refused &r : refused)
        EXPECT_EQ(refusal(item(QLatin1String(r.itemId)), r.value), QLatin1String(r.message));

    EXPECT_EQ(refusal(memory, Variant(9)), QString());
    // An accepted write returns at once; the value stays 0 until a later round reports 9.
    EXPECT_EQ(memory->Value(), Variant(0)) << "the value changes when the server reports it";
    EXPECT_TRUE(qtest::waitUntil([&] { return memory->Value() == Variant(9); }));
}

TEST_F(OPCDAConnectionTest, ADeviceDeactivatedInItsOwnRoundStopsThere)
{
    addGroup(QStringLiteral("g"), {QStringLiteral("Counter.Int4")});
    int rounds = 0;
    device->server->SetOnMyDatachange([&](QObject *, const TMyOPCItemList &) {
        ++rounds;
        // Deactivating inside the handler stops the server during its own round, and the spin
        // afterwards shows no second round.
        device->server->SetActive(false);
    });
    device->server->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return rounds > 0; }));
    qtest::spin(60);
    EXPECT_EQ(rounds, 1);
    EXPECT_FALSE(device->server->Active());
    // And it comes back.
    device->server->SetOnMyDatachange({});
    device->server->SetActive(true);
    EXPECT_TRUE(qtest::waitUntil([&] { return received(QStringLiteral("Counter.Int4")) >= 2; }));
}

TEST_F(OPCDAConnectionTest, ADeviceFreedWithRoundsQueuedLeavesNothingBehind)
{
    addGroup(QStringLiteral("g"), {QStringLiteral("Counter.Int4"), QStringLiteral("Random.Int4")});
    device->server->SetActive(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Freeing while reports are queued, then spinning, must put nothing in the log. Setting device
    // to null keeps TearDown from freeing it again.
    device->free();
    device = nullptr;
    qtest::spin(60);
    EXPECT_TRUE(log.empty());
}

} // namespace
