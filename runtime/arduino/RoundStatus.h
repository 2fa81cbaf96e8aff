#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <mutex>

namespace quenvaris::runtime {

// Failures met by a device's read round, which runs on a worker thread, become status texts on
// the main thread. Each failure is reported once, until a read succeeds again; the report is
// dropped when the device is gone before it arrives.
class RoundStatus
{
public:
    // `show` runs on the main thread with the failure's text.
    RoundStatus(QObject *device, std::function<void(const QString &detail)> show);

    void failed(const QString &detail);
    void succeeded();

private:
    QObject *m_device;
    std::function<void(const QString &)> m_show;
    std::mutex m_lock;
    QString m_lastReported; // under m_lock
};

} // namespace quenvaris::runtime
