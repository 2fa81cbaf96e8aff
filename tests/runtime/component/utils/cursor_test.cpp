/*
 * Tests SetHourglassCursor and SetDefaultCursor against Qt's application override cursor stack.
 * The fixture empties that stack after each test, so a failure cannot leave a cursor behind for
 * the next test.
 */
#include "runtime/component/Cursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <thread>

using namespace quenvaris::runtime;

namespace {

// With no override set, the shown cursor is taken to be the arrow.
Qt::CursorShape shownCursor()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

class Cursor : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // restoreOverrideCursor pops one entry per call, so it loops until nothing is left.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
};

TEST_F(Cursor, HourglassThenDefault)
{
    SetHourglassCursor();
    EXPECT_EQ(shownCursor(), Qt::WaitCursor);
    SetDefaultCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Cursor, CallsDoNotNest)
{
    SetHourglassCursor();
    SetHourglassCursor();
    SetHourglassCursor();
    // One SetDefaultCursor after three hourglass calls leaves nothing behind, so repeated
    // hourglass calls do not push an entry each.
    SetDefaultCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetDefaultCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Cursor, DefaultDropsACursorSetBeforeTheHourglass)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    SetHourglassCursor();
    EXPECT_EQ(shownCursor(), Qt::WaitCursor);
    SetDefaultCursor();
    // SetDefaultCursor also removes the cross cursor pushed before the hourglass, not just its own
    // entry.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Cursor, CallFromAWorkerThreadIsCarriedOutOnTheGuiThread)
{
    std::thread worker([] { SetHourglassCursor(); });
    worker.join();
    // The worker's call takes effect only when the main thread handles its events, so each check
    // waits for processEvents.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownCursor(), Qt::WaitCursor);
    std::thread([] { SetDefaultCursor(); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
