/*
 * Tests the process-wide registry of OPC servers. The simulation server is the only one built in,
 * and identifiers match in any letter case. Registering an identifier again replaces its entry
 * without moving it, and unregistering removes it. startServer answers null for anything not
 * registered, so the tests use it to check what is registered.
 */
#include "platform/opcda/ServerRegistry.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quenvaris::platform::opcda;

namespace {

// A server that is registered but does nothing.
class IdleServer : public Server
{
public:
    // addGroup answers a fixed handle; every other call does nothing and returns an empty result.
    Handle addGroup(int, bool, ChangeSink) override { return 1; }
    void removeGroup(Handle) override {}
    void setGroupState(Handle, int, bool) override {}
    ItemResult addItem(Handle, const QString &, bool) override { return {}; }
    void removeItem(Handle, Handle) override {}
    void setItemActive(Handle, Handle, bool) override {}
    QStringList browseFlat() override { return {}; }
    QString writeAsync(Handle, Handle, const quenvaris::platform::Variant &) override { return {}; }
};

QStringList progIds()
{
    QStringList ids;
    for (const ServerInfo &info : registeredServers())
        ids << info.progId;
    return ids;
}

TEST(ServerRegistry, TheSimulationServerIsBuiltInAndNothingElseIs)
{
    EXPECT_EQ(progIds(), QStringList{QStringLiteral("dOPCSim.Kassl.Simulation")});
    const ServerInfo info = registeredServers().value(0);
    // The class id must be 36 upper-case hex digits and dashes inside braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}$"))
                    .match(info.classId)
                    .hasMatch())
        << info.classId.toStdString();
    EXPECT_FALSE(info.caption.isEmpty());
    EXPECT_EQ(startServer(QStringLiteral("ArduinoOPCServer.1")), nullptr);
    // An empty identifier starts nothing.
    EXPECT_EQ(startServer(QString()), nullptr);
}

TEST(ServerRegistry, ProgramIdentifiersMatchWithoutRegardToCase)
{
    EXPECT_NE(startServer(QStringLiteral("dopcsim.kassl.simulation")), nullptr);
    EXPECT_NE(startServer(QStringLiteral("DOPCSIM.KASSL.SIMULATION")), nullptr);
    // Part of a registered identifier does not match.
    EXPECT_EQ(startServer(QStringLiteral("dOPCSim.Kassl")), nullptr);
}

TEST(ServerRegistry, EachServerIsListedOnceInTheOrderOfItsFirstRegistration)
{
    int started = 0;
    // Counts the servers it makes: registering calls no factory, and starting one server calls its
    // factory once.
    auto factory = [&started] {
        ++started;
        return std::make_shared<IdleServer>();
    };
    registerServer({QStringLiteral("Vendor.A.1"), QStringLiteral("A"), QString()}, factory);
    registerServer({QStringLiteral("Vendor.B.1"), QStringLiteral("B"), QString()}, factory);
    // Registering Vendor.A.1 again, in another case, keeps its second place but takes the new
    // spelling and caption.
    registerServer({QStringLiteral("VENDOR.A.1"), QStringLiteral("A again"), QString()}, factory);
    EXPECT_EQ(progIds(), (QStringList{"dOPCSim.Kassl.Simulation", "VENDOR.A.1", "Vendor.B.1"}));
    EXPECT_EQ(registeredServers().value(1).caption, QStringLiteral("A again"));
    EXPECT_NE(startServer(QStringLiteral("vendor.b.1")), nullptr);
    EXPECT_EQ(started, 1);

    // Unregistering matches in any case, and removing both leaves only the built-in server, as the
    // first test expects.
    unregisterServer(QStringLiteral("vendor.a.1"));
    unregisterServer(QStringLiteral("Vendor.B.1"));
    EXPECT_EQ(progIds(), QStringList{QStringLiteral("dOPCSim.Kassl.Simulation")});
    // Once unregistered, an identifier starts nothing.
    EXPECT_EQ(startServer(QStringLiteral("Vendor.B.1")), nullptr);
}

} // namespace
