/*
 * Tests Multicast, which calls handlers in the order they were added. A handler tied to a receiver
 * is dropped when that receiver is destroyed, and any handler can be removed by the id that add
 * returns, including from inside a running round.
 */
#include "platform/core/Multicast.h"

#include <gtest/gtest.h>

using quenvaris::platform::Multicast;

TEST(Multicast, CallsInOrderOfAddingAndDropsHandlersOfDestroyedReceivers)
{
    Multicast<int> event;
    std::vector<int> calls;
    auto *receiver = new QObject;
    event.add([&](int v) { calls.push_back(v * 10); });
    event.add([&](int v) { calls.push_back(v * 100); }, receiver);
    const auto third = event.add([&](int v) { calls.push_back(v); });
    event.invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{10, 100, 1}));
    delete receiver;
    event.remove(third);
    calls.clear();
    event.invoke(2);
    // Only the first handler runs: the second went with its receiver and the third was removed,
    // leaving a count of 1.
    EXPECT_EQ(calls, (std::vector<int>{20}));
    EXPECT_EQ(event.count(), 1);
}

TEST(Multicast, AHandlerRemovingItselfDuringInvokeDoesNotDisturbTheRound)
{
    Multicast<> event;
    int calls = 0;
    Multicast<>::Id self = 0;
    self = event.add([&] { ++calls; event.remove(self); });
    event.add([&] { ++calls; });
    event.invoke();
    event.invoke();
    // Three calls: both handlers in the first round, and only the second one after the first has
    // removed itself.
    EXPECT_EQ(calls, 3);
}
