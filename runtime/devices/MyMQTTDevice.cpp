/*
 * Runs an MQTT device on the polling base, where each item is a topic filter line in fTopics. A
 * record moves from unsubscribed to subscribing, subscribed and unsubscribing: read rounds call
 * Subscribe or Unsubscribe, and the client's acknowledgements complete each step. Incoming
 * publishes land in the matching record, and read rounds copy its text into an active subscribed
 * item; writes are published to the item's topic. The client's handlers and the read rounds share
 * the records, so every access takes the fTopics lock. The password is kept in a secret store
 * under a key.
 */
#include "MyMQTTDevice.h"

#include "runtime/devices/SecretStore.h"

#include "platform/core/QueuedCall.h"
#include "platform/text/ShownText.h"
#include "platform/variant/OleDate.h"
#include "platform/variant/VariantText.h"

#include <mosquitto.h>

#include <utility>

namespace quenvaris::runtime {

using platform::Variant;

namespace {

// Empty text is rejected before the library check. Wildcards are allowed where a subscription
// filter permits them, so "a/+/c" passes while "a/#/c" fails.
bool isValidTopicFilter(const QString &topic)
{
    const QByteArray filter = topic.toUtf8();
    return !filter.isEmpty() && mosquitto_sub_topic_check(filter.constData()) == MOSQ_ERR_SUCCESS;
}

// Statuses that are not connection refusals give an empty text.
QString refusalText(TTMSMQTTConnectionStatus status)
{
    switch (status) {
    case csConnectionRejected_InvalidProtocolVersion:
        return QStringLiteral("Connection refused: protocol version not accepted");
    case csConnectionRejected_InvalidIdentifier:
        return QStringLiteral("Connection refused: client identifier not accepted");
    case csConnectionRejected_ServerUnavailable:
        return QStringLiteral("Connection refused: broker unavailable");
    case csConnectionRejected_InvalidCredentials:
        return QStringLiteral("Connection refused: bad user name or password");
    case csConnectionRejected_ClientNotAuthorized:
        return QStringLiteral("Connection refused: not authorized");
    default:
        return {};
    }
}

} // namespace

// The OnError handler records its text as the connection problem only while not connected. Errors
// on a live connection only become a status text.
void TMyMQTTDevice::initialize(platform::Component *owner)
{
    fTopics = new TMQTTTopics(this);
    fMQTTComponent = new TTMSMQTTClient(this);
    TIDEComponentOPCServerTimer::initialize(owner);
    fMQTTComponent->OnConnectedStatusChanged = [this](bool connected,
                                                      TTMSMQTTConnectionStatus status) {
        DoConnectedStatusChanged(connected, status);
    };
    fMQTTComponent->OnSubscriptionAcknowledged =
        [this](quint16 id, const QList<TTMSMQTTSubscription> &subscriptions) {
            DoSubscriptionAcknowledged(id, subscriptions);
        };
    fMQTTComponent->OnPublishReceived =
        [this](quint16 id, const QString &topic, const QByteArray &payload, const QString &text) {
            DoPublishReceived(id, topic, payload, text);
        };
    fMQTTComponent->OnPacketReceived = [this](const TTMSMQTTPacketInfo &packet) {
        DoPacketReceived(packet);
    };
    fMQTTComponent->OnError = [this](const QString &text) {
        if (!fConnected)
            setConnectionProblem(text);
        SetNotifyInformation(text);
    };
    fMQTTComponent->OnMessagesMerged = [this](const QString &topic, int count) {
        SetNotifyInformation(
            QStringLiteral("%1: %2 earlier messages not shown").arg(topic).arg(count));
    };
}

TMyMQTTDevice::~TMyMQTTDevice()
{
    // The client's own teardown ends its connection and its thread; no event comes after.
    fMQTTComponent->OnConnectedStatusChanged = nullptr;
    // The handlers capture this, so they are detached before the client is deleted.
    fMQTTComponent->OnSubscriptionAcknowledged = nullptr;
    fMQTTComponent->OnPublishReceived = nullptr;
    fMQTTComponent->OnPacketReceived = nullptr;
    fMQTTComponent->OnError = nullptr;
    fMQTTComponent->OnMessagesMerged = nullptr;
    delete fMQTTComponent;
    fMQTTComponent = nullptr;
}

// While the form is read, the stored value is taken as it is and flagged as held in clear if it is
// non-empty; loaded() then moves it to the secret store. After loading, an unchanged value does
// nothing. Clearing removes the secret only if this device made its key. A change makes a key once
// and reuses it for later changes.
void TMyMQTTDevice::SetPassword(const QString &value)
{
    if (isLoading()) {
        fMQTTComponent->Password = value;
        m_passwordInClear = !value.isEmpty();
        return;
    }
    if (value == fMQTTComponent->Password)
        return;
    fMQTTComponent->Password = value;
    // A key read from a form may name the secret of another form as well: the saved file the
    // user may still go back to, or a copy of the device pasted from it. Such a secret is left
    // as it is; a change goes under a key of this device's own.
    if (value.isEmpty()) {
        if (m_passwordKeyMadeHere)
            removeSecret(m_passwordKey);
        m_passwordKey.clear();
        m_passwordKeyMadeHere = false;
        return;
    }
    if (!m_passwordKeyMadeHere) {
        m_passwordKey = newSecretKey();
        m_passwordKeyMadeHere = true;
    }
    writeSecret(m_passwordKey, value);
}

// A form file of old holds the password in clear, and every run reads it again: its key is
// made from what identifies the device in its form (its id and its names), so that each run
// keeps it in the same place instead of leaving a copy behind.
void TMyMQTTDevice::keepPasswordInClear()
{
    // Runs only when the load flagged a clear password, and clears the flag so it runs once.
    if (!std::exchange(m_passwordInClear, false))
        return;
    const QString password = fMQTTComponent->Password;
    QString key = m_passwordKey;
    if (key.isEmpty()) {
        // For example, GUID source 7 on device "MQTT1" owned by "Form1" gives the seed
        // "7|MQTT1|Form1". The owner chain is walked up to its root.
        QStringList seed{QString::number(GetGUIDSource())};
        for (platform::Component *c = this; c; c = c->owner())
            seed << c->name();
        key = secretKeyFor(seed.join(QLatin1Char('|')));
    }
    try {
        // Writes only when the store differs, so repeated runs leave an equal secret untouched.
        if (readSecret(key) != password)
            writeSecret(key, password);
        m_passwordKey = key;
        // The key is marked as not made here, so clearing the password later does not remove a
        // secret the form file still names.
        m_passwordKeyMadeHere = false;
    } catch (const std::exception &e) {
        SetNotifyInformation(QStringLiteral("The password could not be kept safe: ")
                             + QString::fromUtf8(e.what()));
    }
}

void TMyMQTTDevice::SetPasswordKey(const QString &value)
{
    if (value == m_passwordKey)
        return;
    // A value that isSecretKey rejects is stored as an empty key before the password is read.
    m_passwordKey = isSecretKey(value) ? value : QString();
    m_passwordKeyMadeHere = false;
    fMQTTComponent->Password = readSecret(m_passwordKey);
}

TItemValue TMyMQTTDevice::topicState(int line) const
{
    std::lock_guard lock(fTopics->lock());
    // Out-of-range lines give a default TItemValue. Valid lines give a copy taken under the lock.
    if (line < 0 || size_t(line) >= fTopics->records().size())
        return {};
    return fTopics->records()[size_t(line)];
}

void TMyMQTTDevice::ResetTopicValues()
{
    std::lock_guard lock(fTopics->lock());
    fTopics->resetLocked();
}

void TMyMQTTDevice::loaded()
{
    TIDEComponentOPCServerTimer::loaded();
    keepPasswordInClear();
    // Applies the activation recorded during form reading, once, and only if the device is not
    // already active. The password has already been moved by then.
    if (std::exchange(m_activateWhenLoaded, false) && !GetActive())
        SetActive(true);
}

void TMyMQTTDevice::SetActive(bool value)
{
    // During form reading the request is only recorded, and loaded() applies it. Afterwards, a
    // request that matches the current state does nothing.
    if (isLoading()) {
        m_activateWhenLoaded = value;
        return;
    }
    if (value == GetActive())
        return;
    // The base flag is set before connecting. When no broker host is set, only the status text is
    // given.
    TIDEComponentOPCServerTimer::SetActive(value);
    if (value) {
        if (BrokerHostName().isEmpty()) {
            SetNotifyInformation(QStringLiteral("No BrokerHostName defined"));
            return;
        }
        fMQTTComponent->ClientID = ClientIdPrefix + name();
        setConnectionProblem(QString());
        try {
            fMQTTComponent->Connect(true);
        } catch (...) {
            // Inactive again, so that activating tries once more.
            TIDEComponentOPCServerTimer::SetActive(false);
            throw;
        }
        return;
    }
    if (fMQTTComponent->ConnectionStatus() == csConnected) {
        // Subscribed topics are copied under the lock and unsubscribed after it is released, so
        // the client calls run without holding it.
        QStringList subscribed;
        {
            std::lock_guard lock(fTopics->lock());
            for (size_t i = 0; i < fTopics->records().size(); ++i) {
                if (fTopics->records()[i].Status == tsuscribed)
                    subscribed << fTopics->lines()[qsizetype(i)];
            }
        }
        for (const QString &topic : subscribed) {
            try {
                fMQTTComponent->Unsubscribe(topic);
            } catch (const std::exception &) {
                // The connection ends next anyway.
            }
        }
    }
    // Cleared before disconnecting, so ConnectionProblem reports the stored text from here on.
    fConnected = false;
    // Also a client that is still connecting or reconnecting stops here.
    if (fMQTTComponent->ConnectionStatus() != csNotConnected)
        fMQTTComponent->Disconnect();
}

void TMyMQTTDevice::DoConnectedStatusChanged(bool connected, TTMSMQTTConnectionStatus status)
{
    if (connected) {
        // Each new connection starts from reset topic values and clears the previous problem.
        ResetTopicValues();
        fConnected = true;
        setConnectionProblem(QString());
        SetNotifyInformation(QStringLiteral("Connected"));
        return;
    }
    switch (status) {
    case csConnecting:
        SetNotifyInformation(QStringLiteral("Connecting"));
        break;
    case csConnectionLost:
        fConnected = false;
        SetNotifyInformation(QStringLiteral("Connection lost"));
        break;
    case csReconnecting:
        fConnected = false;
        break;
    // SetActive(false) has already cleared fConnected.
    case csNotConnected:
        break;
    default:
        // Any other status is a refusal; its text from refusalText becomes both the problem and
        // the status.
        fConnected = false;
        setConnectionProblem(refusalText(status));
        SetNotifyInformation(refusalText(status));
        break;
    }
}

QString TMyMQTTDevice::ConnectionProblem()
{
    // Checks fConnected rather than GetActive, since the device is active while it is still
    // connecting or when it has been refused.
    return fConnected ? QString() : lastConnectionProblem();
}

void TMyMQTTDevice::DoSubscriptionAcknowledged(quint16,
                                               const QList<TTMSMQTTSubscription> &subscriptions)
{
    // Only the first subscription of an acknowledgement is looked at. A refused one, or one for a
    // topic with no line, changes nothing.
    if (subscriptions.isEmpty())
        return;
    const TTMSMQTTSubscription &first = subscriptions.first();
    if (!first.Accepted)
        return;
    {
        std::lock_guard lock(fTopics->lock());
        const int line = fTopics->indexOf(first.Topic);
        if (line < 0)
            return;
        fTopics->records()[size_t(line)].Status = tsuscribed;
    }
    SetNotifyInformation(QStringLiteral("Suscribed ") + first.Topic);
}

void TMyMQTTDevice::DoPacketReceived(const TTMSMQTTPacketInfo &packet)
{
    // Only UNSUBACK packets matter here; subscriptions are handled by their own acknowledgement.
    if (packet.PacketType != mtUNSUBACK)
        return;
    QString topic;
    {
        std::lock_guard lock(fTopics->lock());
        std::vector<TItemValue> &records = fTopics->records();
        for (size_t i = 0; i < records.size(); ++i) {
            // Subscriptions and unsubscriptions share packet ids: only a line that waits for
            // its unsubscription takes this one.
            if (records[i].PackedId == packet.PacketId && records[i].Status == tunsubscribing) {
                records[i].Status = tunsuscribed;
                topic = fTopics->lines()[qsizetype(i)];
                break;
            }
        }
    }
    if (!topic.isNull())
        SetNotifyInformation(QStringLiteral("Unsubscribed ") + topic);
}

void TMyMQTTDevice::DoPublishReceived(quint16,
                                      const QString &topic,
                                      const QByteArray &payload,
                                      const QString &text)
{
    // The log shows the start of a long message; the item keeps all of it.
    SetNotifyInformation(topic + QLatin1Char(' ') + platform::shownText(text));
    std::lock_guard lock(fTopics->lock());
    const int line = fTopics->indexOf(topic);
    if (line < 0)
        return;
    TItemValue &record = fTopics->records()[size_t(line)];
    record.Value = payload;
    record.Text = text;
    record.TimeStamp = platform::oleNow();
    record.Quality = kQualityGood;
}

bool TMyMQTTDevice::ReadOPCItem(TMyOPCItem *item)
{
    // The item's id and active flag are read before the topics lock is taken.
    const QString id = item->ItemID();
    const bool active = item->Active();
    std::lock_guard lock(fTopics->lock());
    const int line = fTopics->indexOf(id);
    if (line < 0)
        return false;
    TItemValue &record = fTopics->records()[size_t(line)];
    if (active && record.Status == tunsuscribed) {
        // Once refused, a line is skipped on later rounds and is not reported again.
        if (record.Refused)
            return false;
        // A line that is no topic filter stays silent; the other items are still read.
        if (!isValidTopicFilter(id)) {
            record.Refused = true;
            reportLater(QStringLiteral("This is not a valid topic filter: ") + id);
            return false;
        }
        // Under the lock: the acknowledgement must find the line subscribing.
        record.PackedId = fMQTTComponent->Subscribe(id, qosAtMostOnce);
        // Read rounds return false through subscribing and unsubscribing. An item is read only
        // when it is active and its line is subscribed.
        record.Status = tsubscribing;
        return false;
    }
    if (!active && record.Status == tsuscribed) {
        record.PackedId = fMQTTComponent->Unsubscribe(id);
        record.Status = tunsubscribing;
        return false;
    }
    if (active && record.Status == tsuscribed) {
        // The item gets the record's text, not the raw payload bytes kept in Value.
        item->SetReading(Variant(record.Text), record.Quality, record.TimeStamp);
        return true;
    }
    return false;
}

void TMyMQTTDevice::reportLater(const QString &text)
{
    // Queues the status text onto the device's thread, so ReadOPCItem does not set it while
    // holding the topics lock.
    platform::queueOnThreadOf(this, [this, text] { SetNotifyInformation(text); });
}

void TMyMQTTDevice::GetItemDefinitions(TItemDefinitionList &list)
{
    std::lock_guard lock(fTopics->lock());
    // Topic state is reset before the catalogue is listed. Each line becomes an item with its
    // record's VarType and an unknown pin mode.
    fTopics->resetLocked();
    for (size_t i = 0; i < fTopics->records().size(); ++i) {
        TItemDefinition definition;
        definition.ItemId = fTopics->lines()[qsizetype(i)];
        definition.opctypee = fTopics->records()[i].VarType;
        definition.fPinmode = pmUnknown;
        list.push_back(definition);
    }
}

bool TMyMQTTDevice::SendItemValue(TMyOPCItem *item, const Variant &value)
{
    // The value is published as the UTF-8 text of valueStr to the topic named by the item id, at
    // QoS at most once. The call answers true without waiting for the broker.
    fMQTTComponent->Publish(item->ItemID(),
                            platform::valueStr(value).toUtf8(),
                            qosAtMostOnce,
                            false);
    return true;
}

} // namespace quenvaris::runtime
