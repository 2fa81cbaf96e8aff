/*
 * Tests the simulated OPC DA server through the reports its own thread hands to each group's sink.
 * A Reports object gathers those reports under a mutex and wakes waiting tests through a condition
 * variable. Each test adds groups with an update rate and an active flag, adds items by id, then
 * waits for a count of reports or for a report holding an item with a given value. It then checks
 * handles, types, rights, qualities, times and write answers. Most tests declare the Reports
 * before the server, so it is destroyed after the server.
 */
#include "platform/opcda/SimulationServer.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace quenvaris::platform;
using namespace quenvaris::platform::opcda;
using namespace std::chrono_literals;

namespace {

// Collects the reports that the server's thread hands to a group's sink.
class Reports
{
public:
    // The sink keeps a pointer to this object, so the Reports must outlive every group that
    // reports to it; each call records one report and wakes every waiter.
    ChangeSink sink()
    {
        return [this](Handle group, std::vector<ItemChange> changes) {
            std::lock_guard lock(m_lock);
            // m_testThread is the thread that built this object, so a report made there would mean
            // the server called the sink directly rather than from its own thread.
            if (std::this_thread::get_id() == m_testThread)
                m_onTestThread = true;
            m_reports.push_back({group, std::move(changes)});
            // Notifying while still holding the lock means each woken waiter's predicate sees the
            // report just added.
            m_changed.notify_all();
        };
    }

    // Waits until at least n reports have come.
    bool waitForCount(size_t n, std::chrono::milliseconds timeout = 5s)
    {
        std::unique_lock lock(m_lock);
        // The predicate is checked first and again after every wakeup, so this returns true at
        // once if n reports are already there, and false only when the timeout passes with fewer.
        return m_changed.wait_for(lock, timeout, [&] { return m_reports.size() >= n; });
    }

    // Waits until a report holds the item with that value.
    bool waitForValue(Handle item, const Variant &value, std::chrono::milliseconds timeout = 5s)
    {
        std::unique_lock lock(m_lock);
        // Every report gathered so far is scanned, so a value reported before the wait began also
        // counts until clear() drops it.
        return m_changed.wait_for(lock, timeout, [&] {
            for (const auto &report : m_reports) {
                for (const ItemChange &change : report.second) {
                    if (change.item == item && change.value == value)
                        return true;
                }
            }
            return false;
        });
    }

    // Returns a copy taken under the lock, so the caller can walk it while the server's thread
    // goes on adding reports.
    std::vector<std::pair<Handle, std::vector<ItemChange>>> taken()
    {
        std::lock_guard lock(m_lock);
        return m_reports;
    }
    size_t count()
    {
        std::lock_guard lock(m_lock);
        return m_reports.size();
    }
    void clear()
    {
        std::lock_guard lock(m_lock);
        m_reports.clear();
    }
    bool onTestThread()
    {
        std::lock_guard lock(m_lock);
        return m_onTestThread;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<Handle, std::vector<ItemChange>>> m_reports;
    std::thread::id m_testThread = std::this_thread::get_id();
    bool m_onTestThread = false;
};

// Returns the first change for the item, pointing into the caller's vector, or nullptr when the
// report does not hold it.
const ItemChange *find(const std::vector<ItemChange> &changes, Handle item)
{
    for (const ItemChange &change : changes) {
        if (change.item == item)
            return &change;
    }
    return nullptr;
}

TEST(SimulationServer, ChangingItemsAreReportedAtEachUpdateAndKeptItemsOnlyWhenTheyChange)
{
    // Declared first so that the server's thread stops before the reports go.
    Reports reports;
    SimulationServer server;
    // Taken before the group exists, so every reported time must be at or after it.
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    // A 20 ms rate, active from the start, so five reports come after roughly 100 ms.
    const Handle group = server.addGroup(20, true, reports.sink());
    const Handle counter = server.addItem(group, QStringLiteral("Counter.Int4"), true).handle;
    const Handle memory = server.addItem(group, QStringLiteral("Memory.Int4"), true).handle;
    ASSERT_TRUE(reports.waitForCount(5));
    // Removing the group before checking means no further report arrives, and onTestThread is read
    // only after the last one.
    server.removeGroup(group);
    EXPECT_FALSE(reports.onTestThread());

    const auto taken = reports.taken();
    int memoryReports = 0;
    qint64 lastCount = -1;
    for (const auto &[handle, changes] : taken) {
        EXPECT_EQ(handle, group);
        // Memory.Int4 keeps its starting 0, so it is expected in exactly one report, the first.
        if (const ItemChange *change = find(changes, memory)) {
            ++memoryReports;
            EXPECT_EQ(change->value, Variant(0));
        }
        const ItemChange *change = find(changes, counter);
        // A report without the counter means an update reported only the unchanged item, which
        // this test rules out.
        ASSERT_NE(change, nullptr) << "the counter changes at every update";
        EXPECT_EQ(change->value.type(), vt::I4);
        // The quality every counter report must carry.
        EXPECT_EQ(change->quality, 192);
        EXPECT_GE(change->timeUtcMs, start);
        EXPECT_LE(change->timeUtcMs, QDateTime::currentMSecsSinceEpoch());
        // lastCount starts at -1, so the first report only sets it; after that, 5, 6, 7 passes and
        // 5, 7 fails.
        if (lastCount >= 0) { // the counter goes up by one per update: no update is skipped
            EXPECT_EQ(change->value.signedValue(), lastCount + 1);
        }
        lastCount = change->value.signedValue();
    }
    EXPECT_EQ(memoryReports, 1);
}

// With rates of 10 ms and 2000 ms, ten fast reports take about 100 ms, well before the slow
// group's second update; its one report is the first value sent when the item was added.
TEST(SimulationServer, EachGroupIsUpdatedAtItsOwnRate)
{
    Reports fast;
    Reports slow;
    SimulationServer server;
    const Handle fastGroup = server.addGroup(10, true, fast.sink());
    const Handle slowGroup = server.addGroup(2000, true, slow.sink());
    server.addItem(fastGroup, QStringLiteral("Random.Real8"), true);
    server.addItem(slowGroup, QStringLiteral("Random.Real8"), true);
    ASSERT_TRUE(fast.waitForCount(10));
    EXPECT_EQ(slow.count(), 1u) << "only the first value of the slow group has come";
}

TEST(SimulationServer, AddingAnItemAnswersItsTypeAndRightsOrAnError)
{
    // Declared first so that the server's thread stops before the reports go.
    Reports reports;
    SimulationServer server;
    // An inactive group with a 1000 ms rate: the answers of addItem come back at once and do not
    // depend on any report.
    const Handle group = server.addGroup(1000, false, reports.sink());
    struct Case
    {
        Handle group;
        QString itemId;
        VarType type;
        int rights; // 0: refused
    };
    // Each refused case expects an error text and handle 0; each accepted one expects no error, a
    // handle other than 0, and its type and rights.
    const Case cases[] = {
        {group, "Random.Int4", vt::I4, ReadAccess},
        {group, "Random.Boolean", vt::Bool, ReadAccess},
        {group, "Counter.Int4", vt::I4, ReadAccess},
        {group, "Ramp.Real8", vt::R8, ReadAccess | WriteAccess},
        {group, "Memory.String", vt::BStr, ReadAccess | WriteAccess},
        {group, "Memory.Byte", vt::UI1, ReadAccess | WriteAccess},
        {group, "memory.byte", vt::Empty, 0}, // item ids are exact
        {group, "No.Such.Item", vt::Empty, 0},
        {group + 100, "Random.Int4", vt::Empty, 0},
    };
    for (const Case &c : cases) {
        const ItemResult result = server.addItem(c.group, c.itemId, true);
        const std::string what = c.itemId.toStdString();
        if (!c.rights) {
            EXPECT_FALSE(result.error.isEmpty()) << what;
            EXPECT_EQ(result.handle, 0u) << what;
            continue;
        }
        EXPECT_TRUE(result.error.isEmpty()) << what << ": " << result.error.toStdString();
        EXPECT_NE(result.handle, 0u) << what;
        EXPECT_EQ(result.canonicalType, c.type) << what;
        EXPECT_EQ(result.accessRights, c.rights) << what;
    }
}

TEST(SimulationServer, TheFlatBrowseListsEveryItemOnceAndEachCanBeAdded)
{
    // Declared first so that the server's thread stops before the reports go.
    Reports reports;
    SimulationServer server;
    const Handle group = server.addGroup(1000, false, reports.sink());
    const QStringList ids = server.browseFlat();
    // removeDuplicates works on a copy, since ids is const, and returns how many entries it
    // dropped; 0 means each id appears once.
    EXPECT_EQ(QStringList(ids).removeDuplicates(), 0);
    for (const char *id : {"Random.Int4", "Counter.Int4", "Ramp.Real8", "Memory.Real8"})
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    // Every browsed id must be addable, so the browse list names nothing that addItem refuses.
    for (const QString &id : ids)
        EXPECT_TRUE(server.addItem(group, id, true).error.isEmpty()) << id.toStdString();
}

TEST(SimulationServer, WritesAreCheckedAtOnceAndTheirValuesReportedLater)
{
    // Declared first so that the server's thread stops before the reports go.
    Reports reports;
    SimulationServer server;
    const Handle group = server.addGroup(10, true, reports.sink());
    auto add = [&](const char *id) {
        return server.addItem(group, QLatin1String(id), true).handle;
    };
    const Handle memoryInt = add("Memory.Int4");
    const Handle memoryByte = add("Memory.Byte");
    const Handle memoryText = add("Memory.String");
    const Handle random = add("Random.Int4");
    const Handle counter = add("Counter.Int4");

    struct Refused
    {
        Handle item;
        Variant value;
        const char *reason;
    };
    // writeAsync answers each refusal at once with its reason text, and an empty string when it
    // accepts the write.
    const Refused refused[] = {
        {random, Variant(1), "Random.Int4 is read only"},
        {counter, Variant(1), "Counter.Int4 is read only"},
        {memoryInt, Variant("abc"), "Memory.Int4: the value does not fit the item's type"},
        {memoryByte, Variant(300), "Memory.Byte: the value is out of range"},
        {memoryInt + 1000, Variant(1), "the item is not on the server"},
    };
    for (const Refused &r : refused)
        EXPECT_EQ(server.writeAsync(group, r.item, r.value), QLatin1String(r.reason));

    // The text "42" is accepted for an Int4 item and reported as the number 42; the number 25
    // written to a String item is reported as the text "25".
    EXPECT_EQ(server.writeAsync(group, memoryInt, Variant("42")), QString());
    EXPECT_EQ(server.writeAsync(group, memoryText, Variant(25)), QString());
    EXPECT_TRUE(reports.waitForValue(memoryInt, Variant(42)));
    EXPECT_TRUE(reports.waitForValue(memoryText, Variant(QStringLiteral("25"))));
}

TEST(SimulationServer, TheRampGoesOnFromAWrittenValueAndStartsAgainAtItsTop)
{
    // Declared first so that the server's thread stops before the reports go.
    Reports reports;
    SimulationServer server;
    const Handle group = server.addGroup(10, true, reports.sink());
    const Handle ramp = server.addItem(group, QStringLiteral("Ramp.Real8"), true).handle;
    // Writing 97 and then seeing 99 and later 0 shows that the ramp goes on from the written
    // value, and starts again at 0 after its top.
    ASSERT_EQ(server.writeAsync(group, ramp, Variant(97.0)), QString());
    EXPECT_TRUE(reports.waitForValue(ramp, Variant(99.0)));
    EXPECT_TRUE(reports.waitForValue(ramp, Variant(0.0)));
}

TEST(SimulationServer, InactiveGroupsAndItemsAreNotReportedAndReportAgainWhenActivated)
{
    // Declared first so that the server's thread stops before the reports go.
    Reports reports;
    SimulationServer server;
    const Handle group = server.addGroup(10, true, reports.sink());
    const Handle memory = server.addItem(group, QStringLiteral("Memory.Int4"), true).handle;
    // The item's first report, with 0, comes before it is switched off, so it cannot be mistaken
    // for a later one.
    ASSERT_TRUE(reports.waitForValue(memory, Variant(0)));

    server.setItemActive(group, memory, false);
    // Cleared after the item is switched off, so only reports that follow the switch are counted.
    reports.clear();
    ASSERT_EQ(server.writeAsync(group, memory, Variant(7)), QString());
    // 100 ms is about ten periods of 10 ms, time enough for the server to report if it did.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(reports.count(), 0u);
    server.setItemActive(group, memory, true);
    // Reactivation must report the value written while the item was inactive.
    EXPECT_TRUE(reports.waitForValue(memory, Variant(7)));

    const Handle counter = server.addItem(group, QStringLiteral("Counter.Int4"), true).handle;
    // Three reports show the counter is running before the group is switched off.
    ASSERT_TRUE(reports.waitForCount(3));
    // The rate stays at 10 ms; only the active flag changes.
    server.setGroupState(group, 10, false);
    reports.clear();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(reports.count(), 0u);
    // Activation reports every active item, the unchanged one too.
    server.setGroupState(group, 10, true);
    EXPECT_TRUE(reports.waitForValue(memory, Variant(7)));
    // The first report after activation must also hold the counter, so activation reports every
    // active item together.
    EXPECT_TRUE(reports.waitForCount(1));
    EXPECT_NE(find(reports.taken().front().second, counter), nullptr);
}

TEST(SimulationServer, AGroupRemovedIsNeverReportedAgain)
{
    SimulationServer server;
    // Twenty rounds at a 1 ms rate repeat the race between a report in progress and the group's
    // removal.
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> removed{false};
        std::atomic<bool> lateReport{false};
        std::atomic<int> calls{0};
        // The sink captures the round's local atomics by reference, and they end with the round,
        // so no call may come once removeGroup has returned.
        const Handle group = server.addGroup(1, true, [&](Handle, std::vector<ItemChange>) {
            if (removed)
                lateReport = true;
            ++calls;
            std::this_thread::sleep_for(1ms); // a report in progress while the group goes
        });
        server.addItem(group, QStringLiteral("Counter.Int4"), true);
        // Waiting for two calls makes sure the server's thread is already reporting when the group
        // goes.
        while (calls < 2)
            std::this_thread::sleep_for(1ms);
        server.removeGroup(group);
        // Set only after removeGroup returns, so a call that began before the removal is not
        // counted as late.
        removed = true;
        // Five periods of 1 ms give a late report time to show.
        std::this_thread::sleep_for(5ms);
        ASSERT_FALSE(lateReport) << "round " << round;
    }
}

} // namespace
