/*
 * Tests the MQTT device from its defaults and inspector marks, through subscribing, receiving and
 * publishing against a running broker, to connection failures, reconnection, TLS checks and saving
 * to a form file. Most tests build a BrokerSetup from the topic lines, the ids of the items to
 * activate and sometimes broker options or a device name. They then call SetActive(true), wait on
 * the helpers subscribed, shows and hears, and publish through the broker. Every status the device
 * reports lands in the fake run context's reports list, which said searches and some tests clear
 * first so that only later text can match. The password test sends the secret store to a temporary
 * folder and puts it back at the end.
 */
#include "support/GatedDevice.h"
#include "support/Waiting.h"
#include "MqttBrokerSetup.h"

#include "runtime/devices/MyArduinoEthernetModBus.h"
#include "runtime/devices/MyMQTTDevice.h"
#include "runtime/devices/SecretStore.h"
#include "runtime/opc/Groups.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PublishedProperties.h"
#include "platform/streaming/ComponentText.h"
#include "platform/variant/VariantChangeType.h"

#include "support/FakeRunContext.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using platform::Variant;

namespace {

using qtest::BrokerSetup;
using qtest::said;
using Device = TMyMQTTDevice;

// Serves only as the root class named in form text; the invokable default constructor lets the
// class registry build it by name when a form file is read.
class FormRoot : public platform::TComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE FormRoot() = default;
};

// Without a host name, activation still succeeds but only logs a status; the read check afterwards
// shows that no connection was made.
TEST(MqttDevice, WithoutABrokerHostNameItIsActiveSaysSoAndDeliversNothing)
{
    qtest::FakeRunContext engine;
    auto *device = platform::createComponent<Device>(nullptr);
    // The default port 1883 is the standard unencrypted MQTT port.
    EXPECT_EQ(device->BrokerPort(), 1883);
    EXPECT_FALSE(device->UseSSL());
    EXPECT_TRUE(device->KeepAliveSetting()->KeepConnectionAlive);
    EXPECT_EQ(device->KeepAliveSetting()->KeepAliveInterval, 120);
    EXPECT_FALSE(device->KeepAliveSetting()->AutoReconnect);
    EXPECT_EQ(device->KeepAliveSetting()->AutoReconnectInterval, 30);
    // One topic line and a built map give the device something it could subscribe to, so the
    // missing host name is the only thing that stops it.
    device->SetTopics({QStringLiteral("a")});
    device->WizardBuildOPCMap();
    device->SetActive(true);
    EXPECT_TRUE(device->GetActive());
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(engine.reports.empty());
    EXPECT_EQ(engine.reports.back().text, QStringLiteral("No BrokerHostName defined"));
    EXPECT_FALSE(device->CanRead());
    // The device has no owner, so it must be freed by hand.
    device->free();
}

// Each row names a class, a property and its expected mark, so one failure message shows exactly
// which class and property differ.
TEST(NetworkDevices, InspectorMarksAndPaletteHints)
{
    using platform::PropertyMark;
    const QMetaObject *mqtt = &TMyMQTTDevice::staticMetaObject;
    const QMetaObject *modbus = &TMyArduinoEthernetModBus::staticMetaObject;
    const struct
    {
        const QMetaObject *cls;
        const char *property;
        PropertyMark mark;
    } cases[] = {
        {mqtt, "BrokerHostName", PropertyMark::ShowInInspector},
        {mqtt, "BrokerPort", PropertyMark::ShowInInspector},
        {mqtt, "UseSSL", PropertyMark::ShowInInspector},
        {mqtt, "UserName", PropertyMark::ShowInInspector},
        {mqtt, "Password", PropertyMark::ShowInInspector},
        {mqtt, "Topics", PropertyMark::ShowInInspector},
        {mqtt, "KeepAliveSetting", PropertyMark::None},
        {mqtt, "PasswordKey", PropertyMark::HideInInspector},
        {mqtt, "UpdateRate", PropertyMark::ShowInInspector},
        {mqtt, "OPCServer", PropertyMark::HideInInspector},
        {modbus, "Host", PropertyMark::None},
        {modbus, "Port", PropertyMark::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::propertyMark(c.cls, QString::fromLatin1(c.property)), c.mark)
            << c.cls->className() << "." << c.property;
    // Only the hints the class declares itself are compared, not any it inherits.
    EXPECT_EQ(platform::ownIdeHints(mqtt),
              QStringList{
                  "A MQTT signal device. Drop in the form and double-click to configure it"});
    EXPECT_EQ(platform::ownIdeHints(modbus),
              QStringList{"An Arduino/Genuino Ethernet Shield ModBus device"});
}

// Each topic line becomes one catalogue entry whose item id is the line's text, kept exactly,
// wildcards included.
TEST(MqttDevice, CatalogueHasOneDoubleItemPerLineAndResetsTheTopics)
{
    qtest::FakeRunContext engine;
    auto *device = platform::createComponent<Device>(nullptr);
    device->SetTopics({QStringLiteral("plant/temp"), QStringLiteral("plant/#")});
    TItemDefinitionList list;
    device->GetItemDefinitions(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ItemId, QStringLiteral("plant/temp"));
    EXPECT_EQ(list[1].ItemId, QStringLiteral("plant/#"));
    for (const TItemDefinition &d : list) {
        // Every entry is typed as a double, with default access rights and an unknown pin mode,
        // whatever the topic.
        EXPECT_EQ(d.opctypee, platform::vt::R8);
        EXPECT_EQ(d.opcarr, TAccessRights{});
        EXPECT_EQ(d.fPinmode, pmUnknown);
    }
    // Reading the catalogue puts topic state 0 back to unsubscribed with quality 64.
    EXPECT_EQ(device->topicState(0).Status, tunsuscribed);
    EXPECT_EQ(device->topicState(0).Quality, 64);
    device->free();
}

// Four topic lines, of which only the first three have active items; "plant/idle" is the control
// case for an item that is never subscribed.
TEST(MqttDevice, SubscribesActiveItemsAndDeliversTheLastMessageOfEachTopicCaseSensitively)
{
    BrokerSetup s({QStringLiteral("plant/temp"), QStringLiteral("plant/Temp"),
             QStringLiteral("plant/#"), QStringLiteral("plant/idle")},
            {QStringLiteral("plant/temp"), QStringLiteral("plant/Temp"),
             QStringLiteral("plant/#")});
    s.device->SetActive(true);
    // If the subscription never happens, the last report, usually a connection error, is printed
    // with the failure.
    ASSERT_TRUE(s.subscribed(s.device, 0)) << s.engine.reports.back().text.toStdString();
    ASSERT_TRUE(s.subscribed(s.device, 1));
    ASSERT_TRUE(s.subscribed(s.device, 2));
    EXPECT_TRUE(said(s.engine, QStringLiteral("Connecting")));
    EXPECT_TRUE(said(s.engine, QStringLiteral("Connected")));
    EXPECT_TRUE(said(s.engine, QStringLiteral("Suscribed plant/temp")));
    EXPECT_TRUE(said(s.engine, QStringLiteral("Suscribed plant/#")));
    EXPECT_EQ(s.device->topicState(3).Status, tunsuscribed); // its item is inactive
    // Subscribed, no message yet: delivered with quality 64.
    ASSERT_TRUE(qtest::waitUntil(
        [&] { return s.item(QStringLiteral("plant/temp"))->Quality() == 64; }));

    s.broker->publish(QStringLiteral("plant/temp"), QStringLiteral("21.5"));
    ASSERT_TRUE(s.shows(QStringLiteral("plant/temp"), QStringLiteral("21.5")));
    EXPECT_TRUE(said(s.engine, QStringLiteral("plant/temp 21.5")));
    // "plant/other" has no line of its own and reaches the device only through "plant/#", which
    // only logs it.
    s.broker->publish(QStringLiteral("plant/other"), QStringLiteral("7"));
    // Waiting for that log line shows the message was handled, and the short spin after it leaves
    // time for any wrong delivery to show up before the negative checks.
    ASSERT_TRUE(s.hears(QStringLiteral("plant/other 7")));
    qtest::spin(100);
    // Another letter case is another topic; a wildcard line only logs what it matches.
    EXPECT_EQ(s.item(QStringLiteral("plant/Temp"))->Quality(), 64);
    EXPECT_EQ(s.item(QStringLiteral("plant/#"))->Quality(), 64);
    // Topic 1 ("plant/Temp") never got a payload, so its stored value is still an empty byte
    // array.
    EXPECT_EQ(s.device->topicState(1).Value, QByteArray());
    // An item that was never activated is marked bad, not 64.
    EXPECT_EQ(s.item(QStringLiteral("plant/idle"))->Quality(), kQualityBad);
    // This exact client id is the one expected for the device BrokerSetup makes by default.
    EXPECT_EQ(s.device->client()->ClientID, QStringLiteral("Quenvaris-Mqtt1"));
}

// Activating and deactivating one item is enough to subscribe or unsubscribe its topic while the
// device stays connected.
TEST(MqttDevice, AnInactiveItemIsUnsubscribedAndSubscribedAgainWhenReactivated)
{
    BrokerSetup s({QStringLiteral("a/b")}, {QStringLiteral("a/b")});
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));
    s.item(QStringLiteral("a/b"))->SetActive(false);
    // Waiting for the report makes sure the unsubscribe was sent before the state is checked.
    ASSERT_TRUE(s.hears(QStringLiteral("Unsubscribed a/b")));
    EXPECT_EQ(s.device->topicState(0).Status, tunsuscribed);
    s.item(QStringLiteral("a/b"))->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));
    s.broker->publish(QStringLiteral("a/b"), QStringLiteral("1"));
    EXPECT_TRUE(s.shows(QStringLiteral("a/b"), QStringLiteral("1")));
}

// Rebuilding the map while connected puts every topic state back to unsubscribed and leaves the
// rebuilt items inactive.
TEST(MqttDevice, RebuildingTheMapWhileConnectedResetsTheTopicsAndSubscribesNothingNew)
{
    BrokerSetup s({QStringLiteral("m/1"), QStringLiteral("m/2")}, {QStringLiteral("m/1")});
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));
    s.device->WizardBuildOPCMap();
    EXPECT_EQ(s.device->topicState(0).Status, tunsuscribed);
    EXPECT_FALSE(s.item(QStringLiteral("m/1"))->Active());
    // Rounds after the rebuild, which would have sent a subscription: none is.
    for (int round = 0; round < 2; ++round) {
        // Each timer tick followed by waiting for its read round runs one full round before the
        // next check, so a subscription sent in a round would have shown up.
        s.device->OnTimer();
        s.device->WaitForReadRound();
    }
    EXPECT_EQ(s.device->topicState(0).Status, tunsuscribed);
    EXPECT_EQ(s.device->topicState(1).Status, tunsuscribed);
    // Activating the item for m/2 is what finally subscribes topic 1.
    s.item(QStringLiteral("m/2"))->SetActive(true);
    EXPECT_TRUE(s.subscribed(s.device, 1));
    // Lines put in while connected get a state of their own and are read like the others.
    s.device->SetTopics({QStringLiteral("m/2"), QStringLiteral("m/3")});
    // The new list starts with "m/2", which keeps its subscribed state at index 0, so the state
    // follows the topic text and not its old position; "m/3" starts unsubscribed.
    EXPECT_EQ(s.device->topicState(0).Status, tsuscribed);
    EXPECT_EQ(s.device->topicState(1).Status, tunsuscribed);
}

// In MQTT, "#" may only be the last level of a filter, so "a/#/b" is refused and logged. The valid
// line beside it must still subscribe and deliver.
TEST(MqttDevice, AnInvalidTopicLineStaysSilentWithoutStoppingTheOtherItems)
{
    BrokerSetup s({QStringLiteral("a/#/b"), QStringLiteral("ok")},
            {QStringLiteral("a/#/b"), QStringLiteral("ok")});
    s.device->SetActive(true);
    // Only topic 1 is awaited, since topic 0 is never expected to subscribe.
    ASSERT_TRUE(s.subscribed(s.device, 1));
    s.broker->publish(QStringLiteral("ok"), QStringLiteral("1"));
    EXPECT_TRUE(s.shows(QStringLiteral("ok"), QStringLiteral("1")));
    EXPECT_TRUE(said(s.engine, QStringLiteral("This is not a valid topic filter: a/#/b")));
    EXPECT_EQ(s.device->topicState(0).Status, tunsuscribed);
}

// The listener subscribes "set/#" before the device connects, so it sees every publish the device
// makes.
TEST(MqttDevice, WritingPublishesTheValuesTextAndRefusesWildcardsAndAClosedConnection)
{
    BrokerSetup s({QStringLiteral("set/point"), QStringLiteral("set/#")},
                  {QStringLiteral("set/point")});
    qtest::ChildProcess *listener = s.broker->subscribe(QStringLiteral("set/#"));
    TMyOPCItem *point = s.item(QStringLiteral("set/point"));
    // Writing before the device is active raises an error instead of being queued.
    EXPECT_THROW(s.device->SendItemValue(point, Variant(1.0)), std::runtime_error);
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));
    const struct
    {
        Variant value;
        const char *text;
    } cases[] = {{Variant(21.5), "21.5"}, {Variant(true), "True"}, {Variant(7), "7"}};
    // Each write returns true once it has been published.
    for (const auto &c : cases)
        EXPECT_TRUE(s.device->SendItemValue(point, c.value));
    QStringList expected;
    for (const auto &c : cases)
        expected << QStringLiteral("set/point ") + QString::fromLatin1(c.text);
    // The listener's messages must equal the expected list in order, so they arrive in the order
    // they were sent; on failure they are printed joined by "|".
    EXPECT_TRUE(qtest::waitUntil([&] { return s.broker->received(listener) == expected; }))
        << s.broker->received(listener).join('|').toStdString();
    // The broker's echo comes back as a message.
    EXPECT_TRUE(s.shows(QStringLiteral("set/point"), QStringLiteral("7")));
    // The error text is checked as well as its type, so the wildcard refusal can be told apart
    // from the closed-connection refusal below.
    try {
        s.device->SendItemValue(s.item(QStringLiteral("set/#")), Variant(1));
        FAIL() << "published to a wildcard";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "This is not a valid topic name");
    }
    s.device->SetActive(false);
    try {
        s.device->SendItemValue(point, Variant(1));
        FAIL() << "published while not connected";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "This action requires a connected state");
    }
}

// The second device shares the broker and topic, but has its own name and its own client id.
TEST(MqttDevice, TwoDevicesConnectWithTheirOwnClientIdentifiers)
{
    BrokerSetup s({QStringLiteral("t")}, {QStringLiteral("t")}, {}, "First");
    Device *second = s.make("Second", {QStringLiteral("t")}, {QStringLiteral("t")});
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));
    second->SetActive(true);
    ASSERT_TRUE(s.subscribed(second, 0));
    s.broker->publish(QStringLiteral("t"), QStringLiteral("2"));
    EXPECT_TRUE(s.shows(QStringLiteral("t"), QStringLiteral("2")));
    // The static item lookup finds the item in the second device, since s.item searches only the
    // first.
    TMyOPCItem *secondItem = BrokerSetup::item(second, QStringLiteral("t"));
    EXPECT_TRUE(qtest::waitUntil([&] { return secondItem->ValueStr() == QLatin1String("2"); }));
    // A shared identifier would have made the broker drop the first one.
    EXPECT_TRUE(s.device->client()->IsConnected());
    EXPECT_NE(s.device->client()->ClientID, second->client()->ClientID);
}

// With the broker stopped, activation tries to connect, reports "Connecting", then raises and
// leaves the device inactive and not connected.
TEST(MqttDevice, ABrokerThatCannotBeReachedRaisesAndTheDeviceCanBeActivatedAgain)
{
    BrokerSetup s({QStringLiteral("x")}, {QStringLiteral("x")});
    s.broker->stop();
    EXPECT_THROW(s.device->SetActive(true), std::runtime_error);
    EXPECT_TRUE(said(s.engine, QStringLiteral("Connecting")));
    EXPECT_FALSE(s.device->GetActive());
    EXPECT_EQ(s.device->client()->ConnectionStatus(), csNotConnected);
    // Deactivating resets the device after the failed attempt; once the broker is back, the same
    // device activates and subscribes.
    s.device->SetActive(false);
    s.broker->start();
    s.device->SetActive(true);
    EXPECT_TRUE(s.subscribed(s.device, 0));
}

TEST(MqttDevice, AfterTheBrokerRestartsTheDeviceReconnectsAndSubscribesAgain)
{
    BrokerSetup s({QStringLiteral("r/1")}, {QStringLiteral("r/1")});
    // Turning auto-reconnect on with the shortest interval keeps the wait for the reconnection
    // short.
    s.device->KeepAliveSetting()->AutoReconnect = true;
    s.device->KeepAliveSetting()->AutoReconnectInterval = 1;
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));
    s.broker->publish(QStringLiteral("r/1"), QStringLiteral("3"));
    ASSERT_TRUE(s.shows(QStringLiteral("r/1"), QStringLiteral("3")));

    s.broker->stop();
    ASSERT_TRUE(qtest::waitUntil([&] { return !s.device->CanRead(); }));
    EXPECT_TRUE(said(s.engine, QStringLiteral("Connection lost")));
    // Clearing the reports means "Connected" below can only match the reconnection, not the first
    // connect.
    s.engine.reports.clear();
    s.broker->start();
    // A longer timeout allows for the broker restart and the reconnect interval.
    ASSERT_TRUE(s.hears(QStringLiteral("Connected"), 15000));
    ASSERT_TRUE(s.subscribed(s.device, 0));
    s.broker->publish(QStringLiteral("r/1"), QStringLiteral("4"));
    EXPECT_TRUE(s.shows(QStringLiteral("r/1"), QStringLiteral("4")));
    s.device->SetActive(false);
    // A deliberate deactivation ends in the not-connected status, which differs from the lost
    // status that a drop leaves.
    EXPECT_EQ(s.device->client()->ConnectionStatus(), csNotConnected);
}

// Without auto-reconnect, the device keeps the connection-lost status and does not read even after
// the broker is back; only turning it off and on again reconnects.
TEST(MqttDevice, WithoutAutoReconnectALostConnectionStaysSilentUntilActivatedAgain)
{
    BrokerSetup s({QStringLiteral("q")}, {QStringLiteral("q")});
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));
    s.broker->stop();
    ASSERT_TRUE(s.hears(QStringLiteral("Connection lost")));
    s.broker->start();
    // The spin lasts long enough that a reconnect attempt, if one were made, would have succeeded.
    qtest::spin(1500);
    EXPECT_FALSE(s.device->CanRead());
    EXPECT_EQ(s.device->client()->ConnectionStatus(), csConnectionLost);
    s.device->SetActive(false);
    s.device->SetActive(true);
    EXPECT_TRUE(s.subscribed(s.device, 0));
}

// The broker requires TLS and a user name with password, so each case fails or succeeds only on
// the certificate check.
TEST(MqttDevice, OverTlsWithAPasswordTheBrokerIsCheckedByCertificateAndHostName)
{
    qtest::MosquittoBroker::Options options;
    options.tls = true;
    options.user = QStringLiteral("plant");
    options.password = QStringLiteral("s3cret pass");
    BrokerSetup s({QStringLiteral("secure/t")}, {QStringLiteral("secure/t")}, options);
    Device *d = s.device;
    d->SetUseSSL(true);
    d->SetUserName(options.user);
    d->SetPassword(options.password);
    // A short connect timeout keeps the two failing cases quick.
    d->client()->ConnectTimeoutMs = 1500;

    struct Case
    {
        const char *what;
        QString host;
        QString ca;
        bool connects;
    };
    const Case cases[] = {
        {"an address the certificate does not name", QStringLiteral("127.0.0.1"),
         s.broker->caFile(), false},
        {"a certificate of an unknown authority", QStringLiteral("localhost"), QString(), false},
        {"the right host and authority", QStringLiteral("localhost"), s.broker->caFile(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.engine.reports.clear();
        d->SetBrokerHostName(c.host);
        d->client()->CaCertificateFile = c.ca;
        if (!c.connects) {
            // Refused while connecting, or when the handshake ends after Connect returned:
            // said either way, and nothing is read.
            const QString text = QStringLiteral("Cannot connect to the broker %1:%2: ")
                                     .arg(c.host)
                                     .arg(s.broker->port());
            // Either outcome passes: the error is raised from SetActive, or SetActive returns and
            // the same text is reported later, once the handshake fails.
            try {
                d->SetActive(true);
                EXPECT_TRUE(qtest::waitUntil([&] {
                    return !s.engine.reports.empty()
                           && s.engine.reports.back().text.startsWith(text);
                }));
            } catch (const std::runtime_error &e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(text)) << e.what();
                EXPECT_FALSE(d->GetActive());
            }
            EXPECT_FALSE(d->CanRead());
            EXPECT_EQ(d->client()->ConnectionStatus(), csNotConnected);
            // Deactivating before the next case makes it start from a clean not-connected state.
            d->SetActive(false);
            continue;
        }
        d->SetActive(true);
        ASSERT_TRUE(s.subscribed(d, 0));
        s.broker->publish(QStringLiteral("secure/t"), QStringLiteral("42"));
        EXPECT_TRUE(s.shows(QStringLiteral("secure/t"), QStringLiteral("42")));
        d->SetActive(false);
    }

    // The loop ends deactivated, so this activation uses the right host and CA and is refused only
    // because of the password.
    s.engine.reports.clear();
    d->SetPassword(QStringLiteral("wrong"));
    d->SetActive(true);
    EXPECT_TRUE(qtest::waitUntil([&] {
        return !s.engine.reports.empty()
               && s.engine.reports.back().text.startsWith(QLatin1String("Connection refused"));
    }));
    EXPECT_FALSE(d->CanRead());
}

// The form text gives ActivateOnDesign before the host name and port, so the device must wait
// until all settings are read before it connects; otherwise "No BrokerHostName defined" would be
// reported.
TEST(MqttDevice, AFormFileThatActivatesOnDesignConnectsOnceItsSettingsAreRead)
{
    // No topics are needed; only the broker's port and the reports are used.
    BrokerSetup s({});
    // Both classes must be registered before the text can be read, because the reader creates
    // objects by the class names in the text.
    platform::registerClass<FormRoot>();
    platform::registerClass<Device>();
    const QString text = QStringLiteral("object Form1: FormRoot\r\n"
                                        "  object Mqtt2: TMyMQTTDevice\r\n"
                                        "    ActivateOnDesign = True\r\n"
                                        "    BrokerHostName = '127.0.0.1'\r\n"
                                        "    BrokerPort = %1\r\n"
                                        "  end\r\n"
                                        "end\r\n")
                             .arg(s.broker->port());
    // The form has no owner and is freed at the end of the test.
    auto *form = platform::readComponentRoot(text, nullptr);
    ASSERT_NE(form, nullptr);
    auto *device = qobject_cast<Device *>(form->findComponent(QStringLiteral("Mqtt2"))->object());
    EXPECT_TRUE(device->GetActive());
    EXPECT_TRUE(qtest::waitUntil([&] { return device->CanRead(); }));
    EXPECT_FALSE(said(s.engine, QStringLiteral("No BrokerHostName defined")));
    form->free();
}

// The secret store writes to a temporary folder for this test and is reset at the end, so other
// tests do not share its files.
TEST(MqttDevice, TheFormFileKeepsTopicsAndKeepAliveButNeverThePasswordInClear)
{
    qtest::FakeRunContext engine;
    qtest::TempDir secrets;
    setSecretFolderForTests(secrets.path());
    platform::registerClass<FormRoot>();
    platform::registerClass<Device>();
    auto *form = platform::createComponent<FormRoot>(nullptr);
    form->setName(QStringLiteral("Form1"));
    auto *device = platform::createComponent<Device>(form);
    device->setName(QStringLiteral("Mqtt1"));
    device->SetBrokerHostName(QStringLiteral("localhost"));
    device->SetUserName(QStringLiteral("plant"));
    device->SetPassword(QStringLiteral("Very$ecret"));
    device->SetTopics({QStringLiteral("a/b"), QStringLiteral("c/#")});
    device->KeepAliveSetting()->AutoReconnect = true;
    const QString text = platform::writeComponentText(form);
    form->free();

    // Each check prints the whole text on failure, so the wrong property line can be seen.
    EXPECT_FALSE(text.contains(QStringLiteral("Very$ecret"))) << text.toStdString();
    // The port and the SSL flag are written even though they keep their default values.
    EXPECT_TRUE(text.contains(QStringLiteral("BrokerPort = 1883"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("UseSSL = False"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Topics.Strings = (\r\n      'a/b'\r\n      'c/#')")))
        << text.toStdString();
    // Only the changed keep-alive field is written; the unchanged interval is left out.
    EXPECT_TRUE(text.contains(QStringLiteral("KeepAliveSetting.AutoReconnect = True")));
    EXPECT_FALSE(text.contains(QStringLiteral("KeepAliveSetting.KeepAliveInterval")));
    // The password is kept in a file only the user may read, in a folder only the user may open.
    const QFileInfoList kept = QDir(secrets.path()).entryInfoList(QDir::Files);
    // Exactly one secret file is expected, the one for this device's password.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(secrets.path()).permissions() & 0x0077, 0);

    auto *copy = platform::readComponentRoot(text, nullptr);
    auto *read = qobject_cast<Device *>(copy->findComponent(QStringLiteral("Mqtt1"))->object());
    ASSERT_NE(read, nullptr);
    // Reading the form text back gets the password from the store through the saved key.
    EXPECT_EQ(read->Password(), QStringLiteral("Very$ecret"));
    EXPECT_EQ(read->Topics()->Strings(),
              QStringList({QStringLiteral("a/b"), QStringLiteral("c/#")}));
    EXPECT_TRUE(read->KeepAliveSetting()->AutoReconnect);
    copy->free();

    // A form file of old with the password in clear still loads; saved again, it is gone.
    QString old = text;
    // Swapping the key line for a clear password line gives an older form; the indentation matches
    // a property of the nested device object.
    old.replace(QRegularExpression(QStringLiteral("    PasswordKey = '[^']*'\r\n")),
                QStringLiteral("    Password = 'clear one'\r\n"));
    ASSERT_TRUE(old.contains(QStringLiteral("clear one")));
    auto *oldForm = platform::readComponentRoot(old, nullptr);
    auto *oldDevice = qobject_cast<Device *>(
        oldForm->findComponent(QStringLiteral("Mqtt1"))->object());
    EXPECT_EQ(oldDevice->Password(), QStringLiteral("clear one"));
    // Writing that form again moves the password into the store, so the clear text disappears.
    EXPECT_FALSE(platform::writeComponentText(oldForm).contains(QStringLiteral("clear one")));
    oldForm->free();

    // A key of another shape (an edited form file) reads no file.
    for (const char *key : {"../../etc/passwd", "mqtt-x", ""})
        EXPECT_FALSE(isSecretKey(QString::fromLatin1(key))) << key;
    // Putting back the default secret folder undoes the redirect made at the start.
    setSecretFolderForTests({});
}

} // namespace

#include "mqtt_test.moc"
