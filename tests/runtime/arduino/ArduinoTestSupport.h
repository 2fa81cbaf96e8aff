#pragma once

#include "support/BoardSimulator.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quenvaris::testing {

// A board simulator on the far end of a fresh pseudo-terminal pair.
class SerialBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pair.start());
        ASSERT_TRUE(board.start());
    }
    // Pulls the cable: the line's two ends hang up.
    void unplug()
    {
        pair.stop();
        board.stop();
    }
    void plugBackIn()
    {
        ASSERT_TRUE(pair.start());
        ASSERT_TRUE(board.start());
    }
    QString hostPath() const { return pair.hostPath(); }

    TempDir temp;
    PtyPair pair{temp.path()};
    BoardSimulator board{pair.boardPath()};
};

} // namespace quenvaris::testing
