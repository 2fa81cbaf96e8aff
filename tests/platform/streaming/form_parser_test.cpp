/*
 * Tests the form text parser. parseFormText turns a text into an ObjectNode tree of names, class
 * names, header kinds, and properties with their values and line numbers. On malformed text or an
 * exceeded limit it throws a StreamError carrying the file name, line and reason. parseValue wraps
 * a single value in a one-property form, so that value syntax is checked through one parameterised
 * table. A second table pairs bad texts with the line and reason expected. The remaining tests
 * cover collections, headers, LF and CRLF line ends, the limits on nesting and length, and the
 * StreamError message format.
 */
#include "platform/streaming/FormParser.h"
#include "platform/streaming/StreamError.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

// The value of the single property of a one-line form.
Value parseValue(const QString &valueText)
{
    // The value goes into a minimal root "object A: TA", so any error or extra property comes from
    // the value text alone.
    const ObjectNode root = parseFormText("object A: TA\r\n  P = " + valueText + "\r\nend\r\n");
    // If parsing yields no property, an empty Value is returned, so the case fails on comparison
    // instead of calling front() on an empty container.
    EXPECT_EQ(root.properties.size(), 1u);
    return root.properties.empty() ? Value() : root.properties.front().value;
}

struct ValueCase
{
    const char *text;
    Value expected;
};

class ParsedValue : public ::testing::TestWithParam<ValueCase>
{};

TEST_P(ParsedValue, ReadsAsExpected)
{
    // The raw text is streamed after the check so that a failure names its case.
    EXPECT_EQ(parseValue(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

using FT = Value::FloatType;

// In this table, $ marks hex ("-$10" is -16). The largest qint64 still reads as an integer. The
// suffixes s, c and D choose the Single, Currency and Date float types. A doubled quote stands for
// a quote, and #n adds a character by decimal or $hex code. Pieces joined by + may span lines.
// Bare and dotted words are identifiers. Sets use [], and binary data uses {} hex pairs, with line
// breaks and letter case ignored. Lists use () and may nest, and <> holds a collection. Case names
// come from the text.
INSTANTIATE_TEST_SUITE_P(
    Values,
    ParsedValue,
    ::testing::Values(ValueCase{"42", Value::ofInteger(42)},
                      ValueCase{"-42", Value::ofInteger(-42)},
                      ValueCase{"$FF", Value::ofInteger(255)},
                      ValueCase{"-$10", Value::ofInteger(-16)},
                      ValueCase{"9223372036854775807", Value::ofInteger(9223372036854775807LL)},
                      ValueCase{"1.5", Value::ofFloat(1.5)},
                      ValueCase{"-0.25", Value::ofFloat(-0.25)},
                      ValueCase{"1E3", Value::ofFloat(1000)},
                      ValueCase{"2.5e-2", Value::ofFloat(0.025)},
                      ValueCase{"0.1s", Value::ofFloat(0.1, FT::Single)},
                      ValueCase{"5c", Value::ofFloat(5, FT::Currency)},
                      ValueCase{"45352.5D", Value::ofFloat(45352.5, FT::Date)},
                      ValueCase{"'It''s'", Value::ofString("It's")},
                      ValueCase{"''", Value::ofString("")},
                      ValueCase{"'a'#13#10'b'", Value::ofString("a\r\nb")},
                      ValueCase{"#$41#66", Value::ofString("AB")},
                      ValueCase{"'5'#176'C'", Value::ofString(QString::fromUtf8("5°C"))},
                      ValueCase{"'one ' +\r\n    'two' + #33", Value::ofString("one two!")},
                      ValueCase{"True", Value::ofIdentifier("True")},
                      ValueCase{"Form3.Dev1", Value::ofIdentifier("Form3.Dev1")},
                      ValueCase{"[]", Value::ofSet({})},
                      ValueCase{"[opRead, opLog]", Value::ofSet({"opRead", "opLog"})},
                      ValueCase{"{}", Value::ofBinary({})},
                      ValueCase{"{\r\n    00fF10\r\n    7a}",
                                Value::ofBinary(QByteArray("\x00\xff\x10\x7a", 4))},
                      ValueCase{"(\r\n 'a'\r\n 1\r\n (\r\n 'b'))",
                                Value::ofList({Value::ofString("a"),
                                               Value::ofInteger(1),
                                               Value::ofList({Value::ofString("b")})})},
                      ValueCase{"<>", Value::ofCollection({})}),
    [](const auto &info) { return quenvaris::testing::caseName(info.param.text); });

TEST(FormParser, ReadsCollectionItemsWithTheirPropertiesAndOrderMarks)
{
    // The first item has two properties. The second item has the mark [1] and no properties, so
    // the mark must not turn into a property.
    const Value value = parseValue("<\r\n  item\r\n    Name = 'G1'\r\n    Rate = 5\r\n  end\r\n"
                                   "  item [1]\r\n  end>");
    ASSERT_EQ(value.kind, Value::Kind::Collection);
    ASSERT_EQ(value.collection.size(), 2u);
    ASSERT_EQ(value.collection[0].properties.size(), 2u);
    EXPECT_EQ(value.collection[0].properties[1].name, "Rate");
    EXPECT_EQ(value.collection[0].properties[1].value, Value::ofInteger(5));
    EXPECT_TRUE(value.collection[1].properties.empty());
}

TEST(FormParser, ReadsHeadersNestingAndLineNumbersWithLfOrCrLf)
{
    // The same text is parsed with both line ends, and it must give the same tree and the same
    // line numbers.
    for (const QString &eol : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        // The closing "END" is upper case, so keywords are matched regardless of case.
        const QString text = QStringList{"object Form1: TForm",
                                         "  Caption = 'x'",
                                         "  inherited Panel1: TPanel [2]",
                                         "    inline TLabel",
                                         "      OPCServer.UpdateRate = 500",
                                         "    end",
                                         "  end",
                                         "END"}
                                 .join(eol);
        const ObjectNode root = parseFormText(text);
        EXPECT_EQ(root.name, "Form1");
        EXPECT_EQ(root.className, "TForm");
        ASSERT_EQ(root.children.size(), 1u);
        const ObjectNode &panel = root.children[0];
        EXPECT_EQ(panel.kind, ObjectNode::Kind::Inherited);
        EXPECT_EQ(panel.line, 3);
        ASSERT_EQ(panel.children.size(), 1u);
        const ObjectNode &label = panel.children[0];
        EXPECT_EQ(label.kind, ObjectNode::Kind::Inline);
        // An "inline" header naming only a class leaves the name empty.
        EXPECT_TRUE(label.name.isEmpty());
        EXPECT_EQ(label.className, "TLabel");
        ASSERT_EQ(label.properties.size(), 1u);
        EXPECT_EQ(label.properties[0].name, "OPCServer.UpdateRate");
        EXPECT_EQ(label.properties[0].line, 5);
    }
}

struct BadText
{
    const char *text;
    int line;
    const char *reason;
};

class MalformedText : public ::testing::TestWithParam<BadText>
{};

TEST_P(MalformedText, FailsWithLineAndReason)
{
    try {
        parseFormText(QString::fromUtf8(GetParam().text), "Unit2.form");
        // Reached only when parsing succeeds, which no case in the table should.
        FAIL() << "accepted: " << GetParam().text;
    } catch (const StreamError &e) {
        EXPECT_EQ(e.fileName(), "Unit2.form");
        EXPECT_EQ(e.line(), GetParam().line) << e.what();
        EXPECT_EQ(e.reason(), QString::fromUtf8(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Syntax,
    MalformedText,
    ::testing::Values(
        BadText{"", 1, "'object' expected but end of text found"},
        BadText{"object A: TA\r\n  P = 1\r\n",
                3,
                "Property, object or 'end' expected but end of text found"},
        BadText{"object A: TA\r\n  P = 'abc\r\nend\r\n", 2, "Unterminated string"},
        BadText{"object A: TA\r\nend\r\nend\r\n",
                3,
                "End of text expected after the root object but identifier end found"},
        BadText{"object A: TA\r\n  P 1\r\nend", 2, "'=' expected but number found"},
        BadText{"object A: TA\r\n  P = )\r\nend", 2, "Value expected but ')' found"},
        BadText{"object A: TA\r\n  P = @\r\nend", 2, "Invalid character '@'"},
        BadText{"object A: TA\r\n  P = 'a' + 1\r\nend", 2, "String expected but number found"},
        BadText{"object A: TA\r\n  P = 12abc\r\nend", 2, "Invalid number"},
        BadText{"object A: TA\r\n  P = 99999999999999999999\r\nend", 2, "Number out of range"},
        BadText{"object A: TA\r\n  P = #70000\r\nend", 2, "Invalid character code"},
        BadText{"object A: TA\r\n  P = {0A1}\r\nend", 2, "Invalid binary data: odd number of digits"},
        BadText{"object A: TA\r\n  P = {0A\r\n", 3, "Unterminated binary data"},
        BadText{"object A: TA\r\n  P = {0G}\r\nend", 2, "Invalid binary data"},
        BadText{"object A: TA\r\n  P = [a b]\r\nend", 2, "']' expected but identifier b found"},
        BadText{"object A: TA\r\n  P = <\r\n    Name = 1\r\n  >\r\nend",
                3,
                "'item' expected but identifier Name found"},
        BadText{"object A: TA\r\n  P = ('a'\r\nend", 3, "Value expected but end of text found"},
        BadText{"object 1A: TA\r\nend", 1, "Invalid number"},
        BadText{"object 'A': TA\r\nend", 1, "Object name or class name expected but string found"},
        BadText{"object A: 5\r\nend", 1, "Class name expected but number found"},
        BadText{"object A: TA\r\n  = 1\r\nend",
                2,
                "Property, object or 'end' expected but '=' found"}),
    // Reasons repeat for different texts: the case's number keeps the names apart.
    [](const auto &info) {
        return quenvaris::testing::caseName(info.param.reason) + "_" + std::to_string(info.index);
    });

TEST(FormParser, RefusesNestingDeeperThanTheLimit)
{
    QString deep;
    for (int i = 0; i < 65; ++i)
        deep += QStringLiteral("object A%1: TA\r\n").arg(i);
    try {
        parseFormText(deep);
        FAIL();
    } catch (const StreamError &e) {
        EXPECT_EQ(e.line(), 65);
        EXPECT_EQ(e.reason(), "Nesting deeper than 64 levels");
    }
    // Seventy open parentheses must be refused as well. Only that some StreamError is thrown is
    // checked.
    QString lists = "object A: TA\r\n  P = " + QString(70, u'(');
    EXPECT_THROW(parseFormText(lists), StreamError);
}

TEST(FormParser, RefusesATextLongerThanTheLimitBeforeReadingIt)
{
    FormLimits limits;
    limits.maxTextLength = 100;
    // The quoted x's alone reach the limit, so the whole text is well over 100 characters.
    const QString text = "object A: TA\r\n  P = '" + QString(100, u'x') + "'\r\nend\r\n";
    try {
        parseFormText(text, "Big.form", limits);
        FAIL();
    } catch (const StreamError &e) {
        EXPECT_EQ(e.line(), 0);
        EXPECT_EQ(e.message(), "Big.form: The text is longer than the limit of 100 characters");
    }
    // A short text passes under the same limit, with an empty file name.
    EXPECT_NO_THROW(parseFormText("object A: TA\r\nend\r\n", {}, limits));
}

TEST(FormParser, TheDefaultLimitIs64MebiCharacters)
{
    EXPECT_EQ(FormLimits().maxTextLength, 64 * 1024 * 1024);
    // One character over the default limit. Only that a StreamError is thrown is checked.
    const QString huge(64 * 1024 * 1024 + 1, u' ');
    EXPECT_THROW(parseFormText(huge), StreamError);
}

TEST(StreamError, MessageNamesFileAndLine)
{
    // With a file name, the prefix is "name, line N: ". With an empty name it is "Line N: ".
    EXPECT_STREQ(StreamError("Unit2.form", 12, "Property Foo does not exist").what(),
                 "Unit2.form, line 12: Property Foo does not exist");
    EXPECT_STREQ(StreamError("", 3, "Unterminated string").what(), "Line 3: Unterminated string");
}

} // namespace
