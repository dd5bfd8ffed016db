// The markup renderer on a recording surface: where text, rules, bars, header, footer and
// diagrams land for known metrics, and how pages and columns break.

#include "PrintTestSupport.h"
#include "print/DiagramRows.h"
#include "print/MarkupRenderer.h"
#include "print/PageBreaker.h"
#include "print/SongLayout.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;

// 1440 twips to the inch: 210 by 297 mm is 11906 by 16838.
constexpr double kWidth = 11906, kHeight = 16838; // A4 in twips

struct RendererFixture : ::testing::Test {
    PrintTables t;
    RecordingSurface printer{kWidth, kHeight};
    SongMarkup laid;
    std::unique_ptr<MarkupRenderer> renderer;
    // MakeSong's defaults give the title "Title" and subtitle "Sub".
    Song song = MakeSong({});

    RendererFixture()
    {
        AddBasicModes(t.ChordTypes);
        // One face everywhere so that widths are plain character counts.
        for (const QString& name : StyleNames())
            (*song.Styles)[name].Name = QStringLiteral("Arial");
    }
    // Renders loose markup lines after an empty build of the fixture's song.
    void Render(const QStringList& lines, bool fromPrinter = true)
    {
        // Each call lays out again and makes a new renderer, so renderer state starts over. The
        // recorded ops do accumulate, and TextOps(...).value(0) keeps returning the earliest
        // match.
        LayOut(fromPrinter);
        printer.SetCurrentX(song.MarginLeft);
        // Starting at the margins puts the first run at (800, 1000), the point most tests check.
        printer.SetCurrentY(song.MarginTop);
        for (const QString& l : lines)
            renderer->RenderLine(printer, printer, ParseMarkupLine(l));
    }
    // Lays the fixture's song out and starts a renderer on it.
    void LayOut(bool printing = true)
    {
        laid = LayOutSong(t.Context(), printer, song);
        renderer = std::make_unique<MarkupRenderer>(t.Context(), laid);
        // Printing rather than previewing decides whether colour survives (see
        // ColoursOnPaperAndInThePreview).
        renderer->SetPrinting(printing);
    }
    QList<Op> Lines() const
    {
        QList<Op> out;
        for (const Op& op : printer.Ops())
            if (op.Kind == OpKind::Line)
                out.append(op);
        return out;
    }
    int Pages() const
    {
        // Counts from 1 because the first page starts without a NewPage op.
        int n = 1;
        for (const Op& op : printer.Ops())
            n += op.Kind == OpKind::NewPage;
        return n;
    }
    QList<Op> TextOnPage(int page) const
    {
        QList<Op> out;
        for (const Op& op : printer.Ops())
            if (op.Kind == OpKind::Text && op.Page == page)
                out.append(op);
        return out;
    }
};

TEST_F(RendererFixture, TextRunsAndLineBreaks)
{
    // At size 20 a line is 480 high. CR returns X to the left margin and LF moves Y down one line.
    Render({QStringLiteral("<FS:20>Word<CR><LF>")});
    const Op word = printer.TextOps(QStringLiteral("Word")).value(0);
    EXPECT_EQ(word.X1, 800);
    EXPECT_EQ(word.Y1, 1000);
    EXPECT_EQ(word.FontSize, 20);
    EXPECT_EQ(printer.CurrentX(), 800);
    EXPECT_EQ(printer.CurrentY(), 1000 + 480);

    Render({QStringLiteral("<FS:20>Word")});
    // Without CR or LF the pen stays after the text: four characters at 200 each.
    EXPECT_EQ(printer.CurrentX(), 800 + 4 * 200);
    EXPECT_EQ(printer.CurrentY(), 1000);
}

TEST_F(RendererFixture, ReverseLineFeedReturnsByTheLastAmount)
{
    // LF:0.75 at size 10 moves 0.75 × 240 = 180, and one </LF> takes exactly that back.
    Render({QStringLiteral("<FS:10><LF:0.75></LF>")});
    EXPECT_EQ(printer.CurrentY(), 1000);
    Render({QStringLiteral("<FS:10><LF:0.75></LF></LF>")});
    // A second </LF> repeats the last amount again, ending 180 above the start.
    EXPECT_EQ(printer.CurrentY(), 1000 - 180);
    Render({QStringLiteral("< lf : 2 ><FS:20>")}); // names and arguments are trimmed, any case
    // The LF comes before FS:20, so it moves two lines of the size then current, 240 each, giving
    // 1480.
    EXPECT_EQ(printer.CurrentY(), 1000 + 2 * 240);
}

TEST_F(RendererFixture, CentringUsesTheColumn)
{
    // "Title" is 5 × 100 = 500 wide, so it starts half of that, 250, left of the centre.
    Render({QStringLiteral("<FS:10><C>Title")});
    // Between the left margin 800 and the right one at 11906 - 600: centre 6053.
    EXPECT_EQ(printer.TextOps(QStringLiteral("Title")).value(0).X1, 6053 - 250);

    // The second column begins halfway across the text area, at 6053. Its centre is halfway from
    // there to the right margin, (6053 + 11306) / 2 = 8679.5.
    renderer->StartSecondColumn(printer, printer);
    renderer->RenderLine(printer, printer, ParseMarkupLine(QStringLiteral("<C>Right<CR>")));
    const double columnX = 800 + (kWidth - 800 - 600) / 2; // 6053
    const double centre = columnX + (kWidth - 600 - columnX) / 2;
    EXPECT_EQ(printer.TextOps(QStringLiteral("Right")).value(0).X1, centre - 250);
}

TEST_F(RendererFixture, FlushRightEndsAtTheRightMargin)
{
    Render({QStringLiteral("<FS:10><C:1>Title")});
    const auto op = printer.TextOps(QStringLiteral("Title")).value(0);
    // Flush right puts the text's end on the right margin: 11306 - 500 = 10806.
    EXPECT_EQ(op.X1, kWidth - 600 - 500);
}

TEST_F(RendererFixture, ColoursOnPaperAndInThePreview)
{
    struct Case {
        bool FromPrinter, ColorFlag;
        quint32 Expected;
    } cases[] = {{true, false, 0}, {true, true, 255}, {false, false, 255}};
    for (const Case& c : cases) {
        t.Options.Color = c.ColorFlag;
        // Without clearing, value(0) would find the "red" run of an earlier case.
        printer.ClearOps();
        Render({QStringLiteral("<FC:255>red")}, c.FromPrinter);
        EXPECT_EQ(printer.TextOps(QStringLiteral("red")).value(0).Color, c.Expected);
    }
}

TEST_F(RendererFixture, BoldItalicAndScriptsEndWithTheirLine)
{
    Render({QStringLiteral("<FS:10><B><I>bi<S->low</S-><S+>high</S+>"), QStringLiteral("plain")});
    const Op bi = printer.TextOps(QStringLiteral("bi")).value(0);
    EXPECT_TRUE(bi.Bold && bi.Italic);
    const Op low = printer.TextOps(QStringLiteral("low")).value(0);
    // A subscript is drawn at 0.8 of the size (8). It is lowered a third of the line height at
    // that size: 192 / 3 = 64.
    EXPECT_EQ(low.FontSize, 8);
    EXPECT_EQ(low.Y1, 1000 + 192 / 3);
    const Op high = printer.TextOps(QStringLiteral("high")).value(0);
    // The superscript keeps size 10 and is raised 80.
    EXPECT_EQ(high.FontSize, 10);
    EXPECT_EQ(high.Y1, 1000 - 80);
    const Op plain = printer.TextOps(QStringLiteral("plain")).value(0);
    // Bold, italic and the script shifts end with their RenderLine call, so the next line is plain
    // and back on the base Y.
    EXPECT_FALSE(plain.Bold || plain.Italic);
    EXPECT_EQ(plain.Y1, 1000);
}

// Text runs are drawn as they stand: what looks like a tag in them is text.
TEST_F(RendererFixture, TextRunsAreNeverReadForTags)
{
    LayOut();
    printer.SetCurrentX(song.MarginLeft);
    printer.SetCurrentY(song.MarginTop);
    // The runs are built by hand, not through ParseMarkupLine, so the tag-like text reaches the
    // renderer as a single text run.
    renderer->RenderLine(printer, printer,
                         {{MarkupRun::Kind::FontSize, QString(), 10, false},
                          MarkupRun::TextRun(QStringLiteral("a < b <CR>c <B>d")),
                          MarkupRun::Of(MarkupRun::Kind::CarriageReturn)});
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
    const Op op = printer.TextOps(QStringLiteral("a < b <CR>c <B>d")).value(0);
    EXPECT_EQ(printer.TextOps(QStringLiteral("a < b <CR>c <B>d")).size(), 1);
    EXPECT_FALSE(op.Bold);
    // The text run is drawn once and the CR run moves only X, so Y stays at the top margin and no
    // message is recorded.
    EXPECT_EQ(op.Y1, song.MarginTop);
}

TEST_F(RendererFixture, ChorusAndBridgeBars)
{
    Render({QStringLiteral("<FS:10><SOC><CR><LF>")});
    // h = 240 at 10 points; the rule runs through the middle of the label line.
    const QList<Op> lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].X1, 700);
    // 1120 is the middle of the 240-high label line at 1000. The first rule starts 100 left of the
    // margin and stops where the label begins.
    EXPECT_EQ(lines[0].Y1, 1120);
    EXPECT_EQ(lines[0].X2, 1800);
    const Op label = printer.TextOps(QStringLiteral(" Chorus ")).value(0);
    EXPECT_EQ(label.X1, 1800);
    EXPECT_EQ(label.Y1, 1000);
    // " Chorus " is 8 characters (800 wide), so the second rule starts at 2600 and runs 1000.
    EXPECT_EQ(lines[1].X1, 1800 + 800);
    EXPECT_EQ(lines[1].X2, 1800 + 800 + 1000);
    EXPECT_EQ(lines[2].X1, 700);
    // The third line drops from the rule's start by 1.5 lines (360).
    EXPECT_EQ(lines[2].Y2, 1120 + 360);
    EXPECT_TRUE(renderer->InSection());

    // An opening tag while a bar is open closes it on the same line first.
    printer.ClearOps();
    renderer->RenderLine(printer, printer, ParseMarkupLine(QStringLiteral("<SOB><CR><LF>")));
    const QList<Op> both = Lines();
    // Five lines: two close the chorus and three open the bridge. After the previous CR/LF, Y is
    // 1240, and the closing corner starts 360 above that line's middle (1360).
    ASSERT_EQ(both.size(), 5);
    EXPECT_EQ(both[0].Y1, 1360 - 360); // closing corner of the chorus
    EXPECT_EQ(printer.TextOps(QStringLiteral(" Bridge ")).size(), 1);

    printer.ClearOps();
    // </EOB> closes the bridge with two lines, while <EOC> finds nothing open and adds none.
    renderer->RenderLine(printer, printer, ParseMarkupLine(QStringLiteral("<EOB><EOC>")));
    EXPECT_EQ(Lines().size(), 2) << "a closing tag with no bar open draws nothing";
    EXPECT_FALSE(renderer->InSection());
}

TEST_F(RendererFixture, BlockBarCarriesItsName)
{
    Render({QStringLiteral("<FS:10><SOBLK: Solo 1 ><CR><LF>")});
    // The label is the block's name with a space on each side, as with " Chorus ".
    EXPECT_EQ(printer.TextOps(QStringLiteral(" Solo 1 ")).size(), 1);
}

TEST_F(RendererFixture, HeaderAndFooter)
{
    song.SongTitle = QStringLiteral("Song");
    song.SongSubTitle = QStringLiteral("Author");
    LayOut();
    renderer->DrawHeader(printer, printer);
    renderer->DrawFooter(printer, printer, false);
    const QList<Op> lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].X1, 800);
    // The header rule sits at 750, above the top margin, and spans both margins.
    EXPECT_EQ(lines[0].Y1, 750);
    EXPECT_EQ(lines[0].X2, kWidth - 600);
    // The footer rule is 250 below a point 1000 above the page bottom; the title and page texts
    // are drawn 100 under it.
    const double yr = kHeight - 1000 + 250;
    EXPECT_EQ(lines[1].Y1, yr);
    const Op title = printer.TextOps(QStringLiteral("Song - Author")).value(0);
    EXPECT_EQ(title.X1, 800);
    EXPECT_EQ(title.Y1, yr + 100);
    EXPECT_TRUE(title.Bold);
    const Op page = printer.TextOps(QStringLiteral("Page ")).value(0);
    // "Page " starts eight characters (800 at size 10) left of the right margin, and the number is
    // drawn as its own run.
    EXPECT_EQ(page.X1, kWidth - 600 - 8 * 100);
    EXPECT_EQ(printer.TextOps(QStringLiteral("1")).size(), 1);
}

TEST_F(RendererFixture, ChordsStandOverTheirSyllables)
{
    song = MakeSong({QStringLiteral("Hello t[G7]here, [C]my friend")});
    PrintSongPages(t.Context(), printer, song);
    const Op lyric = printer.TextOps(QStringLiteral("Hello there, my friend")).value(0);
    // The row is drawn as one run; find G7 inside it.
    QString row;
    Op rowOp;
    // The chord row is the italic run holding G7; its characters are 80 wide at size 8.
    for (const Op& op : printer.Ops())
        if (op.Kind == OpKind::Text && op.Italic && op.Text.contains(QLatin1String("G7"))) {
            row = op.Text;
            rowOp = op;
            break;
        }
    ASSERT_FALSE(row.isEmpty());
    const double charW = RecordingSurface::CharWidth(8);
    const double g7x = rowOp.X1 + row.indexOf(QLatin1String("G7")) * charW;
    const double cx = rowOp.X1 + row.indexOf(QLatin1String("C ")) * charW;
    const double lyricCharW = RecordingSurface::CharWidth(10);
    // In "Hello there, my friend", G7 stands before index 7 (the "h" after "t") and C before index
    // 13 ("m"). Each chord must start at or left of its syllable, by less than one chord
    // character.
    for (auto [x, k] : {std::pair{g7x, 7}, std::pair{cx, 13}}) {
        const double syllable = lyric.X1 + k * lyricCharW;
        EXPECT_LE(x, syllable);
        EXPECT_GT(x, syllable - charW);
    }
    // Chords in the band above the lyric: 0.75 of a chord line higher.
    EXPECT_EQ(lyric.Y1 - rowOp.Y1, 0.75 * RecordingSurface::LineHeight(8));
    // The default options print the chord row in black.
    EXPECT_EQ(rowOp.Color, 0u) << "monochrome paper";
}

TEST_F(RendererFixture, PagesBreakBeforeTheFooterAndEveryPageHasBoth)
{
    std::initializer_list<QString> none{};
    song = MakeSong(none);
    // 200 lyric lines with chords force several pages; the bounds 3 and 20 only catch runaway or
    // missing breaks.
    for (int i = 0; i < 200; ++i)
        song.Lines.append(LyricLine(QStringLiteral("line %1 [C]with [G]chords").arg(i)));
    PrintSongPages(t.Context(), printer, song);
    const int pages = Pages();
    EXPECT_GT(pages, 3);
    EXPECT_LT(pages, 20);
    for (int page = 1; page <= pages; ++page) {
        int footers = 0, lyrics = 0;
        for (const Op& op : TextOnPage(page)) {
            footers += op.Text == QLatin1String("Page ");
            if (op.Text.startsWith(QLatin1String("line "))) {
                ++lyrics;
                // No lyric may reach past the bottom margin, where the footer lives.
                EXPECT_LE(op.Y2, kHeight - song.MarginBottom) << "page " << page << " " << op.Text.toStdString();
            }
        }
        EXPECT_EQ(footers, 1) << page;
        EXPECT_GT(lyrics, 0) << page;
    }
    // Every lyric line was printed once.
    int printed = 0;
    for (const Op& op : printer.Ops())
        printed += op.Kind == OpKind::Text && op.Text.startsWith(QLatin1String("line "));
    // Each line counted across all pages: none lost or drawn twice at a break.
    EXPECT_EQ(printed, 200);
}

TEST_F(RendererFixture, NewPageDirectives)
{
    song = MakeSong({QStringLiteral("one"), QStringLiteral("{np}"), QStringLiteral("two"), QStringLiteral("{np}")});
    // Lyrics only, so no diagrams add pages.
    t.Options.LyricsOnly = true;
    PrintSongPages(t.Context(), printer, song);
    // The trailing {np} opens a third page even though no text follows it.
    ASSERT_EQ(Pages(), 3);
    EXPECT_EQ(printer.TextOps(QStringLiteral("two")).value(0).Page, 2);
    // The header sits above the top margin, so text on a new page starts at 1000.
    EXPECT_EQ(printer.TextOps(QStringLiteral("two")).value(0).Y1, 1000) << "at the top";
    // The last page holds the header rule and the footer only.
    EXPECT_EQ(TextOnPage(3).size(), 3);
}

TEST_F(RendererFixture, TwoColumnsBreakOnlyAtAColumnBreak)
{
    song =
        MakeSong({QStringLiteral("top"), QStringLiteral("{tcon}"), QStringLiteral("left"), QStringLiteral("{cb}"),
                  QStringLiteral("right"), QStringLiteral("{tcoff}"), QStringLiteral("{cb}"), QStringLiteral("after")});
    t.Options.LyricsOnly = true;
    PrintSongPages(t.Context(), printer, song);
    EXPECT_EQ(Pages(), 1);
    const Op left = printer.TextOps(QStringLiteral("left")).value(0);
    const Op right = printer.TextOps(QStringLiteral("right")).value(0);
    EXPECT_EQ(left.X1, 800);
    // The right column starts at the middle of the text area, 800 + 10506 / 2 = 6053.
    EXPECT_EQ(right.X1, 800 + (kWidth - 800 - 600) / 2);
    EXPECT_EQ(right.Y1, left.Y1) << "the second column starts where the passage began";
    // After the passage a column break does nothing.
    EXPECT_EQ(printer.TextOps(QStringLiteral("after")).value(0).Y1, right.Y2);
}

TEST_F(RendererFixture, DiagramsGoBelowTheTextAndAtMostOnePageMore)
{
    struct Case {
        int Chords;
        bool LyricsOnly;
        int Pages;
    } cases[] = {{3, false, 1}, {3, true, 1}, {300, false, 2}};
    static const char* const roots[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    static const char* const kinds[] = {"", "m", "7", "m7", "maj7", "dim", "aug", "sus4"};
    for (const Case& c : cases) {
        // Twelve chords a line, all different: the text fits on the first page.
        std::initializer_list<QString> none{};
        song = MakeSong(none);
        QString line;
        for (int i = 0; i < c.Chords; ++i) {
            // Roots cycle with i and kinds change every 12, giving 96 distinct names. From i = 96
            // a bass note is added to keep names apart: i = 13 gives "C#m", and i = 100 gives
            // roots[4] + kinds[0] + "/" + roots[5] = "E/F".
            QString chord = QString::fromLatin1(roots[i % 12]) + QString::fromLatin1(kinds[(i / 12) % 8]);
            if (i >= 96)
                chord += QLatin1Char('/') + QString::fromLatin1(roots[(i / 96 + i) % 12]);
            line += QStringLiteral("[%1]la%2 ").arg(chord).arg(i);
            // Flushes a line every 12 chords and after the last chord.
            if (i % 12 == 11 || i == c.Chords - 1) {
                song.Lines.append(LyricLine(line));
                line.clear();
            }
        }
        t.Options.LyricsOnly = c.LyricsOnly;
        // A fresh surface for each case keeps ops from mixing across cases and with the fixture's.
        RecordingSurface fresh{kWidth, kHeight};
        PrintSongPages(t.Context(), fresh, song);
        int pages = 1, fretNumbers = 0;
        double lowestLyric = 0, firstGridTop = 1e9;
        for (const Op& op : fresh.Ops()) {
            pages += op.Kind == OpKind::NewPage;
            if (op.Kind == OpKind::Text && op.Text.startsWith(QLatin1String("la")) && op.Page == 1)
                lowestLyric = std::max(lowestLyric, op.Y2);
            if (op.Kind == OpKind::Line && op.Page == 1 && op.Y1 == op.Y2 && op.X2 - op.X1 == 560)
                firstGridTop = std::min(firstGridTop, op.Y1);
            fretNumbers += op.Kind == OpKind::Text && op.FontSize == 6; // four per grid
        }
        const int grids = fretNumbers / 4;
        EXPECT_EQ(pages, c.Pages) << c.Chords << c.LyricsOnly;
        if (c.LyricsOnly) {
            EXPECT_EQ(grids, 0);
        } else if (c.Chords == 3) {
            EXPECT_EQ(grids, 3);
            // The first grid must start at least 500 below the lowest lyric.
            EXPECT_GE(firstGridTop, lowestLyric + 300 + 200) << "diagrams below the text";
        }
    }
}

TEST_F(RendererFixture, DiagramFiltersOfTheSong)
{
    struct Case {
        bool Chords, Major, Minor, Seventh, Accidentals, BassNotRoot;
        // The expected flags follow the order of UsedChords, which the test takes to be the order
        // the chords appear in the line.
        QList<bool> Printed; // C, Am, G7, Bb, C/E, Dm7
    } cases[] = {
        {true, true, true, true, true, true, {true, true, true, true, true, true}},
        {true, false, false, false, false, false, {false, false, false, false, false, true}},
        {true, false, false, false, true, true, {false, false, false, true, true, true}},
        {false, true, true, true, true, true, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        song = MakeSong({QStringLiteral("[C]a [Am]b [G7]c [Bb]d [C/E]e [Dm7]f")});
        song.PrintChordsFlag = c.Chords;
        song.PrintMajorFlag = c.Major;
        song.PrintMinorFlag = c.Minor;
        song.PrintSeventhFlag = c.Seventh;
        song.PrintAccidentalsFlag = c.Accidentals;
        song.PrintBassNotRootFlag = c.BassNotRoot;
        RecordingSurface fresh{kWidth, kHeight};
        const SongMarkup laid = LayOutSong(t.Context(), fresh, song);
        QList<bool> printed;
        for (const ChordSymbol& chord : laid.UsedChords)
            printed.append(PrintsDiagram(laid.Printed, chord));
        EXPECT_EQ(printed, c.Printed);
    }
}

TEST_F(RendererFixture, DiagramsBesideTheText)
{
    song = MakeSong({QStringLiteral("[C]short [G]line")});
    // Position 0 puts the diagrams beside the text instead of below it.
    song.ChordPosition = 0;
    RecordingSurface fresh{kWidth, kHeight};
    PrintSongPages(t.Context(), fresh, song);
    const DiagramSizes& d = t.Options.Diagram;
    // Short text: two cells from the right margin, below the title area.
    const double x0 = kWidth - 600 - 2 * 1.2 * d.CellWidth;
    const double y0 = 1000 + 1.2 * d.CellHeight;
    const Op name = fresh.TextOps(QStringLiteral("C")).value(0);
    EXPECT_EQ(name.X1, x0 + 200);
    EXPECT_EQ(name.Y1, y0 + 200 + 1.1 * 630);

    // Text reaching the right margin leaves no room: the diagrams go below it.
    song = MakeSong({QStringLiteral("[C]") + QString(110, QLatin1Char('w'))});
    song.ChordPosition = 0;
    RecordingSurface wide{kWidth, kHeight};
    PrintSongPages(t.Context(), wide, song);
    const Op below = wide.TextOps(QStringLiteral("C")).value(0);
    // Below the text, the diagrams start at the left margin plus the same 200 offset.
    EXPECT_EQ(below.X1, 800 + 200);
    EXPECT_GT(below.Y1, wide.TextOps(QString(110, QLatin1Char('w'))).value(0).Y2);
}

TEST_F(RendererFixture, PreviewDrawsOnePageAndKnowsTheLast)
{
    song = MakeSong({QStringLiteral("[C]one"), QStringLiteral("{np}"), QStringLiteral("[G]two")});
    RecordingSurface measure{kWidth, kHeight};
    const SongMarkup laid = LayOutSong(t.Context(), measure, song);
    PageBreaker pages(t.Context(), laid);
    struct Case {
        int K;
        bool Last;
        const char* Shown;
    } cases[] = {{1, false, "one"}, {2, true, "two"}};
    for (const Case& c : cases) {
        RecordingSurface picture{kWidth, kHeight};
        EXPECT_EQ(pages.RenderPreviewPage(picture, measure, c.K), c.Last) << c.K;
        // Only what follows the last clearing is on show.
        QStringList shown;
        for (const Op& op : picture.Ops()) {
            // A Cls op wipes the picture, so only runs after the last one count as shown.
            if (op.Kind == OpKind::Cls)
                shown.clear();
            else if (op.Kind == OpKind::Text)
                shown << op.Text;
        }
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.Shown))) << shown.join('|').toStdString();
        EXPECT_TRUE(shown.contains(QString::number(c.K))) << "footer page number";
        // The preview draws on the picture surface alone; the measuring surface stays on page 1.
        EXPECT_EQ(measure.Page(), 1) << "the printer never started a page";
    }
}

} // namespace

// "<", ">" and "&" in the song print as themselves, and a "<B>" in a lyric is text, not bold.
TEST_F(RendererFixture, AngleBracketsAndAmpersandsPrintAsText)
{
    const QStringList texts{QStringLiteral("I <3 you, a<b and c>d"), QStringLiteral("x <B> y & z")};
    song = MakeSong({QStringLiteral("[C]I <3 you, a<b and c>d"), QStringLiteral("x <B> y & z"),
                     QStringLiteral("{c:after <B> & all}"), QStringLiteral("plain")});
    PrintSongPages(t.Context(), printer, song);
    EXPECT_TRUE(t.Msg.Texts().isEmpty()) << t.Msg.Texts().join('|').toStdString();
    // Each text must be drawn exactly once, whole and not bold, and nothing may be reported.
    for (const QString& text : texts + QStringList{QStringLiteral("after <B> & all")}) {
        const QList<Op> ops = printer.TextOps(text);
        ASSERT_EQ(ops.size(), 1) << text.toStdString();
        EXPECT_FALSE(ops[0].Bold) << text.toStdString();
    }
    const QList<Op> plain = printer.TextOps(QStringLiteral("plain"));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_FALSE(plain[0].Bold) << "the rest of the song is not turned bold";
}

// The preview shows the printed pages: the same texts at the same places, page by page,
// with the same last page (a page of diagrams left over included).
TEST_F(RendererFixture, PreviewPagesAreThePrintedPages)
{
    QStringList lines;
    for (int i = 0; i < 150; ++i)
        lines << QStringLiteral("[C]line %1 [G7]with [Am]chords [F]and [Dm]more").arg(i);
    // A forced break after 20 lines, plus the natural breaks of 150 chord lines, gives at least
    // three pages.
    lines.insert(20, QStringLiteral("{np}"));
    song = MakeSong({});
    for (const QString& l : lines)
        song.Lines.append(LyricLine(l));
    using Page = QList<std::tuple<QString, double, double>>;
    PrintSongPages(t.Context(), printer, song);
    QList<Page> printed;
    for (const Op& op : printer.Ops()) {
        if (op.Kind != OpKind::Text)
            continue;
        // Pages are numbered from 1, and the list grows as ops reach later pages.
        while (printed.size() < op.Page)
            printed.append(Page());
        printed[op.Page - 1].append({op.Text, op.X1, op.Y1});
    }
    ASSERT_GE(printed.size(), 3);

    RecordingSurface measure{kWidth, kHeight};
    const SongMarkup laid = LayOutSong(t.Context(), measure, song);
    PageBreaker pages(t.Context(), laid);
    for (int k = 1; k <= printed.size(); ++k) {
        RecordingSurface picture{kWidth, kHeight};
        // Each preview page gets a fresh picture but the same measuring surface and breaker, as a
        // preview paging through would.
        const bool last = pages.RenderPreviewPage(picture, measure, k);
        EXPECT_EQ(last, k == printed.size()) << k;
        Page shown;
        for (const Op& op : picture.Ops()) {
            if (op.Kind == OpKind::Cls)
                shown.clear();
            else if (op.Kind == OpKind::Text)
                shown.append({op.Text, op.X1, op.Y1});
        }
        // Text, X and Y must match exactly and in drawing order, page by page.
        EXPECT_EQ(shown, printed[k - 1]) << "page " << k;
    }
}
