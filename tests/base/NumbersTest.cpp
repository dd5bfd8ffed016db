/*
 * Checks the number helpers against tables of inputs and expected results. Parsing stops at the
 * first character that cannot continue a decimal number. Rounding goes half to even and saturates
 * at the bounds of the integer type. Formatting leaves a sign column before non-negative values.
 */
#include "base/Numbers.h"

#include <gtest/gtest.h>

TEST(Numbers, ReadNumberTakesTheLeadingDecimalNumber)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"800", 800}, {" 800", 800}, {"2.5", 2.5}, {"-3", -3}, {"+4", 4},  {"12abc", 12},       {"abc", 0},
        {"", 0},      {".5", 0.5},   {"1.", 1},    {"-", 0},   {"1 2", 1}, {"  -7.25x", -7.25}, {"1e3", 1},
    };
    // Exponents are not read, so "1e3" gives 1, and text that starts with no digits gives 0.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Numbers, RoundingIsHalfToEvenAndClamped)
{
    struct Case {
        double value;
        qint16 result;
    } cases[] = {
        {2.5, 2},  {3.5, 4},         {-2.5, -2},     {0.5, 0},         {1.5, 2},       {2.4999, 2},
        {2.51, 3}, {32767.4, 32767}, {40000, 32767}, {-40000, -32768}, {1e300, 32767}, {-1e300, -32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt16(c.value), c.result) << c.value;
    // 3e10 is past the 32-bit range, so the result saturates at its maximum instead of wrapping.
    EXPECT_EQ(RoundToInt32(3e10), 2147483647);
    EXPECT_EQ(NumberToInt16(QStringLiteral("99999")), 32767);
    EXPECT_EQ(NumberToInt16(QStringLiteral("2.5")), 2);
    EXPECT_EQ(NumberToInt16(QStringLiteral("abc")), 0);
    // A 1 followed by 400 zeros is beyond the range of a double, yet the text conversion still
    // clamps to the type's bounds, with or without a sign and trailing junk.
    const QString digits400 = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    EXPECT_EQ(NumberToInt16(digits400), 32767);
    EXPECT_EQ(NumberToInt16(QLatin1Char('-') + digits400 + QStringLiteral("x")), -32768);
    EXPECT_EQ(NumberToInt32(digits400), 2147483647);
    // Four hundred zeros after the point before the 7 still read as a tiny positive number, which
    // rounds to 0.
    EXPECT_EQ(NumberToInt16(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QLatin1Char('7')), 0);
}

TEST(Numbers, StrPutsABlankBeforeNonNegativeNumbers)
{
    // The sign column shows as a blank for zero and positive values and as the minus sign
    // otherwise.
    EXPECT_EQ(StrNumber(800), QStringLiteral(" 800"));
    EXPECT_EQ(StrNumber(0), QStringLiteral(" 0"));
    EXPECT_EQ(StrNumber(-5), QStringLiteral("-5"));
}
