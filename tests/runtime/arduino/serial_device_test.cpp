/*
 * Tests TMySerialArduino against a board simulator on a pseudo-terminal. It covers construction
 * defaults and form text, palette placement, activating and deactivating polling rounds, and
 * building items from the board's catalogue. It also covers moving ports, sending item values as
 * commands, refusing item ids that would break the line protocol, and reporting missing or
 * unplugged ports through GetNotifyInformation. The fixture counts every data-change fan-out and
 * records the item ids of the latest one. Tests wait on that count through waitForRounds. TearDown
 * frees the device, so a test that frees it earlier sets the pointer to null.
 */
#include "ArduinoTestSupport.h"
#include "support/Waiting.h"

#include "runtime/arduino/ArduinoYun.h"
#include "runtime/arduino/MySerialArduino.h"
#include "runtime/engine/PaletteTable.h"
#include "runtime/opc/Groups.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PublishedProperties.h"
#include "platform/streaming/ComponentText.h"

#include "support/FakeRunContext.h"

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

class SerialDevice : public qtest::SerialBoardTest
{
protected:
    void SetUp() override
    {
        // The pseudo-terminal and simulator must exist before hostPath is handed to the device as
        // its port.
        SerialBoardTest::SetUp();
        device = platform::createComponent<TMySerialArduino>(nullptr);
        device->setName(QStringLiteral("Board1"));
        device->SetPort(hostPath());
        device->SetUpdateRate(20);
        // Each fan-out replaces lastRound, so it always holds only the ids from the most recent
        // round.
        device->GetOPCServer()->SetOnMyDatachange([this](QObject *, const TMyOPCItemList &list) {
            ++fanOuts;
            lastRound.clear();
            for (int i = 0; i < list.Count(); ++i)
                lastRound << list.GetItem(i)->ItemID();
        });
    }
    void TearDown() override
    {
        if (device)
            device->free();
    }
    // Every item goes into the first group, which is created as "default" on the first call. The
    // canonical datatype is the type the board's reply is coerced to.
    TMyOPCItem *addItem(const char *id, int type)
    {
        TMyOPCGroups *groups = device->OPCGroups();
        TMyOPCGroup *group = groups->Count() ? groups->GetItem(0)
                                             : groups->Add(QStringLiteral("default"));
        TMyOPCItem *item = group->OPCItems()->AddItem(QString::fromLatin1(id));
        item->SetCanonicalDatatype(type);
        return item;
    }
    // The target is fixed from the count before waiting, so rounds finished earlier do not satisfy
    // it.
    bool waitForRounds(int more)
    {
        const int target = fanOuts + more;
        return qtest::waitUntil([&] { return fanOuts >= target; });
    }

    qtest::FakeRunContext engine;
    TMySerialArduino *device = nullptr;
    int fanOuts = 0;
    QStringList lastRound;
};

TEST(SerialDeviceClass, ANewDeviceIsClosedOnCOM1AndStoresThePortName)
{
    qtest::FakeRunContext engine;
    auto *device = platform::createComponent<TMySerialArduino>(nullptr);
    device->setName(QStringLiteral("Board1"));
    EXPECT_EQ(device->Port(), QStringLiteral("COM1"));
    EXPECT_FALSE(device->GetActive());
    EXPECT_FALSE(device->GetActivateOnDesign());
    EXPECT_EQ(device->ServerName(), QStringLiteral("Direct Arduino Serial"));
    EXPECT_FALSE(device->IsRealOPCClient());
    // The device must expose ISenderItemValue, the interface through which items send their
    // values.
    EXPECT_NE(platform::supports<ISenderItemValue>(device), nullptr);
    EXPECT_TRUE(platform::writeComponentText(device).contains(QStringLiteral("Port = 'COM1'")));
    device->free();
}

TEST(SerialDeviceClass, BothBoardsStandOnTheArduinoPageWithTheirAddressesMarked)
{
    QStringList arduino;
    for (const PaletteEntry &entry : paletteTable()) {
        if (entry.page == QLatin1String("Arduino"))
            arduino << platform::Component::classNameOf(entry.componentClass);
    }
    // The serial board and then the Yun must come first on the Arduino page, in that order.
    EXPECT_EQ(arduino.mid(0, 2), (QStringList{QStringLiteral("TMySerialArduino"),
                                              QStringLiteral("TMyArduinoYun")}));
    EXPECT_EQ(platform::propertyMark(&TMySerialArduino::staticMetaObject, QStringLiteral("Port")),
              platform::PropertyMark::ShowInInspector);
    EXPECT_EQ(platform::propertyMark(&TMyArduinoYun::staticMetaObject, QStringLiteral("ServerIP")),
              platform::PropertyMark::ShowInInspector);
}

TEST_F(SerialDevice, ActivatingOnDesignOpensThePortAndReadsEveryItemEvenInactiveOnes)
{
    board.setValue("temp", "23.5");
    board.setValue("led", "1");
    TMyOPCItem *temp = addItem("temp", platform::vt::R8);
    TMyOPCItem *led = addItem("led", platform::vt::Bool);
    TMyOPCItem *quiet = addItem("quiet", platform::vt::I4);
    // led is deactivated yet still appears in the round. quiet has no value on the board, so it is
    // left out of the fan-out and keeps bad quality.
    led->SetActive(false);
    device->SetActivateOnDesign(true);
    EXPECT_TRUE(device->GetActive());
    EXPECT_TRUE(device->GetActivateOnDesign());
    EXPECT_TRUE(platform::writeComponentText(device).contains(
        QStringLiteral("ActivateOnDesign = True")));
    ASSERT_TRUE(waitForRounds(1));
    EXPECT_EQ(lastRound, (QStringList{QStringLiteral("temp"), QStringLiteral("led")}));
    EXPECT_EQ(temp->Value(), platform::Variant(23.5));
    EXPECT_EQ(temp->Quality(), kQualityGood);
    EXPECT_EQ(led->Value(), platform::Variant(true));
    EXPECT_EQ(quiet->Quality(), kQualityBad);
    EXPECT_TRUE(device->GetNotifyInformation().isEmpty());
}

// Base classes' properties come first in a form file, so ActivateOnDesign is read before Port.
TEST_F(SerialDevice, AFormFileWithActivateOnDesignOpensTheStoredPortOnceItIsRead)
{
    // Registering the class lets readComponentRoot create a TMySerialArduino from its name in the
    // text.
    platform::registerClass<TMySerialArduino>();
    board.setValue("temp", "3");
    addItem("temp", platform::vt::I4);
    device->SetActivateOnDesign(true);
    const QString text = platform::writeComponentText(device);
    device->free();
    device = nullptr;
    // Checks the order the test relies on: reading must hold off opening the port until Port has
    // been read, or it would open COM1.
    ASSERT_LT(text.indexOf(QStringLiteral("ActivateOnDesign")),
              text.indexOf(QStringLiteral("Port")));

    device = dynamic_cast<TMySerialArduino *>(platform::readComponentRoot(text, nullptr));
    ASSERT_NE(device, nullptr) << text.toStdString();
    EXPECT_TRUE(device->GetActive());
    EXPECT_TRUE(device->GetNotifyInformation().isEmpty())
        << device->GetNotifyInformation().toStdString();
    TMyOPCItem *temp = device->OPCGroups()->GetItem(0)->OPCItems()->GetItem(0);
    EXPECT_TRUE(qtest::waitUntil([&] { return temp->Value() == platform::Variant(3); }));
}

TEST_F(SerialDevice, TheItemsAreBuiltFromTheBoardsCatalogue)
{
    // The catalogue lists temp and led. The test expects both in a single group, with temp typed
    // R8 and inactive and led typed Boolean.
    board.setCatalogue("<0,temp,0,3,led,2,0>\r\n");
    device->SetActive(true);
    device->WizardBuildOPCMap();
    ASSERT_EQ(device->OPCGroups()->Count(), 1);
    TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->GetItem(0)->ItemID(), QStringLiteral("temp"));
    EXPECT_EQ(items->GetItem(0)->CanonicalDatatype(), platform::vt::R8);
    EXPECT_FALSE(items->GetItem(0)->Active());
    EXPECT_EQ(items->GetItem(1)->CanonicalDatatype(), platform::vt::Bool);
}

TEST_F(SerialDevice, SettingThePortWhileActiveMovesTheConnection)
{
    // A second pseudo-terminal pair and simulator with a different value, so the item's value
    // shows which board answered.
    qtest::TempDir otherFolder;
    qtest::PtyPair otherPair(otherFolder.path());
    ASSERT_TRUE(otherPair.start());
    qtest::BoardSimulator other(otherPair.boardPath());
    ASSERT_TRUE(other.start());
    board.setValue("temp", "1");
    other.setValue("temp", "2");
    TMyOPCItem *temp = addItem("temp", platform::vt::I4);
    device->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return temp->Value() == platform::Variant(1); }));
    device->SetPort(otherPair.hostPath());
    EXPECT_TRUE(device->GetActive());
    EXPECT_TRUE(qtest::waitUntil([&] { return temp->Value() == platform::Variant(2); }));
}

TEST_F(SerialDevice, DeactivatingWaitsForTheRunningRoundAndThenClosesThePort)
{
    for (const char *id : {"a", "b", "c", "d", "e"})
        addItem(id, platform::vt::I4); // a silent board: 100 ms each
    device->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return device->isRoundRunning(); }));
    // SetActive(false) returns only after the running round ends. When it returns, the round, the
    // active flag and the connection are all down.
    device->SetActive(false);
    EXPECT_FALSE(device->isRoundRunning());
    EXPECT_FALSE(device->GetActive());
    EXPECT_FALSE(device->link()->Connected());
}

TEST_F(SerialDevice, ValuesSetOnItemsGoToTheBoardBooleansAsOneAndZero)
{
    TMyOPCItem *led = addItem("led", platform::vt::Bool);
    TMyOPCItem *level = addItem("level", platform::vt::R8);
    // With rate 0 no read commands show up, so the board's command log holds exactly the three
    // writes in order.
    device->SetUpdateRate(0);
    device->SetActive(true);
    led->SendValueToDevice(platform::Variant(true));
    led->SendValueToDevice(platform::Variant(false));
    level->SendValueToDevice(platform::Variant(3.5));
    ASSERT_TRUE(board.waitForCommands(3));
    EXPECT_EQ(board.commands(), (QList<QByteArray>{"led=1", "led=0", "level=3.5"}));
    // The item shows the value the board reports, not the one sent.
    EXPECT_EQ(led->Quality(), kQualityBad);
}

// An id with a line break would send two commands; one with "=" would make each read a write.
TEST_F(SerialDevice, AnItemIdThatWouldBreakTheLineIsNeitherReadNorWrittenAndSaysWhy)
{
    TMyOPCItem *bad = addItem("x", platform::vt::I4);
    board.setValue("ok", "5");
    TMyOPCItem *ok = addItem("ok", platform::vt::I4);
    const std::pair<const char *, const char *> cases[] = {
        {"led\rled", "line break"},
        {"led\nled", "line break"},
        {"led=1", "holds an \"=\""},
    };
    for (const auto &[id, why] : cases) {
        SCOPED_TRACE(id);
        // The same item is reused with each bad id. The status text is cleared before every check,
        // so contains matches only this case's reason.
        bad->SetItemID(QString::fromLatin1(id));
        device->SetNotifyInformation(QString());
        EXPECT_FALSE(device->SendItemValue(bad, platform::Variant(1)));
        EXPECT_TRUE(device->GetNotifyInformation().contains(QLatin1String(why)))
            << device->GetNotifyInformation().toStdString();
        device->SetNotifyInformation(QString());
        device->SetActive(true);
        ASSERT_TRUE(waitForRounds(1));
        EXPECT_EQ(lastRound, QStringList{QStringLiteral("ok")});
        EXPECT_EQ(ok->Value(), platform::Variant(5));
        EXPECT_EQ(bad->Quality(), kQualityBad);
        // Polling also reports the reason, separately from the refused send.
        EXPECT_TRUE(qtest::waitUntil([&] {
            return device->GetNotifyInformation().contains(QLatin1String(why));
        }));
        device->SetActive(false);
    }
    // No bad id ever reaches the board: every command logged is a read of ok.
    for (const QByteArray &command : board.commands())
        EXPECT_EQ(command, QByteArray("ok"));
}

TEST_F(SerialDevice, APortThatDoesNotExistSaysSoAndTheDeviceStillPolls)
{
    addItem("temp", platform::vt::I4);
    // Opening fails at once, with the device name, the port and the system error text. The timer
    // keeps running, but in 100 ms no round fans out and the message stays the same.
    device->SetPort(QStringLiteral("/nonexistent/ttyACM9"));
    device->SetActive(true);
    EXPECT_FALSE(device->GetActive());
    EXPECT_EQ(device->GetNotifyInformation(),
              QStringLiteral("Board1 port /nonexistent/ttyACM9: Cannot open "
                             "/nonexistent/ttyACM9: No such file or directory"));
    const QString why = device->GetNotifyInformation();
    EXPECT_TRUE(device->isTimerRunning());
    qtest::spin(100);
    EXPECT_EQ(fanOuts, 0);
    EXPECT_EQ(device->GetNotifyInformation(), why);
}

TEST_F(SerialDevice, AnUnpluggedBoardGivesAStatusTextAndReadsAgainWhenPluggedBackAndReactivated)
{
    board.setValue("temp", "7");
    TMyOPCItem *temp = addItem("temp", platform::vt::I4);
    device->SetActive(true);
    ASSERT_TRUE(waitForRounds(1));
    // After the line hangs up, the status text names the device and port and says the port is
    // gone, and the item's quality drops to bad.
    unplug();
    ASSERT_TRUE(qtest::waitUntil([&] {
        return device->GetNotifyInformation().contains(QStringLiteral("is gone"));
    })) << device->GetNotifyInformation().toStdString();
    EXPECT_TRUE(device->GetNotifyInformation().startsWith(QStringLiteral("Board1 port ")));
    EXPECT_TRUE(qtest::waitUntil([&] { return temp->Quality() == kQualityBad; }));

    plugBackIn();
    board.setValue("temp", "8");
    // Plugging back in alone is not relied on: the device is deactivated and reactivated before it
    // reads again.
    device->SetActive(false);
    device->SetActive(true);
    EXPECT_TRUE(qtest::waitUntil([&] { return temp->Value() == platform::Variant(8); }));
    EXPECT_EQ(temp->Quality(), kQualityGood);
}

TEST_F(SerialDevice, DestroyingTheDeviceWhileItsRoundRunsWaitsForTheRound)
{
    for (const char *id : {"a", "b", "c"})
        addItem(id, platform::vt::I4);
    device->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return device->isRoundRunning(); }));
    // free must wait for the running round. The spin then lets queued events from that round run
    // after the device is gone.
    device->free();
    device = nullptr;
    qtest::spin(50);
}

} // namespace
