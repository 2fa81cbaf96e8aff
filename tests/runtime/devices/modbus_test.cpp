/*
 * Tests the Modbus TCP device against a local test server: its catalogue of 125 registers and 128
 * coils, how item ids are parsed, reads and writes over the connection, and how it behaves when
 * the connection fails, stalls, drops or returns wrong answers. Board bundles a fake run context,
 * a test server and a device aimed at it with a 20 ms update rate, the catalogue built and chosen
 * items active. Its reads helper polls until an item has good quality and the expected value.
 * pollingDevice and timeToEnd time how fast deactivating or freeing returns while a request or
 * connect is pending. StalledPort makes a port on which a connection never completes.
 */
#include "LoopbackNameServer.h"
#include "ModbusTestServer.h"
#include "support/GatedDevice.h"
#include "support/Waiting.h"

#include "runtime/devices/MyArduinoEthernetModBus.h"
#include "runtime/opc/Groups.h"

#include "platform/core/ClassRegistry.h"
#include "platform/streaming/ComponentText.h"
#include "platform/variant/VariantChangeType.h"

#include "support/FakeRunContext.h"

#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using platform::Variant;

namespace {

using Device = TMyArduinoEthernetModBus;

// A root class that can be registered, so that form texts naming it can be read back.
class FormRoot : public platform::TComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE FormRoot() = default;
};

// A device on the test server with the catalogue as items, the named ones active.
struct Board
{
    // Declaration order matters: engine and server exist before the device is created in its
    // initializer. Members are destroyed after ~Board has freed the device, so the device goes
    // before the server it talks to.
    qtest::FakeRunContext engine;
    qtest::ModbusTestServer server;
    Device *device = platform::createComponent<Device>(nullptr);

    // The 15000 ms default matches the device's own default, checked in the catalogue test; tests
    // pass shorter time-outs so late answers fail quickly.
    Board(std::initializer_list<const char *> active, int responseTimeoutMs = 15000)
    {
        device->setName(QStringLiteral("Board1"));
        device->SetHost(QStringLiteral("127.0.0.1"));
        device->SetPort(ushort(server.port()));
        device->SetUpdateRate(20);
        // Set before activation, so it applies from the first request.
        device->client().setResponseTimeoutMs(responseTimeoutMs);
        // The map is built before any item is activated, because rebuilding leaves every catalogue
        // item inactive.
        device->WizardBuildOPCMap();
        for (const char *id : active)
            item(id)->SetActive(true);
    }
    ~Board() { device->free(); }

    TMyOPCItem *item(const char *id)
    {
        TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
        // An id not in the map is added as a new, inactive item; the lower-case mb.r7 test shows
        // that an id differing only in case is added beside the existing one.
        if (TMyOPCItem *found = items->FindOPCItem(QString::fromLatin1(id)))
            return found;
        return items->AddItem(QString::fromLatin1(id));
    }
    bool reads(const char *id, qint64 expected, int timeoutMs = 5000)
    {
        return qtest::waitUntil(
            [&] {
                // -99 is the fallback when the value cannot be converted, and a register never
                // reads -99, since registers arrive unsigned in 0..65535.
                return item(id)->Quality() == kQualityGood
                       && platform::variantToInt64(item(id)->Value(), -99) == expected;
            },
            timeoutMs);
    }
    QString lastText() const
    {
        // An empty string when nothing has been reported yet, so callers can call it before the
        // first report.
        return engine.reports.empty() ? QString() : engine.reports.back().text;
    }
};

TEST(ModbusDevice, CatalogueListsRegistersThenCoilsAllWritable)
{
    qtest::FakeRunContext engine;
    auto *device = platform::createComponent<Device>(nullptr);
    TItemDefinitionList list;
    device->GetItemDefinitions(list);
    // 125 registers R0..R124 plus 128 coils C0..C127 make 253 entries; indexes 124 and 125 sit on
    // either side of the boundary.
    ASSERT_EQ(list.size(), 253u);
    // Every entry, coil or register, is both readable and writable.
    const TAccessRights rw = accessRights({iaRead, iaWrite});
    const struct
    {
        size_t index;
        const char *id;
        quint16 type;
    } cases[] = {{0, "Mb.R0", platform::vt::I4},
                 {124, "Mb.R124", platform::vt::I4},
                 {125, "Mb.C0", platform::vt::Bool},
                 {252, "Mb.C127", platform::vt::Bool}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(list[c.index].ItemId, QString::fromLatin1(c.id));
        EXPECT_EQ(list[c.index].opctypee, c.type);
        EXPECT_EQ(list[c.index].opcarr, rw);
        EXPECT_EQ(list[c.index].fPinmode, pmUnknown);
        EXPECT_TRUE(list[c.index].Description.isEmpty());
    }
    EXPECT_EQ(device->ServerName(), QStringLiteral("TMyArduinoEthernetModBus"));
    // 502 is the standard Modbus TCP port, used when no port is set.
    EXPECT_EQ(device->Port(), 502);
    EXPECT_EQ(device->client().responseTimeoutMs(), 15000);
    device->free();
}

TEST(ModbusDevice, ItemIdsNameACoilOrRegisterOfTheImagesInAnyLetterCase)
{
    const struct
    {
        const char *id;
        bool valid;
        bool coil;
        int address;
    } cases[] = {
        {"Mb.R7", true, false, 7},
        {"mb.r7", true, false, 7},
        {"MB.C127", true, true, 127},
        {"Mb.R124", true, false, 124},
        {"Mb.R125", false, false, 0},
        {"Mb.C128", false, true, 0},
        {"Mb.R-1", false, false, 0},
        {"Mb.Rx", false, false, 0},
        {"Mb.X1", false, false, 0},
        {"Mb.R", false, false, 0},
        {"", false, false, 0},
        {"Mb.RMb.R3", true, false, 3},
    };
    // Letter case is ignored in both the prefix and the kind letter. Registers run 0..124 and
    // coils 0..127, as in the catalogue, so R125 and C128 are refused, as are negative or
    // non-numeric addresses, an unknown kind, a bare kind and an empty id.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        bool coil = false;
        int address = -1;
        ASSERT_EQ(parseModbusItemId(QString::fromLatin1(c.id), coil, address), c.valid);
        // coil and address are only compared for valid ids; for refused ids their values are not
        // part of the contract.
        if (c.valid) {
            EXPECT_EQ(coil, c.coil);
            EXPECT_EQ(address, c.address);
        }
    }
}

TEST(ModbusDevice, ReadsRegistersAsUnsignedAndCoilsAsBooleansFromTheBoard)
{
    Board board({"Mb.R7", "Mb.C3", "Mb.R0"});
    // 0xFFFF must come back as 65535, not -1, because registers are delivered as unsigned values.
    board.server.setRegister(7, 0xFFFF);
    board.server.setRegister(0, 42);
    board.server.setCoil(3, true);
    TMyOPCItem *lower = board.item("mb.r7"); // added beside the catalogue's Mb.R7
    lower->SetActive(true);
    // Mb.R1 is in the catalogue but stays inactive, so it never reaches good quality.
    TMyOPCItem *inactive = board.item("Mb.R1");
    board.device->SetActive(true);
    ASSERT_TRUE(board.device->GetActive());
    ASSERT_TRUE(board.reads("Mb.R7", 65535)) << board.lastText().toStdString();
    EXPECT_TRUE(board.reads("mb.r7", 65535));
    EXPECT_TRUE(board.reads("Mb.R0", 42));
    // A coil is delivered as a Boolean variant, not as 0 or 1.
    EXPECT_EQ(board.item("Mb.C3")->Value(), Variant(true));
    EXPECT_NE(inactive->Quality(), kQualityGood);
    board.server.setRegister(0, 43);
    // Later rounds pick up a changed register, so values are read again every round, not only
    // once.
    EXPECT_TRUE(board.reads("Mb.R0", 43));
    board.device->SetActive(false);
    EXPECT_FALSE(board.device->GetActive());
    // Deactivation also stops the update timer.
    EXPECT_FALSE(board.device->isTimerRunning());
}

TEST(ModbusDevice, AnItemIdOfNoCoilOrRegisterIsNeverDeliveredButTheOthersAre)
{
    Board board({"Mb.R2"});
    board.server.setRegister(2, 5);
    // Not a coil or register id, so the device skips it; activating it does not fail the rounds
    // for the valid item.
    TMyOPCItem *bad = board.item("Mb.Rfive");
    bad->SetActive(true);
    board.device->SetActive(true);
    EXPECT_TRUE(board.reads("Mb.R2", 5));
    EXPECT_NE(bad->Quality(), kQualityGood);
    // An unparseable id does not count as a round failure.
    EXPECT_TRUE(board.device->lastRoundFailure().isEmpty());
}

TEST(ModbusDevice, ActivationThatCannotConnectRaisesLeavesItInactiveAndCanBeRetried)
{
    qtest::FakeRunContext engine;
    auto *device = platform::createComponent<Device>(nullptr);
    EXPECT_THROW(device->SetActive(true), std::runtime_error); // no host
    EXPECT_FALSE(device->GetActive());

    int closedPort = 0;
    {
        qtest::ModbusTestServer gone;
        // The server is destroyed at the end of the block, leaving a port number where nothing
        // listens any more.
        closedPort = gone.port();
    }
    device->SetHost(QStringLiteral("127.0.0.1"));
    device->SetPort(ushort(closedPort));
    try {
        device->SetActive(true);
        FAIL() << "connected to a closed port";
    } catch (const std::runtime_error &e) {
        // The message starts with the host and port tried, so the port number is checked as well.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Cannot connect to 127.0.0.1:%1").arg(closedPort)))
            << e.what();
    }
    EXPECT_FALSE(device->GetActive());
    EXPECT_FALSE(device->isTimerRunning());
    device->SetActive(false); // nothing to do, and no failure

    qtest::ModbusTestServer server;
    device->SetPort(ushort(server.port()));
    // The same device activates after a failed attempt, so a failure leaves no state that blocks a
    // retry.
    device->SetActive(true);
    EXPECT_TRUE(device->GetActive());
    device->free();
}

// A board's name that the name server does not know is said as such, not as a refusal.
TEST(ModbusDevice, ABoardNameThatIsNotFoundIsSaidSo)
{
    using Names = qtest::LoopbackNameServer;
    // Skipped with the given reason when the loopback name server cannot run on this machine.
    if (const QString why = Names::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // This name server answers every lookup with no such name, so the failure is a lookup failure
    // and not a refused connection.
    Names names(Names::NoSuchName, 0);
    qtest::FakeRunContext engine;
    auto *device = platform::createComponent<Device>(nullptr);
    device->SetHost(QStringLiteral("board.invalid"));
    try {
        device->SetActive(true);
        ADD_FAILURE() << "connected to a name that does not exist";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Cannot connect to board.invalid:502: host name not found")))
            << e.what();
    }
    EXPECT_FALSE(device->GetActive());
    // At least one question reached the test name server, so the lookup really went there.
    EXPECT_GT(names.questions(), 0);
    device->free();
}

TEST(ModbusDevice, AnExceptionToTheCoilReadDeliversNothingAndSkipsTheRegisters)
{
    Board board({"Mb.R1"});
    board.server.coilException = true;
    board.server.setRegister(1, 9);
    board.device->SetActive(true);
    // Each round reads coils before registers, and an exception answer to the coil read ends the
    // round. After three coil reads, not a single register has been read.
    ASSERT_TRUE(qtest::waitUntil([&] { return board.server.coilReads >= 3; }));
    EXPECT_EQ(board.server.registerReads, 0);
    EXPECT_NE(board.item("Mb.R1")->Quality(), kQualityGood);
    // The exception leaves the device active, and reading resumes once the server answers
    // normally.
    EXPECT_TRUE(board.device->GetActive());
    board.server.coilException = false;
    EXPECT_TRUE(board.reads("Mb.R1", 9));
}

TEST(ModbusDevice, ALateAnswerFailsItsRoundOnlyAndTheNextRoundReadsAgain)
{
    // A 150 ms response time-out, so the held answer below counts as late.
    Board board({"Mb.R4"}, 150);
    board.server.setRegister(4, 1);
    board.device->SetActive(true);
    ASSERT_TRUE(board.reads("Mb.R4", 1));
    // The 400 ms hold is longer than the 150 ms time-out, so this answer arrives after its round
    // has given up.
    board.server.holdNextAnswerMs = 400;
    board.server.setRegister(4, 2);
    // The late answer is not taken for the next request's: the device opens a new connection.
    EXPECT_TRUE(board.reads("Mb.R4", 2));
    EXPECT_TRUE(board.device->GetActive());
    // At least the first connection plus the new one opened after the late answer.
    EXPECT_GE(board.server.connections, 2);
}

// Answers of another unit are not the board's values, however well-formed: none is delivered,
// and once the board answers as itself again its values come through.
TEST(ModbusDevice, AnswersFromAnotherUnitAreRefusedAndSaid)
{
    Board board({"Mb.R3"});
    board.server.setRegister(3, 30);
    board.device->SetActive(true);
    ASSERT_TRUE(board.reads("Mb.R3", 30));
    const int readsBefore = board.server.registerReads;
    // The device asks as unit 1, as the expected message says, so answers as unit 2 must be
    // refused.
    board.server.answerAsUnit = 2;
    board.server.setRegister(3, 31);
    ASSERT_TRUE(qtest::waitUntil([&] {
        return board.lastText().contains(
            QStringLiteral("answer from unit 2 to a request for unit 1"));
    })) << board.lastText().toStdString();
    // Two more register reads after the refusal show that rounds go on, while the delivered value
    // stays 30.
    ASSERT_TRUE(qtest::waitUntil([&] { return board.server.registerReads >= readsBefore + 2; }));
    EXPECT_EQ(platform::variantToInt64(board.item("Mb.R3")->Value(), -99), 30);
    board.server.answerAsUnit = 0;
    // A 15 s wait allows for any back-off before the board is read normally again.
    EXPECT_TRUE(board.reads("Mb.R3", 31, 15000));
}

// The response time-out bounds the whole answer: a board that sends it a byte at a time
// fails the round when the time is up, and the device asks again on a new connection.
TEST(ModbusDevice, AnAnswerTrickledPastTheResponseTimeOutFailsItsRound)
{
    // A 600 ms response time-out, far shorter than the trickled answer would take.
    Board board({"Mb.R2"}, 600);
    board.server.setRegister(2, 20);
    board.device->SetActive(true);
    ASSERT_TRUE(board.reads("Mb.R2", 20));
    const int connectionsBefore = board.server.connections;
    // 9 + 2 * 125 bytes at 100 ms a byte would take 26 s.
    board.server.trickleMs = 100;
    board.server.setRegister(2, 21);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(
        qtest::waitUntil([&] { return board.server.connections > connectionsBefore; }, 10000));
    // Under 5 s, against about 26 s for the whole trickle, shows the time-out limits the whole
    // answer, not each byte.
    EXPECT_LT(clock.elapsed(), 5000);
    board.server.trickleMs = 0;
    EXPECT_TRUE(board.reads("Mb.R2", 21, 15000));
}

// An active device polling the board on the port; its connection is set up first.
Device *pollingDevice(int port, const std::function<void(ModbusClient &)> &setUp = {})
{
    // Created without an owner, so timeToEnd frees it.
    auto *device = platform::createComponent<Device>(nullptr);
    device->SetHost(QStringLiteral("127.0.0.1"));
    device->SetPort(ushort(port));
    device->SetUpdateRate(20);
    // The callback runs before activation, so client settings such as the connect time-out apply
    // to the first connect.
    if (setUp)
        setUp(device->client());
    device->WizardBuildOPCMap();
    device->SetActive(true);
    return device;
}

// Deactivates the device or frees it, as closing the run does, and answers how long that took;
// a deactivated device is freed afterwards.
qint64 timeToEnd(Device *device, bool freeIt)
{
    QElapsedTimer clock;
    clock.start();
    // Only the free or SetActive(false) call is timed; the checks and the later free happen after
    // the clock is read.
    if (freeIt)
        device->free();
    else
        device->SetActive(false);
    const qint64 elapsed = clock.elapsed();
    if (!freeIt) {
        EXPECT_FALSE(device->GetActive());
        // No round is still in progress once deactivation returns.
        EXPECT_FALSE(device->isRoundRunning());
        device->free();
    }
    return elapsed;
}

TEST(ModbusDevice, DeactivatingOrFreeingNeverWaitsForTheResponseTimeOut)
{
    for (const bool freeIt : {false, true}) {
        SCOPED_TRACE(freeIt ? "free" : "deactivate");
        qtest::FakeRunContext engine;
        qtest::ModbusTestServer server;
        Device *device = pollingDevice(server.port());
        // The first coil read shows that polling is under way before the answer is held.
        ASSERT_TRUE(qtest::waitUntil([&] { return server.coilReads >= 1; }));
        // A 4000 ms hold, four times the 1000 ms allowed to end the device below.
        server.holdNextAnswerMs = 4000;
        const int before = server.coilReads + server.registerReads;
        // Until a request waits for its held answer.
        ASSERT_TRUE(
            qtest::waitUntil([&] { return server.coilReads + server.registerReads > before; }));
        // Ending must cut off the held request instead of waiting out the response time-out.
        EXPECT_LT(timeToEnd(device, freeIt), 1000);
    }
}

// A loopback port whose listener takes no connection: its queue of connections not yet
// accepted is full, so a new one is never answered and waits as for a board that is off.
class StalledPort
{
public:
    explicit StalledPort(int port)
    {
        // A raw socket, so the listener can be made to accept nothing at all, something a Qt
        // server would not do.
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int reuse = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A backlog of 0, so the queue of connections that have not yet been accepted is as short
        // as possible.
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listen, 0) != 0)
            throw std::runtime_error("cannot listen on the port again");
        // The one connection the queue holds.
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // This connection takes the place in the queue; it is never accepted, so later connects to
        // the port get no answer.
        if (::connect(m_filler, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot fill the queue");
    }
    ~StalledPort()
    {
        ::close(m_filler);
        ::close(m_listen);
    }

    // Whether a connection to the port is under way (sent its first packet, got no answer).
    static bool connectingTo(int port)
    {
        // Reads the Linux kernel's TCP table; where it cannot be opened, the answer is always
        // false.
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        // The table gives ports as four upper-case hex digits, for example port 502 becomes 1F6
        // and then :01F6.
        const QByteArray remote = ':'
                                  + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            constexpr char kSynSent[] = "02";
            // After simplified(), fields[2] is the remote address:port and fields[3] the state
            // code, which must be the SYN-sent code.
            if (fields.size() > 3 && fields[2].endsWith(remote) && fields[3] == kSynSent)
                return true;
        }
        return false;
    }

private:
    int m_listen = -1;
    int m_filler = -1;
};

// The board goes away and its port then takes no connection, as a board switched off: the
// round that connects again waits for the connect time-out, and neither deactivating nor
// freeing (closing the run) waits for it.
TEST(ModbusDevice, DeactivatingOrFreeingNeverWaitsForAConnectionBeingMadeAgain)
{
    for (const bool freeIt : {false, true}) {
        SCOPED_TRACE(freeIt ? "free" : "deactivate");
        qtest::FakeRunContext engine;
        // Held by pointer so the server can be destroyed partway through the test.
        auto server = std::make_unique<qtest::ModbusTestServer>();
        const int port = server->port();
        Device *device = pollingDevice(port, [](ModbusClient &client) {
            // A 30 s connect time-out, so the pending connect would easily outlast the 1000 ms
            // limit if ending waited for it.
            client.setConnectTimeoutMs(30000);
        });
        ASSERT_TRUE(qtest::waitUntil([&] { return server->coilReads >= 1; }));
        // The server is gone, and the reconnect that follows finds its port free for StalledPort
        // to take.
        server.reset();
        StalledPort stalled(port);
        // Wait until the device's reconnect is really stuck in the SYN-sent state before timing
        // the end.
        ASSERT_TRUE(qtest::waitUntil([&] { return StalledPort::connectingTo(port); }, 10000));
        EXPECT_LT(timeToEnd(device, freeIt), 1000);
        // After ending, no connect to the port is left in progress.
        EXPECT_FALSE(StalledPort::connectingTo(port));
    }
}

TEST(ModbusDevice, RebuildingTheMapEndsARequestWaitingForItsAnswerAndReadsOnAfterwards)
{
    Board board({"Mb.R2"});
    board.server.setRegister(2, 20);
    board.device->SetActive(true);
    ASSERT_TRUE(board.reads("Mb.R2", 20));
    board.server.holdNextAnswerMs = 4000;
    const int before = board.server.coilReads + board.server.registerReads;
    ASSERT_TRUE(qtest::waitUntil(
        [&] { return board.server.coilReads + board.server.registerReads > before; }));
    QElapsedTimer clock;
    clock.start();
    // Rebuilding the map ends the request that is waiting for its held answer, well within a
    // second.
    board.device->WizardBuildOPCMap();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(board.device->GetActive());
    // Rebuilding leaves every item inactive, so Mb.R2 is activated again to be read.
    board.item("Mb.R2")->SetActive(true);
    board.server.setRegister(2, 21);
    EXPECT_TRUE(board.reads("Mb.R2", 21));
    qtest::spin(100); // a notice of the ended request, if any, would have come by now
    EXPECT_TRUE(board.device->GetActive());
}

// The board closes the connection and then hangs up on every new one: the loss is said once,
// the device stays active, and the rounds connect again at once and then less and less often;
// when the board serves again, reading goes on by itself.
TEST(ModbusDevice, ADroppedConnectionIsSaidAndTheRoundsReconnectWithABackOffUntilTheBoardServes)
{
    Board board({"Mb.R3"});
    board.server.setRegister(3, 30);
    board.device->SetActive(true);
    ASSERT_TRUE(board.reads("Mb.R3", 30));
    board.server.hangUpAtOnce = true;
    // The next request makes the server drop the connection, and every new connection after that
    // is hung up at once.
    board.server.dropAtNextRequest = true;
    const QString lost
        = QStringLiteral("Connection to 127.0.0.1:%1 lost: ").arg(board.server.port());
    // The loss is reported under the device's name, with a message that starts with the host and
    // port.
    ASSERT_TRUE(qtest::waitUntil([&] { return board.lastText().startsWith(lost); }));
    EXPECT_EQ(board.engine.reports.back().name, QStringLiteral("Board1"));
    const int before = board.server.connections;
    qtest::spin(2500); // 125 rounds
    // At once, after 1 s and after 3 s: far fewer than one a round.
    EXPECT_LE(board.server.connections - before, 3);
    // The device stays active and keeps its timer running through the failures.
    EXPECT_TRUE(board.device->GetActive());
    EXPECT_TRUE(board.device->isTimerRunning());
    // The last good value stays in place while the board cannot be read.
    EXPECT_EQ(board.item("Mb.R3")->ValueStr(), QStringLiteral("30"));

    board.server.hangUpAtOnce = false;
    board.server.setRegister(3, 31);
    EXPECT_TRUE(board.reads("Mb.R3", 31, 15000));
    const QString again = QStringLiteral("Reading 127.0.0.1:%1 again").arg(board.server.port());
    // Recovery is reported once reading succeeds again.
    EXPECT_TRUE(qtest::waitUntil([&] { return board.lastText() == again; }));
    int lossesSaid = 0;
    for (const auto &report : board.engine.reports)
        lossesSaid += report.text.startsWith(lost) ? 1 : 0;
    // Many reconnects failed, but the loss was reported only once.
    EXPECT_EQ(lossesSaid, 1);
}

// A board that answers with another function's reply, or with noise: the rounds deliver
// nothing and open a new connection less and less often instead of once a round.
TEST(ModbusDevice, AGarbledAnswerBacksOffInsteadOfReconnectingEveryRound)
{
    using Server = qtest::ModbusTestServer;
    // Each pass uses a new Board, so the back-off state of the first pass cannot affect the
    // second.
    for (const auto how : {Server::OtherFunction, Server::Noise}) {
        SCOPED_TRACE(how == Server::Noise ? "noise" : "other function");
        Board board({"Mb.R5"});
        board.server.setRegister(5, 50);
        board.device->SetActive(true);
        ASSERT_TRUE(board.reads("Mb.R5", 50));
        board.server.garble = how;
        const QString garbled
            = QStringLiteral("Garbled answer from 127.0.0.1:%1: ").arg(board.server.port());
        ASSERT_TRUE(qtest::waitUntil([&] { return board.lastText().startsWith(garbled); }))
            << board.lastText().toStdString();
        const int before = board.server.connections;
        qtest::spin(2500);
        // At most two new connections in 2.5 s, where reconnecting every round would mean about
        // 125.
        EXPECT_LE(board.server.connections - before, 2);
        // A garbled answer delivers nothing, so the value stays 50.
        EXPECT_EQ(board.item("Mb.R5")->ValueStr(), QStringLiteral("50"));
        board.server.garble = Server::Clean;
        board.server.setRegister(5, 51);
        EXPECT_TRUE(board.reads("Mb.R5", 51, 15000));
    }
}

// A coil shows as Booleans are shown, also in an item of text (a label bound as text).
TEST(ModbusDevice, ACoilShowsAsTrueOrFalseAlsoInAnItemOfText)
{
    Board board({"Mb.C3", "Mb.C4"});
    // The item is set to a text type, and the coil still shows as True or False rather than as a
    // number.
    board.item("Mb.C3")->SetCanonicalDatatype(platform::vt::BStr);
    board.server.setCoil(3, true);
    board.server.setCoil(4, true);
    board.device->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return board.item("Mb.C4")->Quality() == kQualityGood; }));
    EXPECT_EQ(board.item("Mb.C3")->ValueStr(), QStringLiteral("True"));
    EXPECT_EQ(board.item("Mb.C4")->ValueStr(), QStringLiteral("True"));
    board.server.setCoil(3, false);
    EXPECT_TRUE(qtest::waitUntil(
        [&] { return board.item("Mb.C3")->ValueStr() == QLatin1String("False"); }));
}

TEST(ModbusDevice, WrittenValuesGoToTheBoardAsSingleCoilAndRegisterWrites)
{
    Board board({"Mb.R5"});
    board.device->SetActive(true);
    // The server's registers start at 0, so this confirms the first round before any write.
    ASSERT_TRUE(board.reads("Mb.R5", 0));
    const struct
    {
        const char *id;
        Variant value;
        bool accepted;
        int expected; // in the board afterwards
    } cases[] = {
        {"Mb.R5", Variant(1234), true, 1234},
        {"Mb.R6", Variant(-1), true, 65535},
        {"Mb.R8", Variant(QStringLiteral("77")), true, 77},
        {"Mb.R9", Variant(70000), false, 0},
        {"Mb.R10", Variant(QStringLiteral("abc")), false, 0},
        {"Mb.C9", Variant(true), true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // -1 is sent as 65535, its 16-bit two's complement, and "77" is converted to a number.
        // 70000 is above 65535 and abc is not a number, so both are refused, and the refusal of
        // abc is reported.
        EXPECT_EQ(board.device->SendItemValue(board.item(c.id), c.value), c.accepted);
    }
    EXPECT_TRUE(board.lastText().startsWith(QStringLiteral("Cannot write Mb.R10")))
        << board.lastText().toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // The kind letter sits at index 3 and the address starts at index 4, so "Mb.R10" gives a
        // register at address 10.
        const bool coil = c.id[3] == 'C';
        const int address = QString::fromLatin1(c.id + 4).toInt();
        EXPECT_TRUE(qtest::waitUntil([&] {
            // For refused writes the expected 0 means the board value was never changed.
            return (coil ? int(board.server.coil(address)) : int(board.server.reg(address)))
                   == c.expected;
        }));
    }
    // The written value comes back through the normal rounds.
    EXPECT_TRUE(board.reads("Mb.R5", 1234));
}

TEST(ModbusDevice, AFormFileThatActivatesOnDesignConnectsOnceItsSettingsAreRead)
{
    qtest::FakeRunContext engine;
    qtest::ModbusTestServer server;
    platform::registerClass<FormRoot>();
    platform::registerClass<Device>();
    const QString text = QStringLiteral("object Form1: FormRoot\r\n"
                                        "  object Mb1: TMyArduinoEthernetModBus\r\n"
                                        "    ActivateOnDesign = True\r\n"
                                        "    Host = '127.0.0.1'\r\n"
                                        "    Port = %1\r\n"
                                        "  end\r\n"
                                        "end\r\n")
                             .arg(server.port());
    // ActivateOnDesign comes before Host and Port in the text, yet the device connects, because
    // activation waits until every setting has been read.
    auto *form = platform::readComponentRoot(text, nullptr);
    ASSERT_NE(form, nullptr);
    auto *device = qobject_cast<Device *>(form->findComponent(QStringLiteral("Mb1"))->object());
    EXPECT_TRUE(device->GetActive());
    EXPECT_TRUE(device->client().isConnected());
    form->free();
}

TEST(ModbusDevice, TheFormFileAlwaysStoresThePortAndTheHostWhenSet)
{
    qtest::FakeRunContext engine;
    platform::registerClass<FormRoot>();
    platform::registerClass<Device>();
    // Each pass writes the form once with no host and once with a host set.
    for (const char *host : {"", "board.local"}) {
        SCOPED_TRACE(host);
        auto *form = platform::createComponent<FormRoot>(nullptr);
        form->setName(QStringLiteral("Form1"));
        auto *device = platform::createComponent<Device>(form);
        device->setName(QStringLiteral("Mb1"));
        device->SetHost(QString::fromLatin1(host));
        const QString text = platform::writeComponentText(form);
        form->free();
        // The port is written even at its default of 502.
        EXPECT_TRUE(text.contains(QStringLiteral("Port = 502"))) << text.toStdString();
        // A Host line appears only when the host is not empty.
        EXPECT_EQ(text.contains(QStringLiteral("Host = ")), *host != 0) << text.toStdString();
        auto *copy = platform::readComponentRoot(text, nullptr);
        auto *read = qobject_cast<Device *>(copy->findComponent(QStringLiteral("Mb1"))->object());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Host(), QString::fromLatin1(host));
        EXPECT_EQ(read->Port(), 502);
        copy->free();
    }
}

} // namespace

#include "modbus_test.moc"
