/*
 * Drives variantChangeType through a table of coercion rules. Each row gives a source value, a
 * target type code, the result code and, on success, the expected value. The parameterised test
 * starts every destination as a text, so it can show that a failed coercion leaves the destination
 * untouched. Separate tests cover the process decimal separator, which affects both parsing and
 * formatting and is reset to a period at the end. They also cover the helpers that return a
 * fallback value.
 */
#include "platform/variant/VariantChangeType.h"
#include "platform/variant/VariantText.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

// One row of the rule table. rule is the name gtest prints for the row, and expected matters only
// for Ok rows.
struct Coercion
{
    const char *rule;
    Variant source;
    VarType target;
    ChangeTypeResult result;
    Variant expected; // ignored unless result is Ok
};

// gtest calls PrintTo to show a parameter, so a failing row is reported by its rule name instead
// of a byte dump of the struct.
void PrintTo(const Coercion &c, std::ostream *os)
{
    *os << c.rule;
}

class ChangeType : public ::testing::TestWithParam<Coercion>
{};

TEST_P(ChangeType, FollowsTheCoercionRule)
{
    const Coercion &c = GetParam();
    // A distinct text value sits in the destination before the call. A failing coercion that wrote
    // an empty or partial value would then differ from previous.
    const Variant previous(QStringLiteral("previous"));
    Variant destination = previous;
    EXPECT_EQ(variantChangeType(destination, c.source, c.target), c.result);
    // Rows that expect a failure leave expected empty and are checked against previous instead.
    if (c.result == ChangeTypeResult::Ok)
        EXPECT_EQ(destination, c.expected) << valueStr(destination).toStdString() << " of type "
                                           << varTypeNameOf(destination).toStdString();
    else
        EXPECT_EQ(destination, previous) << "a failed coercion must keep the old value";
}

// The shared source for the array rows: an I4 array holding 1, 2 and 3.
const Variant kIntArray = Variant::array(vt::I4, {Variant(1), Variant(2), Variant(3)});

INSTANTIATE_TEST_SUITE_P(
    Rules, ChangeType,
    ::testing::Values(
        Coercion{"digits text to integer", Variant("42"), vt::I4, ChangeTypeResult::Ok, Variant(42)},
        Coercion{"text with spaces and sign", Variant("  -7 "), vt::I4, ChangeTypeResult::Ok,
                 Variant(-7)},
        Coercion{"text that is no number", Variant("abc"), vt::I4,
                 ChangeTypeResult::TypeMismatch, {}},
        Coercion{"text with trailing garbage", Variant("12x"), vt::I4,
                 ChangeTypeResult::TypeMismatch, {}},
        Coercion{"empty text is no number", Variant(""), vt::I4,
                 ChangeTypeResult::TypeMismatch, {}},
        Coercion{"hexadecimal text", Variant("&HFF"), vt::I4, ChangeTypeResult::Ok, Variant(255)},
        Coercion{"real text rounds half to even down", Variant("4.5"), vt::I4,
                 ChangeTypeResult::Ok, Variant(4)},
        Coercion{"real rounds half to even up", Variant(5.5), vt::I4, ChangeTypeResult::Ok,
                 Variant(6)},
        Coercion{"negative half to even", Variant(-2.5), vt::I4, ChangeTypeResult::Ok,
                 Variant(-2)},
        Coercion{"exponent text to double", Variant("1.5e3"), vt::R8, ChangeTypeResult::Ok,
                 Variant(1500.0)},
        Coercion{"integer to boolean zero", Variant(0), vt::Bool, ChangeTypeResult::Ok,
                 Variant(false)},
        Coercion{"integer to boolean nonzero", Variant(-5), vt::Bool, ChangeTypeResult::Ok,
                 Variant(true)},
        Coercion{"text True to boolean", Variant("true"), vt::Bool, ChangeTypeResult::Ok,
                 Variant(true)},
        Coercion{"number text to boolean", Variant("0"), vt::Bool, ChangeTypeResult::Ok,
                 Variant(false)},
        Coercion{"word text to boolean", Variant("maybe"), vt::Bool,
                 ChangeTypeResult::TypeMismatch, {}},
        Coercion{"True is minus one", Variant(true), vt::I4, ChangeTypeResult::Ok, Variant(-1)},
        Coercion{"True is all bits of a byte", Variant(true), vt::UI1, ChangeTypeResult::Ok,
                 Variant::fromUI1(255)},
        Coercion{"True as text without the alpha flag", Variant(true), vt::BStr,
                 ChangeTypeResult::Ok, Variant("-1")},
        Coercion{"byte range upper", Variant(256), vt::UI1, ChangeTypeResult::Overflow, {}},
        Coercion{"byte range lower", Variant(-1), vt::UI1, ChangeTypeResult::Overflow, {}},
        Coercion{"integer into byte", Variant(200), vt::UI1, ChangeTypeResult::Ok,
                 Variant::fromUI1(200)},
        Coercion{"int64 beyond 32 bits", Variant(qint64(1) << 31), vt::I4,
                 ChangeTypeResult::Overflow, {}},
        Coercion{"lowest 32-bit integer", Variant(qint64(-2147483648LL)), vt::I4,
                 ChangeTypeResult::Ok, Variant(int(-2147483647 - 1))},
        Coercion{"huge real into integer", Variant(1e20), vt::I4, ChangeTypeResult::Overflow, {}},
        Coercion{"integer to double", Variant(-179), vt::R8, ChangeTypeResult::Ok,
                 Variant(-179.0)},
        Coercion{"double to single out of range", Variant(1e300), vt::R4,
                 ChangeTypeResult::Overflow, {}},
        Coercion{"empty to integer is zero", Variant(), vt::I4, ChangeTypeResult::Ok, Variant(0)},
        Coercion{"empty to text is empty text", Variant(), vt::BStr, ChangeTypeResult::Ok,
                 Variant(QString())},
        Coercion{"empty to boolean is false", Variant(), vt::Bool, ChangeTypeResult::Ok,
                 Variant(false)},
        Coercion{"null has no number", Variant::null(), vt::I4, ChangeTypeResult::TypeMismatch,
                 {}},
        Coercion{"integer to text", Variant(42), vt::BStr, ChangeTypeResult::Ok, Variant("42")},
        Coercion{"double to text", Variant(12.5), vt::BStr, ChangeTypeResult::Ok,
                 Variant("12.5")},
        Coercion{"double to currency", Variant(1.23456), vt::Currency, ChangeTypeResult::Ok,
                 Variant::fromCurrencyScaled(12346)},
        Coercion{"array converts element by element", kIntArray, vt::Array | vt::R8,
                 ChangeTypeResult::Ok,
                 Variant::array(vt::R8, {Variant(1.0), Variant(2.0), Variant(3.0)})},
        Coercion{"array has no scalar form", kIntArray, vt::I4, ChangeTypeResult::TypeMismatch,
                 {}},
        Coercion{"scalar has no array form", Variant(1), vt::Array | vt::I4,
                 ChangeTypeResult::TypeMismatch, {}},
        Coercion{"element that fails fails the array",
                 Variant::array(vt::Variant, {Variant(1), Variant("x")}), vt::Array | vt::I4,
                 ChangeTypeResult::TypeMismatch, {}},
        Coercion{"by-reference target", Variant(1), vt::ByRef | vt::I4,
                 ChangeTypeResult::BadVarType, {}},
        Coercion{"plain Variant target", Variant(1), vt::Variant, ChangeTypeResult::BadVarType,
                 {}},
        Coercion{"anything to empty", Variant(3), vt::Empty, ChangeTypeResult::Ok, Variant()}));

// The separator is process-wide state, so the test restores the period at the end. EXPECT does not
// abort the test, so the restore still runs when a check fails.
TEST(ChangeTypeSeparator, TextUsesTheProcessDecimalSeparatorBothWays)
{
    setDecimalSeparator(u',');
    Variant out;
    EXPECT_EQ(variantChangeType(out, Variant("2,5"), vt::R8), ChangeTypeResult::Ok);
    EXPECT_EQ(out, Variant(2.5));
    EXPECT_EQ(variantChangeType(out, Variant(0.25), vt::BStr), ChangeTypeResult::Ok);
    EXPECT_EQ(out.text(), QStringLiteral("0,25"));
    setDecimalSeparator(u'.');
}

// The second argument is the answer used when the coercion fails. "x" is no number, so
// variantToInt64 answers -3 and variantToBool answers the given true.
TEST(ChangeTypeHelpers, AnswerTheFallbackWhenTheCoercionFails)
{
    EXPECT_TRUE(variantToBool(Variant(1)));
    EXPECT_TRUE(variantToBool(Variant("x"), true));
    EXPECT_EQ(variantToInt64(Variant("x"), -3), -3);
    EXPECT_DOUBLE_EQ(variantToDouble(Variant("0.5")), 0.5);
}

} // namespace
