#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace quenvaris::testing {

// How late the main thread answers a 100 ms timer, from construction (or restart()) on.
struct TickWatch
{
    static constexpr int intervalMs = 100;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;

    TickWatch()
    {
        ticker.setInterval(intervalMs);
        QObject::connect(&ticker, &QTimer::timeout,
                         [this] { longestGap = std::max(longestGap, sinceTick.restart()); });
        restart();
    }
    void restart()
    {
        longestGap = 0;
        sinceTick.start();
        ticker.start();
    }
    // Leaves out a stretch the caller keeps the main thread busy on purpose.
    void pause() { ticker.stop(); }
    void resume()
    {
        sinceTick.restart();
        ticker.start();
    }
    qint64 longestLate() const { return std::max<qint64>(0, longestGap - intervalMs); }
};

// Counts the paint events of the widgets it is installed on.
struct PaintCounter : QObject
{
    quint64 paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace quenvaris::testing
