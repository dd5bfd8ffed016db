// Page setup without its dialog: the margin text form, typed margins in inches, millimetres
// and centimetres, and what applying does to the song.
#include "app/PageSetup.h"

#include "song/Song.h"

#include <gtest/gtest.h>

// A margin in twips is shown in inches at 1440 twips to the inch, to two decimals. So 800 is
// 0.555… and shows as 0.56, and 3999 is 2.777… and shows as 2.78.
TEST(PageSetup, MarginTextHasTwoDecimalsAndTheUnit)
{
    const struct {
        double Twips;
        const char* Text;
    } cases[] = {
        {800, "0.56 inch."},  {1080, "0.75 inch."}, {1440, "1.00 inch."},   {374, "0.26 inch."},
        {3999, "2.78 inch."}, {0, "0.00 inch."},    {14400, "10.00 inch."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarginText(c.Twips), QString::fromLatin1(c.Text)) << c.Twips;
}

// Only a leading number counts, and leading blanks are allowed. A comma reads as the decimal
// point, and the reading stops at the next character that is not part of the number, so "1,2,3" is
// 1.2. Text before the number, as in "inch 2", gives 0.
TEST(PageSetup, ParseInchesReadsTheLeadingNumberWithACommaAsPoint)
{
    const struct {
        const char* Text;
        double Inches;
    } cases[] = {
        {"1,25 inch.", 1.25}, {"1.25 inch.", 1.25}, {"0,75", 0.75}, {"abc", 0},     {"", 0},
        {"  2", 2},           {"-1", -1},           {"3", 3},       {"1,2,3", 1.2}, {"inch 2", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseInches(QString::fromLatin1(c.Text)), c.Inches) << c.Text;
}

// 0.26 inch (374 twips) passes but 0.25 (360) fails, and 1.5 inch passes but 3 fails. A margin
// that fails keeps the text as typed. Millimetres convert at 1440 / 25.4 twips each and round: 20
// mm is 1133.9, so 1134, and 2.5 cm is 1417.3, so 1417. 99999 inches stops at 32767 twips.
TEST(PageSetup, TypedMarginsAreCheckedAndRewrittenInInches)
{
    const struct {
        const char* Typed;
        bool Valid;
        int Twips;
        const char* Shown;
    } cases[] = {
        {"0,75", true, 1080, "0.75 inch."},
        {"1", true, 1440, "1.00 inch."},
        {"0.26", true, 374, "0.26 inch."},
        {"0.25", false, 360, "0.25"}, // 360 is below the minimum
        {"3", false, 4320, "3"},
        {"abc", false, 0, "abc"},
        {"-1", false, -1440, "-1"},
        {"99999", false, 32767, "99999"}, // clamped, not wrapped
        {"20 mm", true, 1134, "0.79 inch."},
        {"2 cm", true, 1134, "0.79 inch."},
        {"2,5cm", true, 1417, "0.98 inch."},
        {"20 MM", true, 1134, "0.79 inch."},
        {"5 mm", false, 283, "5 mm"},
        {"1.50 inch.", true, 2160, "1.50 inch."},
    };
    for (const auto& c : cases) {
        const TypedMargin m = ReadTypedMargin(QString::fromLatin1(c.Typed));
        EXPECT_EQ(m.Valid, c.Valid) << c.Typed;
        EXPECT_EQ(m.Twips, c.Twips) << c.Typed;
        EXPECT_EQ(m.Text, QString::fromLatin1(c.Shown)) << c.Typed;
    }
}

TEST(PageSetup, ApplyMarksTheSongModifiedOnlyWhenAValueChanged)
{
    Song song;
    song.Modified = false;
    // With true as the second argument, ColorPrinting comes back set. Apply reports a change, and
    // marks the song modified, only when some value differs from the song.
    PageSetupValues v = PageSetupOf(song, true);
    EXPECT_TRUE(v.ColorPrinting);
    EXPECT_FALSE(ApplyPageSetup(song, v));
    EXPECT_FALSE(song.Modified);

    v.MarginLeft = 1080;
    v.Orientation = 2;
    EXPECT_TRUE(ApplyPageSetup(song, v));
    EXPECT_TRUE(song.Modified);
    EXPECT_EQ(song.MarginLeft, 1080);
    EXPECT_EQ(song.PrintOrientation, 2);
    EXPECT_EQ(PageSetupOf(song, false).Orientation, 2);
}
