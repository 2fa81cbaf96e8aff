#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace quenvaris::platform {

// A multicast event: handlers are called in the order of adding. Each handler may be tied to a
// receiver object; the handlers of a receiver that has been destroyed are dropped.
template<class... Args>
class Multicast
{
public:
    using Handler = std::function<void(Args...)>;
    using Id = quint64;

    Id add(Handler handler, QObject *receiver = nullptr)
    {
        const Id id = ++m_lastId;
        m_entries.push_back({id, std::move(handler), receiver, receiver != nullptr});
        return id;
    }

    // Drops the first handler added under this id.
    void remove(Id id)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->id == id) {
                m_entries.erase(it);
                return;
            }
        }
    }

    // Drops every handler tied to the receiver.
    void removeReceiver(const QObject *receiver)
    {
        std::erase_if(m_entries, [&](const Entry &e) { return e.hasReceiver && e.receiver == receiver; });
    }

    void invoke(Args... args)
    {
        std::erase_if(m_entries, [](const Entry &e) { return e.hasReceiver && !e.receiver; });
        const auto copy = m_entries; // handlers may add or remove while we call
        for (const Entry &e : copy) {
            if (e.hasReceiver && !e.receiver)
                continue;
            e.handler(args...);
        }
    }

    bool isEmpty() const { return m_entries.empty(); }
    int count() const { return int(m_entries.size()); }

private:
    struct Entry
    {
        Id id;
        Handler handler;
        QPointer<QObject> receiver;
        bool hasReceiver;
    };
    std::vector<Entry> m_entries;
    Id m_lastId = 0;
};

} // namespace quenvaris::platform
