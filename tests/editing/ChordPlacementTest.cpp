/*
 * Checks the chord editing helpers on a Song: inserting and dragging ChordMarks within a lyric
 * line, finding which marks a page range shows, building and placing the recent-chords popup, and
 * inserting directive lines. Line and mark numbers passed in and returned count from 1, and the
 * calls that change a Song set Modified. Dragging snaps a label to a character boundary found from
 * measured widths. It pads the lyric with blanks when the drop lands past its end and keeps the
 * marks sorted by position.
 */
#include "editing/ChordPlacement.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace ChordPlacement;

namespace {

// Builds a lyric line by default; the type argument makes comment or tablature lines for the page
// tests.
SongLine Lyric(const QString& text, const QList<ChordMark>& marks = {}, int type = LtLyric)
{
    SongLine line;
    line.LineType = quint8(type);
    line.Text = text;
    line.Chords = marks;
    return line;
}

QList<qint16> Positions(const SongLine& line)
{
    QList<qint16> p;
    for (const ChordMark& m : line.Chords)
        p << m.Position;
    return p;
}

} // namespace

TEST(InsertChord, GoesAfterMarksAtTheCaret)
{
    Song song;
    song.Lines = {Lyric("Hello world", {{"C", 0}, {"G", 6}, {"D", 6}, {"E", 9}})};
    // The caret at 6 already holds G and D, so Am goes after both and comes back as the fourth
    // mark. It is also recorded as the newest of LastChords.
    EXPECT_EQ(InsertChord(song, 1, 6, "Am"), 4);
    QStringList order;
    for (const ChordMark& m : song.Lines[0].Chords)
        order << m.Chord;
    EXPECT_EQ(order, QStringList({"C", "G", "D", "Am", "E"}));
    EXPECT_EQ(Positions(song.Lines[0]), QList<qint16>({0, 6, 6, 6, 9}));
    EXPECT_EQ(song.LastChords.last(), "Am");
    EXPECT_TRUE(song.Modified);

    Song empty;
    empty.Lines = {Lyric("")};
    EXPECT_EQ(InsertChord(empty, 1, 0, "'Intro"), 1);
    EXPECT_EQ(empty.Lines[0].Chords, QList<ChordMark>({{"'Intro", 0}}));
}

TEST(DropChord, SnapsToTheFirstBoundaryThatReachesTheLabel)
{
    // Every character 100 twips wide; the text starts at 600.
    const auto width = [](int j) { return 100.0 * j; };
    // Boundary j lies at 600 + 100j, and the result is the first boundary at or right of the
    // label. So 601 and 700 both give 1, 1549 gives 10, and nothing goes past 10 + 100 = 110.
    struct Case {
        double LabelLeft;
        int Expected;
    } cases[] = {
        {-5000, 0},
        {600, 0},
        {601, 1},
        {700, 1},
        {1549, 10},
        {2000, 14},
        // Past the 100 blanks the drop stops at their end.
        {600 + 100 * 110, 110},
        {1e7, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.LabelLeft);
        EXPECT_EQ(DropPosition(10, width, 600, c.LabelLeft), c.Expected);
    }
}

TEST(DropChord, LengthensWithTheBlanksItNeedsAndKeepsOrder)
{
    Song song;
    // Moving G from 5 to 14 pads the text with four blanks and sorts it behind D, so it comes back
    // as mark 3.
    song.Lines = {Lyric("0123456789", {{"C", 0}, {"G", 5}, {"D", 8}})};
    // Past the end of a ten-character lyric, to the boundary after character 14.
    EXPECT_EQ(DropChord(song, 1, 2, 14), 3);
    EXPECT_EQ(song.Lines[0].Text, "0123456789    ");
    EXPECT_EQ(Positions(song.Lines[0]), QList<qint16>({0, 8, 14}));
    EXPECT_EQ(song.Lines[0].Chords[2].Chord, "G");
    // Left past another chord: the marks reorder.
    EXPECT_EQ(DropChord(song, 1, 3, 1), 2);
    EXPECT_EQ(Positions(song.Lines[0]), QList<qint16>({0, 1, 8}));
    EXPECT_EQ(song.Lines[0].Chords[1].Chord, "G");
    // Moving back in takes the blanks it needed along.
    EXPECT_EQ(song.Lines[0].Text, "0123456789");
    EXPECT_TRUE(song.Modified);
    // Blanks another chord still stands on stay, up to it; blanks typed after the lyric
    // stay when the chord moved stood within the lyric.
    song.Lines = {Lyric("ab", {{"C", 0}, {"G", 4}, {"D", 6}})};
    song.Lines[0].Text = "ab    ";
    DropChord(song, 1, 3, 1);
    EXPECT_EQ(song.Lines[0].Text, "ab  ");
    song.Lines = {Lyric("ab  ", {{"C", 0}})};
    DropChord(song, 1, 1, 1);
    EXPECT_EQ(song.Lines[0].Text, "ab  ");
}

TEST(DropChord, TwoThousandChordsOnOneLine)
{
    Song song;
    SongLine line = Lyric(QString(2000, QLatin1Char('a')));
    for (int k = 0; k < 2000; ++k)
        line.Chords.append({"C", qint16(k)});
    song.Lines = {line};
    // The last of 2000 marks, dropped at 0, goes after the mark already there, as InsertChord
    // does; the others keep their positions.
    EXPECT_EQ(DropChord(song, 1, 2000, 0), 2);
    EXPECT_EQ(song.Lines[0].Chords[0].Position, 0);
    EXPECT_EQ(song.Lines[0].Chords[1].Position, 0);
    EXPECT_EQ(song.Lines[0].Chords[2].Position, 1);
}

TEST(PageLabelMarks, OnlyTheMarksThePageShows)
{
    Song song;
    song.Lines = {
        Lyric("one", {{"C", 0}}),           Lyric("a comment with a chord", {{"G", 2}}, LtComment),
        Lyric("two", {{"D", 0}, {"E", 2}}), Lyric("Start of Tab", {}, LtStartTab),
        Lyric("e|--3--|", {{"F", 1}}),      Lyric("End of Tab", {}, LtEndTab),
        Lyric("three", {{"A", 1}}),
    };
    using M = LabelMark;
    EXPECT_EQ(PageLabelMarks(song, 1, 7), QList<M>({{1, 1}, {3, 1}, {3, 2}, {7, 1}}));
    EXPECT_EQ(PageLabelMarks(song, 3, 6), QList<M>({{3, 1}, {3, 2}}));
    // A tablature section that starts above the page still hides its chords.
    EXPECT_EQ(PageLabelMarks(song, 5, 7), QList<M>({{7, 1}}));
    EXPECT_EQ(PageLabelMarks(song, 1, 99).size(), 4);
}

TEST(ChordPopup, NewestFifteenFirst)
{
    QStringList last;
    for (int k = 1; k <= 20; ++k)
        last << QStringLiteral("C%1").arg(k);
    // LastChords grows at its end, so its last item is the newest; the popup takes at most
    // fifteen, newest first.
    const QStringList shown = PopupChords(last);
    ASSERT_EQ(shown.size(), 15);
    EXPECT_EQ(shown.first(), "C20");
    EXPECT_EQ(shown.last(), "C6");
    EXPECT_EQ(PopupChords({"A", "B"}), QStringList({"B", "A"}));
    EXPECT_TRUE(PopupChords({}).isEmpty());
}

TEST(ChordPopup, StaysOnTheScreen)
{
    const QRect screen(0, 0, 19200, 14400); // 1280 x 960 pixels
    // w is the width with the default label width. Passing a label width of 2000 makes it 2000 +
    // 480 = 2480.
    const int w = 1575;
    // Height is 680 plus 255 for the first label and 240 for each further one, so 3 labels give
    // 1415 and 15 give 4295. A popup crossing the foot moves up to end 500 above it, one crossing
    // the right edge moves left, and negative corners clamp to 0.
    struct Case {
        const char* Name;
        int X, Y, Labels;
        QRect Expected;
    } cases[] = {
        {"in the middle", 5000, 3000, 3, QRect(5000, 3000, w, 480 + 480 + 255 + 200)},
        {"no chords", 5000, 3000, 0, QRect(5000, 3000, w, 680)},
        {"top left corner", 0, 0, 15, QRect(0, 0, w, 480 + 240 * 14 + 455)},
        {"bottom: moves up, 500 above the foot", 100, 14399, 15, QRect(100, 14400 - 4295 - 500, w, 4295)},
        {"right edge: moves left", 19199, 100, 1, QRect(19200 - w, 100, w, 935)},
        {"bottom right corner", 19199, 14399, 1, QRect(19200 - w, 14400 - 935 - 500, w, 935)},
        {"off the screen to the left", -3000, -3000, 1, QRect(0, 0, w, 935)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PopupPlacement(c.X, c.Y, c.Labels, screen), c.Expected);
    }
    // Wider labels widen the popup, which still keeps inside the screen.
    EXPECT_EQ(PopupPlacement(19199, 100, 1, screen, 2000), QRect(19200 - 2480, 100, 2480, 935));
}

TEST(InsertDirective, TheMenuLines)
{
    const QList<DirectiveItem>& items = DirectiveItems();
    ASSERT_EQ(items.size(), 13);
    QStringList captions;
    for (const DirectiveItem& item : items)
        captions << item.Caption;
    // The ampersands mark each caption's keyboard accelerator letter.
    EXPECT_EQ(captions,
              QStringList({"&Comment", "St&art of Chorus", "&End of Chorus", "&Start of Tablature", "En&d of Tablature",
                           "Start of &Bridge", "End of Br&idge", "Start of Bl&ock (custom)", "End of B&lock",
                           "T&wo Column On", "Two Column O&ff", "Col&umn Break", "&New Page"}));
    EXPECT_EQ(items[12].LineType, LtNewPage);
    EXPECT_EQ(items[12].Text, "New Page");

    Song song;
    song.Lines = {Lyric("one", {{"C", 0}}), Lyric("two")};
    // Directives go in before the given line. The comment goes above "two", then Start of Chorus
    // above "one", which pushes the comment to third place. The comment item brings empty text,
    // while the chorus item brings its caption text.
    InsertDirective(song, 2, items[0]);
    InsertDirective(song, 1, items[1]);
    ASSERT_EQ(song.Lines.size(), 4);
    EXPECT_EQ(song.Lines[0], Lyric("Start of Chorus", {}, LtStartChorus));
    EXPECT_EQ(song.Lines[1].Text, "one");
    EXPECT_EQ(song.Lines[2], Lyric("", {}, LtComment));
    EXPECT_EQ(song.Lines[3].Text, "two");
    EXPECT_TRUE(song.Modified);
}
