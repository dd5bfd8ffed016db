// The song-to-markup layout: markup text, chord spacing by measured widths, used chords.

#include "PrintTestSupport.h"
#include "print/LineLayout.h"
#include "print/SongLayout.h"

#include <gtest/gtest.h>

// Runs show in their tag form when a comparison fails.
void PrintTo(const MarkupRun& run, std::ostream* os)
{
    *os << MarkupLineText({run}).toStdString() << " (value " << run.Value << ")";
}

namespace {

// Recorded metrics: a 10-point lyric character is 100 twips, an 8-point chord one 80.
struct MarkupFixture : ::testing::Test {
    PrintTables t;
    RecordingSurface measure;
    SongMarkup laid;

    // The markup in its tag form, a line each.
    QStringList Build(const Song& song)
    {
        laid = LayOutSong(t.Context(), measure, song);
        QStringList text;
        for (const MarkupLine& line : std::as_const(laid.Lines))
            text << MarkupLineText(line);
        return text;
    }
    QString Tag(const QString& style) const { return StyleTag(laid.Printed, style); }
};

TEST_F(MarkupFixture, StyleTagSpellsEveryFieldInOrder)
{
    Song song = MakeSong({});
    SetStyle(song, QStringLiteral("Lyric"), QStringLiteral("Arial"), 12, 255, true, false);
    laid = LayOutSong(t.Context(), measure, song);
    EXPECT_EQ(StyleTag(laid.Printed, QStringLiteral("Lyric")), "<FN:Arial><FC:255><FS:12><B></I>");
    EXPECT_EQ(StyleTag(laid.Printed, QStringLiteral("Chord")), "<FN:Arial><FC:255><FS:8></B><I>");
}

TEST_F(MarkupFixture, EmptySongGivesTitleSubtitleAndClosingLine)
{
    const QStringList m = Build(MakeSong({}, QString(), QString()));
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0], Tag("Title") + "<C><CR><LF>");
    EXPECT_EQ(m[1], Tag("SubTitle") + "<C><CR><LF>");
    EXPECT_EQ(m[2], Tag("Comment") + "<EOBLK>");
    EXPECT_EQ(laid.UsedChords.size(), 0);
}

TEST_F(MarkupFixture, ChordRowIsSpacedOverItsSyllables)
{
    const QStringList m = Build(MakeSong({QStringLiteral("[C]Hello t[G7]here")}));
    ASSERT_EQ(m.size(), 4);
    // G7 stands over "h" (7 characters in, 700 twips); the row "C " is 160 wide, so
    // (700 - 160) / 80 = 6 blanks go before it.
    const QString row = QStringLiteral("C ") + QString(6, ' ') + QStringLiteral("G7 ");
    EXPECT_EQ(m[2], Tag("Chord") + "<LF:0.75>" + Tag("Lyric") + "Hello there" + Tag("Chord") + "<CR></LF>" + row +
                        "<LF:0.75>" + Tag("Lyric") + "<CR><LF> ");
    EXPECT_EQ(m[1], Tag("SubTitle") + "<C>Sub<CR><LF>");
    EXPECT_EQ(laid.Title, "Title");
    EXPECT_EQ(laid.SubTitle, "Sub");
}

TEST_F(MarkupFixture, ChordRowsOfCrowdedChords)
{
    struct Case {
        const char* Line;
        int ChordSize;
        const char* Row;
    } cases[] = {
        {"[C][G]Hello", 8, "C G "},      // both at 0: no blanks before either
        {"Hel[C][G]lo", 8, "   C  G "},  // same position: one blank more
        {"[Am7]H[D]ello", 8, "Am7  D "}, // the row is already past the syllable
        {"He[Xyz]llo", 8, "  Xyz "},     // a text label is spaced like a chord
        {"Hello[C]", 8, "      C "},     // after the last character: 500 / 80
        {"Hel[C]lo", 20, " C "},         // 300 / 200: fractions of a blank dropped
    };
    for (const Case& c : cases) {
        Song song = MakeSong({QString::fromUtf8(c.Line)});
        SetStyle(song, QStringLiteral("Chord"), QStringLiteral("Arial"), c.ChordSize, 255);
        const QStringList m = Build(song);
        const qsizetype start = m[2].indexOf(QLatin1String("<CR></LF>")) + 9;
        const qsizetype end = m[2].indexOf(QLatin1String("<LF:0.75>"), start);
        EXPECT_EQ(m[2].mid(start, end - start), QString::fromUtf8(c.Row)) << c.Line;
    }
}

// Recorded metrics with one kerning pair, as real fonts have: a blank before "A" is 30 twips
// narrower than the two characters apart.
class KerningSurface : public RecordingSurface {
public:
    double TextWidth(const QString& text) override
    {
        return RecordingSurface::TextWidth(text) - 30.0 * text.count(QLatin1String(" A"));
    }
};

TEST(MarkupKerning, ChordRowIsMeasuredWholeAsItIsDrawn)
{
    struct Case {
        const char* Line;
        const char* Row;
    } cases[] = {
        // "C     Am " measures 9 * 80 - 30 = 690: (1100 - 690) / 80 = 5 blanks before G.
        // Adding its pieces up (720) would leave only 4.
        {"[C]abcde[Am]fghijk[G]lmnop", "C     Am      G "},
        // No kerned pair in the row: the same as adding the pieces, 4 blanks.
        {"[C]abcde[Dm]fghijk[G]lmnop", "C     Dm     G "},
        // The pair is a chord's own trailing blank and the next chord: "C A/E " is
        // 6 * 80 - 30 = 450, (700 - 450) / 80 = 3 blanks.
        {"[C]ab[A/E]cdefg[G]hij", "C A/E    G "},
    };
    for (const Case& c : cases) {
        PrintTables t;
        KerningSurface measure;
        const SongMarkup laid = LayOutSong(t.Context(), measure, MakeSong({QString::fromUtf8(c.Line)}));
        const QString line = MarkupLineText(laid.Lines.value(2));
        const qsizetype start = line.indexOf(QLatin1String("<CR></LF>")) + 9;
        const qsizetype end = line.indexOf(QLatin1String("<LF:0.75>"), start);
        EXPECT_EQ(line.mid(start, end - start).toStdString(), c.Row) << c.Line;
    }
}

// Counts the texts measured: a layout that measures the rest of a long line's chords again
// for every row it takes off grows with the square of the chords.
class CountingSurface : public RecordingSurface {
public:
    qint64 Measured = 0;
    double TextWidth(const QString& text) override
    {
        ++Measured;
        return RecordingSurface::TextWidth(text);
    }
};

TEST(MarkupCost, ManyChordsOnOneLineAreMeasuredInProportion)
{
    auto measured = [](int pairs) {
        PrintTables t;
        CountingSurface measure;
        // A lyric with its chords, and a line of chords alone: its rows all wrap.
        LayOutSong(
            t.Context(), measure,
            MakeSong({QStringLiteral("[C]a [G7]b ").repeated(pairs), QStringLiteral("[C][G7]").repeated(pairs)}));
        return measure.Measured;
    };
    const qint64 small = measured(1000), large = measured(4000);
    ASSERT_GT(small, 0);
    EXPECT_LT(large, 6 * small) << small << " texts measured for 4,000 chords, " << large << " for 16,000";
}

TEST_F(MarkupFixture, LabelsChordsAndNotation)
{
    t.Options.Notation = QStringLiteral("Do");
    const QStringList m = Build(MakeSong({QStringLiteral("[\'Intro][Xyz][Bb][F#7/C#]abcd")}));
    EXPECT_TRUE(m[2].contains(QLatin1String("Intro Xyz Sib Fa#7/Do# ")));
    ASSERT_EQ(laid.UsedChords.size(), 2);
    EXPECT_EQ(laid.UsedChords[0].Tone, 10);
    EXPECT_EQ(laid.UsedChords[1].Bass, 1);
}

TEST_F(MarkupFixture, UsedChordsAreDistinctByToneBassAndKind)
{
    Build(MakeSong({QStringLiteral("[C]a [C]b [C/E]c"), QStringLiteral("[A#]x [Bb]y [Bbm]z [CM]w")}));
    ASSERT_EQ(laid.UsedChords.size(), 4);
    EXPECT_EQ(ChordToText(laid.UsedChords[0], "C"), "C");
    EXPECT_EQ(ChordToText(laid.UsedChords[1], "C"), "C/E");
    EXPECT_EQ(ChordToText(laid.UsedChords[2], "C"), "A#"); // first spelling kept
    EXPECT_EQ(ChordToText(laid.UsedChords[3], "C"), "Bbm");
}

TEST_F(MarkupFixture, DirectiveLinesAndTabs)
{
    const QStringList m = Build(MakeSong(
        {QStringLiteral("{c:Slowly}"), QStringLiteral("{soc}"), QStringLiteral("{eoc}"), QStringLiteral("{sob}"),
         QStringLiteral("{eob}"), QStringLiteral("{soblk:Intro}"), QStringLiteral("{eoblk}"), QStringLiteral("{np}"),
         QStringLiteral("{cb}"), QStringLiteral("{tcon}"), QStringLiteral("{tcoff}"), QStringLiteral("{sot}"),
         QStringLiteral("e|--[C]-3-|"), QStringLiteral("{eot}")}));
    const QString c = Tag("Comment");
    const QStringList expected{c + "Slowly<CR><LF>",  c + "<SOC><CR><LF>", c + "<EOC><CR><LF>",
                               c + "<SOB><CR><LF>",   c + "<EOB><CR><LF>", c + "<SOBLK:Intro><CR><LF>",
                               c + "<EOBLK><CR><LF>", c + "<NP>",          c + "<CB>",
                               c + "<TCOn>",          c + "<TCOff>",       Tag("Tablature") + "e|---3-|<CR><LF> ",
                               c + "<EOBLK>"};
    EXPECT_EQ(m.mid(2), expected);
    EXPECT_EQ(laid.UsedChords.size(), 0) << "chords inside a tab are ignored";
}

TEST_F(MarkupFixture, HashLinesLeaveNothingWhateverTheirKind)
{
    Song song = MakeSong({QStringLiteral("  # a note [C]"), QStringLiteral("{c:# hidden}"), QStringLiteral("kept")});
    const QStringList m = Build(song);
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[2], Tag("Lyric") + "kept<CR><LF> ");
    EXPECT_EQ(laid.UsedChords.size(), 0);
}

TEST_F(MarkupFixture, LyricsOnlyAndChordsOnly)
{
    const Song song = MakeSong({QStringLiteral("[C]one   [G]two"), QStringLiteral("plain")});
    Build(song);
    struct Case {
        bool Lyrics, Chords;
        QString WithChords, Plain;
    } cases[] = {
        {true, false, Tag("Lyric") + "one   two<CR><LF> ", Tag("Lyric") + "plain<CR><LF> "},
        {false, true, Tag("Chord") + "C - G<CR><LF> ", QString()},
        {true, true, Tag("Chord") + "C - G<CR><LF> ", Tag("Lyric") + "plain<CR><LF> "},
    };
    for (const Case& c : cases) {
        t.Options.LyricsOnly = c.Lyrics;
        t.Options.ChordsOnly = c.Chords;
        const QStringList m = Build(song);
        ASSERT_EQ(m.size(), 5);
        EXPECT_EQ(m[2], c.WithChords) << c.Lyrics << c.Chords;
        EXPECT_EQ(m[3], c.Plain) << c.Lyrics << c.Chords;
        EXPECT_EQ(laid.UsedChords.size(), 2) << "diagrams still know the chords";
    }
}

TEST_F(MarkupFixture, JoinChords)
{
    EXPECT_EQ(JoinChords(QStringLiteral("C   G7  Am "), QStringLiteral(" - ")), "C - G7 - Am");
    EXPECT_EQ(JoinChords(QStringLiteral("  "), QStringLiteral(" - ")), "");
}

TEST_F(MarkupFixture, RebuildKeepsNothingOfTheLastBuild)
{
    Build(MakeSong({QStringLiteral("[C]a [D]b")}));
    Song other = MakeSong({QStringLiteral("x")}, QStringLiteral("Other"), QString());
    other.MarginTop = 1234;
    const QStringList m = Build(other);
    EXPECT_EQ(m.size(), 4);
    EXPECT_EQ(laid.UsedChords.size(), 0);
    EXPECT_EQ(laid.Printed.MarginTop, 1234);
    EXPECT_EQ(laid.SubTitle, "");
}

} // namespace

namespace {

TEST_F(MarkupFixture, LinesWiderThanTheColumnContinueOnTheNextLine)
{
    // 11906 - 800 - 600 = 10506 twips: 105 lyric characters of 100 twips fit.
    const QString words = QStringLiteral("word ").repeated(30); // 150 characters
    Song song = MakeSong({QStringLiteral("[C]") + words.left(110) + QStringLiteral("[G]") + words.mid(110)});
    const QStringList m = Build(song);
    ASSERT_EQ(m.size(), 5);
    // The first piece ends after the last whole word that fits, with C over its start; G
    // (at character 110) stands over the second word of the second piece.
    EXPECT_TRUE(m[2].contains(words.left(105) + Tag("Chord"))) << m[2].toStdString();
    EXPECT_TRUE(m[2].contains(QLatin1String("</LF>C <LF")));
    EXPECT_TRUE(m[3].contains(QLatin1String("</LF>      G <LF")));
    EXPECT_TRUE(m[3].contains(Tag("Lyric") + words.mid(105) + Tag("Chord")));

    // Inside a two-column passage the column is half as wide; tablature is never cut.
    song = MakeSong({QStringLiteral("{tcon}"), words.left(60), QStringLiteral("{tcoff}"), QStringLiteral("{sot}"),
                     QString(150, QLatin1Char('-')), QStringLiteral("{eot}")});
    const QStringList two = Build(song);
    EXPECT_EQ(two.size(), 2 + 1 + 2 + 1 + 1 + 1);
}

} // namespace

// Song text is data: "<" and "&" are written as entities, so no lyric, comment, label or
// title can open a tag; ">" alone cannot close one and stays as it is.
TEST_F(MarkupFixture, AWordWiderThanTheColumnIsCutAtItsEdge)
{
    // 105 characters of 100 twips fit in 10506 twips; a blank run after a cut word stays
    // with it while it fits.
    struct Case {
        QString Line;
        QList<qsizetype> Pieces;
    } cases[] = {
        {QString(250, QLatin1Char('x')), {105, 105, 40}},
        {QString(104, QLatin1Char('x')) + QStringLiteral("   ab"), {105, 4}},
        {QStringLiteral("ab ") + QString(300, QLatin1Char('y')), {3, 105, 105, 90}},
        {QString(5000, QLatin1Char('z')), QList<qsizetype>(47, 105) << 65},
    };
    for (const Case& c : cases) {
        const QStringList m = Build(MakeSong({c.Line}));
        ASSERT_EQ(m.size(), 3 + c.Pieces.size()) << c.Line.size();
        qsizetype at = 0;
        for (qsizetype i = 0; i < c.Pieces.size(); ++i) {
            const QString piece = c.Line.mid(at, c.Pieces[i]);
            EXPECT_EQ(m[2 + i], Tag("Lyric") + piece + "<CR><LF> ") << c.Line.size() << " piece " << i;
            at += c.Pieces[i];
        }
    }
}

TEST_F(MarkupFixture, SongTextIsEscapedInTheMarkup)
{
    struct Case {
        const char* Line;
        qsizetype Index; // markup line that holds it
        const char* Expected;
    } cases[] = {
        {"[C]I <3 you, a<b and c>d", 2, "I &lt;3 you, a&lt;b and c>d"},
        {"x <B> y & z", 2, "x &lt;B> y &amp; z"},
        {"already &lt; escaped", 2, "already &amp;lt; escaped"},
        {"{c:a<b & c}", 2, "a&lt;b &amp; c"},
        {"{soblk:<i>}", 2, "<SOBLK:&lt;i>>"},
    };
    for (const Case& c : cases) {
        const QStringList m = Build(MakeSong({QString::fromUtf8(c.Line)}, "T<1>", "S&2"));
        EXPECT_TRUE(m.value(c.Index).contains(QString::fromUtf8(c.Expected)))
            << c.Line << " -> " << m.value(c.Index).toStdString();
        EXPECT_EQ(m[0], Tag("Title") + "<C>T&lt;1><CR><LF>");
        EXPECT_EQ(m[1], Tag("SubTitle") + "<C>S&amp;2<CR><LF>");
    }
    EXPECT_EQ(UnescapeMarkupText(EscapeMarkupText("&lt; <B> & <")), "&lt; <B> & <");
}

// The lyric is a run of its own, never split at "<": the layout hands it over whole.
TEST_F(MarkupFixture, SongTextIsOneTextRun)
{
    laid = LayOutSong(t.Context(), measure, MakeSong({QStringLiteral("x <B> y </LF> z")}));
    int runs = 0;
    for (const MarkupRun& run : std::as_const(laid.Lines[2])) {
        if (run.Type == MarkupRun::Kind::Text && run.Text.contains(QLatin1Char('<'))) {
            EXPECT_EQ(run.Text, "x <B> y </LF> z");
            ++runs;
        }
        EXPECT_TRUE(run.Type != MarkupRun::Kind::Bold || run.Closing) << "no style comes from the lyric";
    }
    EXPECT_EQ(runs, 1);
}

// The tag form reads back into the same runs, so tools and tests can write markup by hand.
TEST(Markup, TagFormReadsBackIntoTheSameRuns)
{
    using Kind = MarkupRun::Kind;
    MarkupRun boldOff = MarkupRun::Of(Kind::Bold);
    boldOff.Closing = true;
    MarkupRun back = MarkupRun::Of(Kind::LineFeed);
    back.Closing = true;
    const MarkupLine line{{Kind::FontName, QStringLiteral("Arial"), 0, false},
                          {Kind::FontColor, QString(), 16711680, false},
                          {Kind::FontSize, QString(), 12, false},
                          boldOff,
                          MarkupRun::Of(Kind::Centre),
                          MarkupRun::TextRun(QStringLiteral("a<b & c>d")),
                          MarkupRun::Of(Kind::CarriageReturn),
                          back,
                          {Kind::LineFeed, QString(), 0.75, false},
                          {Kind::StartBlock, QStringLiteral("Intro <1>"), 0, false},
                          {Kind::LineFeed, QString(), 1, false}};
    const QString text = MarkupLineText(line);
    EXPECT_EQ(text, "<FN:Arial><FC:16711680><FS:12></B><C>a&lt;b &amp; c>d<CR></LF><LF:0.75>"
                    "<SOBLK:Intro &lt;1>><LF>");
    bool ok = false;
    EXPECT_EQ(ParseMarkupLine(QStringLiteral("<FN:Arial><FC:16711680><FS:12></B><C>a&lt;b &amp; c>d"
                                             "<CR></LF><LF:0.75><SOBLK:Intro &lt;1><LF>"),
                              &ok)
                  .mid(0, 9),
              line.mid(0, 9));
    EXPECT_TRUE(ok);
    // Long names and any letter case, unknown tags skipped, a "<" with no ">" dropped.
    const MarkupLine loose = ParseMarkupLine(QStringLiteral("<fontsize:10><center>x<NOSUCH:1>y<"), &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(loose.size(), 4);
    EXPECT_EQ(loose[0].Type, Kind::FontSize);
    EXPECT_EQ(loose[0].Value, 10);
    EXPECT_EQ(loose[1].Type, Kind::Centre);
    EXPECT_EQ(loose[2].Text, "x");
    EXPECT_EQ(loose[3].Text, "y");
}
