#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace quenvaris::testing {

// Runs the event loop until the condition holds or the time is up; answers the condition.
template<class Condition>
bool waitUntil(Condition condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Lets the event loop run for a while.
inline void spin(int ms)
{
    waitUntil([] { return false; }, ms);
}

} // namespace quenvaris::testing
