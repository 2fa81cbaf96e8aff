/*
 * Tests writing ObjectNode trees back to form text. Each layout case puts one property P into a
 * fixed form through written and compares the result with the expected lines wrapped by wrap. It
 * then parses the text again and expects an equal value, so writer and parser must agree. Float
 * cases check that formatFloat gives the expected text and that it reads back to the same number
 * and float type. One last test covers the nesting indentation and objects without a name.
 */
#include "TestComponents.h"

#include "platform/streaming/FormParser.h"
#include "platform/streaming/FormWriter.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;
using streamtest::formLines;

namespace {

// A form holding one object with the given property.
QString written(const QString &name, const Value &value)
{
    ObjectNode root;
    root.name = "Form1";
    root.className = "TForm";
    ObjectNode child;
    child.name = "Dev1";
    child.className = "TDevice";
    // The third field is the property's line number, set to 0 here because the tree is built in
    // code.
    child.properties.push_back({name, value, 0});
    root.children.push_back(child);
    return writeFormText(root);
}

QString wrap(const QStringList &propertyLines)
{
    // The case lines carry their own four-space indent, because property P sits two levels deep.
    QStringList all{"object Form1: TForm", "  object Dev1: TDevice"};
    all += propertyLines;
    all += QStringList{"  end", "end"};
    return formLines(all);
}

struct LayoutCase
{
    const char *what;
    Value value;
    QStringList expected;
};

class Layout : public ::testing::TestWithParam<LayoutCase>
{};

TEST_P(Layout, WritesAndReadsBack)
{
    const QString text = written("P", GetParam().value);
    EXPECT_EQ(text, wrap(GetParam().expected)) << GetParam().what;
    const ObjectNode back = parseFormText(text);
    ASSERT_EQ(back.children.size(), 1u);
    ASSERT_EQ(back.children[0].properties.size(), 1u);
    // Parsing the written text must give back the original value, not just text that looks equal.
    EXPECT_EQ(back.children[0].properties[0].value, GetParam().value) << GetParam().what;
}

// 64 characters is the longest string piece that stays on the property's own line.
const QString x64(64, u'x');

// Quotes are doubled, and non-printing or non-ASCII characters become decimal #codes. An emoji
// becomes its two UTF-16 units, #55357#56832. A string over 64 characters moves to continuation
// lines indented two more, with pieces joined by " +". A #code counts as one character, so 63 x's
// plus #13 fill the first piece. List elements go one per line, and a long element gets an empty
// first line. Binary data is written as upper-case hex, 32 bytes per line, with the brace closing
// on the last line.
INSTANTIATE_TEST_SUITE_P(
    Values,
    Layout,
    ::testing::Values(
        LayoutCase{"integer", Value::ofInteger(-12), {"    P = -12"}},
        LayoutCase{"quote and code",
                   Value::ofString(QString::fromUtf8("It's 5°C")),
                   {"    P = 'It''s 5'#176'C'"}},
        LayoutCase{"control characters", Value::ofString("a\r\nb\t"), {"    P = 'a'#13#10'b'#9"}},
        LayoutCase{"surrogate pair",
                   Value::ofString(QString::fromUtf8("\xF0\x9F\x98\x80")),
                   {"    P = #55357#56832"}},
        LayoutCase{"exactly 64 characters", Value::ofString(x64), {"    P = '" + x64 + "'"}},
        LayoutCase{"65 characters",
                   Value::ofString(x64 + "y"),
                   {"    P = ", "      '" + x64 + "' +", "      'y'"}},
        LayoutCase{"codes count as characters",
                   Value::ofString(QString(63, u'x') + "\r\nz"),
                   {"    P = ", "      '" + QString(63, u'x') + "'#13 +", "      #10'z'"}},
        LayoutCase{"set", Value::ofSet({"opRead", "opLog"}), {"    P = [opRead, opLog]"}},
        LayoutCase{"empty set", Value::ofSet({}), {"    P = []"}},
        LayoutCase{"string list",
                   Value::ofList({Value::ofString("Visible=False"), Value::ofString("")}),
                   {"    P = (", "      'Visible=False'", "      '')"}},
        LayoutCase{"long line in a list",
                   Value::ofList({Value::ofString(x64 + "y")}),
                   {"    P = (", "      ", "        '" + x64 + "' +", "        'y')"}},
        LayoutCase{"empty collection", Value::ofCollection({}), {"    P = <>"}},
        LayoutCase{"collection",
                   Value::ofCollection({CollectionItemNode{{{"Name", Value::ofString("G1"), 0}}, 0},
                                        CollectionItemNode{}}),
                   {"    P = <",
                    "      item",
                    "        Name = 'G1'",
                    "      end",
                    "      item",
                    "      end>"}},
        LayoutCase{"binary",
                   Value::ofBinary(QByteArray(33, '\xab')),
                   {"    P = {", "      " + QString("AB").repeated(32), "      AB}"}}),
    quenvaris::testing::CaseNameOf());

struct FloatCase
{
    double value;
    Value::FloatType type;
    const char *text;
};

class FloatText : public ::testing::TestWithParam<FloatCase>
{};

TEST_P(FloatText, IsShortestWithAPointAndReadsBackExactly)
{
    const FloatCase &c = GetParam();
    // The text must match exactly, not just read back to the same number.
    EXPECT_EQ(formatFloat(c.value, c.type), QString::fromLatin1(c.text));
    const Value back = parseFormText("object A: TA\r\n  P = " + formatFloat(c.value, c.type)
                                     + "\r\nend")
                           .properties[0]
                           .value;
    EXPECT_EQ(back.kind, Value::Kind::Float);
    EXPECT_EQ(back.floatType, c.type);
    // Single is compared after narrowing to float. "0.1s" reads back as the double 0.1, which
    // differs from double(0.1f) but gives the same float.
    if (c.type == Value::FloatType::Single)
        EXPECT_EQ(float(back.number), float(c.value));
    else
        EXPECT_EQ(back.number, c.value);
}

using FT = Value::FloatType;

// Each case is the shortest text that reads back exactly. It always has a point ("2.0", "1.0E20").
// The sum 0.1+0.2 needs 17 digits. The type suffixes are written in lower case, although the
// parser also accepts "D".
INSTANTIATE_TEST_SUITE_P(Numbers,
                         FloatText,
                         ::testing::Values(FloatCase{1.5, FT::Plain, "1.5"},
                                           FloatCase{2, FT::Plain, "2.0"},
                                           FloatCase{-0.1, FT::Plain, "-0.1"},
                                           FloatCase{1e20, FT::Plain, "1.0E20"},
                                           FloatCase{-1.5e-7, FT::Plain, "-1.5E-7"},
                                           FloatCase{0.1 + 0.2, FT::Plain, "0.30000000000000004"},
                                           FloatCase{double(0.1f), FT::Single, "0.1s"},
                                           FloatCase{12.3457, FT::Currency, "12.3457c"},
                                           FloatCase{45352.5, FT::Date, "45352.5d"}),
                         [](const auto &info) {
                             return quenvaris::testing::caseName(info.param.text);
                         });

TEST(FormWriter, NestsObjectsTwoSpacesPerLevelAndWritesUnnamedObjects)
{
    ObjectNode root;
    root.name = "Form2";
    root.className = "TForm";
    ObjectNode panel;
    panel.name = "Panel1";
    panel.className = "TPanel";
    ObjectNode label;
    label.className = "TLabel";
    label.properties.push_back({"Left", Value::ofInteger(8), 0});
    panel.children.push_back(label);
    root.children.push_back(panel);
    // The label has no name, so its header is just "object TLabel". Each nesting level adds two
    // spaces.
    EXPECT_EQ(writeFormText(root), formLines({"object Form2: TForm", "  object Panel1: TPanel",
                                          "    object TLabel", "      Left = 8", "    end",
                                          "  end", "end"}));
    // The written text parses back to a tree equal to the one built in code.
    EXPECT_EQ(parseFormText(writeFormText(root)), root);
}

} // namespace
