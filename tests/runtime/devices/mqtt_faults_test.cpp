#include "LoopbackNameServer.h"
#include "MqttBrokerSetup.h"

#include "support/Watchers.h"

#include "runtime/controls/MyLabel.h"

#include "platform/core/ClassRegistry.h"
#include "platform/streaming/ComponentText.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

using namespace quenvaris::runtime;
namespace platform = quenvaris::platform;
namespace qtest = quenvaris::testing;
using qtest::BrokerSetup;

namespace {

using Device = TMyMQTTDevice;

class SecretsForm : public platform::TComponent
{
    Q_OBJECT
public:
    Q_INVOKABLE SecretsForm() = default;
};

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Lets the event loop sleep for a while, as a program's does between events.
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A TLS broker that takes the connection and never answers the handshake: the device says the
// connection timed out, and both the time-out and freeing a device that is still connecting
// leave the main thread at once and the peer's socket closed.
TEST(MqttFaults, ATlsPeerThatNeverAnswersTimesOutAndTheDeviceIsFreedWithoutWaitingForIt)
{
    qtest::FakeRunContext engine;
    qtest::TempDir secrets;
    setSecretFolderForTests(secrets.path());
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const int timeoutMs = 1500;
    auto *device = platform::createComponent<Device>(nullptr);
    device->setName(QStringLiteral("Mqtt1"));
    device->SetBrokerHostName(QStringLiteral("127.0.0.1"));
    device->SetBrokerPort(silent.serverPort());
    device->SetUseSSL(true);
    device->client()->ConnectTimeoutMs = timeoutMs;

    // The main thread answers a 100 ms timer while it waits for the peer. Activating sets up
    // TLS on the main thread, local work that does not wait for the peer: left out.
    qtest::TickWatch watch;
    watch.pause();
    device->SetActive(true);
    watch.resume();
    ASSERT_TRUE(qtest::waitUntil([&] { return silent.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(silent.nextPendingConnection());
    const QString timedOut
        = QStringLiteral("Cannot connect to the broker 127.0.0.1:%1: ").arg(silent.serverPort());
    ASSERT_TRUE(qtest::waitUntil(
        [&] { return !engine.reports.empty() && engine.reports.back().text.startsWith(timedOut); },
        timeoutMs + 3000));
    EXPECT_EQ(device->client()->ConnectionStatus(), csNotConnected);
    EXPECT_FALSE(device->CanRead());
    EXPECT_TRUE(qtest::waitUntil([&] { return peer->state() != QAbstractSocket::ConnectedState; }));

    // Again, and this time the program closes while the handshake is under way.
    device->SetActive(false);
    watch.pause();
    device->SetActive(true);
    watch.resume();
    ASSERT_TRUE(qtest::waitUntil([&] { return silent.hasPendingConnections(); }));
    peer.reset(silent.nextPendingConnection());
    QElapsedTimer closing;
    closing.start();
    device->free();
    EXPECT_LT(closing.elapsed(), timeoutMs);
    EXPECT_TRUE(qtest::waitUntil([&] { return peer->state() != QAbstractSocket::ConnectedState; }));
    qtest::spin(150);
    EXPECT_LT(watch.longestLate(), 200);
    setSecretFolderForTests({});
}

// The broker's name is looked up off the main thread, whatever the name server does: activating
// returns at once, the main thread goes on answering its timer, the outcome is said where the
// user looks, and a device still waiting for its name server is deactivated without waiting.
TEST(MqttFaults, TheBrokersNameIsLookedUpWithoutHoldingTheMainThread)
{
    using Names = qtest::LoopbackNameServer;
    if (const QString why = Names::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    struct Case
    {
        const char *what;
        Names::Answer answer;
        int delayMs;
        const char *host;
        const char *said; // after "Cannot connect to the broker host:port: "; none: connects
    };
    const Case cases[] = {
        {"a name that does not exist", Names::NoSuchName, 0, "broker.invalid", "host name not found"},
        {"a slow name server that finds no such name",
         Names::NoSuchName,
         600,
         "broker.invalid",
         "host name not found"},
        {"a name server that never answers", Names::Never, 0, "broker.invalid", "no answer in time"},
        {"a slow name server with the broker's address", Names::Address, 600, "broker.test", nullptr},
        {"localhost while the name server never answers", Names::Never, 0, "localhost", nullptr},
    };
    const int timeoutMs = 1500;
    // Connect waits a quarter of a second at most; a look-up it waited for would take seconds.
    const int lateMs = 600;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Names names(c.answer, c.delayMs);
        BrokerSetup s({QStringLiteral("dial/t")}, {QStringLiteral("dial/t")});
        Device *d = s.device;
        d->SetBrokerHostName(QString::fromLatin1(c.host));
        d->client()->ConnectTimeoutMs = timeoutMs;

        qtest::TickWatch watch;
        QElapsedTimer activating;
        activating.start();
        QString thrown;
        try {
            d->SetActive(true);
        } catch (const std::runtime_error &e) {
            thrown = QString::fromUtf8(e.what());
            EXPECT_FALSE(d->GetActive());
        }
        EXPECT_LT(activating.elapsed(), 1000);

        if (!c.said) {
            EXPECT_TRUE(thrown.isEmpty()) << thrown.toStdString();
            ASSERT_TRUE(s.subscribed(d, 0));
            s.broker->publish(QStringLiteral("dial/t"), QStringLiteral("7"));
            EXPECT_TRUE(s.shows(QStringLiteral("dial/t"), QStringLiteral("7")));
        } else {
            const QString text = QStringLiteral("Cannot connect to the broker %1:%2: %3")
                                     .arg(QString::fromLatin1(c.host))
                                     .arg(s.broker->port())
                                     .arg(QString::fromLatin1(c.said));
            const auto reported = [&] {
                return !s.engine.reports.empty() && s.engine.reports.back().text.startsWith(text);
            };
            EXPECT_TRUE(thrown.startsWith(text) || qtest::waitUntil(reported, timeoutMs + 3000))
                << thrown.toStdString();
            EXPECT_EQ(d->client()->ConnectionStatus(), csNotConnected);
            EXPECT_FALSE(d->CanRead());
        }
        if (std::strcmp(c.host, "localhost") != 0) {
            EXPECT_GT(names.questions(), 0); // not found elsewhere
        }

        // Deactivated while the name is being looked up again.
        d->SetActive(false);
        try {
            d->SetActive(true);
        } catch (const std::runtime_error &) {
        }
        QElapsedTimer deactivating;
        deactivating.start();
        d->SetActive(false);
        EXPECT_LT(deactivating.elapsed(), 500);
        EXPECT_EQ(d->client()->ConnectionStatus(), csNotConnected);
        qtest::spin(150);
        EXPECT_LT(watch.longestLate(), lateMs);
    }
}

// 50,000 messages on one topic as fast as a client can publish them: the main thread keeps
// answering its timer, the item ends with the last message, and the log accounts for every
// message, shown or counted.
TEST(MqttFaults, AFloodOfMessagesLeavesTheMainThreadAnsweringAndAccountsForEveryMessage)
{
    BrokerSetup s({QStringLiteral("flood/t")}, {QStringLiteral("flood/t")});
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));
    constexpr int count = 50000;
    QByteArray lines;
    for (int i = 1; i <= count; ++i)
        lines += QByteArray::number(i) + '\n';
    const QString input = s.secrets.write(QStringLiteral("flood.txt"), lines);

    s.engine.reports.clear();
    qtest::TickWatch watch;
    QStringList arguments = s.broker->clientArguments();
    arguments << QStringLiteral("-t") << QStringLiteral("flood/t") << QStringLiteral("-l");
    qtest::ChildProcess publisher(QStringLiteral("mosquitto_pub"), arguments, true, input);

    const QRegularExpression merged(QStringLiteral("^flood/t: (\\d+) earlier messages not shown$"));
    const auto accounted = [&] {
        qint64 n = 0;
        for (const auto &report : s.engine.reports) {
            if (report.text.startsWith(QLatin1String("flood/t "))) {
                ++n;
            } else if (const auto match = merged.match(report.text); match.hasMatch()) {
                n += match.captured(1).toLongLong();
            }
        }
        return n;
    };
    EXPECT_TRUE(qtest::waitUntil([&] { return accounted() >= count; }, 60000)) << accounted();
    EXPECT_EQ(accounted(), count);
    EXPECT_TRUE(s.shows(QStringLiteral("flood/t"), QString::number(count)));
    EXPECT_EQ(publisher.wait(10000), 0) << publisher.output().toStdString();
    // Far fewer log lines than messages.
    EXPECT_LT(s.engine.reports.size(), size_t(count / 10));
    EXPECT_LT(watch.longestLate(), 200);
}

// A label bound to a topic that carries 1 MB shows it once; the rounds that hand the same text
// over again neither repaint the label nor cost the program more than a sliver of a core.
TEST(MqttFaults, ALabelShowingOneMegabyteDoesNoWorkWhenTheSameTextComesAgain)
{
    BrokerSetup s({QStringLiteral("big/t")}, {QStringLiteral("big/t")});
    s.engine.runMode = true;
    TMyOPCItem *item = s.item(QStringLiteral("big/t"));
    // A text item: as a number, the text would not be shown.
    item->SetCanonicalDatatype(platform::vt::BStr);
    auto *label = platform::createComponent<TMyLabel>(nullptr);
    label->setName(QStringLiteral("Label1"));
    label->setAutoSize(false);
    label->resize(200, 20);
    s.device->AddGUIItem(item, label, QStringLiteral("Label1"));
    label->show();
    s.device->SetUpdateRate(100);
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));

    const QByteArray big(1024 * 1024, 'x');
    const QString file = s.secrets.write(QStringLiteral("big.txt"), big);
    QStringList arguments = s.broker->clientArguments();
    arguments << QStringLiteral("-t") << QStringLiteral("big/t") << QStringLiteral("-f") << file;
    qtest::ChildProcess publisher(QStringLiteral("mosquitto_pub"), arguments, true);
    ASSERT_EQ(publisher.wait(10000), 0) << publisher.output().toStdString();
    ASSERT_TRUE(qtest::waitUntil([&] { return label->Caption().size() == big.size(); }, 10000));
    idle(300);

    qtest::PaintCounter counter;
    label->installEventFilter(&counter);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    idle(3000); // thirty rounds
    const double share = (cpuSeconds() - cpuBefore) / (wall.elapsed() / 1000.0);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_LT(share, 0.02 * qtest::kCheckedBuildSlowdown);
    label->removeEventFilter(&counter);

    // A new text is still shown.
    s.broker->publish(QStringLiteral("big/t"), QStringLiteral("small"));
    EXPECT_TRUE(qtest::waitUntil([&] { return label->Caption() == QLatin1String("small"); }));
    s.device->SetActive(false);
    label->free();
}

// Resident memory of the process in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// A label that sizes itself to its text, bound to a topic that carries 5 MB and then 50 MB: the
// main thread keeps answering its timer while the messages arrive and are shown, the label
// shows the start of the text, scripts read it whole, and memory stays a small multiple of it.
TEST(MqttFaults, AHugeMessageIntoASelfSizingLabelNeverHoldsTheMainThread)
{
    BrokerSetup s({QStringLiteral("huge/t")}, {QStringLiteral("huge/t")});
    s.engine.runMode = true;
    TMyOPCItem *item = s.item(QStringLiteral("huge/t"));
    item->SetCanonicalDatatype(platform::vt::BStr);
    auto *label = platform::createComponent<TMyLabel>(nullptr);
    label->setName(QStringLiteral("Label1"));
    s.device->AddGUIItem(item, label, QStringLiteral("Label1"));
    label->show();
    s.device->SetUpdateRate(100);
    s.device->SetActive(true);
    ASSERT_TRUE(s.subscribed(s.device, 0));

    for (const int megabytes : {5, 50}) {
        SCOPED_TRACE(megabytes);
        const QByteArray huge(megabytes * 1024 * 1024, 'y');
        const QString file = s.secrets.write(QStringLiteral("huge.txt"), huge);
        const qint64 memoryBefore = residentBytes();
        qtest::TickWatch watch;
        QStringList arguments = s.broker->clientArguments();
        arguments << QStringLiteral("-t") << QStringLiteral("huge/t") << QStringLiteral("-f")
                  << file;
        qtest::ChildProcess publisher(QStringLiteral("mosquitto_pub"), arguments, true);
        ASSERT_TRUE(qtest::waitUntil([&] { return label->Caption().size() == huge.size(); },
                                     60000));
        idle(500); // the rounds after it hand the same text over again
        EXPECT_LT(watch.longestLate(), 200);
        EXPECT_EQ(publisher.wait(10000), 0) << publisher.output().toStdString();
        // The label grew to the start of the text it shows, not to megabytes of it.
        EXPECT_GT(label->width(), 100);
        EXPECT_LT(label->width(), 100000);
        EXPECT_LT(residentBytes() - memoryBefore, qint64(huge.size()) * 16);
    }
    s.device->SetActive(false);
    label->free();
}

// A form file of old with the password in clear, read again and again (each run reads it):
// the password is kept once, under one key; changing it replaces it, clearing it removes it.
TEST(MqttFaults, APasswordKeepsOneSecretPerDeviceAndAChangeNeverAltersAnotherFormsSecret)
{
    qtest::FakeRunContext engine;
    qtest::TempDir secrets;
    setSecretFolderForTests(secrets.path());
    platform::registerClass<SecretsForm>();
    platform::registerClass<Device>();
    const QString text = QStringLiteral("object Form1: SecretsForm\r\n"
                                        "  object Mqtt1: TMyMQTTDevice\r\n"
                                        "    GUIDSource = 4713\r\n"
                                        "    BrokerHostName = 'localhost'\r\n"
                                        "    UserName = 'plant'\r\n"
                                        "    Password = 'clear one'\r\n"
                                        "  end\r\n"
                                        "end\r\n");
    const auto kept = [&] { return QDir(secrets.path()).entryList(QDir::Files); };
    const auto read = [&](const QString &formText) {
        platform::Component *form = platform::readComponentRoot(formText, nullptr);
        return std::pair{form,
                         qobject_cast<Device *>(
                             form->findComponent(QStringLiteral("Mqtt1"))->object())};
    };
    for (int run = 0; run < 3; ++run) {
        auto [form, device] = read(text);
        EXPECT_EQ(device->Password(), QStringLiteral("clear one"));
        form->free();
    }
    ASSERT_EQ(kept().size(), 1) << kept().join(QLatin1Char(' ')).toStdString();

    // Saved again, the form holds the key; the store holds the password.
    auto [form, device] = read(text);
    const QString saved = platform::writeComponentText(form);
    EXPECT_FALSE(saved.contains(QStringLiteral("clear one")));
    const QString firstKey = kept().first();
    EXPECT_TRUE(saved.contains(QStringLiteral("PasswordKey = '") + firstKey));

    // A change never alters what the saved file (or a copy pasted from it) reads: it goes under
    // a key of the device's own, which later changes replace.
    device->SetPassword(QStringLiteral("second one"));
    EXPECT_NE(device->PasswordKey(), firstKey);
    EXPECT_EQ(readSecret(firstKey), QStringLiteral("clear one"));
    device->SetPassword(QStringLiteral("third one"));
    EXPECT_EQ(readSecret(device->PasswordKey()), QStringLiteral("third one"));
    EXPECT_EQ(kept().size(), 2) << kept().join(QLatin1Char(' ')).toStdString();
    const QString changed = platform::writeComponentText(form);
    form->free();

    auto [old, discarded] = read(saved);
    EXPECT_EQ(discarded->Password(), QStringLiteral("clear one"));
    old->free();
    auto [again, reread] = read(changed);
    EXPECT_EQ(reread->Password(), QStringLiteral("third one"));
    reread->SetPassword(QString());
    EXPECT_TRUE(reread->PasswordKey().isEmpty());
    again->free();
    auto [kept1, stillKept] = read(changed);
    EXPECT_EQ(stillKept->Password(), QStringLiteral("third one"));
    kept1->free();

    // Set and cleared again before any form names it, a secret is not left behind.
    auto [fresh, device2] = read(changed);
    device2->SetPassword(QStringLiteral("fourth one"));
    const QString madeHere = device2->PasswordKey();
    device2->SetPassword(QString());
    EXPECT_TRUE(readSecret(madeHere).isEmpty());
    fresh->free();
    setSecretFolderForTests({});
}

} // namespace

#include "mqtt_faults_test.moc"
