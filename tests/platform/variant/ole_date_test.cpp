#include "platform/variant/OleDate.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

TEST(OleDate, CountsDaysFromTheEpochWithTheTimeAsFraction)
{
    EXPECT_DOUBLE_EQ(toOleDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(toOleDate(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_DOUBLE_EQ(toOleDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(fromOleDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    const QDateTime now(QDate(2024, 5, 17), QTime(13, 45, 10, 250));
    EXPECT_EQ(fromOleDate(toOleDate(now)), now);
}

TEST(OleDate, NowIsTheLocalDateAndTime)
{
    const double expected = toOleDate(QDateTime::currentDateTime());
    EXPECT_NEAR(oleNow(), expected, 2.0 / 86400.0); // within two seconds
    EXPECT_NEAR(oleNow(), expected, 2.0 / 86400.0); // the cached offset gives the same
}
