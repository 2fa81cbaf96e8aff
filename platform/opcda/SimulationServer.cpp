/*
 * Simulates an OPC DA server in memory: a fixed table of items, groups that map item handles to
 * table indexes, and a worker thread that updates the groups that are due and calls their sinks.
 * The public calls and the worker share one mutex; calls that change timing or queue a write
 * notify the condition variable, so the worker works out its wait again. Each item carries a
 * version that rises whenever its value changes, and each group entry remembers the version it
 * last reported, so a group reports an item only when it has changed or been activated. writeAsync
 * only queues a write; the worker applies it at the start of its next pass.
 */
#include "SimulationServer.h"

#include "platform/variant/OleDate.h"
#include "platform/variant/VariantChangeType.h"

namespace quenvaris::platform::opcda {

namespace {

constexpr int kQualityGood = 192;
// Ramp.Real8 rises by one at each update and starts again from 0 when it reaches this.
constexpr double kRampTop = 100;

} // namespace

// Seeding from std::random_device makes the Random items differ from one run to the next.
SimulationServer::SimulationServer()
    : m_random(std::random_device{}())
{
    using B = Behaviour;
    const struct
    {
        const char *id;
        VarType type;
        Behaviour behaviour;
        Variant initial;
    } addressSpace[] = {
        {"Random.Boolean", vt::Bool, B::Random, Variant(false)},
        {"Random.Byte", vt::UI1, B::Random, Variant::fromUI1(0)},
        {"Random.Int4", vt::I4, B::Random, Variant(0)},
        {"Random.Real8", vt::R8, B::Random, Variant(0.0)},
        {"Random.String", vt::BStr, B::Random, Variant(QString())},
        {"Counter.Int4", vt::I4, B::Counter, Variant(0)},
        {"Ramp.Real8", vt::R8, B::Ramp, Variant(0.0)},
        {"Memory.Boolean", vt::Bool, B::Memory, Variant(false)},
        {"Memory.Byte", vt::UI1, B::Memory, Variant::fromUI1(0)},
        {"Memory.Int4", vt::I4, B::Memory, Variant(0)},
        {"Memory.Real8", vt::R8, B::Memory, Variant(0.0)},
        {"Memory.String", vt::BStr, B::Memory, Variant(QString())},
    };
    for (const auto &item : addressSpace)
        m_items.push_back({QString::fromLatin1(item.id), item.type, item.behaviour, item.initial});
    // Started only after m_items is filled, because run() reads the table at once.
    m_thread = std::thread([this] { run(); });
}

// m_stop is set under the lock, so the worker, which checks it under the lock before waiting,
// cannot miss the notify. join then waits out the current pass, including any sink call, so no
// sink runs once the destructor returns.
SimulationServer::~SimulationServer()
{
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

int SimulationServer::revisedRate(int updateRate)
{
    // For example, 0 or 5 ms becomes 10 ms, a negative rate also becomes 10 ms, and 250 ms stays
    // 250 ms.
    return std::max(updateRate, kMinimumUpdateRate);
}

Handle SimulationServer::addGroup(int updateRate, bool active, ChangeSink sink)
{
    std::lock_guard lock(m_lock);
    // Groups and items draw from one counter, so no handle is given twice and the first one is 1,
    // which leaves 0 free to mean none.
    const Handle handle = ++m_lastHandle;
    Group &group = m_groups[handle];
    group.updateRate = revisedRate(updateRate);
    group.active = active;
    group.sink = std::move(sink);
    // A new group is due at once, but it has no items until addItem, which notifies the worker.
    group.due = Clock::now();
    return handle;
}

void SimulationServer::removeGroup(Handle group)
{
    std::lock_guard lock(m_lock);
    // The worker calls sinks while holding this lock, so once erase returns no sink call is under
    // way and none follows. For the same reason a sink must not call back into this server,
    // because the mutex is not recursive.
    m_groups.erase(group);
}

void SimulationServer::setGroupState(Handle handle, int updateRate, bool active)
{
    {
        std::lock_guard lock(m_lock);
        Group *group = findGroup(handle);
        if (!group)
            return;
        // A group that becomes active reports every active item once more.
        if (active && !group->active) {
            // Resetting to 0 makes every item look unreported, because item versions start at 1.
            for (auto &entry : group->items)
                entry.second.reportedVersion = 0;
            group->due = Clock::now();
        } else if (revisedRate(updateRate) < group->updateRate) {
            group->due = std::min(group->due, Clock::now() + std::chrono::milliseconds(
                                                                  revisedRate(updateRate)));
        }
        group->updateRate = revisedRate(updateRate);
        group->active = active;
    }
    m_wake.notify_all();
}

ItemResult SimulationServer::addItem(Handle handle, const QString &itemId, bool active)
{
    ItemResult result;
    {
        std::lock_guard lock(m_lock);
        Group *group = findGroup(handle);
        if (!group) {
            result.error = QStringLiteral("the group is not on the server");
            return result;
        }
        auto it = std::find_if(m_items.begin(), m_items.end(),
                               [&](const SimItem &item) { return item.id == itemId; });
        if (it == m_items.end()) {
            result.error = QStringLiteral("unknown item id %1").arg(itemId);
            return result;
        }
        result.handle = ++m_lastHandle;
        result.canonicalType = it->type;
        result.accessRights = ReadAccess;
        // Ramp accepts writes as well as Memory, the same rule writeAsync checks.
        if (it->behaviour == Behaviour::Memory || it->behaviour == Behaviour::Ramp)
            result.accessRights |= WriteAccess;
        // A reportedVersion of 0 never equals an item's version, so the next pass reports the new
        // item.
        group->items[result.handle] = {size_t(it - m_items.begin()), active, 0};
        // The first value of a new item comes without waiting a whole update period.
        group->due = Clock::now();
    }
    m_wake.notify_all();
    return result;
}

void SimulationServer::removeItem(Handle group, Handle item)
{
    std::lock_guard lock(m_lock);
    if (Group *g = findGroup(group))
        g->items.erase(item);
}

void SimulationServer::setItemActive(Handle group, Handle item, bool active)
{
    {
        std::lock_guard lock(m_lock);
        GroupItem *entry = findItem(group, item);
        // Setting the state the item already has changes nothing and triggers no extra report.
        if (!entry || entry->active == active)
            return;
        entry->active = active;
        if (active) {
            entry->reportedVersion = 0;
            // findGroup cannot fail here, since findItem has just found the entry inside that
            // group.
            findGroup(group)->due = Clock::now();
        }
    }
    m_wake.notify_all();
}

QStringList SimulationServer::browseFlat()
{
    std::lock_guard lock(m_lock);
    QStringList ids;
    for (const SimItem &item : m_items)
        ids << item.id;
    return ids;
}

QString SimulationServer::writeAsync(Handle group, Handle item, const Variant &value)
{
    {
        std::lock_guard lock(m_lock);
        const GroupItem *entry = findItem(group, item);
        if (!entry)
            return QStringLiteral("the item is not on the server");
        const SimItem &target = m_items[entry->index];
        if (target.behaviour != Behaviour::Memory && target.behaviour != Behaviour::Ramp)
            return QStringLiteral("%1 is read only").arg(target.id);
        Variant converted;
        // The value is converted to the item's canonical type before it is queued. Overflow gets
        // its own text; every other failure gets the general one.
        switch (variantChangeType(converted, value, target.type)) {
        case ChangeTypeResult::Ok:
            break;
        case ChangeTypeResult::Overflow:
            return QStringLiteral("%1: the value is out of range").arg(target.id);
        default:
            return QStringLiteral("%1: the value does not fit the item's type").arg(target.id);
        }
        // The item's value and version change only on the worker's next pass, and then every group
        // that holds the item reports it.
        m_writes.push_back({entry->index, converted});
    }
    m_wake.notify_all();
    return {};
}

SimulationServer::Group *SimulationServer::findGroup(Handle group)
{
    auto it = m_groups.find(group);
    return it == m_groups.end() ? nullptr : &it->second;
}

SimulationServer::GroupItem *SimulationServer::findItem(Handle group, Handle item)
{
    Group *g = findGroup(group);
    if (!g)
        return nullptr;
    auto it = g->items.find(item);
    return it == g->items.end() ? nullptr : &it->second;
}

void SimulationServer::run()
{
    std::unique_lock lock(m_lock);
    while (!m_stop) {
        // Numbers the pass, so that update() can tell whether an item was already advanced in it.
        ++m_pass;
        for (const PendingWrite &write : m_writes) {
            SimItem &item = m_items[write.index];
            // The version rises even when the written value equals the current one, so every write
            // is reported once.
            item.value = write.value;
            ++item.version;
        }
        m_writes.clear();
        const Clock::time_point now = Clock::now();
        // With no active group the worker sleeps for up to an hour, and any notify wakes it early.
        Clock::time_point next = now + std::chrono::hours(1);
        for (auto &[handle, group] : m_groups) {
            if (!group.active)
                continue;
            if (group.due <= now) {
                update(handle, group);
                const auto period = std::chrono::milliseconds(group.updateRate);
                // For example, with a 100 ms rate due at t=0 and a pass at t=30, due becomes
                // t=100. With a pass at t=250, due+100 is t=100, which is still past, so due
                // becomes t=350.
                group.due += period;
                // A group that fell behind skips the periods it missed.
                if (group.due <= now)
                    group.due = now + period;
            }
            next = std::min(next, group.due);
        }
        // Every change of state is made under the lock and notified, so none is missed while
        // this pass held the lock; a wake-up for nothing just makes another pass.
        if (!m_stop)
            m_wake.wait_until(lock, next);
    }
}

void SimulationServer::update(Handle handle, Group &group)
{
    std::vector<ItemChange> changes;
    const double now = oleNow();
    // std::map visits the entries in ascending handle order, so a report lists its items in that
    // order.
    for (auto &[itemHandle, entry] : group.items) {
        if (!entry.active)
            continue;
        SimItem &item = m_items[entry.index];
        // An item held by several groups changes once per pass.
        if (item.advancedInPass != m_pass && item.behaviour != Behaviour::Memory) {
            item.advancedInPass = m_pass;
            advance(item);
        }
        // Unchanged items are skipped, for example a Memory item nobody wrote or a random draw
        // equal to the last one.
        if (entry.reportedVersion == item.version)
            continue;
        entry.reportedVersion = item.version;
        changes.push_back({itemHandle, item.value, kQualityGood, now});
    }
    // Called with m_lock held, which is what keeps removeGroup's promise.
    if (!changes.empty() && group.sink)
        group.sink(handle, std::move(changes));
}

void SimulationServer::advance(SimItem &item)
{
    Variant next;
    switch (item.behaviour) {
    case Behaviour::Memory:
        return;
    case Behaviour::Counter:
        next = Variant(int(item.value.signedValue() + 1));
        break;
    case Behaviour::Ramp: {
        const double value = item.value.realValue() + 1;
        // For example, 98 gives 99, and 99 gives 100, which reaches the top and restarts at 0. A
        // written 250 or -5 also restarts at 0 on the next pass, while a written 42.5 goes on to
        // 43.5.
        next = Variant(value >= kRampTop || value < 0 ? 0.0 : value);
        break;
    }
    case Behaviour::Random:
        switch (item.type) {
        case vt::Bool:
            next = Variant(bool(m_random() & 1));
            break;
        case vt::UI1:
            // Takes the low 8 bits of a full 32-bit draw.
            next = Variant::fromUI1(quint8(m_random()));
            break;
        case vt::I4:
            next = Variant(int(std::uniform_int_distribution<int>(-1000, 1000)(m_random)));
            break;
        case vt::R8:
            next = Variant(std::uniform_real_distribution<double>(0, 100)(m_random));
            break;
        default:
            // The text is "Text " followed by a number from 0 to 999.
            next = Variant(QStringLiteral("Text %1").arg(m_random() % 1000));
            break;
        }
        break;
    }
    // An equal value keeps the version, so the item is not reported again.
    if (next == item.value)
        return;
    item.value = next;
    ++item.version;
}

} // namespace quenvaris::platform::opcda
