#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <mutex>
#include <vector>

namespace quenvaris::runtime {

enum TMQTTStatus { tsubscribing, tsuscribed, tunsubscribing, tunsuscribed };

// The state of one topic line.
struct TItemValue
{
    quint16 PackedId = 0;
    double TimeStamp = 0; // OLE Automation date
    int Quality = 64;
    TMQTTStatus Status = tunsuscribed;
    quint16 VarType = 5;
    QByteArray Value;
    // Value decoded once when it arrives: every round hands it over again.
    QString Text;
    // The line is no valid topic filter: it is not sent again until the next reset.
    bool Refused = false;
};

// The topic filters of an MQTT device, one per line, each with the state of its topic.
// The device's events (main thread) and read rounds (a worker) share the states, so every
// access to lines or states holds lock(). Topics compare with regard to case, as MQTT does.
class TMQTTTopics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList Strings READ Strings WRITE SetStrings)

public:
    using QObject::QObject;

    QStringList Strings() const;
    // Lines that stay keep their state; new lines start unsubscribed.
    void SetStrings(const QStringList &lines);
    int Count() const;

    std::mutex &lock() const { return m_lock; }
    // With lock() held:
    const QStringList &lines() const { return m_lines; }
    std::vector<TItemValue> &records() { return m_records; }
    // The first line with exactly this text, or -1.
    int indexOf(const QString &topic) const { return m_index.value(topic, -1); }
    // Every line starts again unsubscribed, with no message.
    void resetLocked();

private:
    mutable std::mutex m_lock;
    QStringList m_lines;
    std::vector<TItemValue> m_records;
    QHash<QString, int> m_index;
};

} // namespace quenvaris::runtime
