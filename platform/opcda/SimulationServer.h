#pragma once

#include "platform/opcda/Server.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace quenvaris::platform::opcda {

// The built-in simulation server. Its address space has items that change each time a group
// that holds them is updated (Random.*, Counter.Int4, Ramp.Real8) and items that keep what is
// written to them (Memory.*, and Ramp.Real8 goes on from a written value). The other items are
// read only and refuse writes.
//
// The server runs a thread of its own that updates the groups at their rates and calls their
// sinks; one lock guards everything, and sinks are called under it, so that a group removed
// is never reported again.
class SimulationServer final : public Server
{
public:
    SimulationServer();
    ~SimulationServer() override;

    Handle addGroup(int updateRate, bool active, ChangeSink sink) override;
    void removeGroup(Handle group) override;
    void setGroupState(Handle group, int updateRate, bool active) override;
    ItemResult addItem(Handle group, const QString &itemId, bool active) override;
    void removeItem(Handle group, Handle item) override;
    void setItemActive(Handle group, Handle item, bool active) override;
    QStringList browseFlat() override;
    QString writeAsync(Handle group, Handle item, const Variant &value) override;

    // The fastest update rate the server keeps (ms); faster requests are revised to it.
    static constexpr int kMinimumUpdateRate = 10;

private:
    using Clock = std::chrono::steady_clock;

    enum class Behaviour { Random, Counter, Ramp, Memory };

    struct SimItem
    {
        QString id;
        VarType type;
        Behaviour behaviour;
        Variant value;
        quint64 version = 1;
        quint64 advancedInPass = 0;
    };

    struct GroupItem
    {
        size_t index = 0; // into m_items
        bool active = true;
        quint64 reportedVersion = 0; // 0: not reported since the item became active
    };

    struct Group
    {
        int updateRate = 1000;
        bool active = true;
        ChangeSink sink;
        Clock::time_point due;
        std::map<Handle, GroupItem> items;
    };

    struct PendingWrite
    {
        size_t index;
        Variant value;
    };

    void run();
    void update(Handle handle, Group &group);
    void advance(SimItem &item);
    Group *findGroup(Handle group);
    GroupItem *findItem(Handle group, Handle item);
    static int revisedRate(int updateRate);

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    quint64 m_pass = 0;
    Handle m_lastHandle = 0;
    std::vector<SimItem> m_items;
    std::map<Handle, Group> m_groups;
    std::vector<PendingWrite> m_writes;
    std::mt19937 m_random;
    std::thread m_thread;
};

} // namespace quenvaris::platform::opcda
