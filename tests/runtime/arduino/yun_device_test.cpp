/*
 * Checks the device component that polls a board over HTTP, using a local HTTP server that serves
 * each board path. The fixture points the device at that server, gives it one group, and counts
 * each time the OPC server's data-change callback hands a round of values on. The tests cover when
 * editing is allowed, saving to form text and reading it back, building items from the board's
 * catalogue, what a failed round reports, and how quickly deactivating or destroying the device
 * returns while a request is still pending.
 */
#include "support/Waiting.h"

#include "runtime/arduino/ArduinoYun.h"
#include "runtime/opc/Groups.h"
#include "runtime/opc/SenderItemValue.h"

#include "platform/core/ClassRegistry.h"
#include "platform/streaming/ComponentText.h"

#include "support/FakeRunContext.h"
#include "support/HttpBoard.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;

namespace {

class YunDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(http.start());
        device = platform::createComponent<TMyArduinoYun>(nullptr);
        device->setName(QStringLiteral("Yun1"));
        device->SetServerIP(QStringLiteral("127.0.0.1"));
        device->SetPort(QString::number(http.port()));
        device->SetUpdateRate(20);
        group = device->OPCGroups()->Add(QStringLiteral("default"));
        // Each call counts as one fan-out and records how many items it carried; tests use fanOuts
        // to tell whether a round's values were handed on.
        device->GetOPCServer()->SetOnMyDatachange([this](QObject *, const TMyOPCItemList &list) {
            ++fanOuts;
            lastRound = list.Count();
        });
    }
    void TearDown() override
    {
        // Null when a test has already freed the device itself, so it is not freed twice.
        if (device)
            device->free();
    }
    TMyOPCItem *addItem(const char *id)
    {
        TMyOPCItem *item = group->OPCItems()->AddItem(QString::fromLatin1(id));
        // R8 makes a reply of {"V":1} read back as Variant(1.0).
        item->SetCanonicalDatatype(platform::vt::R8);
        return item;
    }

    qtest::FakeRunContext engine;
    qtest::HttpBoard http;
    TMyArduinoYun *device = nullptr;
    TMyOPCGroup *group = nullptr;
    int fanOuts = 0;
    int lastRound = 0;
};

TEST(YunDeviceClass, EditingNeedsAnAddressAndWritesAreNotTaken)
{
    qtest::FakeRunContext engine;
    auto *device = platform::createComponent<TMyArduinoYun>(nullptr);
    // Editing is refused with a reason until a server address is set; once allowed, the reason
    // argument is left unchanged.
    auto *restriction = platform::supports<IEditingRestriction>(device);
    ASSERT_NE(restriction, nullptr);
    QString reason = QStringLiteral("unchanged");
    EXPECT_FALSE(restriction->EditingAllowed(reason));
    EXPECT_EQ(reason, QStringLiteral("Not ip configured"));
    device->SetServerIP(QStringLiteral("10.0.0.7"));
    reason = QStringLiteral("unchanged");
    EXPECT_TRUE(restriction->EditingAllowed(reason));
    EXPECT_EQ(reason, QStringLiteral("unchanged"));
    // The device offers no ISenderItemValue, so it takes no writes.
    EXPECT_EQ(platform::supports<ISenderItemValue>(device), nullptr);
    EXPECT_EQ(device->ServerName(), QStringLiteral("Direct Arduino Yun"));
    device->free();
}

TEST(YunDeviceClass, TheAddressAndAPortGoThroughAFormFileAndAnEmptyPortIsNotStored)
{
    qtest::FakeRunContext engine;
    // Registered so that readComponentRoot can rebuild the class from its saved name.
    platform::registerClass<TMyArduinoYun>();
    auto *device = platform::createComponent<TMyArduinoYun>(nullptr);
    device->setName(QStringLiteral("Yun1"));
    device->SetServerIP(QStringLiteral("yun.local"));
    QString text = platform::writeComponentText(device);
    EXPECT_TRUE(text.contains(QStringLiteral("ServerIP = 'yun.local'")));
    // An empty port is not written at all; only the set address appears.
    EXPECT_FALSE(text.contains(QStringLiteral("Port")));
    device->SetPort(QStringLiteral("8080"));
    text = platform::writeComponentText(device);
    // The original is freed before reading back, so the copy's values can come only from the text.
    device->free();
    auto *copy = dynamic_cast<TMyArduinoYun *>(platform::readComponentRoot(text, nullptr));
    ASSERT_NE(copy, nullptr) << text.toStdString();
    EXPECT_EQ(copy->ServerIP(), QStringLiteral("yun.local"));
    EXPECT_EQ(copy->Port(), QStringLiteral("8080"));
    copy->free();
}

TEST_F(YunDevice, RoundsReadEveryItemAndTheCatalogueBuildsTheItems)
{
    http.setJson("/arduino/itemsmap",
                 R"({"M":[{"I":"temp","R":0,"T":3},{"I":"hum","R":0,"T":3}]})");
    http.setJson("/arduino/temp", R"({"V":21.5})");
    http.setJson("/arduino/hum", R"({"V":"40"})");
    // The catalogue at /arduino/itemsmap lists temp and hum; the wizard adds one item for each
    // entry.
    device->WizardBuildOPCMap();
    TMyOPCItems *items = device->OPCGroups()->GetItem(0)->OPCItems();
    ASSERT_EQ(items->Count(), 2);
    // Items built by the wizard start inactive, yet the round still reads both, as lastRound
    // shows.
    EXPECT_FALSE(items->GetItem(0)->Active());
    device->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return fanOuts > 0; }));
    EXPECT_EQ(lastRound, 2);
    EXPECT_EQ(items->GetItem(0)->Value(), platform::Variant(21.5));
    // A string reply "40" on an item built from the catalogue still arrives as the double 40.0.
    EXPECT_EQ(items->GetItem(1)->Value(), platform::Variant(40.0));
    EXPECT_EQ(items->GetItem(1)->Quality(), kQualityGood);
}

TEST_F(YunDevice, AReplyWithoutVEndsTheRoundHandsNothingOnAndSaysWhy)
{
    http.setJson("/arduino/temp", R"({"V":1})");
    http.setJson("/arduino/hum", R"({"value":2})");
    TMyOPCItem *temp = addItem("temp");
    addItem("hum");
    device->SetActive(true);
    // hum's reply has "value" but no "V", so the round stops there with this message.
    ASSERT_TRUE(qtest::waitUntil([&] { return !device->GetNotifyInformation().isEmpty(); }));
    EXPECT_EQ(device->GetNotifyInformation(),
              QStringLiteral("Yun1 server 127.0.0.1: The reply for hum has no \"V\""));
    // temp was read before hum failed, so it holds its value, but nothing is handed on.
    EXPECT_EQ(temp->Value(), platform::Variant(1.0)); // read, but not handed on
    // Gives later rounds time to run; each fails at hum again, so fanOuts stays 0.
    qtest::spin(100);
    EXPECT_EQ(fanOuts, 0);
    EXPECT_TRUE(device->GetActive());
}

TEST_F(YunDevice, AClosedPortFailsEveryRoundButTheDeviceStaysActive)
{
    device->SetPort(QString::number(qtest::HttpBoard::closedPort()));
    addItem("temp");
    device->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return !device->GetNotifyInformation().isEmpty(); }));
    EXPECT_TRUE(
        device->GetNotifyInformation().startsWith(QStringLiteral("Yun1 server 127.0.0.1: ")));
    // A connection failure is reported, but it does not deactivate the device.
    EXPECT_TRUE(device->GetActive());
    EXPECT_EQ(fanOuts, 0);
}

TEST_F(YunDevice, DeactivatingOrDestroyingDoesNotWaitForABoardThatNeverAnswers)
{
    // The reply is held back far longer than the 3000 ms that deactivating is allowed to take.
    http.setReply("/arduino/temp", {200, R"({"V":1})", 60000});
    addItem("temp");
    device->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return device->isRoundRunning(); }));
    // Lets the round get into its pending request before deactivating.
    qtest::spin(100);
    QElapsedTimer clock;
    clock.start();
    device->SetActive(false);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(device->isRoundRunning());
    // Stopping a pending round is not reported as a failure.
    EXPECT_TRUE(device->GetNotifyInformation().isEmpty());

    device->SetActive(true);
    ASSERT_TRUE(qtest::waitUntil([&] { return device->isRoundRunning(); }));
    clock.restart();
    device->free();
    // Cleared so TearDown does not free the device again.
    device = nullptr;
    EXPECT_LT(clock.elapsed(), 3000);
}

} // namespace
