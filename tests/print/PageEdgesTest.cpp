// What stays on the paper: chord rows and tablature within the column, the footer clear of
// its page number, a section label with its first line, and absurd settings reduced.

#include "PrintTestSupport.h"
#include "print/MarkupRenderer.h"
#include "print/PageBreaker.h"
#include "print/SongLayout.h"
#include "song/SongFormat.h"

#include <gtest/gtest.h>

namespace {

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;

constexpr double kWidth = 11906, kHeight = 16838; // A4 in twips

struct PageEdgesFixture : ::testing::Test {
    PrintTables t;
    RecordingSurface printer{kWidth, kHeight};

    PageEdgesFixture() { AddBasicModes(t.ChordTypes); }
    // Builds the song with MakeSong, then writes Arial into every style through the song's style
    // pointer; the recorded widths here depend on font size, so only sizes move text.
    static Song Plain(std::initializer_list<QString> lines, const QString& title = QStringLiteral("Title"),
                      const QString& subtitle = QStringLiteral("Sub"))
    {
        Song song = MakeSong(lines, title, subtitle);
        for (const QString& name : StyleNames())
            (*song.Styles)[name].Name = QStringLiteral("Arial");
        return song;
    }
    // Keeps only drawn texts that have ink: chord rows padded with blanks and other blank-only
    // texts are dropped, so the bounds checks see what would show on paper.
    QList<Op> Texts() const
    {
        QList<Op> out;
        for (const Op& op : printer.Ops())
            if (op.Kind == OpKind::Text && !op.Text.trimmed().isEmpty())
                out.append(op);
        return out;
    }
    // Where the ink of a recorded text ends: its blanks at the end draw nothing.
    static double InkEnd(const Op& op)
    {
        QString text = op.Text;
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        // Assumes one fixed width per character at the op's size; for example "G7  " at X1 1000 in
        // 8 points trims to "G7" and, at 80 twips a character, ends at 1000 + 2 * 80 = 1160.
        return op.X1 + RecordingSurface::CharWidth(op.FontSize) * text.size();
    }
};

TEST_F(PageEdgesFixture, ChordRowsAndTablatureStayInTheColumn)
{
    // Twenty-four chords on each line: 24 alone and 24 over one-letter words, 48 names in all,
    // each about as wide as five lyric characters.
    QString chordsAlone, overShortWords;
    for (int i = 0; i < 24; ++i) {
        chordsAlone += QStringLiteral("[Cmaj7]");
        overShortWords += QStringLiteral("[Cmaj7]a ");
    }
    // The tablature line of 150 dashes and the title repeated three times are both wider than the
    // column, so each must be shrunk or wrapped rather than cut.
    Song song = Plain({chordsAlone, overShortWords, QStringLiteral("{sot}"),
                       QStringLiteral("e|") + QString(150, QLatin1Char('-')), QStringLiteral("{eot}")},
                      QStringLiteral("A title much longer than the page is wide ").repeated(3),
                      QStringLiteral("and its subtitle"));
    // A 12-point chord style makes every chord row wider than the lyric beneath it.
    SetStyle(song, QStringLiteral("Chord"), QStringLiteral("Arial"), 12);
    // Chords over the lyrics, and chords alone joined by " - ".
    for (const bool chordsOnly : {false, true}) {
        SCOPED_TRACE(chordsOnly ? "chords only" : "chords and lyrics");
        // A fresh surface for each pass, so the count and bounds see only that pass's operations.
        printer = RecordingSurface{kWidth, kHeight};
        t.Options.ChordsOnly = chordsOnly;
        PrintSongPages(t.Context(), printer, song);
        // The right edge is the page width less the song's right margin; the extra twip in the
        // check allows for rounding.
        const double right = kWidth - song.MarginRight;
        int chords = 0;
        for (const Op& op : Texts()) {
            EXPECT_LE(InkEnd(op), right + 1) << op.Text.toStdString();
            EXPECT_GE(op.X1, 0);
            // Counts occurrences, not ops, because one row or one joined line holds many chord
            // names.
            chords += op.Text.count(QStringLiteral("Cmaj7"));
            if (op.Text.startsWith(QLatin1String("e|"))) {
                EXPECT_LT(op.FontSize, 10) << "the tablature line is set smaller, not cut";
            }
        }
        // Every chord of both lines printed once (the diagram's name aside).
        EXPECT_EQ(chords, 48 + 1);
        // The title goes on in lines of its own, each centred, none cut.
        int titleLines = 0;
        // Both halves of the wrapped title must appear as lines that start with their own words.
        for (const Op& op : Texts())
            titleLines +=
                op.Text.startsWith(QLatin1String("A title much")) || op.Text.startsWith(QLatin1String("than the"));
        EXPECT_GE(titleLines, 2);
    }
}

TEST_F(PageEdgesFixture, FooterKeepsItsPageNumber)
{
    struct Case {
        QString Title, Subtitle, Footer; // empty Footer: shortened, checked by width
    } cases[] = {
        {QStringLiteral("Song"), QStringLiteral("Author"), QStringLiteral("Song - Author")},
        {QStringLiteral("Song"), QString(), QStringLiteral("Song")},
        {QString(), QStringLiteral("Author"), QStringLiteral("Author")},
        {QString(), QString(), QString()},
        {QStringLiteral("A very long title ").repeated(8), QStringLiteral("and its subtitle"), QStringLiteral("…")},
    };
    for (const Case& c : cases) {
        printer = RecordingSurface{kWidth, kHeight};
        Song song = Plain({QStringLiteral("la")}, c.Title, c.Subtitle);
        const SongMarkup laid = LayOutSong(t.Context(), printer, song);
        MarkupRenderer renderer(t.Context(), laid);
        renderer.SetPrinting(true);
        renderer.DrawFooter(printer, printer, false);
        // Exactly one page-number text must be drawn, so the footer's position can be judged
        // against it.
        const QList<Op> page = printer.TextOps(QStringLiteral("Page "));
        ASSERT_EQ(page.size(), 1);
        // The footer's names: the text on the page number's line left of it.
        Op footer;
        // The last text left of the page number on its baseline wins; with no title and no
        // subtitle none is found and the default-constructed op's empty text matches the empty
        // expected footer.
        for (const Op& op : printer.Ops())
            if (op.Kind == OpKind::Text && op.Y1 == page[0].Y1 && op.X1 < page[0].X1)
                footer = op;
        if (c.Footer == QStringLiteral("…")) {
            EXPECT_TRUE(footer.Text.endsWith(c.Footer)) << footer.Text.toStdString();
            EXPECT_TRUE(footer.Text.startsWith(QLatin1String("A very long title")));
            // The shortened footer must end before the page number starts, so the two never
            // overlap.
            EXPECT_LT(footer.X2, page[0].X1) << footer.Text.toStdString();
        } else {
            EXPECT_EQ(footer.Text, c.Footer);
        }
    }
}

TEST_F(PageEdgesFixture, SectionLabelGoesWithItsFirstLine)
{
    // Whatever the number of lines before it, the bar's label and the chorus's first line
    // print on one page.
    for (int before = 40; before < 90; ++before) {
        printer = RecordingSurface{kWidth, kHeight};
        Song song = Plain({});
        for (int i = 0; i < before; ++i)
            song.Lines.append(MakeSong({QStringLiteral("verse [C]line")}).Lines.last());
        for (const QString& text :
             {QStringLiteral("{soc}"), QStringLiteral("chorus [G]first"), QStringLiteral("{eoc}")})
            song.Lines.append(MakeSong({text}).Lines.last());
        PrintSongPages(t.Context(), printer, song);
        // Exactly one label and one first line are expected, so a label drawn twice or a line lost
        // fails before the pages are compared.
        const QList<Op> label = printer.TextOps(QStringLiteral(" Chorus "));
        const QList<Op> first = printer.TextOps(QStringLiteral("chorus first"));
        ASSERT_EQ(label.size(), 1) << before;
        ASSERT_EQ(first.size(), 1) << before;
        EXPECT_EQ(label[0].Page, first[0].Page) << before << " lines before the chorus";
    }
}

TEST_F(PageEdgesFixture, AbsurdSettingsStillPrintAReadablePage)
{
    // Negative margins, margins larger than the page, zero margins, and lyric sizes of 300 and
    // 1200 points.
    struct Case {
        int Left, Right, Top, Bottom, LyricSize;
    } cases[] = {
        {-5000, -300, 0, 0, 1200},
        {20000, 20000, 20000, 20000, 10},
        {0, 0, 0, 0, 10},
        {800, 600, 1000, 1000, 300},
    };
    for (const Case& c : cases) {
        printer = RecordingSurface{kWidth, kHeight};
        Song song = Plain({QStringLiteral("{soc}"), QStringLiteral("[C]Hello [G]there"), QStringLiteral("{eoc}")});
        // Every case value fits in a qint16, so the casts keep it unchanged.
        song.MarginLeft = qint16(c.Left);
        song.MarginRight = qint16(c.Right);
        song.MarginTop = qint16(c.Top);
        song.MarginBottom = qint16(c.Bottom);
        SetStyle(song, QStringLiteral("Lyric"), QStringLiteral("Arial"), c.LyricSize);
        PrintSongPages(t.Context(), printer, song);
        // The lyric may wrap at a large size, but every word of it is on the paper.
        QString printed;
        // Wrapped pieces of the lyric are gathered in drawing order; simplified below folds the
        // blanks between them before comparing.
        for (const Op& op : Texts()) {
            if (op.Text.startsWith(QLatin1String("Hello")) || op.Text.startsWith(QLatin1String("there")))
                printed += op.Text;
            EXPECT_GE(op.X1, 0) << op.Text.toStdString();
            EXPECT_LE(InkEnd(op), kWidth) << op.Text.toStdString();
            EXPECT_LE(op.Y2, kHeight) << op.Text.toStdString();
        }
        EXPECT_EQ(printed.simplified(), QStringLiteral("Hello there")) << c.Left << " " << c.LyricSize;
        const QList<Op> page = printer.TextOps(QStringLiteral("Page "));
        ASSERT_FALSE(page.isEmpty());
        EXPECT_LE(page[0].Y2, kHeight) << "the footer stays on the paper";
        // Line operations here are the chorus bar, which must not start left of the paper even
        // when the left margin is negative.
        for (const Op& op : printer.Ops())
            if (op.Kind == OpKind::Line) {
                EXPECT_GE(std::min(op.X1, op.X2), 0) << "the chorus bar stays on the paper";
            }
    }
}

} // namespace

// A long song prints the same held whole, laid out as it prints, and read in outline with its
// lines read again from its text (grids, tablature, choruses, columns, a second song).
TEST_F(PageEdgesFixture, ASongLaidOutAsItPrintsGivesTheSamePages)
{
    QStringList lines;
    // Twelve verses, each with a comment, chord lines, a long wrapping line, a chorus and its
    // repeat, tablature, a chord line alone, a resized passage and a grid.
    for (int k = 0; k < 12; ++k) {
        lines << QStringLiteral("{c:Verse %1}").arg(k)
              << QStringLiteral("[C]Hello [G]there, [Am]my [F]friend %1").arg(k)
              << QStringLiteral("A line without chords, long enough to wrap when the column is narrow and the "
                                "words keep on coming across the page")
              << QStringLiteral("{soc}") << QStringLiteral("[D]Chorus [A7]line") << QStringLiteral("{eoc}")
              << QStringLiteral("{chorus}") << QStringLiteral("{sot}") << QStringLiteral("e|---0---2---|")
              << QStringLiteral("{eot}") << QStringLiteral("[Bm7]") << QStringLiteral("{textsize: 14}")
              << QStringLiteral("[E]Bigger [B]text") << QStringLiteral("{textsize}") << QStringLiteral("{sog}")
              << QStringLiteral("| G . . . | C . D . |") << QStringLiteral("| Em . . . | % |")
              << QStringLiteral("{eog}");
        // Verse 5 adds a new page and two columns, verse 8 a column break and no grid, so page and
        // column changes fall mid-song.
        if (k == 5)
            lines << QStringLiteral("{new_page}") << QStringLiteral("{columns: 2}");
        if (k == 8)
            lines << QStringLiteral("{column_break}") << QStringLiteral("{nogrid}");
    }
    // Flattens every operation, all its fields, into one string, so any difference in kind, page,
    // place, font or text shows; bold and italic are packed as bold * 2 + italic.
    const auto describe = [](const RecordingSurface& s) {
        QStringList out;
        for (const Op& op : s.Ops())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                       .arg(int(op.Kind))
                       .arg(op.Page)
                       .arg(op.X1)
                       .arg(op.Y1)
                       .arg(op.X2)
                       .arg(op.Y2)
                       .arg(op.FontName)
                       .arg(op.FontSize)
                       .arg(op.Bold * 2 + op.Italic)
                       .arg(op.Text);
        return out;
    };
    const QString one = lines.join('\n');
    // One song, then the same text twice with a second song between, so the reading across a new
    // song is covered too.
    for (const QString& text : {one, one + QStringLiteral("\n{new_song}\n{title: Second}\n") + one}) {
        Song song = Plain({}), outline = Plain({});
        RecordingMessages messages;
        // The same text is read in full and in outline with the same chord types and message sink.
        ReadSongText(song, text, t.ChordTypes, messages);
        ReadSongOutline(outline, text, t.ChordTypes, messages);
        // The outline holds every line but the lyrics.
        QList<SongLine> others = song.Lines;
        // Removing the lyric lines from the full read must leave exactly the outline's lines, and
        // at least one lyric line must have been removed.
        others.removeIf([](const SongLine& l) { return l.LineType == LtLyric; });
        ASSERT_LT(others.size(), song.Lines.size());
        ASSERT_EQ(outline.Lines, others);
        for (const bool lyricsOnly : {false, true}) {
            SCOPED_TRACE(lyricsOnly ? "lyrics only" : "chords and lyrics");
            t.Options.LyricsOnly = lyricsOnly;
            RecordingSurface whole{kWidth, kHeight}, streamed{kWidth, kHeight}, fromText{kWidth, kHeight};
            // The whole and streamed prints differ only in PrintSongPages' last argument, here one
            // more than the line count and there zero; the third prints from the outline.
            PrintSongPages(t.Context(), whole, song, song.Lines.size() + 1);
            PrintSongPages(t.Context(), streamed, song, 0);
            PrintSongPages(t.Context(), fromText, outline);
            const QStringList a = describe(whole);
            // At least three pages, so page breaks are part of what is compared.
            ASSERT_GE(whole.Ops().back().Page, 3) << "the song spans pages";
            for (const QStringList& b : {describe(streamed), describe(fromText)}) {
                // The three prints must give the same number of operations, then the same
                // operations in the same order; the first mismatch stops the check and reports its
                // index.
                ASSERT_EQ(a.size(), b.size());
                for (qsizetype i = 0; i < a.size(); ++i)
                    ASSERT_EQ(a[i], b[i]) << "operation " << i;
            }
        }
    }
}
