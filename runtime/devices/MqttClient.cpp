#include "MqttClient.h"

#include <mosquitto.h>

#include <QPointer>
#include <QTimer>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

namespace quenvaris::runtime {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString reason(int rc)
{
    if (rc == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    // libmosquitto leaves the look-up's own error in errno.
    if (rc == MOSQ_ERR_EAI)
        return QStringLiteral("host name not found (%1)")
            .arg(QString::fromLocal8Bit(gai_strerror(errno)));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

// The first events after a quiet spell go out at once (after a moment that gathers those that
// come together); under a stream, the main thread takes them at most this often.
constexpr int kDeliveryBatchMs = 2;
constexpr int kDeliveryTickMs = 50;
// How long Connect waits for the broker's name to be looked up and the broker to take or refuse
// the TCP connection; on loopback and a local network that is a fraction of this. A slower name
// server or broker is waited for on the network thread, up to the connect time-out.
constexpr int kConnectProbeMs = 250;
// How long the network thread waits in one round for its peer.
constexpr int kLoopWaitMs = 500;
// How long a stopping thread goes on to send DISCONNECT to a broker that takes it.
constexpr int kFarewellMs = 200;
// How long the main thread waits for a stopping network thread before it lets it end alone.
constexpr int kStopWaitMs = 1000;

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

// One connection and the thread that serves it. libmosquitto's own thread cannot be stopped
// without joining it, and it may sit in select() for good on a peer that never finishes a TLS
// handshake; so the client runs mosquitto_loop() on a detached thread of its own. To stop, the
// client lets go of the session (no callback reaches it afterwards), asks for DISCONNECT,
// which also wakes the loop, and waits a bounded time for the thread to end. The thread frees
// the connection itself when it ends, so one held up by its peer (a stalled handshake, a name
// lookup) is simply left to finish after the client has gone.
// The thread also makes the first connection: looking the broker's name up may take as long as
// the name server makes it. Connect waits a moment for the outcome; one that comes later is
// the thread's to report. Until that first step is over only the thread touches the handle.
struct MqttSession
{
    mosquitto *handle = nullptr;
    QByteArray host;
    int port = 0;
    int keepAlive = 0;
    bool autoReconnect = false;
    milliseconds reconnectDelay{30000};
    // The broker took the connection: a stopping session says DISCONNECT to it.
    std::atomic<bool> accepted{false};

    std::mutex ownerLock; // held by a callback for as long as it uses the owner
    TTMSMQTTClient *owner = nullptr;

    std::mutex stateLock;
    std::condition_variable stateChanged;
    enum class Start { Pending, Started, Failed } start = Start::Pending;
    QString startFailure;     // why the first connection could not be made
    bool connectGone = false; // Connect waits no longer: the thread reports a failure
    bool stopping = false;
    bool released = false; // the client calls nothing on the handle any more
    bool finished = false;

    bool isStopping()
    {
        std::lock_guard lock(stateLock);
        return stopping;
    }
    // Answers whether the session is to stop; waits for good when the delay is negative.
    bool waitForStop(milliseconds delay)
    {
        std::unique_lock lock(stateLock);
        const auto stop = [this] { return stopping; };
        if (delay.count() < 0)
            stateChanged.wait(lock, stop);
        else
            stateChanged.wait_for(lock, delay, stop);
        return stopping;
    }
    void set(bool &flag)
    {
        {
            std::lock_guard lock(stateLock);
            flag = true;
        }
        stateChanged.notify_all();
    }
    bool waitUntilFinished(milliseconds limit)
    {
        std::unique_lock lock(stateLock);
        return stateChanged.wait_for(lock, limit, [this] { return finished; });
    }
    bool firstStepDone()
    {
        std::lock_guard lock(stateLock);
        return start != Start::Pending;
    }
    // For Connect: why the first connection failed, if it did within the limit. Otherwise a
    // failure coming later is the thread's to report.
    std::optional<QString> awaitStart(milliseconds limit)
    {
        std::unique_lock lock(stateLock);
        stateChanged.wait_for(lock, limit, [this] { return start != Start::Pending; });
        if (start == Start::Failed)
            return startFailure;
        connectGone = true;
        return std::nullopt;
    }

    // On the network thread: looks the broker up and starts connecting; a refusal that comes
    // at once counts as a failure. Answers whether the connection is under way.
    bool begin()
    {
        int rc = mosquitto_connect_async(handle, host.constData(), port, keepAlive);
        if (rc == MOSQ_ERR_SUCCESS) {
            pollfd probe{mosquitto_socket(handle), POLLOUT, 0};
            if (::poll(&probe, 1, kConnectProbeMs) > 0) {
                int error = 0;
                socklen_t size = sizeof error;
                if (::getsockopt(probe.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error != 0) {
                    errno = error;
                    rc = MOSQ_ERR_ERRNO;
                }
            }
        }
        const bool started = rc == MOSQ_ERR_SUCCESS;
        const QString failure = started ? QString() : reason(rc);
        bool reportHere = false;
        {
            std::lock_guard lock(stateLock);
            start = started ? Start::Started : Start::Failed;
            startFailure = failure;
            reportHere = connectGone;
        }
        stateChanged.notify_all();
        if (!started && reportHere)
            withOwner(this, [&failure](TTMSMQTTClient &me) { me.connectFailed(failure); });
        return started;
    }

    // Runs a callback with the client that still listens, if any.
    template<class Use>
    static void withOwner(void *session, Use use)
    {
        auto *me = static_cast<MqttSession *>(session);
        std::lock_guard lock(me->ownerLock);
        if (me->owner)
            use(*me->owner);
    }

    static void serve(const std::shared_ptr<MqttSession> &session)
    {
        MqttSession &s = *session;
        // A first connection that could not be made is waited on as a lost one is.
        bool underWay = s.begin();
        while (!s.isStopping()) {
            if (underWay && mosquitto_loop(s.handle, kLoopWaitMs, 1) == MOSQ_ERR_SUCCESS)
                continue;
            // The connection is gone: wait to connect again, or until stopped.
            if (s.waitForStop(s.autoReconnect ? s.reconnectDelay : milliseconds(-1)))
                break;
            mosquitto_reconnect_async(s.handle);
            underWay = true;
        }
        const auto farewell = Clock::now() + milliseconds(kFarewellMs);
        while (s.accepted && Clock::now() < farewell
               && mosquitto_loop(s.handle, 20, 1) == MOSQ_ERR_SUCCESS) {
        }
        {
            std::unique_lock lock(s.stateLock);
            s.stateChanged.wait(lock, [&s] { return s.released; });
        }
        mosquitto_destroy(s.handle);
        {
            std::lock_guard lock(s.stateLock);
            s.finished = true;
        }
        s.stateChanged.notify_all();
    }
};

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
    stopNetworkThread();
}

void TTMSMQTTClient::fail(const char *text) const
{
    throw std::runtime_error(text);
}

void TTMSMQTTClient::stopNetworkThread()
{
    std::shared_ptr<MqttSession> session;
    {
        // No request reaches the connection after this.
        std::lock_guard lock(m_lock);
        session = std::exchange(m_session, nullptr);
    }
    if (!session)
        return;
    {
        // Nor does any callback reach this client.
        std::lock_guard lock(session->ownerLock);
        session->owner = nullptr;
    }
    // Stopping first, so that the loop the disconnection wakes does not go on waiting; the
    // thread frees the handle only once it is released. A thread still making the first
    // connection (looking the broker up, for one) owns the handle until it sees the stop, and
    // has nothing to say to the broker: it is not waited for.
    session->set(session->stopping);
    const bool serving = session->firstStepDone();
    if (serving)
        mosquitto_disconnect(session->handle);
    session->set(session->released);
    if (serving)
        session->waitUntilFinished(milliseconds(kStopWaitMs));
}

void TTMSMQTTClient::Connect(bool cleanSession)
{
    stopNetworkThread();
    {
        std::lock_guard lock(m_lock);
        m_events.clear(); // of the connection before: nobody is to hear of it now
        m_waitingMessage.clear();
        m_subscribing.clear();
        m_lastLibraryError.clear();
    }

    auto session = std::make_shared<MqttSession>();
    const QByteArray id = ClientID.toUtf8();
    mosquitto *client = mosquitto_new(id.isEmpty() ? nullptr : id.constData(),
                                      cleanSession,
                                      session.get());
    if (!client)
        throw std::runtime_error("Cannot create an MQTT client");
    // Requests from other threads are only queued; the network thread sends them.
    mosquitto_threaded_set(client, true);
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (!UserName.isEmpty()) {
        const QByteArray user = UserName.toUtf8();
        const QByteArray password = Password.toUtf8();
        mosquitto_username_pw_set(client,
                                  user.constData(),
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
    session->handle = client;
    session->host = BrokerHostName.toUtf8();
    session->port = BrokerPort;
    session->keepAlive = m_keepAlive->KeepConnectionAlive
                             ? std::clamp(m_keepAlive->KeepAliveInterval, 5, 65535)
                             : 0;
    session->owner = this;
    session->autoReconnect = m_keepAlive->AutoReconnect;
    session->reconnectDelay = milliseconds(1000 * std::max(1, m_keepAlive->AutoReconnectInterval));
    m_autoReconnect = m_keepAlive->AutoReconnect;
    m_where = BrokerHostName + QLatin1Char(':') + QString::number(BrokerPort);

    setStatus(csConnecting);
    if (OnConnectedStatusChanged)
        OnConnectedStatusChanged(false, csConnecting);
    {
        std::lock_guard lock(m_lock);
        m_session = session;
    }
    std::thread(&MqttSession::serve, session).detach();
    // A name that is not found, or a refusal, comes back at once from a name server and a
    // broker nearby; anything slower is the network thread's to wait for.
    if (const std::optional<QString> failure = session->awaitStart(milliseconds(kConnectProbeMs))) {
        stopNetworkThread();
        // Not left "connecting": the next Connect may try again.
        setStatus(csNotConnected);
        if (OnConnectedStatusChanged)
            OnConnectedStatusChanged(false, csNotConnected);
        throw std::runtime_error(connectFailure(*failure).toStdString());
    }
    // Nothing is heard of a TLS handshake that never ends, nor of a broker that never answers.
    m_connectTimer->start(ConnectTimeoutMs);
}

QString TTMSMQTTClient::connectFailure(const QString &why) const
{
    return QStringLiteral("Cannot connect to the broker %1: %2").arg(m_where, why);
}

void TTMSMQTTClient::connectFailed(const QString &why)
{
    Event error = Event::of(Event::Error);
    error.topic = connectFailure(why);
    post(std::move(error));
    // One that reconnects by itself tries again, until the connect time-out.
    if (!m_autoReconnect) {
        setStatus(csNotConnected);
        post(Event::ofStatus(csNotConnected));
    }
}

void TTMSMQTTClient::connectTimedOut()
{
    if (ConnectionStatus() != csConnecting)
        return;
    {
        std::lock_guard lock(m_lock);
        if (!m_session)
            return;
    }
    stopNetworkThread();
    // The network thread may have reported a failure of its own just before it was stopped.
    if (ConnectionStatus() != csConnecting)
        return;
    QString why;
    {
        std::lock_guard lock(m_lock);
        why = m_lastLibraryError.isEmpty() ? QStringLiteral("no answer in time")
                                           : m_lastLibraryError;
    }
    setStatus(csNotConnected);
    Event error = Event::of(Event::Error);
    error.topic = connectFailure(why);
    post(std::move(error));
    post(Event::ofStatus(csNotConnected));
}

void TTMSMQTTClient::Disconnect()
{
    m_connectTimer->stop();
    const bool wasConnected = ConnectionStatus() != csNotConnected;
    stopNetworkThread();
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
    checkRequest(m_session ? mosquitto_subscribe(m_session->handle, &mid, filter.constData(), qos)
                           : MOSQ_ERR_NO_CONN);
    m_subscribing[mid] = topic;
    return quint16(mid);
}

quint16 TTMSMQTTClient::Unsubscribe(const QString &topic)
{
    const QByteArray filter = requestTopic(topic, true);
    std::lock_guard lock(m_lock);
    int mid = 0;
    checkRequest(m_session ? mosquitto_unsubscribe(m_session->handle, &mid, filter.constData())
                           : MOSQ_ERR_NO_CONN);
    return quint16(mid);
}

quint16 TTMSMQTTClient::Publish(const QString &topic,
                                const QByteArray &payload,
                                TTMSMQTTQoS qos,
                                bool retain)
{
    const QByteArray name = requestTopic(topic, false);
    std::lock_guard lock(m_lock);
    int mid = 0;
    checkRequest(m_session ? mosquitto_publish(m_session->handle,
                                               &mid,
                                               name.constData(),
                                               int(payload.size()),
                                               payload.constData(),
                                               qos,
                                               retain)
                           : MOSQ_ERR_NO_CONN);
    return quint16(mid);
}

// The callbacks below run on the network thread, with the session as their user data; they
// reach the client only while it still listens.

void TTMSMQTTClient::onLog(mosquitto *, void *session, int level, const char *text)
{
    if (level != MOSQ_LOG_ERR || !text)
        return;
    MqttSession::withOwner(session, [text](TTMSMQTTClient &me) {
        std::lock_guard lock(me.m_lock);
        me.m_lastLibraryError = QString::fromUtf8(text);
    });
}

void TTMSMQTTClient::onConnect(mosquitto *client, void *session, int rc)
{
    static_cast<MqttSession *>(session)->accepted = rc == 0;
    MqttSession::withOwner(session, [client, rc](TTMSMQTTClient &me) {
        const TTMSMQTTConnectionStatus status = rc == 0 ? csConnected : refusal(rc);
        me.setStatus(status);
        me.post(Event::ofStatus(status));
        // A refused client tries again only when it is to reconnect by itself.
        if (rc != 0 && !me.m_autoReconnect)
            mosquitto_disconnect(client);
    });
}

void TTMSMQTTClient::onDisconnect(mosquitto *client, void *session, int rc)
{
    if (rc == 0)
        return; // asked for
    MqttSession::withOwner(session, [client, rc](TTMSMQTTClient &me) {
        const TTMSMQTTConnectionStatus status = me.ConnectionStatus();
        if (status == csConnecting || status == csReconnecting) {
            // The connection failed before the broker answered (a TLS handshake, for one).
            me.connectFailed(reason(rc));
            if (!me.m_autoReconnect)
                mosquitto_disconnect(client);
            return;
        }
        if (status != csConnected)
            return; // after a refusal that was reported already
        me.setStatus(csConnectionLost);
        me.post(Event::ofStatus(csConnectionLost));
        if (me.m_autoReconnect) {
            me.setStatus(csReconnecting);
            me.post(Event::ofStatus(csReconnecting));
        } else {
            mosquitto_disconnect(client);
        }
    });
}

void TTMSMQTTClient::onSubscribe(mosquitto *, void *session, int mid, int count, const int *granted)
{
    MqttSession::withOwner(session, [mid, count, granted](TTMSMQTTClient &me) {
        Event event = Event::of(Event::SubAck);
        event.packetId = quint16(mid);
        {
            std::lock_guard lock(me.m_lock);
            const auto it = me.m_subscribing.find(mid);
            if (it != me.m_subscribing.end()) {
                event.topic = it->second;
                me.m_subscribing.erase(it);
            }
        }
        event.accepted = count > 0 && granted[0] >= 0 && granted[0] <= 2;
        event.qos = count > 0 ? granted[0] : 0;
        me.post(std::move(event));
    });
}

void TTMSMQTTClient::onUnsubscribe(mosquitto *, void *session, int mid)
{
    MqttSession::withOwner(session, [mid](TTMSMQTTClient &me) {
        Event event = Event::of(Event::UnsubAck);
        event.packetId = quint16(mid);
        me.post(std::move(event));
    });
}

void TTMSMQTTClient::onMessage(mosquitto *, void *session, const mosquitto_message *message)
{
    MqttSession::withOwner(session, [message](TTMSMQTTClient &me) {
        Event event = Event::of(Event::Message);
        event.packetId = quint16(message->mid);
        event.topic = QString::fromUtf8(message->topic);
        event.payload = QByteArray(static_cast<const char *>(message->payload), message->payloadlen);
        event.text = QString::fromUtf8(event.payload);
        me.post(std::move(event));
    });
}

bool TTMSMQTTClient::mergeLocked(Event &message)
{
    const auto waiting = m_waitingMessage.find(message.topic);
    if (waiting == m_waitingMessage.end()) {
        m_waitingMessage.emplace(message.topic, m_events.size());
        return false;
    }
    Event &earlier = m_events[waiting->second];
    earlier.merged += 1 + message.merged;
    earlier.packetId = message.packetId;
    earlier.payload = std::move(message.payload);
    earlier.text = std::move(message.text);
    return true;
}

void TTMSMQTTClient::post(Event event)
{
    std::lock_guard lock(m_lock);
    // A message never moves before another kind of event: a status in between (a new
    // connection, for one) changes what the message means.
    if (event.kind != Event::Message)
        m_waitingMessage.clear();
    else if (mergeLocked(event))
        return;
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
    {
        std::lock_guard lock(m_lock);
    }
    if (m_deliveryTimer->isActive())
        return;
    const qint64 now
        = std::chrono::duration_cast<milliseconds>(Clock::now().time_since_epoch()).count();
    const qint64 sinceLast = m_lastDeliveryMs < 0 ? kDeliveryTickMs : now - m_lastDeliveryMs;
    m_deliveryTimer->start(
        int(std::clamp<qint64>(kDeliveryTickMs - sinceLast, kDeliveryBatchMs, kDeliveryTickMs)));
}

void TTMSMQTTClient::deliverEvents()
{
    std::deque<Event> events;
    {
        std::lock_guard lock(m_lock);
        events.swap(m_events);
        m_waitingMessage.clear();
        m_deliveryPosted = false;
    }
    m_lastDeliveryMs
        = std::chrono::duration_cast<milliseconds>(Clock::now().time_since_epoch()).count();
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
                                       {TTMSMQTTSubscription{event.topic,
                                                             event.accepted,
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
        if (event.merged > 0 && OnMessagesMerged)
            OnMessagesMerged(event.topic, event.merged);
        if (OnPublishReceived)
            OnPublishReceived(event.packetId, event.topic, event.payload, event.text);
        break;
    }
}

} // namespace quenvaris::runtime
