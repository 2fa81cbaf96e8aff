/*
 * Checks that decodeWindows1252 turns each byte into exactly one character. Bytes 0x80 to 0x9F
 * take the Windows-1252 typographic characters, and the five codes in that range with no character
 * keep their C1 control point. Every other byte keeps its Latin-1 code point.
 */
#include "platform/text/Windows1252.h"

#include <gtest/gtest.h>

using quenvaris::platform::decodeWindows1252;

TEST(Windows1252, HighControlRangeMapsToTypographicCharacters)
{
    QByteArray bytes;
    for (int b = 0x80; b <= 0x9F; ++b)
        bytes.append(char(b));
    const QString expected = QString::fromUtf8(
        "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    // Checks the expected literal itself: one character for each of the 32 bytes from 0x80 to
    // 0x9F. A miscounted literal then fails here rather than in the decoding comparison.
    ASSERT_EQ(expected.size(), 32);
    EXPECT_EQ(decodeWindows1252(bytes), expected);
}

TEST(Windows1252, EveryOtherByteIsItsLatin1CodePoint)
{
    for (int b = 0; b <= 0xFF; ++b) {
        if (b >= 0x80 && b <= 0x9F)
            continue;
        const QByteArray bytes(1, char(b));
        EXPECT_EQ(decodeWindows1252(bytes), QString(QChar(b))) << "byte " << b;
    }
}

TEST(Windows1252, KeepsZeroBytesAndLength)
{
    // The explicit length keeps the zero byte, so decoding must not stop at it. The expected text
    // is five UTF-8 bytes because ä takes two, and those bytes make the same four characters.
    const QByteArray bytes("a\0b\xE4", 4);
    EXPECT_EQ(decodeWindows1252(bytes), QString::fromUtf8("a\0b\u00e4", 5));
}
