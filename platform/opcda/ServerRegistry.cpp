/*
 * Keeps a process-wide list of OPC DA servers, each an info record paired with a factory, in a
 * function-local static registry guarded by one mutex. Registering a program identifier that
 * matches an existing entry without regard to case replaces that entry in place; otherwise it
 * appends one, so listings keep registration order. startServer copies the factory out under the
 * lock and calls it after the lock is released, so starting a server never holds up the registry.
 * The simulation server is entered when the registry is first used.
 */
#include "ServerRegistry.h"

#include "platform/opcda/SimulationServer.h"

#include <QUuid>

#include <mutex>

namespace quenvaris::platform::opcda {

namespace {

struct Entry
{
    ServerInfo info;
    ServerFactory factory;
};

// A class identifier of our own, the same on every machine.
QString classIdOf(const QString &progId)
{
    // A name-based (version 5) UUID of the lower-cased program identifier in a fixed namespace, so
    // identifiers that differ only in case give the same braced, upper-case text on every run and
    // machine.
    static const QUuid space(QStringLiteral("{6d1f3b0e-52a4-4c8e-9a57-0b1c6e2f4d71}"));
    return QUuid::createUuidV5(space, progId.toLower()).toString(QUuid::WithBraces).toUpper();
}

// Like an out-of-process server, the simulation runs while any client holds it and starts
// afresh for the next client after the last one has gone.
ServerFactory simulationFactory()
{
    // The factory keeps only a weak pointer: when the last client releases its shared_ptr the
    // server is destroyed, and the next call finds the pointer expired and builds a new one. The
    // mutex lets two first callers share one instance instead of starting two.
    auto running = std::make_shared<std::weak_ptr<Server>>();
    auto lock = std::make_shared<std::mutex>();
    return [running, lock]() -> std::shared_ptr<Server> {
        std::lock_guard guard(*lock);
        std::shared_ptr<Server> server = running->lock();
        if (!server) {
            server = std::make_shared<SimulationServer>();
            *running = server;
        }
        return server;
    };
}

struct Registry
{
    Registry()
    {
        const QString progId = simulationProgId();
        entries.push_back(
            {{progId, QStringLiteral("dOPC Simulation Server"), classIdOf(progId)},
             simulationFactory()});
    }

    // Callers must hold the lock; the returned pointer goes stale once entries grows or shrinks.
    Entry *find(const QString &progId)
    {
        for (Entry &entry : entries) {
            if (entry.info.progId.compare(progId, Qt::CaseInsensitive) == 0)
                return &entry;
        }
        return nullptr;
    }

    std::mutex lock;
    std::vector<Entry> entries;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

QString simulationProgId()
{
    return QStringLiteral("dOPCSim.Kassl.Simulation");
}

void registerServer(const ServerInfo &info, ServerFactory factory)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    ServerInfo stored = info;
    // An empty classId is derived from the program identifier; one given is kept as it is.
    if (stored.classId.isEmpty())
        stored.classId = classIdOf(info.progId);
    if (Entry *entry = r.find(info.progId)) {
        *entry = {stored, std::move(factory)};
        return;
    }
    r.entries.push_back({stored, std::move(factory)});
}

void unregisterServer(const QString &progId)
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    std::erase_if(r.entries, [&](const Entry &entry) {
        return entry.info.progId.compare(progId, Qt::CaseInsensitive) == 0;
    });
}

QList<ServerInfo> registeredServers()
{
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    QList<ServerInfo> servers;
    for (const Entry &entry : r.entries)
        servers << entry.info;
    return servers;
}

std::shared_ptr<Server> startServer(const QString &progId)
{
    ServerFactory factory;
    {
        Registry &r = registry();
        std::lock_guard guard(r.lock);
        // A blank or all-whitespace identifier is answered with null without searching.
        Entry *entry = progId.trimmed().isEmpty() ? nullptr : r.find(progId);
        if (!entry)
            return nullptr;
        factory = entry->factory;
    }
    // An empty factory also gives null, which Client::connectToServer reports as a server not
    // found.
    return factory ? factory() : nullptr;
}

} // namespace quenvaris::platform::opcda
