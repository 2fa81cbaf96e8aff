#include "MqttClient.h"

#include <mosquitto.h>

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quenvaris::runtime {

namespace {

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString reason(int rc)
{
    if (rc == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

constexpr int kDeliveryBatchMs = 2;

TTMSMQTTConnectionStatus refusal(int rc)
{
    switch (rc) {
    case 1:
        return csConnectionRejected_InvalidProtocolVersion;
    case 2:
        return csConnectionRejected_InvalidIdentifier;
    case 3:
        return csConnectionRejected_ServerUnavailable;
    case 4:
        return csConnectionRejected_InvalidCredentials;
    default:
        return csConnectionRejected_ClientNotAuthorized;
    }
}

} // namespace

TTMSMQTTClient::TTMSMQTTClient(QObject *parent)
    : QObject(parent)
    , m_keepAlive(new TTMSMQTTKeepAliveSettings(this))
    , m_connectTimer(new QTimer(this))
    , m_deliveryTimer(new QTimer(this))
{
    initLibrary();
    // Events that come close together are delivered together: a stream of messages then costs
    // the main thread one wake-up per batch instead of one per message.
    m_deliveryTimer->setSingleShot(true);
    m_deliveryTimer->setInterval(kDeliveryBatchMs);
    connect(m_deliveryTimer, &QTimer::timeout, this, [this] { deliverEvents(); });
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, [this] { connectTimedOut(); });
}

TTMSMQTTClient::~TTMSMQTTClient()
{
    if (m_mosquitto) {
        mosquitto_disconnect(m_mosquitto);
        stopNetworkThread();
        mosquitto_destroy(m_mosquitto);
    }
}

void TTMSMQTTClient::fail(const char *text) const
{
    throw std::runtime_error(text);
}

void TTMSMQTTClient::stopNetworkThread()
{
    if (!m_threadRunning)
        return;
    // Never under m_lock: the network thread may be waiting for it in a callback.
    mosquitto_loop_stop(m_mosquitto, false);
    m_threadRunning = false;
}

void TTMSMQTTClient::Connect(bool cleanSession)
{
    if (m_mosquitto) {
        mosquitto_disconnect(m_mosquitto);
        stopNetworkThread();
    }
    mosquitto *old = nullptr;
    {
        std::lock_guard lock(m_lock);
        old = m_mosquitto;
        m_mosquitto = nullptr;
        m_events.clear(); // of the connection before: nobody is to hear of it now
        m_subscribing.clear();
        m_lastLibraryError.clear();
    }
    if (old)
        mosquitto_destroy(old);

    const QByteArray id = ClientID.toUtf8();
    mosquitto *client = mosquitto_new(id.isEmpty() ? nullptr : id.constData(), cleanSession, this);
    if (!client)
        throw std::runtime_error("Cannot create an MQTT client");
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (!UserName.isEmpty()) {
        const QByteArray user = UserName.toUtf8();
        const QByteArray password = Password.toUtf8();
        mosquitto_username_pw_set(client, user.constData(),
                                  Password.isEmpty() ? nullptr : password.constData());
    }
    if (UseSSL) {
        int rc = MOSQ_ERR_SUCCESS;
        if (CaCertificateFile.isEmpty()) {
            rc = mosquitto_int_option(client, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        } else {
            const QByteArray caFile = CaCertificateFile.toLocal8Bit();
            rc = mosquitto_tls_set(client, caFile.constData(), nullptr, nullptr, nullptr, nullptr);
        }
        // The broker's certificate and its host name are both checked.
        if (rc == MOSQ_ERR_SUCCESS)
            rc = mosquitto_tls_opts_set(client, 1, nullptr, nullptr);
        if (rc == MOSQ_ERR_SUCCESS)
            rc = mosquitto_tls_insecure_set(client, false);
        if (rc != MOSQ_ERR_SUCCESS) {
            mosquitto_destroy(client);
            throw std::runtime_error(
                QStringLiteral("Cannot set up TLS: %1").arg(reason(rc)).toStdString());
        }
    }
    mosquitto_connect_callback_set(client, &TTMSMQTTClient::onConnect);
    mosquitto_disconnect_callback_set(client, &TTMSMQTTClient::onDisconnect);
    mosquitto_subscribe_callback_set(client, &TTMSMQTTClient::onSubscribe);
    mosquitto_unsubscribe_callback_set(client, &TTMSMQTTClient::onUnsubscribe);
    mosquitto_message_callback_set(client, &TTMSMQTTClient::onMessage);
    mosquitto_log_callback_set(client, &TTMSMQTTClient::onLog);
    const unsigned delay = unsigned(std::max(1, m_keepAlive->AutoReconnectInterval));
    mosquitto_reconnect_delay_set(client, delay, delay, false);
    m_autoReconnect = m_keepAlive->AutoReconnect;
    m_where = BrokerHostName + QLatin1Char(':') + QString::number(BrokerPort);
    {
        std::lock_guard lock(m_lock);
        m_mosquitto = client;
    }

    setStatus(csConnecting);
    if (OnConnectedStatusChanged)
        OnConnectedStatusChanged(false, csConnecting);
    const int keepAlive = m_keepAlive->KeepConnectionAlive
                              ? std::clamp(m_keepAlive->KeepAliveInterval, 5, 65535)
                              : 0;
    const QByteArray host = BrokerHostName.toUtf8();
    const int rc = mosquitto_connect(client, host.constData(), BrokerPort, keepAlive);
    if (rc != MOSQ_ERR_SUCCESS) {
        // Not left "connecting": the next Connect may try again.
        setStatus(csNotConnected);
        if (OnConnectedStatusChanged)
            OnConnectedStatusChanged(false, csNotConnected);
        throw std::runtime_error(QStringLiteral("Cannot connect to the broker %1: %2")
                                     .arg(m_where, reason(rc))
                                     .toStdString());
    }
    if (mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS) {
        mosquitto_disconnect(client);
        setStatus(csNotConnected);
        throw std::runtime_error("Cannot start the MQTT client's thread");
    }
    m_threadRunning = true;
    // libmosquitto's thread ends without a word when the TLS handshake fails.
    m_connectTimer->start(ConnectTimeoutMs);
}

void TTMSMQTTClient::connectTimedOut()
{
    if (ConnectionStatus() != csConnecting || !m_mosquitto)
        return;
    mosquitto_disconnect(m_mosquitto);
    stopNetworkThread();
    QString why;
    {
        std::lock_guard lock(m_lock);
        why = m_lastLibraryError.isEmpty() ? QStringLiteral("no answer in time")
                                           : m_lastLibraryError;
    }
    setStatus(csNotConnected);
    Event error = Event::of(Event::Error);
    error.topic = QStringLiteral("Cannot connect to the broker %1: %2").arg(m_where, why);
    post(std::move(error));
    post(Event::ofStatus(csNotConnected));
}

void TTMSMQTTClient::Disconnect()
{
    m_connectTimer->stop();
    const bool wasConnected = ConnectionStatus() != csNotConnected;
    if (m_mosquitto) {
        mosquitto_disconnect(m_mosquitto);
        stopNetworkThread();
    }
    setStatus(csNotConnected);
    if (wasConnected)
        post(Event::ofStatus(csNotConnected));
}

void TTMSMQTTClient::setStatus(TTMSMQTTConnectionStatus status)
{
    m_status.store(status);
}

QByteArray TTMSMQTTClient::requestTopic(const QString &topic, bool isFilter) const
{
    const QByteArray bytes = topic.toUtf8();
    if (!IsConnected())
        fail("This action requires a connected state");
    const int check = bytes.isEmpty() ? MOSQ_ERR_INVAL
                      : isFilter      ? mosquitto_sub_topic_check(bytes.constData())
                                      : mosquitto_pub_topic_check(bytes.constData());
    if (check != MOSQ_ERR_SUCCESS)
        fail(isFilter ? "This is not a valid topic filter" : "This is not a valid topic name");
    return bytes;
}

void TTMSMQTTClient::checkRequest(int rc) const
{
    if (rc == MOSQ_ERR_NO_CONN)
        fail("This action requires a connected state");
    if (rc != MOSQ_ERR_SUCCESS)
        throw std::runtime_error(reason(rc).toStdString());
}

quint16 TTMSMQTTClient::Subscribe(const QString &topic, TTMSMQTTQoS qos)
{
    const QByteArray filter = requestTopic(topic, true);
    // Held until the id is noted: the acknowledgement looks it up under the same lock.
    std::lock_guard lock(m_lock);
    int mid = 0;
    checkRequest(m_mosquitto ? mosquitto_subscribe(m_mosquitto, &mid, filter.constData(), qos)
                             : MOSQ_ERR_NO_CONN);
    m_subscribing[mid] = topic;
    return quint16(mid);
}

quint16 TTMSMQTTClient::Unsubscribe(const QString &topic)
{
    const QByteArray filter = requestTopic(topic, true);
    std::lock_guard lock(m_lock);
    int mid = 0;
    checkRequest(m_mosquitto ? mosquitto_unsubscribe(m_mosquitto, &mid, filter.constData())
                             : MOSQ_ERR_NO_CONN);
    return quint16(mid);
}

quint16 TTMSMQTTClient::Publish(const QString &topic, const QByteArray &payload,
                                TTMSMQTTQoS qos, bool retain)
{
    const QByteArray name = requestTopic(topic, false);
    std::lock_guard lock(m_lock);
    int mid = 0;
    checkRequest(m_mosquitto ? mosquitto_publish(m_mosquitto, &mid, name.constData(),
                                                 int(payload.size()), payload.constData(), qos,
                                                 retain)
                             : MOSQ_ERR_NO_CONN);
    return quint16(mid);
}

// The callbacks below run on libmosquitto's thread.

void TTMSMQTTClient::onLog(mosquitto *, void *self, int level, const char *text)
{
    if (level != MOSQ_LOG_ERR || !text)
        return;
    auto *me = static_cast<TTMSMQTTClient *>(self);
    std::lock_guard lock(me->m_lock);
    me->m_lastLibraryError = QString::fromUtf8(text);
}

void TTMSMQTTClient::onConnect(mosquitto *client, void *self, int rc)
{
    auto *me = static_cast<TTMSMQTTClient *>(self);
    const TTMSMQTTConnectionStatus status = rc == 0 ? csConnected : refusal(rc);
    me->setStatus(status);
    me->post(Event::ofStatus(status));
    // A refused client tries again only when it is to reconnect by itself.
    if (rc != 0 && !me->m_autoReconnect)
        mosquitto_disconnect(client);
}

void TTMSMQTTClient::onDisconnect(mosquitto *client, void *self, int rc)
{
    auto *me = static_cast<TTMSMQTTClient *>(self);
    const TTMSMQTTConnectionStatus status = me->ConnectionStatus();
    if (rc == 0)
        return; // asked for
    if (status == csConnecting || status == csReconnecting) {
        // The connection failed before the broker answered (a TLS handshake, for one).
        Event error = Event::of(Event::Error);
        error.topic = QStringLiteral("Cannot connect to the broker %1: %2")
                          .arg(me->m_where, reason(rc));
        me->post(std::move(error));
        if (!me->m_autoReconnect) {
            me->setStatus(csNotConnected);
            me->post(Event::ofStatus(csNotConnected));
            mosquitto_disconnect(client);
        }
        return;
    }
    if (status != csConnected)
        return; // after a refusal that was reported already
    me->setStatus(csConnectionLost);
    me->post(Event::ofStatus(csConnectionLost));
    if (me->m_autoReconnect) {
        me->setStatus(csReconnecting);
        me->post(Event::ofStatus(csReconnecting));
    } else {
        mosquitto_disconnect(client); // ends libmosquitto's own reconnecting
    }
}

void TTMSMQTTClient::onSubscribe(mosquitto *, void *self, int mid, int count, const int *granted)
{
    auto *me = static_cast<TTMSMQTTClient *>(self);
    Event event = Event::of(Event::SubAck);
    event.packetId = quint16(mid);
    {
        std::lock_guard lock(me->m_lock);
        const auto it = me->m_subscribing.find(mid);
        if (it != me->m_subscribing.end()) {
            event.topic = it->second;
            me->m_subscribing.erase(it);
        }
    }
    event.accepted = count > 0 && granted[0] >= 0 && granted[0] <= 2;
    event.qos = count > 0 ? granted[0] : 0;
    me->post(std::move(event));
}

void TTMSMQTTClient::onUnsubscribe(mosquitto *, void *self, int mid)
{
    Event event = Event::of(Event::UnsubAck);
    event.packetId = quint16(mid);
    static_cast<TTMSMQTTClient *>(self)->post(std::move(event));
}

void TTMSMQTTClient::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    Event event = Event::of(Event::Message);
    event.packetId = quint16(message->mid);
    event.topic = QString::fromUtf8(message->topic);
    event.payload = QByteArray(static_cast<const char *>(message->payload), message->payloadlen);
    static_cast<TTMSMQTTClient *>(self)->post(std::move(event));
}

void TTMSMQTTClient::post(Event event)
{
    std::lock_guard lock(m_lock);
    m_events.push_back(std::move(event));
    if (m_deliveryPosted)
        return;
    m_deliveryPosted = true;
    QMetaObject::invokeMethod(this, "scheduleDelivery", Qt::QueuedConnection);
}

void TTMSMQTTClient::scheduleDelivery()
{
    // The call was queued under the lock: taking it orders the queueing before what follows
    // (race checkers cannot see the event queue's own locking).
    { std::lock_guard lock(m_lock); }
    if (!m_deliveryTimer->isActive())
        m_deliveryTimer->start();
}

void TTMSMQTTClient::deliverEvents()
{
    std::deque<Event> events;
    {
        std::lock_guard lock(m_lock);
        events.swap(m_events);
        m_deliveryPosted = false;
    }
    const QPointer<TTMSMQTTClient> alive(this);
    for (const Event &event : events) {
        // A handler's failure stays here: the next event and the event loop go on.
        try {
            deliver(event);
        } catch (const std::exception &e) {
            qWarning("MQTT event handler failed: %s", e.what());
        } catch (...) {
            qWarning("MQTT event handler failed");
        }
        if (!alive)
            return; // a handler freed the client
    }
}

void TTMSMQTTClient::deliver(const Event &event)
{
    switch (event.kind) {
    case Event::Status:
        if (OnConnectedStatusChanged)
            OnConnectedStatusChanged(event.status == csConnected, event.status);
        break;
    case Event::SubAck:
        if (OnSubscriptionAcknowledged)
            OnSubscriptionAcknowledged(event.packetId,
                                       {TTMSMQTTSubscription{event.topic, event.accepted,
                                                             event.qos}});
        break;
    case Event::UnsubAck:
        if (OnPacketReceived)
            OnPacketReceived({event.packetId, mtUNSUBACK});
        break;
    case Event::Error:
        if (OnError)
            OnError(event.topic);
        break;
    case Event::Message:
        if (OnPublishReceived)
            OnPublishReceived(event.packetId, event.topic, event.payload);
        break;
    }
}

} // namespace quenvaris::runtime
