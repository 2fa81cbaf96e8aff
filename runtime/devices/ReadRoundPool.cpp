#include "ReadRoundPool.h"

#include <QThread>
#include <QThreadPool>

namespace quenvaris::runtime {

QThreadPool &readRoundPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        // Rounds mostly wait for serial lines, HTTP and Modbus answers: more rounds than cores
        // may run at once.
        p->setMaxThreadCount(qMax(16, 4 * QThread::idealThreadCount()));
        // No pool name: Qt copies it into each new thread's name from that thread, unsynchronised
        // with the next thread doing the same.
        return p;
    }();
    return *pool;
}

} // namespace quenvaris::runtime
