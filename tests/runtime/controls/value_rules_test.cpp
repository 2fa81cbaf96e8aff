/*
 * Checks valuesDiffer against a table of variant pairs, running each pair in both orders, so every
 * expected answer must also hold when the pair is swapped. The table expects an empty value to
 * equal 0, False and an empty string. Numbers compare by value across integer and float, True
 * equals -1 but not 1, a numeric string equals its number, and strings compare case-sensitively.
 */
#include "runtime/controls/ValueRules.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using quenvaris::platform::Variant;
using quenvaris::runtime::valuesDiffer;

namespace {

// One table row: a label used in failure messages and case names, the two values, and whether they
// should count as different.
struct Comparison
{
    const char *what;
    Variant a;
    Variant b;
    bool differ;
};

class ValuesDiffer : public ::testing::TestWithParam<Comparison>
{};

TEST_P(ValuesDiffer, ComparesAsVariantsDo)
{
    const Comparison &c = GetParam();
    EXPECT_EQ(valuesDiffer(c.a, c.b), c.differ) << c.what;
    EXPECT_EQ(valuesDiffer(c.b, c.a), c.differ) << c.what << " (swapped)";
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    ValuesDiffer,
    ::testing::Values(Comparison{"empty, empty", Variant(), Variant(), false},
                      Comparison{"empty, 0", Variant(), Variant(0), false},
                      Comparison{"empty, False", Variant(), Variant(false), false},
                      Comparison{"empty, ''", Variant(), Variant(QString()), false},
                      Comparison{"empty, 1", Variant(), Variant(1), true},
                      Comparison{"empty, 'a'", Variant(), Variant("a"), true},
                      Comparison{"1, 1.0", Variant(1), Variant(1.0), false},
                      Comparison{"True, -1", Variant(true), Variant(-1), false},
                      Comparison{"True, 1", Variant(true), Variant(1), true},
                      Comparison{"'12', 12", Variant("12"), Variant(12), false},
                      Comparison{"'abc', 12", Variant("abc"), Variant(12), true},
                      Comparison{"'abc', 'ABC'", Variant("abc"), Variant("ABC"), true},
                      Comparison{"'abc', 'abc'", Variant("abc"), Variant("abc"), false}),
    quenvaris::testing::CaseNameOf());

} // namespace
