#pragma once

#include "runtime/devices/MQTTTopics.h"
#include "runtime/devices/MqttClient.h"
#include "runtime/devices/OPCServerTimer.h"
#include "runtime/opc/SenderItemValue.h"

#include <atomic>

namespace quenvaris::runtime {

// Connects a project to an MQTT broker: each line of Topics is an item whose value is the text
// of the last message on that topic. Events of the client update the topics' states on the
// main thread; read rounds subscribe active items, unsubscribe inactive ones and deliver the
// last message of every subscribed active item. A written value is published to its topic.
class TMyMQTTDevice : public TIDEComponentOPCServerTimer, public ISenderItemValue
{
    Q_OBJECT
    Q_INTERFACES(quenvaris::runtime::ISenderItemValue)
    Q_CLASSINFO("IDEHINT", "A MQTT signal device. Drop in the form and double-click to configure it")
    Q_PROPERTY(QString BrokerHostName READ BrokerHostName WRITE SetBrokerHostName)
    Q_CLASSINFO("SHOWININSPECTOR", "BrokerHostName")
    Q_PROPERTY(int BrokerPort READ BrokerPort WRITE SetBrokerPort)
    Q_CLASSINFO("SHOWININSPECTOR", "BrokerPort")
    Q_CLASSINFO("Range.BrokerPort", "1 65535")
    Q_PROPERTY(bool UseSSL READ UseSSL WRITE SetUseSSL)
    Q_CLASSINFO("SHOWININSPECTOR", "UseSSL")
    Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
    Q_CLASSINFO("SHOWININSPECTOR", "UserName")
    // Never written to a form file; one that holds it in clear is still read.
    Q_PROPERTY(QString Password READ Password WRITE SetPassword STORED false)
    Q_CLASSINFO("SHOWININSPECTOR", "Password")
    Q_CLASSINFO("Type.Password", "Password")
    // What the form file holds instead: the key under which the password is kept.
    Q_PROPERTY(QString PasswordKey READ PasswordKey WRITE SetPasswordKey)
    Q_CLASSINFO("HIDEININSPECTOR", "PasswordKey")
    Q_PROPERTY(quenvaris::runtime::TMQTTTopics *Topics READ Topics)
    Q_CLASSINFO("SHOWININSPECTOR", "Topics")
    Q_PROPERTY(quenvaris::runtime::TTMSMQTTKeepAliveSettings *KeepAliveSetting READ KeepAliveSetting)

public:
    static inline const QString ClientIdPrefix = QStringLiteral("Quenvaris-");

    Q_INVOKABLE TMyMQTTDevice() = default;
    ~TMyMQTTDevice() override;

    void initialize(platform::Component *owner) override;

    QString BrokerHostName() const { return fMQTTComponent->BrokerHostName; }
    void SetBrokerHostName(const QString &value) { fMQTTComponent->BrokerHostName = value; }
    int BrokerPort() const { return fMQTTComponent->BrokerPort; }
    void SetBrokerPort(int value) { fMQTTComponent->BrokerPort = value; }
    bool UseSSL() const { return fMQTTComponent->UseSSL; }
    void SetUseSSL(bool value) { fMQTTComponent->UseSSL = value; }
    QString UserName() const { return fMQTTComponent->UserName; }
    void SetUserName(const QString &value) { fMQTTComponent->UserName = value; }
    QString Password() const { return fMQTTComponent->Password; }
    // Keeps the password in the secret store, under the device's key (made on first use);
    // an empty one removes what was kept. A password read from a form file in clear moves
    // into the store once the file is read.
    void SetPassword(const QString &value);
    QString PasswordKey() const { return m_passwordKey; }
    // Reads the password kept under the key.
    void SetPasswordKey(const QString &value);
    TMQTTTopics *Topics() const { return fTopics; }
    void SetTopics(const QStringList &lines) { fTopics->SetStrings(lines); }
    TTMSMQTTKeepAliveSettings *KeepAliveSetting() const
    {
        return fMQTTComponent->KeepAliveSettings();
    }
    TTMSMQTTClient *client() const { return fMQTTComponent; }

    // Polling starts first; then the client connects (a failure known at once reaches the
    // caller, and the device is inactive again; a later one is said as the device's status).
    // Deactivating unsubscribes and ends the connection.
    void SetActive(bool value) override;
    // An activation asked for while the form file is read (ActivateOnDesign) happens here, once
    // the broker settings, which the file holds after it, have been read.
    void loaded() override;
    bool CanRead() override { return fConnected.load(); }
    // Connected once the broker has accepted the client.
    bool Connected() override { return GetActive() && fConnected.load(); }
    // While not connected: why the last connection failed (a refusal, a TLS or network
    // error), or nothing when none failed since the device was activated.
    QString ConnectionProblem() override;
    bool ReadOPCItem(TMyOPCItem *item) override;
    void GetItemDefinitions(TItemDefinitionList &list) override;
    bool IsRealOPCClient() override { return false; }
    QString ServerName() override { return QStringLiteral("TMyMQTTDevice"); }
    // Publishes the value's text to the item's topic (QoS 0, not retained); the client's error
    // reaches the caller.
    bool SendItemValue(TMyOPCItem *item, const platform::Variant &value) override;

    // A snapshot of a line's state, for the device items form and tests.
    TItemValue topicState(int line) const;

private:
    void ResetTopicValues();
    void DoConnectedStatusChanged(bool connected, TTMSMQTTConnectionStatus status);
    void DoSubscriptionAcknowledged(quint16 packetId,
                                    const QList<TTMSMQTTSubscription> &subscriptions);
    void DoPublishReceived(quint16 packetId,
                           const QString &topic,
                           const QByteArray &payload,
                           const QString &text);
    void DoPacketReceived(const TTMSMQTTPacketInfo &packet);
    void reportLater(const QString &text);
    void keepPasswordInClear();

    TTMSMQTTClient *fMQTTComponent = nullptr;
    TMQTTTopics *fTopics = nullptr;
    std::atomic<bool> fConnected{false};
    bool m_activateWhenLoaded = false;
    bool m_passwordInClear = false;
    QString m_passwordKey;
    bool m_passwordKeyMadeHere = false; // not named by any form read
};

} // namespace quenvaris::runtime
