/*
 * Tests opcda::Client against the built-in simulation server. It covers connecting and its
 * failures, errors from calls on a closed connection and from refused writes, and how data-change
 * reports reach the client's handler. Reports are made on another thread and queued for the
 * client's thread, and are delivered only when that thread handles events. So several tests keep
 * the main thread busy with busyUntil, watch the waiting report through waitingValue, then let
 * events run. This shows reports merging, being dropped after their group is removed or the client
 * deleted, and delivery going on past a handler that throws. The last test shows that clients of
 * one server share its values, and a later client finds them reset.
 */
#include "platform/opcda/Client.h"
#include "platform/opcda/OpcError.h"
#include "platform/opcda/ServerRegistry.h"
#include "platform/variant/OleDate.h"

#include "support/Waiting.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace quenvaris::platform;
using namespace quenvaris::platform::opcda;
using quenvaris::testing::waitUntil;

namespace {

// Keeps the main thread busy, handling no event, until the condition holds; answers it.
bool busyUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    // Sleeps instead of handling events, so reports queued for this thread stay queued while it
    // waits.
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Returns the message of the OpcError the call throws, or an empty string when it throws none; any
// other exception passes through.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const OpcError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// The values that reports brought, by item handle, in order.
struct Seen
{
    // Every value reported for each item, in order of arrival.
    std::map<Handle, std::vector<Variant>> values;
    int reports = 0;
    // Set once the handler has run on any thread other than the application's.
    bool offThread = false;
    double lastTimeStamp = 0;

    // The handler captures this, so the Seen must outlive every delivery to it.
    Client::DataChangeHandler handler()
    {
        return [this](Handle, const std::vector<ItemChange> &changes) {
            ++reports;
            if (QThread::currentThread() != qApp->thread())
                offThread = true;
            for (const ItemChange &change : changes) {
                values[change.item].push_back(change.value);
                lastTimeStamp = change.timeStamp;
            }
        };
    }
    // True when the item has reported the value at least once.
    bool has(Handle item, const Variant &value) const
    {
        auto it = values.find(item);
        return it != values.end()
               && std::find(it->second.begin(), it->second.end(), value) != it->second.end();
    }
};

TEST(Client, ReportsOfTheServersThreadAreDeliveredOnTheClientsThread)
{
    Client client;
    Seen seen;
    client.setDataChangeHandler(seen.handler());
    client.connectToServer(QStringLiteral("dOPCSim.Kassl.Simulation"));
    ASSERT_TRUE(client.isConnected());
    const Handle group = client.addGroup(10, true);
    const ItemResult counter = client.addItem(group, QStringLiteral("Counter.Int4"), true);
    ASSERT_TRUE(counter.error.isEmpty());
    // Waits for three counter values; offThread must then still be false, since each was delivered
    // on the main thread.
    EXPECT_TRUE(waitUntil([&] { return seen.values[counter.handle].size() >= 3; }));
    EXPECT_FALSE(seen.offThread);
    // Stamped in local time as an OLE date, a moment ago.
    EXPECT_NEAR(seen.lastTimeStamp, oleNow(), 1.0 / 24 / 60);
}

TEST(Client, AServerThatIsNotRegisteredOrOnAnotherComputerCannotBeConnected)
{
    Client client;
    // An identifier that is not registered fails with this exact message and leaves the client
    // disconnected.
    EXPECT_EQ(errorOf([&] { client.connectToServer(QStringLiteral("ArduinoOPCServer.1")); }),
              QStringLiteral("OPC server ArduinoOPCServer.1 not found"));
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(errorOf([&] {
                     // Naming another computer fails, while localhost below counts as this one.
                     client.connectToServer(simulationProgId(), QStringLiteral("plant-pc-7"));
                 }).isEmpty());
    EXPECT_FALSE(client.isConnected());
    client.connectToServer(simulationProgId(), QStringLiteral("localhost"));
    EXPECT_TRUE(client.isConnected());
}

TEST(Client, CallsOnAClosedConnectionRaiseErrors)
{
    Client client;
    EXPECT_FALSE(errorOf([&] { client.addGroup(100, true); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { client.browseFlat(); }).isEmpty());
    // With no connection, a write still fails with the same prefix that refused writes carry.
    EXPECT_TRUE(errorOf([&] { client.writeAsync(1, 1, Variant(1)); })
                    .startsWith(QLatin1String("Cannot write Items:")));
    client.disconnectFromServer(); // nothing to do, and no failure
}

TEST(Client, ARefusedWriteRaisesCannotWriteItemsAndAnAcceptedOneComesBackLater)
{
    Client client;
    Seen seen;
    client.setDataChangeHandler(seen.handler());
    client.connectToServer(simulationProgId());
    const Handle group = client.addGroup(10, true);
    const Handle random = client.addItem(group, QStringLiteral("Random.Int4"), true).handle;
    const Handle memory = client.addItem(group, QStringLiteral("Memory.Int4"), true).handle;
    // A read-only item and a value that does not fit the item's type are refused at once, each
    // message naming the item.
    EXPECT_EQ(errorOf([&] { client.writeAsync(group, random, Variant(5)); }),
              QStringLiteral("Cannot write Items: Random.Int4 is read only"));
    EXPECT_EQ(errorOf([&] { client.writeAsync(group, memory, Variant("five")); }),
              QStringLiteral("Cannot write Items: Memory.Int4: the value does not fit the "
                             "item's type"));

    const int reportsBefore = seen.reports;
    EXPECT_EQ(errorOf([&] { client.writeAsync(group, memory, Variant(5)); }), QString());
    // The write returns before anything is reported: reports come through the event loop.
    EXPECT_EQ(seen.reports, reportsBefore);
    // The written value comes back in a later report.
    EXPECT_TRUE(waitUntil([&] { return seen.has(memory, Variant(5)); }));
}

TEST(Client, AReportQueuedBeforeItsGroupWasRemovedIsNotDelivered)
{
    Client client;
    Seen seen;
    client.setDataChangeHandler(seen.handler());
    client.connectToServer(simulationProgId());
    const Handle group = client.addGroup(10, true);
    const Handle counter = client.addItem(group, QStringLiteral("Counter.Int4"), true).handle;
    // Holds the main thread until a counter report is waiting for it.
    ASSERT_TRUE(busyUntil([&] { return client.waitingValue(group, counter).has_value(); }));
    // Removing the group drops its waiting report, so the events handled next deliver nothing.
    client.removeGroup(group);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.reports, 0);
}

TEST(Client, ReportsThatWaitForTheClientsThreadMergeKeepingEachItemsLatestValue)
{
    Client client;
    std::vector<std::vector<ItemChange>> reports;
    client.setDataChangeHandler(
        [&](Handle, const std::vector<ItemChange> &changes) { reports.push_back(changes); });
    client.connectToServer(simulationProgId());
    const Handle group = client.addGroup(10, true);
    const Handle counter = client.addItem(group, QStringLiteral("Counter.Int4"), true).handle;
    const Handle memory = client.addItem(group, QStringLiteral("Memory.Int4"), true).handle;
    // The main thread is busy while the server reports many updates.
    ASSERT_TRUE(busyUntil([&] {
        // The waiting report holds the counter's newest value, so reaching 5 means several updates
        // have merged into one report.
        const std::optional<Variant> waiting = client.waitingValue(group, counter);
        return waiting && waiting->signedValue() >= 5;
    }));
    // The server slows down before the main thread turns to its events, so what comes in
    // while they are delivered cannot depend on how busy the machine is: an update still due
    // merges into the waiting report too.
    client.setGroupState(group, 10000, true);
    // Handling events once delivers everything waiting as one report, with each item appearing
    // once.
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<ItemChange> merged = reports.front();
    ASSERT_EQ(merged.size(), 2u);
    const auto valueOf = [](const std::vector<ItemChange> &changes, Handle item) {
        for (const ItemChange &change : changes) {
            if (change.item == item)
                return change.value.signedValue();
        }
        return qint64(-1);
    };
    // Memory was never written, so it reports 0.
    EXPECT_EQ(valueOf(merged, memory), 0);
    const qint64 latest = valueOf(merged, counter);
    EXPECT_GE(latest, 5) << "the reports of many updates merged";
    // Nothing was lost in between: the next report goes on from the merged value (one update
    // a second leaves the main thread time to take each report on its own).
    client.setGroupState(group, 1000, true);
    ASSERT_TRUE(waitUntil([&] { return reports.size() >= 2; }));
    // The next report goes on from the merged value by exactly one, so no update was lost.
    EXPECT_EQ(valueOf(reports[1], counter), latest + 1);
}

TEST(Client, AClientDeletedWithReportsQueuedLeavesNothingBehind)
{
    Seen seen;
    auto client = std::make_unique<Client>();
    client->setDataChangeHandler(seen.handler());
    client->connectToServer(simulationProgId());
    const Handle group = client->addGroup(10, true);
    const Handle counter = client->addItem(group, QStringLiteral("Counter.Int4"), true).handle;
    ASSERT_TRUE(busyUntil([&] { return client->waitingValue(group, counter).has_value(); }));
    // Deletes the client while a report waits. The sleep leaves the server time for an update
    // still due, and the second round of events would deliver anything it queued.
    client.reset();
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.reports, 0);
}

TEST(Client, AHandlerThatThrowsStopsNothing)
{
    Client client;
    int calls = 0;
    client.setDataChangeHandler([&](Handle, const std::vector<ItemChange> &) {
        // isDelivering is true only while the handler runs, and false again after it throws.
        EXPECT_TRUE(client.isDelivering());
        ++calls;
        throw std::runtime_error("receiver broke");
    });
    client.connectToServer(simulationProgId());
    client.addItem(client.addGroup(10, true), QStringLiteral("Counter.Int4"), true);
    // Reports keep arriving after the handler has thrown.
    EXPECT_TRUE(waitUntil([&] { return calls >= 3; }));
    EXPECT_FALSE(client.isDelivering());
}

TEST(Client, ClientsOfOneServerShareItsValuesAndANewServerStartsAfresh)
{
    Seen seenA;
    Seen seenB;
    auto a = std::make_unique<Client>();
    auto b = std::make_unique<Client>();
    a->setDataChangeHandler(seenA.handler());
    b->setDataChangeHandler(seenB.handler());
    a->connectToServer(simulationProgId());
    b->connectToServer(simulationProgId());
    const Handle groupA = a->addGroup(10, true);
    const Handle groupB = b->addGroup(10, true);
    const Handle memoryA = a->addItem(groupA, QStringLiteral("Memory.Int4"), true).handle;
    const Handle memoryB = b->addItem(groupB, QStringLiteral("Memory.Int4"), true).handle;
    a->writeAsync(groupA, memoryA, Variant(31));
    // b's item on the same server reports the value written through a.
    EXPECT_TRUE(waitUntil([&] { return seenB.has(memoryB, Variant(31)); }));
    // Once both clients are gone, the next client's Memory.Int4 starts at 0 rather than the 31
    // written before.
    a.reset();
    b.reset();

    Client fresh;
    Seen seen;
    fresh.setDataChangeHandler(seen.handler());
    fresh.connectToServer(simulationProgId());
    const Handle group = fresh.addGroup(10, true);
    const Handle memory = fresh.addItem(group, QStringLiteral("Memory.Int4"), true).handle;
    ASSERT_TRUE(waitUntil([&] { return seen.values.count(memory) > 0; }));
    EXPECT_EQ(seen.values[memory].front(), Variant(0));
}

} // namespace
