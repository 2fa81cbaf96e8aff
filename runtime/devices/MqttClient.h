#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

struct mosquitto;
struct mosquitto_message;
class QTimer;

namespace quenvaris::runtime {

struct MqttSession;

enum TTMSMQTTConnectionStatus {
    csNotConnected,
    csConnectionRejected_InvalidProtocolVersion,
    csConnectionRejected_InvalidIdentifier,
    csConnectionRejected_ServerUnavailable,
    csConnectionRejected_InvalidCredentials,
    csConnectionRejected_ClientNotAuthorized,
    csConnectionLost,
    csConnecting,
    csReconnecting,
    csConnected
};

enum TTMSMQTTQoS { qosAtMostOnce, qosAtLeastOnce, qosExactlyOnce };
enum TTMSMQTTPacketType { mtSUBACK, mtUNSUBACK };

struct TTMSMQTTSubscription
{
    QString Topic;
    bool Accepted = false;
    int MaxQoS = 0;
};

struct TTMSMQTTPacketInfo
{
    quint16 PacketId = 0;
    TTMSMQTTPacketType PacketType = mtUNSUBACK;
};

// The keep-alive settings of a client, stored nested under the device that owns them.
class TTMSMQTTKeepAliveSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool KeepConnectionAlive MEMBER KeepConnectionAlive)
    Q_CLASSINFO("Default.KeepConnectionAlive", "True")
    Q_PROPERTY(int KeepAliveInterval MEMBER KeepAliveInterval)
    Q_CLASSINFO("Default.KeepAliveInterval", "120")
    Q_PROPERTY(bool AutoReconnect MEMBER AutoReconnect)
    Q_CLASSINFO("Default.AutoReconnect", "False")
    Q_PROPERTY(int AutoReconnectInterval MEMBER AutoReconnectInterval)
    Q_CLASSINFO("Default.AutoReconnectInterval", "30")

public:
    using QObject::QObject;
    bool KeepConnectionAlive = true;
    int KeepAliveInterval = 120; // seconds
    bool AutoReconnect = false;
    int AutoReconnectInterval = 30; // seconds
};

// An MQTT 3.1.1 client on libmosquitto, served by a network thread of its own; every event is
// delivered on the thread the client lives on (the main thread), in the order it happened.
// Messages that arrive faster than they are delivered are merged per topic: each delivery
// carries the latest message of a topic and the number it stands for.
// Subscribe, Unsubscribe and Publish may be called from any thread.
class TTMSMQTTClient : public QObject
{
    Q_OBJECT

public:
    explicit TTMSMQTTClient(QObject *parent = nullptr);
    ~TTMSMQTTClient() override;

    QString ClientID;
    QString BrokerHostName;
    int BrokerPort = 1883;
    bool UseSSL = false;
    QString UserName;
    QString Password;
    // Certificate authorities to trust over TLS; empty: the system's store.
    QString CaCertificateFile;
    // How long the broker has to accept a connection (the TLS handshake included).
    int ConnectTimeoutMs = 10000;
    TTMSMQTTKeepAliveSettings *KeepAliveSettings() const { return m_keepAlive; }

    // Opens the connection and sends CONNECT; the answer comes as status events. Reports
    // csConnecting first; throws std::runtime_error when the broker's name is not found or the
    // broker refuses at once, and the status is then csNotConnected again. A name server or a
    // broker that takes longer than a moment is waited for on the network thread, up to
    // ConnectTimeoutMs; its failure comes as OnError and csNotConnected.
    void Connect(bool cleanSession = true);
    // Ends the connection (and any reconnecting); the status becomes csNotConnected.
    void Disconnect();
    TTMSMQTTConnectionStatus ConnectionStatus() const { return m_status.load(); }
    bool IsConnected() const { return ConnectionStatus() == csConnected; }

    // Each returns the packet id; throws std::runtime_error ("This action requires a connected
    // state", "This is not a valid topic filter", "This is not a valid topic name").
    quint16 Subscribe(const QString &topic, TTMSMQTTQoS qos);
    quint16 Unsubscribe(const QString &topic);
    quint16 Publish(const QString &topic, const QByteArray &payload, TTMSMQTTQoS qos, bool retain);

    std::function<void(bool connected, TTMSMQTTConnectionStatus status)> OnConnectedStatusChanged;
    std::function<void(quint16 packetId, const QList<TTMSMQTTSubscription> &subscriptions)>
        OnSubscriptionAcknowledged;
    // text is the payload read as UTF-8, on the network thread: a message can be megabytes.
    std::function<
        void(quint16 packetId, const QString &topic, const QByteArray &payload, const QString &text)>
        OnPublishReceived;
    std::function<void(const TTMSMQTTPacketInfo &packet)> OnPacketReceived;
    // Before a message that stands for more: how many earlier ones on its topic it replaced.
    std::function<void(const QString &topic, int count)> OnMessagesMerged;
    // A connection that failed after Connect returned (a TLS handshake, for one).
    std::function<void(const QString &text)> OnError;

private:
    friend struct MqttSession;

    struct Event
    {
        enum Kind { Status, SubAck, UnsubAck, Message, Error } kind = Status;
        TTMSMQTTConnectionStatus status = csNotConnected;
        quint16 packetId = 0;
        QString topic;
        bool accepted = false;
        int qos = 0;
        int merged = 0; // earlier messages on the topic that this one replaced
        QByteArray payload;
        QString text; // the payload read as UTF-8

        static Event of(Kind kind)
        {
            Event event;
            event.kind = kind;
            return event;
        }
        static Event ofStatus(TTMSMQTTConnectionStatus status)
        {
            Event event;
            event.status = status;
            return event;
        }
    };

    static void onConnect(mosquitto *, void *self, int rc);
    static void onDisconnect(mosquitto *, void *self, int rc);
    static void onSubscribe(mosquitto *, void *self, int mid, int count, const int *granted);
    static void onUnsubscribe(mosquitto *, void *self, int mid);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);
    static void onLog(mosquitto *, void *self, int level, const char *text);
    void connectTimedOut();

    void post(Event event);
    // Under m_lock: puts a message in place of the waiting one of its topic, if any.
    bool mergeLocked(Event &message);
    Q_INVOKABLE void scheduleDelivery();
    void deliverEvents();
    void deliver(const Event &event);
    void setStatus(TTMSMQTTConnectionStatus status);
    void stopNetworkThread();
    // "Cannot connect to the broker host:port: why".
    QString connectFailure(const QString &why) const;
    // On the network thread, while connecting: says why the connection failed.
    void connectFailed(const QString &why);
    [[noreturn]] void fail(const char *text) const;
    // The topic of a request as bytes, after checking the connection and the topic (a filter
    // for subscribing, a name for publishing); fails with the reason otherwise.
    QByteArray requestTopic(const QString &topic, bool isFilter) const;
    // Fails with the reason when libmosquitto did not take the request.
    void checkRequest(int rc) const;

    TTMSMQTTKeepAliveSettings *m_keepAlive;
    std::shared_ptr<MqttSession> m_session; // under m_lock
    std::atomic<TTMSMQTTConnectionStatus> m_status{csNotConnected};
    std::atomic<bool> m_autoReconnect{false};
    QString m_where; // "host:port", set before the network thread starts
    QTimer *m_connectTimer;
    QTimer *m_deliveryTimer;
    qint64 m_lastDeliveryMs = -1; // on the client's monotonic clock
    QString m_lastLibraryError;   // under m_lock

    std::mutex m_lock; // the session, the event queue and the subscriptions under way
    std::deque<Event> m_events;
    // The waiting message of each topic, as a place in m_events after the last other event.
    std::map<QString, size_t> m_waitingMessage;
    bool m_deliveryPosted = false;
    std::map<int, QString> m_subscribing;
};

} // namespace quenvaris::runtime
