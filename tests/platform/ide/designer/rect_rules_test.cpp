/*
 * Checks the designer's rectangle rules: aligning a selection to its first rectangle or to each
 * one's parent, spreading three or more evenly, sizing to the smallest, largest or a fixed size,
 * and snapping points to a grid.
 */
#include "platform/ide/designer/RectRules.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

struct AlignCase
{
    const char *name;
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    QList<QRect> expected;
};

// Three rectangles, the first the reference, in a parent of 400 x 300.
const QList<QRect> three{QRect(10, 20, 40, 10), QRect(100, 60, 20, 30), QRect(200, 5, 60, 20)};

class Align : public ::testing::TestWithParam<AlignCase>
{};

TEST_P(Align, FollowsTheFirstOrTheParent)
{
    const AlignCase &c = GetParam();
    // The parent sizes run parallel to the rectangles, one 400 x 300 parent for each.
    const QList<QSize> parents(three.size(), QSize(400, 300));
    EXPECT_EQ(alignedRects(three, parents, c.horizontal, c.vertical), c.expected);
}

// Rights and bottoms: the first ends at x 50 and y 30, so the second, 20 x 30, lands at (30, 0).
// In the window each is centred alone, the first too: (400 - 40) / 2 = 180 and (300 - 10) / 2 =
// 145.
INSTANTIATE_TEST_SUITE_P(
    Rects,
    Align,
    ::testing::Values(
        AlignCase{"lefts",
                  HorizontalAlign::Lefts,
                  VerticalAlign::None,
                  {QRect(10, 20, 40, 10), QRect(10, 60, 20, 30), QRect(10, 5, 60, 20)}},
        AlignCase{"rights_and_bottoms",
                  HorizontalAlign::Rights,
                  VerticalAlign::Bottoms,
                  {QRect(10, 20, 40, 10), QRect(30, 0, 20, 30), QRect(-10, 10, 60, 20)}},
        AlignCase{"centres",
                  HorizontalAlign::Centers,
                  VerticalAlign::Centers,
                  {QRect(10, 20, 40, 10), QRect(20, 10, 20, 30), QRect(0, 15, 60, 20)}},
        AlignCase{"centred_in_the_window",
                  HorizontalAlign::CenterInWindow,
                  VerticalAlign::CenterInWindow,
                  {QRect(180, 145, 40, 10), QRect(190, 135, 20, 30), QRect(170, 140, 60, 20)}},
        // From 10 to 260 the three take 120 points: two gaps of 65.
        AlignCase{"spread_across",
                  HorizontalAlign::SpaceEqually,
                  VerticalAlign::None,
                  {QRect(10, 20, 40, 10), QRect(115, 60, 20, 30), QRect(200, 5, 60, 20)}}),
    [](const ::testing::TestParamInfo<AlignCase> &info) { return std::string(info.param.name); });

TEST(RectRules, SpreadingNeedsThree)
{
    const QList<QRect> two{QRect(0, 0, 10, 10), QRect(50, 0, 10, 10)};
    // Two rectangles leave no gap to share, so they come back unchanged.
    EXPECT_EQ(alignedRects(two, {}, HorizontalAlign::SpaceEqually, VerticalAlign::None), two);
    EXPECT_TRUE(alignedRects({}, {}, HorizontalAlign::Lefts, VerticalAlign::Tops).isEmpty());
}

TEST(RectRules, SizesTakeTheSmallestTheLargestOrAFixedOne)
{
    // The widest is 60 and the shortest 10; a fixed height of 0 leaves every height as it was.
    EXPECT_EQ(sizedRects(three, SizeRule::GrowToLargest, SizeRule::Keep),
              (QList<QRect>{QRect(10, 20, 60, 10), QRect(100, 60, 60, 30), QRect(200, 5, 60, 20)}));
    EXPECT_EQ(sizedRects(three, SizeRule::Keep, SizeRule::ShrinkToSmallest),
              (QList<QRect>{QRect(10, 20, 40, 10), QRect(100, 60, 20, 10), QRect(200, 5, 60, 10)}));
    EXPECT_EQ(sizedRects(three, SizeRule::Keep, SizeRule::Keep, 33, 0),
              (QList<QRect>{QRect(10, 20, 33, 10), QRect(100, 60, 33, 30), QRect(200, 5, 33, 20)}));
}

TEST(RectRules, PointsSnapToTheNearestGridPoint)
{
    // Ties round up: 12, halfway between 8 and 16, goes to 16, while -5 goes to -8.
    EXPECT_EQ(snappedToGrid({5, 3}, 8), QPoint(8, 0));
    EXPECT_EQ(snappedToGrid({-5, 12}, 8), QPoint(-8, 16));
    EXPECT_EQ(snappedToGrid({5, 3}, 1), QPoint(5, 3)) << "no grid";
}

} // namespace
