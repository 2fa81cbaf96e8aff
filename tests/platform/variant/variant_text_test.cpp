/*
 * Pins the text forms the variant layer produces. valueStr is checked for each kind of value,
 * qualityText for quality codes, and varTypeName and varTypeNameOf for type codes. Each table is
 * parameterised, and its rows are named through PrintTo or a name generator so a failing row can
 * be identified. One test switches the shared decimal separator to a comma and then restores it,
 * because valueStr reads that setting.
 */
#include "platform/variant/OleDate.h"
#include "platform/variant/VariantText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

struct TextCase
{
    const char *rule;
    Variant value;
    const char *text;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.rule;
}

class ValueStr : public ::testing::TestWithParam<TextCase>
{};

// The expected text is UTF-8 in the table, so it is converted before being compared with the
// QString that valueStr returns.
TEST_P(ValueStr, GivesTheValueText)
{
    EXPECT_EQ(valueStr(GetParam().value), QString::fromUtf8(GetParam().text));
}

// Doubles print with fifteen significant digits, so 0.1 + 0.2 prints 0.3. Fixed notation reaches
// down to 0.0001. Smaller values, and large ones such as 1.5e20, switch to a capital E with no
// plus sign, yet a fifteen-digit integer stays fixed. Singles use seven digits, so 0.1f prints
// 0.1. Every array element is followed by a semicolon, and a nested array is wrapped in angle
// brackets. Day 2.0 is 1900-01-01 and prints no time at midnight, while 0.5 has no day part and
// prints only the time. Empty, Null and error values all print as empty text.
INSTANTIATE_TEST_SUITE_P(
    Rules, ValueStr,
    ::testing::Values(
        TextCase{"empty", Variant(), ""},
        TextCase{"null", Variant::null(), ""},
        TextCase{"boolean true", Variant(true), "True"},
        TextCase{"boolean false", Variant(false), "False"},
        TextCase{"integer", Variant(-2147483647 - 1), "-2147483648"},
        TextCase{"byte", Variant::fromUI1(17), "17"},
        TextCase{"whole double", Variant(-179.0), "-179"},
        TextCase{"fraction", Variant(12.5), "12.5"},
        TextCase{"fifteen digits", Variant(0.1 + 0.2), "0.3"},
        TextCase{"small fixed", Variant(0.0001), "0.0001"},
        TextCase{"small scientific", Variant(0.00001), "1E-5"},
        TextCase{"large scientific", Variant(1.5e20), "1.5E20"},
        TextCase{"fifteen integer digits stay fixed", Variant(123456789012345.0),
                 "123456789012345"},
        TextCase{"single has seven digits", Variant::fromR4(0.1f), "0.1"},
        TextCase{"currency", Variant::fromCurrencyScaled(-12500), "-1.25"},
        TextCase{"text unchanged", Variant(" a;b "), " a;b "},
        TextCase{"error has no text", Variant::fromError(5), ""},
        TextCase{"integer array", Variant::array(vt::I4, {Variant(1), Variant(2), Variant(3)}),
                 "1;2;3;"},
        TextCase{"nested array",
                 Variant::array(vt::Variant,
                                {Variant(1), Variant::array(vt::I4, {Variant(2), Variant(3)}),
                                 Variant(true)}),
                 "1;<2;3;>True;"},
        TextCase{"date at midnight", Variant::fromDate(2.0), "1900-01-01"},
        TextCase{"date with time", Variant::fromDate(2.75), "1900-01-01 18:00:00"},
        TextCase{"time alone", Variant::fromDate(0.5), "12:00:00"}));

// Both plain and scientific forms take the comma. The period is put back so later tests see the
// default.
TEST(ValueStrSeparator, NumbersUseTheProcessDecimalSeparator)
{
    setDecimalSeparator(u',');
    EXPECT_EQ(valueStr(Variant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(valueStr(Variant(2.5e-7)), QStringLiteral("2,5E-7"));
    setDecimalSeparator(u'.');
}

struct QualityCase
{
    int quality;
    const char *text;
};

class QualityText : public ::testing::TestWithParam<QualityCase>
{};

// qualityText takes an int, so the table can pass codes with bits set outside the low byte.
TEST_P(QualityText, NamesQualityAndSubStatus)
{
    EXPECT_EQ(qualityText(GetParam().quality), QString::fromLatin1(GetParam().text));
}

// Code 27 reads like 24 and 0x100 | 192 reads like 192, so the two lowest bits and the bits above
// the low byte do not change the text. Codes 72 and 200 have no sub-status name and fall back to
// the bare quality name. Code 128 gives empty text.
INSTANTIATE_TEST_SUITE_P(Table,
                         QualityText,
                         ::testing::Values(QualityCase{0, "bad"},
                                           QualityCase{4, "badConfigurationError"},
                                           QualityCase{8, "badNotConnected"},
                                           QualityCase{12, "badDeviceFailure"},
                                           QualityCase{16, "badSensorFailure"},
                                           QualityCase{20, "badLastKnownValue"},
                                           QualityCase{24, "badCommFailure"},
                                           QualityCase{27, "badCommFailure"},
                                           QualityCase{28, "badOutOfService"},
                                           QualityCase{64, "uncertain"},
                                           QualityCase{68, "uncertainLastUsableValue"},
                                           QualityCase{80, "uncertainSensorNotAccurate"},
                                           QualityCase{84, "uncertainEUExceeded"},
                                           QualityCase{88, "uncertainSubNormal"},
                                           QualityCase{128, ""},
                                           QualityCase{192, "good"},
                                           QualityCase{216, "goodLocalOverride"},
                                           QualityCase{200, "good"},
                                           QualityCase{0x100 | 192, "good"},
                                           QualityCase{72, "uncertain"}),
                         // Several codes share a text: the code keeps the names apart.
                         [](const auto &info) {
                             // Several rows share an expected text, so the code is appended to
                             // keep test names unique. For example, the two badCommFailure rows
                             // differ by their 24 and 27 suffixes.
                             return quenvaris::testing::caseName(info.param.text) + "_"
                                    + std::to_string(info.param.quality);
                         });

struct TypeNameCase
{
    VarType type;
    const char *name;
};

class TypeName : public ::testing::TestWithParam<TypeNameCase>
{};

TEST_P(TypeName, NamesTheCode)
{
    EXPECT_EQ(varTypeName(GetParam().type), QString::fromLatin1(GetParam().name));
}

// Codes 0 to 21 have names except 15, and so do 256 to 258. Other codes print as a dollar sign and
// hex digits: "$0F" for 15, "$0016" for 22 and "$0ABC" for 0x0ABC. The flag 8192 adds the prefix
// Array and 16384 adds ByRef, with ByRef written first when both are set.
INSTANTIATE_TEST_SUITE_P(Table,
                         TypeName,
                         ::testing::Values(TypeNameCase{0, "Empty"},
                                           TypeNameCase{1, "Null"},
                                           TypeNameCase{2, "Smallint"},
                                           TypeNameCase{3, "Integer"},
                                           TypeNameCase{4, "Single"},
                                           TypeNameCase{5, "Double"},
                                           TypeNameCase{6, "Currency"},
                                           TypeNameCase{7, "Date"},
                                           TypeNameCase{8, "OleStr"},
                                           TypeNameCase{9, "Dispatch"},
                                           TypeNameCase{10, "Error"},
                                           TypeNameCase{11, "Boolean"},
                                           TypeNameCase{12, "Variant"},
                                           TypeNameCase{13, "Unknown"},
                                           TypeNameCase{14, "Decimal"},
                                           TypeNameCase{15, "$0F"},
                                           TypeNameCase{16, "ShortInt"},
                                           TypeNameCase{17, "Byte"},
                                           TypeNameCase{18, "Word"},
                                           TypeNameCase{19, "Cardinal"},
                                           TypeNameCase{20, "Int64"},
                                           TypeNameCase{21, "UInt64"},
                                           TypeNameCase{256, "String"},
                                           TypeNameCase{257, "Any"},
                                           TypeNameCase{258, "UnicodeString"},
                                           TypeNameCase{22, "$0016"},
                                           TypeNameCase{0x0ABC, "$0ABC"},
                                           TypeNameCase{8192 | 17, "Array Byte"},
                                           TypeNameCase{16384 | 3, "ByRef Integer"},
                                           TypeNameCase{8192 | 16384 | 5, "ByRef Array Double"}),
                         quenvaris::testing::CaseNameOf());

// varTypeNameOf names the value's own code. The empty byte array shows that an array with no
// elements still carries its element type.
TEST(TypeNameOfValue, IsTheNameOfItsCode)
{
    EXPECT_EQ(varTypeNameOf(Variant()), QStringLiteral("Empty"));
    EXPECT_EQ(varTypeNameOf(Variant(12.5)), QStringLiteral("Double"));
    EXPECT_EQ(varTypeNameOf(Variant::array(vt::UI1, {})), QStringLiteral("Array Byte"));
}

} // namespace
