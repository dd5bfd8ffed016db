// Songs from other programs: metadata under the subtitle and the copyright on the last page.

#include "PrintTestSupport.h"
#include "print/DiagramRows.h"
#include "print/PageBreaker.h"
#include "print/PrintRun.h"
#include "print/SongLayout.h"
#include "song/SongFormat.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;

struct DirectivesFixture : ::testing::Test {
    PrintTables t;
    RecordingSurface printer{11906, 16838};
    SongMarkup laid;

    // Parses the text into a fresh song with the fixture's chord types, then gives every style the
    // same font name and the subtitle a fixed font and size, so the tags the tests expect do not
    // depend on default styles.
    Song Read(const QString& text)
    {
        Song song = MakeSong({});
        // The messages are local and never checked, so a problem found while reading does not fail
        // a test by itself.
        RecordingMessages messages;
        ReadSongText(song, text, t.ChordTypes, messages);
        for (const QString& name : StyleNames())
            (*song.Styles)[name].Name = QStringLiteral("Arial");
        // The subtitle size of 20 is what InfoLineFollowsTheSubtitleSmaller expects, and it is the
        // base the smaller info line is compared against.
        SetStyle(song, QStringLiteral("SubTitle"), QStringLiteral("Arial"), 20);
        return song;
    }
    QStringList Build(const Song& song)
    {
        // Each call replaces laid, so ChordInGrid and every StyleTag(laid.Printed, ...) check
        // describe only the song built most recently.
        laid = LayOutSong(t.Context(), printer, song);
        QStringList text;
        for (const MarkupLine& line : std::as_const(laid.Lines))
            text << MarkupLineText(line);
        return text;
    }
    // Keeps only the text operations recorded for one page, using the page numbering that Pages
    // counts from 1.
    QList<Op> TextOnPage(int page) const
    {
        QList<Op> out;
        for (const Op& op : printer.Ops())
            if (op.Kind == OpKind::Text && op.Page == page)
                out.append(op);
        return out;
    }
    // A chord in a grid: bold, in the chords' colour, then the tablature's colour again.
    QString ChordInGrid(const QString& chord) const
    {
        // With an assumed chord colour of 255 and tablature colour of 0, ChordInGrid("C") gives
        // "<FC:255><B>C</B><FC:0>".
        return QStringLiteral("<FC:%1><B>%2</B><FC:%3>")
            .arg(StyleOf(laid.Printed, QStringLiteral("Chord")).Color)
            .arg(chord)
            .arg(StyleOf(laid.Printed, QStringLiteral("Tablature")).Color);
    }
    // The first page has no NewPage operation, so the count starts at 1 and each NewPage adds one
    // through the bool-to-int conversion; two NewPage operations give 3 pages.
    int Pages() const
    {
        int n = 1;
        for (const Op& op : printer.Ops())
            n += op.Kind == OpKind::NewPage;
        return n;
    }
};

} // namespace

TEST_F(DirectivesFixture, InfoLineFollowsTheSubtitleSmaller)
{
    const Song song = Read("{title: T}\n{st: S}\n{artist: Artist}\n{key: G}\n{capo: 2}\n{tempo: 96}\n[G]la");
    const QStringList m = Build(song);
    // At least four lines are needed so that the subtitle at index 1, the info line at index 2 and
    // the lines after them can be checked.
    ASSERT_GE(m.size(), 4);
    const QString sub = StyleTag(laid.Printed, QStringLiteral("SubTitle"));
    ASSERT_TRUE(sub.contains("<FS:20>"));
    // The subtitle must be the second line, centred and in the SubTitle style tag.
    EXPECT_EQ(m[1], sub + "<C>S<CR><LF>");
    // The info line keeps the subtitle's whole tag and changes only the font size from 20 to 14;
    // its items are joined by a middle dot in the order artist, key, capo, tempo.
    EXPECT_EQ(m[2], QString(sub).replace("<FS:20>", "<FS:14>") +
                        "<C>Artist \u00B7 Key G \u00B7 Capo 2 \u00B7 96 bpm<CR><LF>");
    // The directive lines themselves print nothing.
    for (const QString& line : m.mid(3))
        EXPECT_FALSE(line.contains("Artist")) << line.toStdString();

    // A song with only a title has no info line, so its third line does not carry the subtitle
    // tag.
    const QStringList plain = Build(Read("{title: T}\n[G]la"));
    EXPECT_FALSE(plain[2].contains(sub)) << "no info line without metadata";
}

// "{transpose: N}" moves the chords after it as they print, their diagrams with them; the
// song's own chords stay; "{transpose}" goes back.
TEST_F(DirectivesFixture, TransposeMovesTheChordsAfterIt)
{
    // A transpose of 2 turns C into D and Am7/G into Bm7/A; the bare {transpose} returns the last
    // line to C.
    const Song song = Read("{title: T}\n[C]one [G]two\n{transpose: 2}\n[C]three [Am7/G]four\n{transpose}\n[C]five");
    const QStringList m = Build(song);
    QStringList rows;
    for (const QString& line : m)
        if (line.contains("<CR></LF>"))
            rows << line.section("<CR></LF>", 1).section("<LF", 0, 0).simplified();
    EXPECT_EQ(rows, (QStringList{"C G", "D Bm7/A", "C"}));
    QStringList used;
    // UsedChords keeps each chord once, in the order of first use, so the closing C adds nothing
    // and four entries remain.
    for (const ChordSymbol& chord : laid.UsedChords)
        used << ChordToText(chord, "C");
    EXPECT_EQ(used, (QStringList{"C", "G", "D", "Bm7/A"}));
    ASSERT_EQ(song.Lines.size(), 5);
    // The chord of the line after the transpose directive is still C in the song, so transposing
    // changes only the printed output.
    EXPECT_EQ(song.Lines[2].Chords.value(0).Chord, "C") << "the song keeps its chords";
}

// A text block inside a chorus prints again with it, and the song after the chorus prints as
// lyrics with its chords, not as the block's plain text.
TEST_F(DirectivesFixture, AChorusHoldingATextBlockPrintsAgainAndTheSongGoesOn)
{
    const Song song = Read("{title: T}\n{soc}\n{start_of_textblock}\nblock\n{end_of_textblock}\n{eoc}\n{chorus}\n"
                           "[G]Verse two");
    const QStringList m = Build(song);
    // The block's text prints twice: once inside the chorus and once more where {chorus} repeats
    // it.
    EXPECT_EQ(m.filter("block").size(), 2);
    QStringList rows;
    for (const QString& line : m)
        if (line.contains("<CR></LF>"))
            rows << line.section("<CR></LF>", 1).section("<LF", 0, 0).simplified();
    // Only the verse's G makes a chord row, so neither copy of the block is printed as a chord
    // line.
    EXPECT_EQ(rows, QStringList{"G"});
    EXPECT_EQ(m.filter("Verse two").size(), 1);
}

TEST_F(DirectivesFixture, GridAndDiagramsDirectivesSwitchTheDiagrams)
{
    const struct {
        const char* Lines;
        bool Diagrams;
    } cases[] = {
        {"", true},
        {"{no_grid}", false},
        {"{ng}", false},
        {"{diagrams: off}", false},
        {"{no_grid}\n{grid}", true},
        {"{diagrams: off}\n{diagrams: on}", true},
        {"{diagrams: sometimes}", true},
    };
    // SCOPED_TRACE tags each failure with the directives of its case, because every case runs
    // through the same assertions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        const Song song = Read(QStringLiteral("{title: T}\n%1\n[C]la [G7]li").arg(QString::fromUtf8(c.Lines)));
        Build(song);
        // The layout's own flag follows the directives. Both {grid} and {diagrams: on} undo an
        // earlier switch-off, and the unrecognised value "sometimes" leaves diagrams on.
        EXPECT_EQ(laid.Printed.PrintChordsFlag, c.Diagrams);
        EXPECT_TRUE(song.PrintChordsFlag) << "the song's own setting stays";
        // Both chords, C and G7, count as used in every case; only whether they print a diagram
        // changes.
        ASSERT_EQ(laid.UsedChords.size(), 2);
        for (const ChordSymbol& chord : laid.UsedChords)
            EXPECT_EQ(PrintsDiagram(laid.Printed, chord), c.Diagrams);
    }
}

TEST_F(DirectivesFixture, CopyrightOnTheLastPageOnly)
{
    QString text = "{title: Long}\n{copyright: (c) 2001 Writers}\n";
    // 150 lyric lines are enough to make the song run past two pages, which the assertion below
    // requires.
    for (int i = 0; i < 150; ++i)
        text += QStringLiteral("line %1 [C]with [G]chords\n").arg(i);
    PrintSongPages(t.Context(), printer, Read(text));
    const int pages = Pages();
    ASSERT_GT(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        int copyrights = 0;
        double footerY = 0, copyrightY = 0;
        for (const Op& op : TextOnPage(page)) {
            // The footer's "Page " text sets footerY. On a page without it, footerY stays 0, so
            // the comparison below still holds there.
            if (op.Text == QLatin1String("Page "))
                footerY = op.Y1;
            if (op.Text == QLatin1String("(c) 2001 Writers")) {
                ++copyrights;
                copyrightY = op.Y1;
                EXPECT_LE(op.Y2, 16838) << "on the paper";
            }
        }
        EXPECT_EQ(copyrights, page == pages ? 1 : 0) << page;
        if (copyrights) {
            EXPECT_GT(copyrightY, footerY) << "under the footer's names";
        }
    }
}

TEST_F(DirectivesFixture, CommentsSectionsGridsAndChorusAgain)
{
    const Song song = Read("{title: T}\n{ci: softly}\n{cb: Capo 3}\n{soc: Refrain}\n[C]la la\n{eoc}\n"
                           "{sov}\n[G]verse\n{eov}\n{sov: Verse 2}\n[G]two\n{eov}\n{sog}\n| C . | G . |\n{eog}\n"
                           "{chorus}\n{xyz: unknown}\n");
    const QStringList m = Build(song);
    const QString c = StyleTag(laid.Printed, QStringLiteral("Comment"));
    const QString tab = StyleTag(laid.Printed, QStringLiteral("Tablature"));
    // The first two lines are skipped, so the comparison starts with the first comment.
    QStringList body = m.mid(2);
    // The chord rows and lyrics of the lyric lines are not what this test is about.
    body.erase(std::remove_if(body.begin(), body.end(),
                              [&](const QString& l) {
                                  return l.startsWith(StyleTag(laid.Printed, "Lyric")) ||
                                         l.startsWith(StyleTag(laid.Printed, "Chord"));
                              }),
               body.end());
    // The unknown directive {xyz: unknown} adds no line. The final entry has no "<CR><LF>" and the
    // grid row ends in a trailing space, exactly as the layout produces them.
    const QStringList expected{
        c + "<I>softly<CR><LF>",
        c + "<BOX:Capo 3><CR><LF>",
        c + "<SOBLK:Refrain><CR><LF>",
        c + "<EOC><CR><LF>",
        c + "<EOBLK><CR><LF>", // {eov} of a verse without a label
        c + "<SOBLK:Verse 2><CR><LF>",
        c + "<EOBLK><CR><LF>",
        tab + "| " + ChordInGrid("C") + " . | " + ChordInGrid("G") + " . | <CR><LF> ",
        c + "<SOBLK:Refrain><CR><LF>", // {chorus}: the chorus again
        c + "<EOC><CR><LF>",
        c + "<EOBLK>",
    };
    EXPECT_EQ(body, expected);
    // "la la" prints twice: in the chorus and again in its repeat.
    EXPECT_EQ(m.filter("la la").size(), 2) << m.join('\n').toStdString();

    // With the option, and with no chorus before it, {chorus} prints the label alone.
    t.Options.ChorusLabelOnly = true;
    // With ChorusLabelOnly set, the repeat prints its label without the chorus lines, so "la la"
    // appears only once.
    EXPECT_EQ(Build(song).filter("la la").size(), 1);
    // The option is reset because the same tables feed the next Build.
    t.Options.ChorusLabelOnly = false;
    const QStringList lone = Build(Read("{chorus}\n{chorus: Again}\n"));
    // With no chorus before them, the bare {chorus} prints the default "Chorus" label and the
    // labelled one prints "Again", each followed at once by its end marker.
    EXPECT_EQ(lone.mid(2, 4), (QStringList{c + "<SOBLK:Chorus><CR><LF>", c + "<EOBLK><CR><LF>",
                                           c + "<SOBLK:Again><CR><LF>", c + "<EOBLK><CR><LF>"}));
}

// A grid's bars and cells stand in columns over all its lines, its chords moved by
// "{transpose}" and shown with diagrams; the margin names a part and does not move.
TEST_F(DirectivesFixture, AGridPrintsInColumnsWithItsChordsTransposed)
{
    const Song song = Read("{title: T}\n{transpose: 2}\n{sog: shape=\"1+4x2+1\" label=\"Intro\"}\n"
                           "A || Am . | C/G . | x2\n  | Am~D . | % |\n{eog}\n[C]after\n");
    const QStringList m = Build(song);
    const QString tab = StyleTag(laid.Printed, QStringLiteral("Tablature"));
    // Only the grid's rows use the tablature tag here, so filtering on it gives the grid's two
    // lines.
    const QStringList rows = m.filter(tab);
    ASSERT_EQ(rows.size(), 2) << m.join('\n').toStdString();
    EXPECT_TRUE(rows[0].contains(ChordInGrid("Bm"))) << rows[0].toStdString();
    // The regex strips every tag, leaving the plain text whose spacing shows the column alignment.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList plain;
    for (const QString& row : rows)
        plain << QString(row).remove(tag).trimmed();
    // The chords move by 2: Am becomes Bm, C/G becomes D/A and Am~D becomes Bm~E. The margin "A"
    // and the marks "x2" and "%" stay as written, and each cell starts in the same column on both
    // rows.
    EXPECT_EQ(plain, (QStringList{"A || Bm   .    |  D/A  .    |  x2", "|  Bm~E .    |  %    |"}));
    EXPECT_EQ(m.filter("Intro").size(), 1);
    QStringList used;
    for (const ChordSymbol& chord : laid.UsedChords)
        used << ChordToText(chord, "C");
    // E enters through Bm~E and D through the transposed [C]after; the Bm from Bm~E is already
    // listed, so it is not repeated.
    EXPECT_EQ(used, (QStringList{"Bm", "D/A", "E", "D"}));
}

TEST_F(DirectivesFixture, ALabelledTabAndASecondSubtitleKeepTheirText)
{
    const Song song = Read("{title: T}\n{st: One}\n{st: Two}\n{sot: Intro}\ne|--0--|\n{eot}\n[C]after");
    const QStringList m = Build(song);
    const QString c = StyleTag(laid.Printed, QStringLiteral("Comment"));
    const QString tab = StyleTag(laid.Printed, QStringLiteral("Tablature"));
    const QString sub = StyleTag(laid.Printed, QStringLiteral("SubTitle"));
    // The first {st} becomes the song's subtitle, and the second prints as a line of its own in
    // the subtitle style.
    EXPECT_EQ(song.SongSubTitle, "One");
    EXPECT_TRUE(m.contains(sub + "<C>Two<CR><LF>")) << m.join('\n').toStdString();
    const qsizetype label = m.indexOf(c + "Intro<CR><LF>");
    ASSERT_GE(label, 0) << m.join('\n').toStdString();
    // The tab's label prints in comment style, and the tab line follows it at once in tablature
    // style with a trailing space.
    EXPECT_EQ(m.value(label + 1), tab + "e|--0--|<CR><LF> ");
    ASSERT_EQ(m.filter("after").size(), 1);
    EXPECT_FALSE(m.filter("after")[0].startsWith(tab)) << "the tab section ends at {eot}";
}

// ABC and LilyPond print as written in the tablature's font, a text block as plain lines, an
// SVG's source not at all.
TEST_F(DirectivesFixture, VerbatimSectionsPrintAsWritten)
{
    const QStringList m = Build(Read("{title: T}\n{start_of_abc: label=\"Tune\"}\nX:1\n|: \"G\"G2 :|\n{end_of_abc}\n"
                                     "{start_of_ly}\n{ c d e }\n{end_of_ly}\n"
                                     "{start_of_svg}\n<svg width=\"10\"/>\n{end_of_svg}\n"
                                     "{start_of_textblock}\nPlain [words]\n{end_of_textblock}\n[C]after"));
    const QString c = StyleTag(laid.Printed, QStringLiteral("Comment"));
    const QString tab = StyleTag(laid.Printed, QStringLiteral("Tablature"));
    const QString text = m.join('\n');
    EXPECT_TRUE(m.contains(c + "Tune<CR><LF>")) << text.toStdString();
    // Each ABC and LilyPond source line prints unchanged in tablature style, with the same
    // trailing space that the tab lines have.
    for (const char* line : {"X:1", "|: \"G\"G2 :|", "{ c d e }"})
        EXPECT_TRUE(m.contains(tab + QString::fromUtf8(line) + "<CR><LF> ")) << line << "\n" << text.toStdString();
    // Neither the SVG source nor anything naming it reaches the layout.
    EXPECT_FALSE(text.contains("svg")) << text.toStdString();
    ASSERT_EQ(m.filter("Plain [words]").size(), 1) << text.toStdString();
    // The text block keeps "[words]" as literal text, not as a chord, and is not printed in
    // tablature style.
    EXPECT_FALSE(m.filter("Plain")[0].startsWith(tab));
    ASSERT_EQ(m.filter("after").size(), 1);
    EXPECT_FALSE(m.filter("after")[0].startsWith(tab)) << "the sections end";
}

// {titles} places the title, subtitle and information line; {columns} switches two columns.
TEST_F(DirectivesFixture, TitlesAlignAndColumnsSwitch)
{
    const struct {
        const char* Titles;
        const char* Run;
    } cases[] = {{"left", ""}, {"right", "<C:1>"}, {"center", "<C>"}, {"", "<C>"}};
    for (const auto& c : cases) {
        const QStringList m = Build(
            Read(QStringLiteral("{title: Song}\n{artist: Me}\n{titles: %1}\nla").arg(QString::fromLatin1(c.Titles))));
        const QString title = StyleTag(laid.Printed, QStringLiteral("Title"));
        EXPECT_TRUE(m.contains(title + QString::fromLatin1(c.Run) + "Song<CR><LF>")) << m.join('\n').toStdString();
        // The artist's info line takes the same alignment and appears exactly once.
        EXPECT_EQ(m.filter(QString::fromLatin1(c.Run) + "Me<CR><LF>").size(), 1) << m.join('\n').toStdString();
    }
    const QStringList m =
        Build(Read("{title: T}\n{columns: 2}\none\n{column_break}\ntwo\n{col: 3}\n{columns: 1}\nend"));
    const QString text = m.join('\n');
    // {columns: 2} switches two columns on once and {columns: 1} switches them off once;
    // {column_break} and {col: 3} add neither switch.
    EXPECT_EQ(text.count("<TCOn>"), 1) << text.toStdString();
    EXPECT_EQ(text.count("<TCOff>"), 1) << text.toStdString();
    // The switch-on comes before the first column's text, and the switch-off comes after "two" but
    // before "end".
    EXPECT_LT(text.indexOf("<TCOn>"), text.indexOf("one"));
    EXPECT_LT(text.indexOf("<TCOff>"), text.indexOf("end"));
    EXPECT_GT(text.indexOf("<TCOff>"), text.indexOf("two"));
}

// A directive meant for one instrument prints only for it; the others are kept, not printed.
TEST_F(DirectivesFixture, InstrumentDirectivesApplyToTheirInstrument)
{
    const QString song = "{title: T}\n{c-guitar: Guitar note}\n{c-keyboard: Keys note}\n{ci-ukulele: Uke note}\n"
                         "{comment_box-piano: Boxed}\n[C]la";
    const struct {
        const char* Instrument;
        QStringList Shown, Hidden;
    } cases[] = {
        {"Guitar", {"Guitar note"}, {"Keys note", "Uke note", "Boxed"}},
        {"Piano", {"Keys note", "<BOX:Boxed>"}, {"Guitar note", "Uke note"}},
        {"ukulele", {"Uke note"}, {"Guitar note", "Keys note", "Boxed"}},
    };
    for (const auto& c : cases) {
        // The instrument option stays set on the shared tables after the loop; each case reads the
        // song again before building.
        t.Options.Instrument = QString::fromLatin1(c.Instrument);
        const QString text = Build(Read(song)).join('\n');
        for (const QString& s : c.Shown)
            EXPECT_TRUE(text.contains(s)) << c.Instrument << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.Hidden)
            EXPECT_FALSE(text.contains(s)) << c.Instrument << ": " << s.toStdString();
    }
}

// A song that names its instrument prints that instrument's diagrams, from its dictionary,
// and the directives meant for it, whatever the settings say; an instrument chosen for the
// run (melvano-cli --instrument) holds over the song's.
TEST_F(DirectivesFixture, ASongNamesItsInstrument)
{
    AddBasicModes(t.ChordTypes);
    // This four-string dictionary is the only one DictionaryOf hands out below, so a diagram with
    // 4 strings can only come from it.
    const QList<ChordDef> ukulele =
        ReadInstrumentDictionary(QStringLiteral("{chord: C 5 4 3 3 1}\n"), 4, QStringLiteral("ukulele"));
    const Song song = Read("{title: T}\n{instrument: Ukulele}\n{c-ukulele: Uke note}\n{c-guitar: Guitar note}\n[C]la");
    const struct {
        const char* Setting;
        bool Chosen;
        DiagramSource Source;
        int Strings;
        const char* Note;
    } cases[] = {
        {"Guitar", false, DiagramSource::Dictionary, 4, "Uke note"},
        {"Piano", false, DiagramSource::Dictionary, 4, "Uke note"},
        {"Guitar", true, DiagramSource::Computed, 6, "Guitar note"},
        {"Piano", true, DiagramSource::Piano, 6, ""},
    };
    for (const auto& c : cases) {
        t.Options.Instrument = QString::fromLatin1(c.Setting);
        t.Options.InstrumentChosen = c.Chosen;
        PrintContext ctx = t.Context();
        QStringList asked;
        // The lambda records every instrument it is asked for and always returns the ukulele list;
        // an empty record means no dictionary was consulted.
        ctx.DictionaryOf = [&](const Instrument& i) {
            asked << i.Name;
            return &ukulele;
        };
        // A fresh map in each case means the size check counts only this song's single chord, C.
        ctx.DecidedDiagrams = std::make_shared<QHash<QString, DiagramDecision>>();
        // Each case prints on its own surface, so its text operations do not mix with the
        // fixture's printer.
        RecordingSurface page{11906, 16838};
        PrintSong(ctx, page, song);
        ASSERT_EQ(ctx.DecidedDiagrams->size(), 1) << c.Setting << c.Chosen;
        const DiagramDecision d = ctx.DecidedDiagrams->cbegin().value();
        EXPECT_EQ(d.Source, c.Source) << c.Setting << c.Chosen;
        EXPECT_EQ(asked.isEmpty(), c.Chosen) << c.Setting;
        // A piano decision has no string count to check.
        if (c.Source != DiagramSource::Piano) {
            EXPECT_EQ(d.Shape.Strings, c.Strings) << c.Setting << c.Chosen;
        }
        QStringList texts;
        for (const Op& op : page.Ops())
            if (op.Kind == OpKind::Text)
                texts << op.Text;
        for (const char* note : {"Uke note", "Guitar note"})
            EXPECT_EQ(texts.contains(QString::fromLatin1(note)), qstrcmp(note, c.Note) == 0) << c.Setting << note;
    }
}

// Style directives change the lines after them until a directive without a value; the song's
// own styles stay as they were.
TEST_F(DirectivesFixture, StyleDirectivesApplyFromWhereTheyStand)
{
    const Song song = Read("{title: T}\n{titlecolour: #00ff00}\nbefore\n{textsize: 20}\n{textfont: DejaVu Serif}\n"
                           "{chordcolour: blue}\n[C]during\n{textsize: 50%}\nhalf\n{textsize}\n{textfont}\n"
                           "{chordcolor}\n[G]after\n{commentsize: 30}\n{c: Note}");
    // The styles are copied before layout, so the final check can show that layout left the song's
    // styles unchanged.
    const TextStyles before = *song.Styles;
    const QString text = Build(song).join('\n');
    const TextStyle& lyric = *before.Find(QStringLiteral("Lyric"));
    // Returns the first output line that contains the word, or an empty string if none does.
    auto lineOf = [&](const char* word) {
        const QStringList lines = text.split('\n');
        for (const QString& l : lines)
            if (l.contains(QString::fromLatin1(word)))
                return l;
        return QString();
    };
    const QString own = QStringLiteral("<FN:%1><FC:%2><FS:%3>").arg(lyric.Name).arg(lyric.Color).arg(lyric.Size);
    EXPECT_TRUE(lineOf("before").contains(own)) << text.toStdString();
    // Inside the changed span the lyric uses the new font and size 20, while its colour stays 0
    // because no text colour directive was given.
    EXPECT_TRUE(lineOf("during").contains("<FN:DejaVu Serif><FC:0><FS:20>")) << text.toStdString();
    EXPECT_TRUE(lineOf("during").contains("<FC:16711680><FS:8>")) << "blue chords: " << text.toStdString();
    // The percentage applies to the song's own lyric size, not to the 20 set before it; a size of
    // 11 would give lround(5.5) = 6.
    EXPECT_TRUE(lineOf("half").contains(QStringLiteral("<FS:%1>").arg(std::lround(lyric.Size / 2.0))))
        << text.toStdString();
    // The directives without values restore the song's own lyric tag and drop the blue chord
    // colour.
    EXPECT_TRUE(lineOf("after").contains(own)) << text.toStdString();
    EXPECT_FALSE(lineOf("after").contains("<FC:16711680>")) << text.toStdString();
    EXPECT_TRUE(lineOf("Note").contains("<FS:30>")) << text.toStdString();
    // The title colour #00ff00 is expected in the tag as the number 0xff00. The title is printed
    // first, so the directive written after {title} still reaches it.
    EXPECT_TRUE(lineOf("T<CR>").contains(QStringLiteral("<FC:%1>").arg(0xff00))) << "the title, printed first";
    EXPECT_EQ(*song.Styles, before);
}

// The attribute form of sections: the label attribute is the label, other attributes do not
// print.
TEST_F(DirectivesFixture, SectionAttributesGiveTheLabelOnly)
{
    const QStringList m = Build(Read("{title: T}\n{soc: label=\"Refrain\"}\n[C]la\n{eoc}\n"
                                     "{start_of_grid: shape=\"1+4x2+4\"}\n| C . |\n{eog}\n"
                                     "{start_of_grid: label=\"Intro\" shape=\"1+4x2+4\"}\n| G . |\n{eog}"));
    const QString c = StyleTag(laid.Printed, QStringLiteral("Comment"));
    // The label attribute becomes the chorus's block label.
    EXPECT_TRUE(m.contains(c + "<SOBLK:Refrain><CR><LF>")) << m.join('\n').toStdString();
    // A labelled grid prints its label as a comment line; the unlabelled grid prints no label.
    EXPECT_TRUE(m.contains(c + "Intro<CR><LF>")) << m.join('\n').toStdString();
    EXPECT_TRUE(m.filter("shape").isEmpty()) << m.join('\n').toStdString();
    EXPECT_TRUE(m.filter("label").isEmpty()) << m.join('\n').toStdString();
}

TEST_F(DirectivesFixture, AChorusAgainTakesTheLabelItIsGiven)
{
    const QStringList m = Build(Read("{soc}\n[C]la la\n{eoc}\n{chorus: Last time}\n{chorus}\n"));
    // "la la" prints three times: the chorus itself, the labelled repeat and the plain repeat.
    EXPECT_EQ(m.filter("la la").size(), 3) << m.join('\n').toStdString();
    // The plain repeat opens with the same <SOC> tag as the chorus, while the labelled repeat
    // opens as a labelled block.
    EXPECT_EQ(m.filter("<SOC>").size(), 2) << "the chorus itself and the plain repeat";
    EXPECT_EQ(m.filter("<SOBLK:Last time>").size(), 1) << m.join('\n').toStdString();
}

TEST_F(DirectivesFixture, AChorusThatRepeatsItselfPrintsOnce)
{
    const QStringList m = Build(Read("{soc}\n[C]la\n{eoc}\n{soc}\n[C]la\n{chorus}\n{eoc}\n{chorus}\n"));
    // The second chorus holds a {chorus}: repeating it repeats its label, not itself again.
    EXPECT_EQ(m.filter("la").size(), 4) << m.join('\n').toStdString();
}

TEST_F(DirectivesFixture, NewSongsPrintWithTheirOwnTitlesAndPages)
{
    QString text = "{title: First}\n[C]one\n";
    for (int i = 2; i <= 4; ++i)
        text += QStringLiteral("{new_song}\n{title: Song %1}\n{st: Sub %1}\n[G]line %1\n").arg(i);
    const Song song = Read(text);
    // Only the first title is the song's title; the later ones stay as lines of the text.
    EXPECT_EQ(song.SongTitle, "First") << "later titles stay lines of their songs";
    PrintSongPages(t.Context(), printer, song);
    // Each of the four songs takes exactly one page.
    ASSERT_EQ(Pages(), 4);
    for (int page = 2; page <= 4; ++page) {
        QStringList texts;
        for (const Op& op : TextOnPage(page))
            texts << op.Text;
        EXPECT_TRUE(texts.contains(QStringLiteral("Song %1").arg(page))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Sub %1").arg(page)));
        // Pages after the first show their own song's title and subtitle, never the first song's
        // title.
        EXPECT_FALSE(texts.contains(QStringLiteral("First")));
    }
}

TEST_F(DirectivesFixture, BadInputPrintsWithoutLosingLines)
{
    QString text = "{title: Bad}\n{key: lively}\n{capo: -3}\n{capo: 500}\n{tempo: fast}\n"
                   "{define: G base-fret 1 frets 3 2 0 0 0 3 4}\n{define: G frets a b c d e f}\n{chorus}\n";
    // The thousand {ns} sections each hold one lyric line "x", following the first song's invalid
    // directives.
    for (int i = 0; i < 1000; ++i)
        text += "{ns}\n[C]x\n";
    const Song song = Read(text);
    PrintSongPages(t.Context(), printer, song);
    // The first song fills one page and each {ns} adds another, so 1 + 1000 = 1001 pages.
    EXPECT_EQ(Pages(), 1001);
    int xs = 0;
    // Each "x" must print exactly once, so none of the lines is lost despite the bad input.
    for (const Op& op : printer.Ops())
        xs += op.Kind == OpKind::Text && op.Text == QLatin1String("x");
    EXPECT_EQ(xs, 1000);
}
