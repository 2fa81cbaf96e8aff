/*
 * Tests decodeText and encodeText. Decoding drops a UTF-8 BOM, reads UTF-16 after its BOM, takes
 * input that is valid UTF-8 throughout as UTF-8, and otherwise reads every byte as 1252. Encoding
 * writes UTF-8 without a BOM, with each line break as CRLF.
 */
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform;

namespace {

struct DecodeCase
{
    const char *what;
    QByteArray bytes;
    QString text;
};

// Names each case by its label in gtest output.
void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.what; }

class DecodeText : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeText, GivesTheText)
{
    EXPECT_EQ(decodeText(GetParam().bytes), GetParam().text);
}

// This text appears below both as UTF-8 bytes and as 1252 bytes, and both must decode to it.
const QString umlauts = QString::fromUtf8("Größe €");

// A single invalid sequence sends the whole file to 1252, even its valid UTF-8 parts. Overlong,
// surrogate and truncated sequences count as invalid, and 1252 bytes without a defined character
// keep their value as the code point.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DecodeText,
    ::testing::Values(
        DecodeCase{"empty", QByteArray(), QString()},
        DecodeCase{"ascii", "begin\r\nend.", "begin\r\nend."},
        DecodeCase{"utf-8 without bom", umlauts.toUtf8(), umlauts},
        DecodeCase{"utf-8 bom is dropped", "\xEF\xBB\xBF" + umlauts.toUtf8(), umlauts},
        DecodeCase{"only a utf-8 bom", "\xEF\xBB\xBF", QString()},
        DecodeCase{"utf-16 le bom",
                   QByteArray("\xFF\xFE" "G\0" "\xF6\0" "\xAC\x20", 8),
                   QString::fromUtf8("Gö€")},
        DecodeCase{"utf-16 be bom",
                   QByteArray("\xFE\xFF" "\0G" "\0\xF6" "\x20\xAC", 8),
                   QString::fromUtf8("Gö€")},
        DecodeCase{"utf-16 surrogate pair", QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6),
                   QString::fromUtf8("\xF0\x9F\x98\x80")},
        DecodeCase{"1252 umlaut", "Gr\xF6\xDF" "e \x80", umlauts},
        DecodeCase{"1252 quotes", "\x84" "a\x93 \x96 b\x85", QString::fromUtf8("„a“ – b…")},
        DecodeCase{"1252 undefined byte keeps its value", "x\x81y\x9Dz",
                   QString::fromUtf8("x\u0081y\u009Dz")},
        DecodeCase{"one invalid byte turns the whole file to 1252",
                   "\xC3\xA4 " "\xE4", QString::fromUtf8("Ã¤ ä")},
        DecodeCase{"overlong utf-8 is not utf-8", "\xC0\xAF", QString::fromUtf8("À¯")},
        DecodeCase{"utf-8 of a surrogate is not utf-8", "\xED\xA0\x80",
                   QString::fromUtf8("í\u00A0€")},
        DecodeCase{"truncated utf-8 at the end is not utf-8", "ab\xE2\x82",
                   QString::fromUtf8("abâ‚")},
        DecodeCase{"bom-like 1252 text without full utf-8 bom", "\xEF\xBB" "x",
                   QString::fromUtf8("ï»x")},
        DecodeCase{"line breaks kept", "a\nb\rc\r\n", "a\nb\rc\r\n"}));

struct LineBreakCase
{
    QString text;
    QByteArray bytes;
};

// Spells CR and LF out so the line-break cases read clearly in gtest output.
void PrintTo(const LineBreakCase &c, std::ostream *os)
{
    *os << '"';
    for (const QChar ch : c.text) {
        if (ch == u'\r')
            *os << "CR";
        else if (ch == u'\n')
            *os << "LF";
        else
            *os << QString(ch).toStdString();
    }
    *os << '"';
}

class EncodeText : public ::testing::TestWithParam<LineBreakCase>
{
};

TEST_P(EncodeText, WritesCrLfUtf8WithoutBom)
{
    EXPECT_EQ(encodeText(GetParam().text), GetParam().bytes);
}

// Each lone CR, lone LF or CRLF becomes one CRLF. For example, "\r\r\n\n\r" splits as CR, CRLF,
// LF, CR and gives four CRLFs.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, EncodeText,
    ::testing::Values(LineBreakCase{"", ""},
                      LineBreakCase{"a", "a"},
                      LineBreakCase{"a\nb", "a\r\nb"},
                      LineBreakCase{"a\rb", "a\r\nb"},
                      LineBreakCase{"a\r\nb", "a\r\nb"},
                      LineBreakCase{"\n\n", "\r\n\r\n"},
                      LineBreakCase{"\r\r\n\n\r", "\r\n\r\n\r\n\r\n"},
                      LineBreakCase{"end\r", "end\r\n"},
                      LineBreakCase{QString::fromUtf8("ä\n"), "\xC3\xA4\r\n"}));

TEST(TextCodec, RoundTripOfEncodedTextIsTheCrLfText)
{
    const QString text = QString::fromUtf8("unit Unit1;\n{ Größe € „x“ }\rend.\n");
    // The expected text is the CRLF form, not the input, because encoding rewrites every break.
    EXPECT_EQ(decodeText(encodeText(text)), withCrLfLineBreaks(text));
}

TEST(TextCodec, BomReadFileIsWrittenBackWithoutBom)
{
    const QByteArray withBom = "\xEF\xBB\xBF" "x\r\n";
    // The BOM dropped on read is not written back.
    EXPECT_EQ(encodeText(decodeText(withBom)), QByteArray("x\r\n"));
}

} // namespace
