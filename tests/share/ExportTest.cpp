// Songs for other readers: plain text, the web page and standard ChordPro, from the song model.

#include "PrintTestSupport.h"
#include "convert/SheetToSong.h"
#include "platform/SvgSurface.h"
#include "print/ChordDiagram.h"
#include "share/ChordProExport.h"
#include "share/HtmlExport.h"
#include "share/SongSheet.h"
#include "share/TextExport.h"
#include "song/SongFormat.h"
#include "theory/ChordSymbol.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct ExportFixture : ::testing::Test {
    PrintTables t;
    void SetUp() override { ASSERT_TRUE(t.LoadShippedDictionary()); }
    Song Read(const QString& text) { return t.Read(text); }
    Song ReadFile(const QString& path) { return Read(QString::fromUtf8(ReadBytes(path))); }
};

// A lyric line reduced to what a reader must get back: its letters without blanks, and each
// chord with the number of letters before it.
QString Syllables(const QString& text, const QList<QPair<QString, qsizetype>>& chords)
{
    QString out;
    qsizetype letters = 0, next = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        while (next < chords.size() && (chords[next].second <= i || i == text.size()))
            out += QStringLiteral("[%1@%2]").arg(chords[next++].first).arg(letters);
        if (i < text.size() && !text[i].isSpace()) {
            out += text[i];
            ++letters;
        }
    }
    return out;
}

// The lines with chords of a song, each reduced as above; only lines whose every chord is
// a chord name (a text label in a chord row reads back as a lyric).
QStringList ChordLines(const QList<SongSheet>& sheets)
{
    QStringList out;
    for (const SongSheet& sheet : sheets)
        for (const SheetSection& section : sheet.Sections)
            for (const SheetLine& line : section.Lines) {
                if (line.Type != SheetLine::Kind::Lyric || line.Chords.isEmpty())
                    continue;
                QList<QPair<QString, qsizetype>> chords;
                bool allChords = true;
                for (const SheetChord& c : line.Chords) {
                    allChords = allChords && SheetToSong::IsChordWord(c.Shown);
                    chords.append({c.Shown, c.Position});
                }
                if (allChords)
                    out << Syllables(line.Text, chords);
            }
    return out;
}

} // namespace

TEST(TextRows, EachChordStandsOverItsSyllable)
{
    struct Case {
        const char* Line;
        const char* Chords;
        const char* Lyric;
    } cases[] = {
        {"[G]Hello [C]world", "G     C", "Hello world"},
        // Too close for their names: blanks go in before the later syllable.
        {"[Cmaj7]a[D]b", "Cmaj7 D", "a     b"},
        {"[Am]I [F]a[G]m", "Am F G", "I  a m"},
        // Wide characters take two columns, combining marks none.
        {"[C]日本[G]語", "C   G", "日本語"},
        {"e\u0301[G]x", " G", "e\u0301x"},
        // After the lyric, and on a line of chords alone.
        {"[G]la[D]", "G D", "la"},
        {"[G][C]", "G C", ""},
        {"  [G]indented", "  G", "  indented"},
    };
    for (const Case& c : cases) {
        const SongLine line = LyricLine(QString::fromUtf8(c.Line));
        QList<SheetChord> chords;
        for (const ChordMark& m : line.Chords)
            chords.append({m.Chord, m.Position});
        const TextRows rows = ChordAndLyricRows(line.Text, chords);
        EXPECT_EQ(rows.Chords, QString::fromUtf8(c.Chords)) << c.Line;
        EXPECT_EQ(rows.Lyric, QString::fromUtf8(c.Lyric)) << c.Line;
    }
}

TEST_F(ExportFixture, TextHasHeadingsAndNoDirectives)
{
    const Song song = Read(QStringLiteral("{title: Walk}\n{artist: Ann}\n{key: G}\n{transpose: 2}\n[G]One [C]two\n\n"
                                          "{soc}\n[D]Sing\n{eoc}\n{c: Slowly}\n{chorus}\n{sot}\ne|--3--|\n{eot}\n"
                                          "# a note\n{textsize: 12}\n{define: G base-fret 1 frets 3 2 0 0 0 3}\n"));
    EXPECT_EQ(SongToText(t.Context(), song), QStringLiteral("Walk\n\nAnn · Key G\n\n"
                                                            "A   D\nOne two\n\n"
                                                            "Chorus:\nE\nSing\n\n"
                                                            "Slowly\n\n"
                                                            "Chorus:\nE\nSing\n\n"
                                                            "e|--3--|\n"));
}

// What a musician pastes into a message reads back through the sheet converter with every
// chord on the syllable it was on, in order. The converter may find more: lines of chord names
// written as lyrics, or tablature that holds bracketed chords.
TEST_F(ExportFixture, TextConvertsBackToTheSameChordsOnTheSameSyllables)
{
    QStringList paths = LicensedCorpusSongs();
    const QString crowded = t.Path(QStringLiteral("crowded.cho"));
    WriteBytes(crowded, QStringLiteral("{title: Crowded}\n[Cmaj7]Hal[Dsus4]le[G]lu[Em7]jah\n"
                                       "[C]日本[G]語の[Am]歌\n  [G]  [D]  \nsung under nothing\n[F#m7b5]x[B7]y[Em]z\n")
                            .toUtf8());
    paths << crowded;
    int compared = 0;
    for (const QString& path : std::as_const(paths)) {
        const Song song = ReadFile(path);
        const QStringList expected = ChordLines(ReadSongSheets(t.Context(), song));
        const QString text = SongToText(t.Context(), song);
        const QStringList back = ChordLines(ReadSongSheets(t.Context(), Read(SheetToSong::Convert(text).SongText)));
        qsizetype found = 0;
        for (const QString& line : back)
            found += found < expected.size() && line == expected[found];
        EXPECT_EQ(found, expected.size())
            << qPrintable(path) << "\nlost from: " << qPrintable(expected.value(found)) << "\n"
            << qPrintable(text);
        compared += int(expected.size());
    }
    EXPECT_GT(compared, 300);
}

// A verbatim section inside a chorus is played again with it, and what follows the chorus
// reads as it was written.
TEST_F(ExportFixture, AChorusHoldingATextBlockRepeatsWholeAndTheSongGoesOn)
{
    const Song song = Read(QStringLiteral("{title: T}\n{soc}\n{start_of_textblock}\nx\n{end_of_textblock}\n{eoc}\n"
                                          "{chorus}\n[G]Verse two\n"));
    EXPECT_EQ(SongToText(t.Context(), song), QStringLiteral("T\n\nChorus:\n\nx\n\nChorus:\n\nx\n\nG\nVerse two\n"));
    t.Options.LyricsOnly = true;
    EXPECT_EQ(SongToText(t.Context(), song), QStringLiteral("T\n\nChorus:\n\nx\n\nChorus:\n\nx\n\nVerse two\n"));
}

TEST_F(ExportFixture, WebPageLinesKeepEachChordWithTheStartOfItsSyllable)
{
    struct Case {
        const char* Line;
        const char* Html;
    } cases[] = {
        {"I [G]went", R"(I <span class="ch"><span class="c">G</span><span class="y">went</span></span>)"},
        // The pieces of one word wrap together.
        {"In[Em]firmary",
         R"(<span class="w">In<span class="ch"><span class="c">Em</span><span class="y">firmary</span></span></span>)"},
        {"[G]Hal[C]le lu",
         R"(<span class="w"><span class="ch"><span class="c">G</span><span class="y">Hal</span></span>)"
         R"(<span class="ch"><span class="c">C</span><span class="y">le</span></span></span> lu)"},
        // A chord over a blank or after the lyric stands over nothing.
        {"a [D] b[A]",
         R"(a <span class="ch"><span class="c">D</span><span class="y"></span></span> )"
         R"(<span class="w">b<span class="ch"><span class="c">A</span><span class="y"></span></span></span>)"},
    };
    for (const Case& c : cases) {
        Song song = MakeSong({QString::fromUtf8(c.Line)});
        const QString html = SongsToHtml(t.Context(), {song});
        EXPECT_TRUE(html.contains(QStringLiteral("<div class=\"line\">") + QString::fromUtf8(c.Html) +
                                  QStringLiteral("</div>")))
            << c.Line << "\n"
            << qPrintable(html.mid(html.indexOf(QStringLiteral("<div class=\"line\">")), 400));
    }
}

TEST_F(ExportFixture, WebPageNeverTurnsSongTextIntoMarkup)
{
    const Song song = Read(QStringLiteral("{title: <script>alert('t')</script> & co}\n{artist: A&B <i>}\n"
                                          "[G]<b>bold</b> & [C]<script>x()</script>\n"
                                          "{c: <img src=x onerror=alert(1)>}\n[<svg onload=alert(2)>]la\n"
                                          "{sot}\n</pre><script>y()</script>\n{eot}\n"));
    const QString html = SongsToHtml(t.Context(), {song}, {true, QStringLiteral("\"><script>z()</script>")});
    for (const char* bad : {"<script", "<b>", "<img", "<i>", "<svg onload", "</pre><"})
        EXPECT_FALSE(html.contains(QLatin1String(bad))) << bad;
    for (const char* escaped :
         {"&lt;script&gt;alert(&#39;t&#39;)&lt;/script&gt; &amp; co", "&lt;b&gt;bold&lt;/b&gt;", " &amp; ",
          "A&amp;B &lt;i&gt;", "&lt;img src=x onerror=alert(1)&gt;", "&lt;svg onload=alert(2)&gt;",
          "&lt;/pre&gt;&lt;script&gt;y()&lt;/script&gt;", "&quot;&gt;&lt;script&gt;z()"})
        EXPECT_TRUE(html.contains(QLatin1String(escaped))) << escaped;
}

TEST_F(ExportFixture, WebPageSectionsDiagramsAndContents)
{
    const Song one = Read(QStringLiteral("{title: One}\n{key: G}\n[G]a [C]b [Xyz]c\n{soc}\n[D]chorus\n{eoc}\n"
                                         "{chorus: Again}\n{sot}\ne|-0-|\nB|-1-|\n{eot}\n{ci: softly}\n"
                                         "{copyright: 2020 Ann}\n"));
    const Song two = Read(QStringLiteral("{title: Two}\n{no_grid}\n[G]x\n"));
    const QString html = SongsToHtml(t.Context(), {one, two});

    EXPECT_TRUE(html.contains(QStringLiteral("<nav class=\"contents\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"#song-1\">One</a>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"#song-2\">Two</a>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<article class=\"song\" id=\"song-2\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"info\">Key G</p>")));
    EXPECT_EQ(html.count(QStringLiteral("<section class=\"chorus\">")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("<h2 class=\"label\">Again</h2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<pre>e|-0-|\nB|-1-|</pre>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"comment italic\">softly</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<footer class=\"copyright\">© 2020 Ann</footer>")));
    // A diagram for each chord the print draws one for: G, C, D in the first song, none in the
    // second ({no_grid}); the chord that is no chord has none.
    EXPECT_EQ(html.count(QStringLiteral("<svg ")), 3);
    EXPECT_TRUE(html.contains(QStringLiteral("aria-label=\"D\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("aria-label=\"Xyz\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_FALSE(html.contains(QStringLiteral("http://"))) << "nothing from the network";

    // Keyboards for the piano, which keep their white keys in a dark scheme.
    EXPECT_FALSE(html.contains(QStringLiteral("diagrams keys")));
    t.Options.Instrument = QStringLiteral("Piano");
    const QString piano = SongsToHtml(t.Context(), {one});
    EXPECT_TRUE(piano.contains(QStringLiteral("<div class=\"diagrams keys\">")));
    EXPECT_EQ(piano.count(QStringLiteral("<svg ")), 3);
}

TEST_F(ExportFixture, DiagramsAreDrawnAsThePrintDrawsThem)
{
    PrintContext ctx = t.Context();
    ctx.Options.Diagram = DiagramSizesFor(1, false);
    RecordingSurface printed;
    SvgSurface svg;
    for (Surface* s : {static_cast<Surface*>(&printed), static_cast<Surface*>(&svg)}) {
        s->SetCurrentX(0);
        s->SetCurrentY(0);
        DrawChordDiagram(ctx, *s, ParseChord(QStringLiteral("G")));
    }
    const QString picture = svg.Svg(QStringLiteral("G & <b>"));
    int lines = 0, circles = 0, texts = 0;
    for (const RecordingSurface::Op& op : printed.Ops()) {
        lines += op.Kind == RecordingSurface::OpKind::Line;
        circles += op.Kind == RecordingSurface::OpKind::Circle;
        texts += op.Kind == RecordingSurface::OpKind::Text && !op.Text.trimmed().isEmpty();
    }
    ASSERT_GT(lines, 10);
    EXPECT_EQ(picture.count(QStringLiteral("<line ")), lines);
    EXPECT_EQ(picture.count(QStringLiteral("<circle ")), circles);
    EXPECT_EQ(picture.count(QStringLiteral("<text ")), texts);
    EXPECT_TRUE(picture.startsWith(QStringLiteral("<svg role=\"img\" aria-label=\"G &amp; &lt;b&gt;\" viewBox=\"")));
    // Black follows the page's text colour, so that a dark scheme shows it.
    EXPECT_TRUE(picture.contains(QStringLiteral("stroke:currentColor")));
    EXPECT_FALSE(picture.contains(QStringLiteral("#000000")));
    EXPECT_TRUE(SvgSurface().Svg(QStringLiteral("x")).isEmpty());
}

TEST_F(ExportFixture, ChordProExportIsStandard)
{
    struct Case {
        const char* Song;
        const char* ChordPro;
    } cases[] = {
        // The program's own settings go; the diagrams switched off stay, in ChordPro's words.
        {"{title: T}\n{left_margin:800}\n{font:Lyric,Arial,12,0,false,false}\n{print_chords:no}\n"
         "{chords_size:1}\n[G]la\n",
         "{title: T}\n{diagrams: off}\n[G]la\n"},
        // Fingerings in the keyword form, lowest string first.
        {"{title: T}\n{chord: Dsus x x 0 2 3 3 1}\n[Dsus]la\n",
         "{title: T}\n{define: Dsus base-fret 1 frets x x 0 2 3 3}\n[Dsus]la\n"},
        {"{title: T}\n{define: Am/C copy Am diagram false}\n[Am/C]la\n",
         "{title: T}\n{define: Am/C copy Am diagram false}\n[Am/C]la\n"},
        // The program's own section and column names in ChordPro's.
        {"{title: T}\n{soblk: Intro}\n[G]la\n{eoblk}\n{tcon}\nx\n{tcoff}\n",
         "{title: T}\n{start_of_verse: Intro}\n[G]la\n{end_of_verse}\n{columns: 2}\nx\n{columns: 1}\n"},
        // Sections follow each other; an end without a start goes.
        {"{title: T}\n{sob}\na\n{sot}\ne|--\n{eot}\nb\n{eob}\n{eoc}\n",
         "{title: T}\n{start_of_bridge}\na\n{end_of_bridge}\n{start_of_tab}\ne|--\n{end_of_tab}\n{start_of_bridge}\n"
         "b\n{end_of_bridge}\n"},
        {"{title: T}\n{soc}\na\n", "{title: T}\n{start_of_chorus}\na\n{end_of_chorus}\n"},
        // Short and labelled starts end as any other.
        {"{title: T}\n{soc: Refrain}\n[C]La\n{eoc}\n{sov: V1}\nb\n{eov}\n",
         "{title: T}\n{soc: Refrain}\n[C]La\n{end_of_chorus}\n{sov: V1}\nb\n{eov}\n"},
        // A backslash never escapes the chord after it.
        {"{title: T}\nC:\\[G]x\n", "{title: T}\nC:\\\\[G]x\n"},
        // A bracket that holds no chord is escaped; the chords after it keep their syllables.
        {"{title: T}\nA [G]b [x\n[C]more] y [D]z\n", "{title: T}\nA [G]b \\[x\n[C]more\\] y [D]z\n"},
        // Metadata, comments and directives of the format stay as written.
        {"{title: T}\n{st: S}\n{meta: artist Ann}\n{key: G}\n{c: Slowly}\n{ci: soft}\n{textsize: 12}\n{new_song}\n",
         "{title: T}\n{subtitle: S}\n{meta: artist Ann}\n{key: G}\n{comment: Slowly}\n{ci: soft}\n{textsize: 12}\n"
         "{new_song}\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const Song song = Read(QString::fromUtf8(c.Song));
        EXPECT_EQ(SongToChordPro(song), QString::fromUtf8(c.ChordPro)) << c.Song;
    }
}

TEST_F(ExportFixture, ChordProExportReadsBackAsTheSameSong)
{
    for (const QString& path : LicensedCorpusSongs()) {
        const Song song = ReadFile(path);
        const Song back = Read(SongToChordPro(song));
        EXPECT_EQ(back.SongTitle, song.SongTitle) << qPrintable(path);
        QStringList before, after;
        for (const SongLine& l : song.Lines)
            if (l.LineType == LtLyric)
                before << LyricLineToString(l);
        // This program reads an escaped bracket as written.
        for (const SongLine& l : back.Lines)
            if (l.LineType == LtLyric)
                after << LyricLineToString(l)
                             .replace(QStringLiteral("\\["), QStringLiteral("["))
                             .replace(QStringLiteral("\\]"), QStringLiteral("]"));
        EXPECT_EQ(after, before) << qPrintable(path);
        EXPECT_EQ(back.ChordDefs.size(), song.ChordDefs.size()) << qPrintable(path);
        for (qsizetype i = 0; i < std::min(back.ChordDefs.size(), song.ChordDefs.size()); ++i) {
            EXPECT_EQ(back.ChordDefs[i].Name, song.ChordDefs[i].Name) << qPrintable(path);
            EXPECT_EQ(back.ChordDefs[i].Frets, song.ChordDefs[i].Frets) << qPrintable(path);
            EXPECT_EQ(back.ChordDefs[i].BaseFret, song.ChordDefs[i].BaseFret) << qPrintable(path);
        }
    }
}
