/*
 * Checks the text formatting library against tables of expected strings: float output, a
 * printf-like format with index, width and precision, float patterns with sections and quoted
 * literals, and date-times stored as day counts with a time fraction. Bad format strings or
 * arguments and invalid dates must throw ScriptException.
 */
#include "platform/script/library/TextFormat.h"
#include "platform/script/run/Value.h"
#include "platform/script/syntax/ScriptError.h"

#include <gtest/gtest.h>

using namespace quenvaris::platform::script;

// Keeps at most 15 significant digits and drops trailing zeros. 1/3 gives fifteen threes. Large
// and tiny values switch to an exponent without a plus sign or padding, yet 0.0001 stays plain.
TEST(TextFormat, FloatsShowFifteenSignificantDigitsWithAPoint)
{
    const std::pair<double, const char *> table[] = {
        {2.5, "2.5"},       {5.0, "5"},
        {-0.125, "-0.125"}, {1.0 / 3, "0.333333333333333"},
        {1e20, "1E20"},     {1.5e-5, "1.5E-5"},
        {0.0001, "0.0001"}, {123456789012345.0, "123456789012345"},
    };
    for (const auto &[value, text] : table)
        EXPECT_EQ(floatToText(value), QLatin1String(text)) << text;
}

// %.3d pads with zeros to three digits and %n adds thousands separators with two decimals. %x
// shows a negative value as 32-bit two's complement unless it needs more bits, as with -1 shifted
// left by 40. %e uses 15 significant digits and a three-digit exponent. %1:s picks an argument by
// index, and %* takes the width from the next argument.
TEST(TextFormat, FormatFollowsTheDialectsSpecifiers)
{
    struct Case
    {
        const char *format;
        std::vector<Value> args;
        const char *expected;
    };
    const Case table[] = {
        {"%d|%5d|%-5d|%.3d", {Value(7), Value(7), Value(7), Value(7)}, "7|    7|7    |007"},
        {"%s and %s", {Value("a"), Value(2)}, "a and 2"},
        {"%.2f %f", {Value(3.14159), Value(2)}, "3.14 2.00"},
        {"%n", {Value(1234567.891)}, "1,234,567.89"},
        {"%x %4x", {Value(255), Value(10)}, "FF    A"},
        {"%x|%.8x|%x", {Value(-1), Value(-2), Value(qint64(-1) << 40)},
         "FFFFFFFF|FFFFFFFE|FFFFFF0000000000"},
        {"%e", {Value(1234.5)}, "1.23450000000000E+003"},
        {"100%%", {}, "100%"},
        {"%1:s %0:s", {Value("a"), Value("b")}, "b a"},
        {"%*d", {Value(4), Value(9)}, "   9"},
    };
    for (const Case &c : table)
        EXPECT_EQ(formatText(QLatin1String(c.format), c.args), QLatin1String(c.expected))
            << c.format;
}

// A text given to %d, too few arguments, a lone trailing % and an unknown specifier each throw
// instead of producing text.
TEST(TextFormat, FormatRejectsMissingOrMismatchedArguments)
{
    const std::vector<Value> text{Value("x")};
    EXPECT_THROW(formatText(QStringLiteral("%d"), text), ScriptException);
    EXPECT_THROW(formatText(QStringLiteral("%d %d"), {}), ScriptException);
    EXPECT_THROW(formatText(QStringLiteral("%"), {}), ScriptException);
    EXPECT_THROW(formatText(QStringLiteral("%q"), text), ScriptException);
}

// In the section case the negative section prints without its own sign, and 1.25 rounds up to 1.3.
// The zero section applies when the value rounds to zero in the first section: 0.01 shows as 0.0,
// so the result is zero. 9.996 rounds to 10.00 and is normalised to 1.00E+01. An empty pattern
// falls back to the general float text.
TEST(TextFormat, FormatFloatPatterns)
{
    const std::tuple<const char *, double, const char *> table[] = {
        {"0.00", 3.14159, "3.14"},
        {"0.00", -2.5, "-2.50"},
        {"#,##0.0", 1234567.89, "1,234,567.9"},
        {"0.##", 2.5, "2.5"},
        {"0.##", 2.0, "2"},
        {"000", 7, "007"},
        {"#.##", 0.5, ".5"},
        {"Total: 0.0 V", 12.34, "Total: 12.3 V"},
        {"0.0;(0.0)", -1.25, "(1.3)"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E+00", 0.000123, "1.23E-04"},
        {"0.00e-0", 12345, "1.23e4"},
        {"00.0E+0", 12345, "12.3E+3"},
        {"0.00E+00", 9.996, "1.00E+01"},
        {"0.00E+00", -12345, "-1.23E+04"},
        {"0.0;-0.0;'zero'", 0, "zero"},
        {"0.0;-0.0;'zero'", 0.01, "zero"},
        {"0.0;-0.0;\"nil\"", -2, "-2.0"},
        {"0.00 'kg'", 2.5, "2.50 kg"},
        {"'#'0", 5, "#5"},
        {"", 2.5, "2.5"},
    };
    for (const auto &[format, value, expected] : table)
        EXPECT_EQ(formatFloatText(QLatin1String(format), value), QLatin1String(expected))
            << format;
}

// The whole part counts days from day zero and the fraction is the time of day, so noon two days
// later encodes as 2.5. After an hour field, mm means minutes. Inside the format, quoted text is
// copied as it stands. A day past the end of the month throws.
TEST(TextFormat, DateTimesCountDaysSince1899)
{
    EXPECT_DOUBLE_EQ(encodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(encodeDateTime(1900, 1, 1, 12, 0, 0, 0), 2.5);
    const double t = encodeDateTime(2024, 3, 9, 14, 5, 7, 250);
    const std::pair<const char *, const char *> table[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-09 14:05:07.250"},
        {"d/m/yy", "9/3/24"},
        {"hh:mm", "14:05"},
        {"dddd d mmmm", "Saturday 9 March"},
        {"ddd mmm", "Sat Mar"},
        {"h:n:s am/pm", "2:5:7 pm"},
        {"'at' hh \"o'clock\"", "at 14 o'clock"},
        {"c", "09/03/2024 14:05:07"},
    };
    for (const auto &[format, expected] : table)
        EXPECT_EQ(formatDateTimeText(QLatin1String(format), t), QLatin1String(expected)) << format;
    EXPECT_THROW(encodeDateTime(2024, 2, 30, 0, 0, 0, 0), ScriptException);
}
