/*
 * Exercises ReadSongText on ChordPro-style song text, along with InvParse, IntervalName and
 * DropStaleFingeringLines. Each case builds a fresh Read, which reads the text into a Song with
 * its own mode table and message recorder. The test then checks line kinds, texts, chord marks,
 * page settings, fingerings, modes, fonts and reported messages. Many cases also write the song
 * back through WriteSongText to show that what was read survives as text. Case tables run under
 * SCOPED_TRACE so that a failure names its input, and Marks turns a line's chord marks into one
 * comparable string.
 */
#include "SongTestSupport.h"

#include "QtPrinters.h"
#include "song/SongFormat.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Holds everything one read needs, fresh for each case, so no mode, message or setting carries
// over between cases. DefineOrderNew is set before ReadSongText runs because it decides where the
// base fret stands in a numeric define.
struct Read {
    Song S;
    ChordTypeTable Modes;
    RecordingMessages Msg;

    explicit Read(const QString& text, bool orderNew = false)
    {
        S.DefineOrderNew = orderNew;
        ReadSongText(S, text, Modes, Msg);
    }
    // These switches write the title, subtitle and body lines but no page settings, fonts or
    // modes, so write-back comparisons see only what the case read.
    QString Written(WriterSwitches sw = {true, false, false}) const { return WriteSongText(S, Modes, sw); }
};

// Renders marks as chord@position joined by single blanks, in list order. A line without marks
// gives an empty string, and a mark with an empty name shows as "@0".
QString Marks(const SongLine& l)
{
    QStringList parts;
    for (const ChordMark& m : l.Chords)
        parts << m.Chord + QLatin1Char('@') + QString::number(m.Position);
    return parts.join(QLatin1Char(' '));
}

// One line of text read alone: its kind, text and marks.
struct LineCase {
    const char* Input;
    int Type;
    const char* Text;
    // Written in the form Marks produces; empty when the line should have no marks.
    const char* MarkList;
};

} // namespace

TEST(SongReader, SingleLines)
{
    // Brackets are cut from the text and each mark takes its index in what is left, so F lands at
    // 11 after "Write your " and G7 at 18 after "Write your lyrics ". Keywords match in any case
    // and with blanks inside the braces, and a comment runs to the last brace. A bracket pair
    // names everything from the first '[' to the next ']', so "a]b[[C]c" gives "[C" at 3. A tab
    // widens to eight blanks, and an unclosed '[' stays text.
    const LineCase cases[] = {
        {"[C]Write your [F]lyrics [G7]here", LtLyric, "Write your lyrics here", "C@0 F@11 G7@18"},
        {"{SOC}", LtStartChorus, "Start of Chorus", ""},
        {"{ soc }", LtStartChorus, "Start of Chorus", ""},
        {"{eoc}", LtEndChorus, "End of Chorus", ""},
        {"{start_of_bridge}", LtStartBridge, "Start of Bridge", ""},
        {"{eob}", LtEndBridge, "End of Bridge", ""},
        {"{soblk: Intro }", LtStartBlock, "Intro", ""},
        {"{eoblk}", LtEndBlock, "End of Block", ""},
        {"{tcon}", LtTwoColumnOn, "Two Column On", ""},
        {"{two_column_off}", LtTwoColumnOff, "Two Column Off", ""},
        {"{np}", LtNewPage, "New Page", ""},
        {"{cb}", LtColumnBreak, "Column Break", ""},
        {"{c: a comment }", LtComment, "a comment", ""},
        {"{comment:a}b}", LtComment, "a}b", ""},
        // Blanks after the closing brace are no part of the directive.
        {"{soc} ", LtStartChorus, "Start of Chorus", ""},
        {"{c: note}\t", LtComment, "note", ""},
        // Directive lines the program does not take in stay as they stood.
        {"{c: note} and more", LtDirective, "{c: note} and more", ""},
        {"  {soc}", LtDirective, "  {soc}", ""},
        {"{ci:text}", LtDirective, "{ci:text}", ""},
        {"{key: G}", LtDirective, "{key: G}", ""},
        {"{", LtDirective, "{", ""},
        {"{\tcapo: 2}", LtDirective, "{\tcapo: 2}", ""},
        // Lyric lines.
        {"Hello [G", LtLyric, "Hello [G", ""},
        {"[C]a [G", LtLyric, "a [G", "C@0"},
        {"a]b[[C]c", LtLyric, "a]bc", "[C@3"},
        {"[]x", LtLyric, "x", "@0"},
        {"\t[C]x", LtLyric, "        x", "C@8"},
        {"\r\n", LtLyric, "", ""},
        {"[ 'Intro ]la", LtLyric, "la", " 'Intro @0"},
    };
    // Every input must give exactly one line, and none may raise a message, not even the
    // directives kept as they stood.
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.Input);
        Read r(QString::fromUtf8(c.Input));
        ASSERT_EQ(r.S.Lines.size(), 1);
        EXPECT_EQ(r.S.Lines[0].LineType, c.Type);
        EXPECT_EQ(r.S.Lines[0].Text, QString::fromUtf8(c.Text));
        EXPECT_EQ(Marks(r.S.Lines[0]), QString::fromUtf8(c.MarkList));
        EXPECT_TRUE(r.Msg.Texts().isEmpty());
    }
}

TEST(SongReader, DirectiveLinesAreWrittenBackInPlace)
{
    // Unknown directives, including one with leading blanks and one with a trailing blank, come
    // back in the same place with their exact text. The input already ends each line with CRLF, as
    // the writer does, so the whole text compares equal.
    const QString text = "{t:Song}\r\n{artist: Someone}\r\n[C]la\r\n  {soc}\r\n{ci:x} \r\n{key:G}\r\n";
    Read r(text);
    EXPECT_EQ(r.Written(), text);
}

TEST(SongReader, TitleAndSubtitle)
{
    // A title need not be closed and is trimmed of blanks. A later title replaces an earlier one,
    // keywords match in any case, and title lines leave no body line.
    const struct {
        const char* Input;
        const char* Title;
        const char* SubTitle;
    } cases[] = {
        {"{t:My Song", "My Song", ""},
        {"{t:My Song} ", "My Song", ""},
        {"{t:Sweet Caroline}  ", "Sweet Caroline", ""},
        {"{title: A }\n{subtitle:B}", "A", "B"},
        {"{t:First}\n{t:Second}", "Second", ""},
        {"{ST:x}", "", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        Read r(QString::fromUtf8(c.Input));
        EXPECT_EQ(r.S.SongTitle, QString::fromUtf8(c.Title));
        EXPECT_EQ(r.S.SongSubTitle, QString::fromUtf8(c.SubTitle));
        EXPECT_TRUE(r.S.Lines.isEmpty());
    }
}

// What the directive's own form would lose stays a line as written: a second subtitle, a tab
// section's label (its lines are still tablature).
TEST(SongReader, SecondSubtitleAndTabLabelStayLines)
{
    // Only the first subtitle is taken. The labelled tab start is kept as written yet still opens
    // a tab section, so "[0]" stays text, and the short {eot} is written back in its long
    // spelling.
    Read r(QStringLiteral("{st:A}\n{st:B}\n{start_of_tab: Intro}\ne|-[0]-|\n{eot}\n"));
    EXPECT_EQ(r.S.SongSubTitle, "A");
    ASSERT_EQ(r.S.Lines.size(), 4);
    EXPECT_EQ(r.S.Lines[0].LineType, LtDirective);
    EXPECT_EQ(r.S.Lines[0].Text, "{st:B}");
    EXPECT_EQ(r.S.Lines[1].LineType, LtDirective);
    EXPECT_EQ(r.S.Lines[1].Text, "{start_of_tab: Intro}");
    EXPECT_EQ(r.S.Lines[2].Text, "e|-[0]-|") << "tablature keeps its brackets";
    EXPECT_TRUE(r.S.Lines[2].Chords.isEmpty());
    EXPECT_EQ(r.S.Lines[3].LineType, LtEndTab);
    EXPECT_EQ(r.Written(), "{st:A}\r\n{st:B}\r\n{start_of_tab: Intro}\r\ne|-[0]-|\r\n{end_of_tab}\r\n");
    // An empty subtitle is written nowhere: the one after it is the subtitle, and reads back so.
    Read empty(QStringLiteral("{st:}\n{st:B}\nla"));
    EXPECT_EQ(empty.S.SongSubTitle, "B");
    EXPECT_EQ(empty.Written(), "{st:B}\r\nla\r\n");
}

TEST(SongReader, PageSettingNumbersAndFlags)
{
    // A .5 fraction goes to the even neighbour, as 2.5 → 2 and 3.5 → 4 show. Text that is no
    // number reads as 0, and values beyond qint16 are clamped to 32767 or -32768. A later
    // directive overrides an earlier one. The keyword botton_margin is spelled this way both when
    // read and when written.
    const struct {
        const char* Input;
        // A pointer to member lets one table check different qint16 fields of Song.
        qint16 Song::*Field;
        qint16 Expected;
    } numbers[] = {
        {"{left_margin:2.5}", &Song::MarginLeft, 2},
        {"{left_margin:3.5}", &Song::MarginLeft, 4},
        {"{left_margin:abc}", &Song::MarginLeft, 0},
        {"{right_margin: 99999}", &Song::MarginRight, 32767},
        {"{top_margin:-99999}", &Song::MarginTop, -32768},
        {"{botton_margin:720}", &Song::MarginBottom, 720},
        {"{print_orientation:2}", &Song::PrintOrientation, 2},
        {"{chords_size:0}", &Song::ChordSize, 0},
        {"{chords_position:0}\n{chords_position:2}", &Song::ChordPosition, 2},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.Input);
        Read r(QString::fromUtf8(c.Input));
        EXPECT_EQ(r.S.*c.Field, c.Expected);
        EXPECT_TRUE(r.S.Lines.isEmpty());
    }
    // A flag is true only for the exact lowercase word yes, with blanks around it allowed. "Yes",
    // "YES", "no", "0" and an empty value all give false.
    const struct {
        const char* Input;
        bool Song::*Field;
        bool Expected;
    } flags[] = {
        {"{print_chords:Yes}", &Song::PrintChordsFlag, false},
        {"{print_chords:yes}", &Song::PrintChordsFlag, true},
        {"{print_major:no}", &Song::PrintMajorFlag, false},
        {"{print_minor:}", &Song::PrintMinorFlag, false},
        {"{print_seventh: yes }", &Song::PrintSeventhFlag, true},
        {"{print_bemol:0}", &Song::PrintAccidentalsFlag, false},
        {"{print_bass_not_root:YES}", &Song::PrintBassNotRootFlag, false},
    };
    for (const auto& c : flags) {
        SCOPED_TRACE(c.Input);
        Read r(QString::fromUtf8(c.Input));
        EXPECT_EQ(r.S.*c.Field, c.Expected);
    }
}

TEST(SongReader, ChordDefinitions)
{
    // Frets[0] is unused, and the loop checks strings 1 to 6. The written fret list runs from
    // string 6 down to string 1, and the base fret is stored one less than written. In "1 3 2 0 0
    // 0 3" the old order puts the base fret first, so BaseFret is 0, Frets[6] is 3, Frets[5] is 2
    // and Frets[1] is 3.
    const ChordDef g{"G", 0, {0, 3, 0, 0, 0, 2, 3}};
    // The new order, or any {chord:} directive, puts the base fret last. An x in either case
    // stores -1. Values are clamped to qint16, so a base of 99999 becomes 32767 and is stored as
    // 32766, while -40000 ends at -32768.
    const struct {
        const char* Input;
        bool OrderNew;
        ChordDef Expected;
    } cases[] = {
        {"{define: G 1 3 2 0 0 0 3}", false, g},
        {"{chord: G 3 2 0 0 0 3 1}", false, g},
        {"{define: G 3 2 0 0 0 3 1}", true, g},
        {"{define: D X x 0 2 3 2 1}", true, {"D", 0, {0, 2, 3, 2, 0, -1, -1}}},
        {"{define: Big 99999 1 1 1 1 1 -99999}", false, {"Big", 32766, {0, -32768, 1, 1, 1, 1, 1}}},
        {"{define: Low -40000 0 0 0 0 0 0}", false, {"Low", -32768, {0, 0, 0, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        Read r(QString::fromUtf8(c.Input), c.OrderNew);
        ASSERT_EQ(r.S.ChordDefs.size(), 1);
        const ChordDef& d = r.S.ChordDefs[0];
        EXPECT_EQ(d.Name, c.Expected.Name);
        EXPECT_EQ(d.BaseFret, c.Expected.BaseFret);
        for (int s = 1; s <= 6; ++s)
            EXPECT_EQ(d.Frets[s], c.Expected.Frets[s]) << "string " << s;
        // LastChords then lists just the name that was defined.
        EXPECT_EQ(r.S.LastChords, QStringList{c.Expected.Name});
        EXPECT_TRUE(r.S.Lines.isEmpty());
    }
}

// The keyword form other programs write: read as the song's fingering, kept as written.
TEST(SongReader, KeywordChordDefinitionsStayAsWritten)
{
    // A keyword definition gives the fingering with its fourth field true and leaves its line in
    // the body. Base-fret 0 and 1 both mean the nut, and the colon after define or chord may be
    // left out. Fingers and keys are read past, and x, X, N or - mark an unplayed string. For Bm,
    // base-fret 2 is stored as 1, and "x 1 3 3 2 1" fills Frets[6] with -1 down to Frets[1] with
    // 1.
    const ChordDef g{"G", 0, {0, 3, 0, 0, 0, 2, 3}, true};
    // In the expected values, the fifth field holds the copied name, or the chord's own name when
    // keys stand alone. The sixth field is set by diagram false or off.
    const struct {
        const char* Input;
        ChordDef Expected;
    } cases[] = {
        {"{define: G base-fret 1 frets 3 2 0 0 0 3}", g},
        {"{define G base-fret 1 frets 3 2 0 0 0 3}", g},
        {"{define: G frets 3 2 0 0 0 3}", g},
        {"{define: G frets 3 2 0 0 0 3 fingers 2 1 0 0 0 3}", g},
        {"{define: G base-fret 1 frets 3 2 0 0 0 3 fingers 2 1 0 0 0 3 keys 0 4 7}", g},
        {"{chord: G frets 3 2 0 0 0 3}", g},
        {"{chord G base-fret 1 frets 3 2 0 0 0 3}", g},
        {"{ define : G  frets 3 2 0 0 0 3 }", g},
        {"{define: Bm base-fret 2 frets x 1 3 3 2 1}", {"Bm", 1, {0, 1, 2, 3, 3, 1, -1}, true}},
        {"{define: D frets N X 0 2 3 2}", {"D", 0, {0, 2, 3, 2, 0, -1, -1}, true}},
        // Other programs write 0 for the nut and "-" for a string not played.
        {"{define: G base-fret 0 frets 3 2 0 0 0 3}", g},
        {"{define: A base-fret 0 frets - 0 2 2 2 0}", {"A", 0, {0, 0, 2, 2, 2, 0, -1}, true}},
        // ChordPro's other keywords: copy takes another chord's diagram; display and format
        // are read past, quoted or not; diagram false hides it; keys alone give no fingering.
        {"{define: G copy A}", {"G", 0, {}, true, "A"}},
        {"{define: G copyall A display \"G (A)\" diagram false}", {"G", 0, {}, true, "A", true}},
        {"{define: G frets 3 2 0 0 0 3 diagram off}", {"G", 0, {0, 3, 0, 0, 0, 2, 3}, true, "", true}},
        {"{define: G format \"%{root} x\" frets 3 2 0 0 0 3 display G}", g},
        {"{define: G keys 0 4 7}", {"G", 0, {}, true, "G"}},
        {"{define-guitar: G base-fret 1 frets 3 2 0 0 0 3}", g},
        {"{define: G diagram false}", {"G", 0, {}, true, "G", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        // A lyric using the chord follows the definition. endsWith leaves room for anything
        // written ahead of the body, and counting "G" rules out an extra {chord:} line.
        const QString text = QString::fromUtf8(c.Input) + "\r\n[G]la\r\n";
        Read r(text);
        ASSERT_EQ(r.S.ChordDefs.size(), 1);
        EXPECT_EQ(r.S.ChordDefs[0], c.Expected);
        EXPECT_EQ(r.S.LastChords, QStringList{c.Expected.Name});
        ASSERT_EQ(r.S.Lines.size(), 2);
        EXPECT_EQ(r.S.Lines[0].LineType, LtDirective);
        EXPECT_EQ(r.S.Lines[0].Text, QString::fromUtf8(c.Input));
        EXPECT_TRUE(r.Msg.Texts().isEmpty());
        EXPECT_TRUE(r.Written().endsWith(text)) << r.Written().toStdString();
        EXPECT_EQ(r.Written().count("G"), text.count("G")) << "written once, in its own form";
    }
    // Seven strings, letters for frets, a fret past the neck: reported and kept.
    for (const char* bad : {"{define: G base-fret 1 frets 3 2 0 0 0 3 4}", "{define: G frets a b c d e f}",
                            "{define: G frets 3 2 0 0 0}", "{define: G base-fret -1 frets 3 2 0 0 0 3}",
                            "{define: G base-fret x frets 3 2 0 0 0 3}", "{define: G frets 3 2 0 0 0 3 frets 1}",
                            "{define: G frets 99 2 0 0 0 3}", "{define: G sideways frets 3 2 0 0 0 3}"}) {
        // Each of these fails as a whole: no fingering is added, the line stays in the body
        // unchanged, and exactly one message names the chord. A fret of 99, a negative or
        // non-numeric base fret, a repeated frets keyword and an unknown keyword are refused like
        // the wrong string counts.
        SCOPED_TRACE(bad);
        Read r(QString::fromUtf8(bad));
        EXPECT_TRUE(r.S.ChordDefs.isEmpty());
        ASSERT_EQ(r.S.Lines.size(), 1);
        EXPECT_EQ(r.S.Lines[0].Text, QString::fromUtf8(bad));
        ASSERT_EQ(r.Msg.Texts().size(), 1);
        EXPECT_TRUE(r.Msg.Texts()[0].startsWith("Invalid Define: G"));
    }
}

TEST(SongReader, AKeywordFingeringTakenOutOfTheListLeavesTheSong)
{
    // Reading gives five fingerings: the four keyword lines and the numeric E. The removals show
    // the A line's fingering at index 2 and the second G line's at index 3.
    // DropStaleFingeringLines removes each keyword line whose fingering is no longer in the list.
    // An edited A no longer matches its line, so that line goes, and the edit is written in the
    // program's own form, which reads back ahead of the body.
    const QString text = "{define: G base-fret 1 frets 3 2 0 0 0 3}\r\n[G]la\r\n"
                         "{define A frets x 0 2 2 2 0}\r\n{define: G base-fret 1 frets 3 2 0 0 0 3}\r\n"
                         "{chord: D frets x x 0 2 3 2}\r\n{define: E 0 0 1 2 2 0 0}\r\n";
    const ChordDef edited{"A", 4, {0, 5, 5, 6, 7, 7, 5}, false};
    const struct {
        const char* What;
        std::function<void(QList<ChordDef>&)> Change;
        QStringList LinesLeft; // the define lines still in the body
        // Names of the fingerings found when the written text is read again, in order; the numeric
        // E is read back first.
        QStringList NamesAfterReading;
    } cases[] = {
        {"nothing changed",
         [](QList<ChordDef>&) {},
         {"{define: G", "{define A", "{define: G", "{chord: D"},
         {"E", "G", "A", "G", "D"}},
        {"A deleted",
         [](QList<ChordDef>& d) { d.removeAt(2); },
         {"{define: G", "{define: G", "{chord: D"},
         {"E", "G", "G", "D"}},
        {"one of the two G deleted",
         [](QList<ChordDef>& d) { d.removeAt(3); },
         {"{define: G", "{define A", "{chord: D"},
         {"E", "G", "A", "D"}},
        {"A edited",
         [&edited](QList<ChordDef>& d) { d[2] = edited; },
         {"{define: G", "{define: G", "{chord: D"},
         {"E", "A", "G", "G", "D"}},
        {"all deleted", [](QList<ChordDef>& d) { d.clear(); }, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Read r(text);
        ASSERT_EQ(r.S.ChordDefs.size(), 5) << "E in the program's own form, four from lines";
        c.Change(r.S.ChordDefs);
        const int before = int(r.S.Lines.size());
        const int dropped = DropStaleFingeringLines(r.S);
        // The first two blank-separated words, such as "{define: G", are enough to tell the define
        // lines apart.
        QStringList left;
        for (const SongLine& l : r.S.Lines)
            if (l.LineType == LtDirective)
                left << l.Text.section(QLatin1Char(' '), 0, 1);
        EXPECT_EQ(left, c.LinesLeft);
        // The returned count must equal the number of lines the body lost.
        EXPECT_EQ(dropped, before - r.S.Lines.size());
        EXPECT_TRUE(std::any_of(r.S.Lines.cbegin(), r.S.Lines.cend(), [](const SongLine& l) { return l.Text == "la"; }))
            << "lyrics untouched";
        // Read back, the song has the list as it was left.
        Read again(r.Written());
        QStringList names;
        for (const ChordDef& d : again.S.ChordDefs)
            names << d.Name;
        EXPECT_EQ(names, c.NamesAfterReading);
    }
}

TEST(SongReader, OtherProgramsFormsThatWouldBeLostStayLines)
{
    // A labelled section, a boxed comment and the titles of a second song are not taken
    // in: their own forms would drop the label, the text or the first song's title.
    const QString text = "{title: One}\r\n{soc: Refrain}\r\n[C]la\r\n{eoc}\r\n{sob: Middle}\r\n{eob}\r\n"
                         "{cb: Capo 3}\r\n{cb}\r\n{sog}\r\n| C . | G . |\r\n{eog}\r\n|C|\r\n"
                         "{ns}\r\n{title: Two}\r\n{st: Second}\r\n[G]lo\r\n";
    Read r(text);
    // The title stays "One" and the subtitle empty because everything from {ns} on stays directive
    // lines.
    EXPECT_EQ(r.S.SongTitle, "One");
    EXPECT_EQ(r.S.SongSubTitle, "");
    // Labelled section starts, the boxed {cb: Capo 3}, the grid markers and everything after {ns}
    // are directives, while the plain {eoc}, {eob} and {cb} are taken in.
    QList<int> kinds;
    for (const SongLine& l : r.S.Lines)
        kinds << l.LineType;
    EXPECT_EQ(kinds,
              (QList<int>{LtDirective, LtLyric, LtEndChorus, LtDirective, LtEndBridge, LtDirective, LtColumnBreak,
                          LtDirective, LtLyric, LtDirective, LtLyric, LtDirective, LtDirective, LtDirective, LtLyric}));
    EXPECT_EQ(r.S.Lines[8].Text, "| C . | G . |") << "a grid keeps its bars as typed";
    EXPECT_EQ(r.S.Lines[10].Chords.size(), 3) << "after the grid, bar lines are read as before";
    // The comparison starts at "{soc" because the title is written ahead of the body. The
    // replacements are the long spellings the writer uses and the bracketed form of "|C|". The
    // CRLF in the {cb} pattern keeps "{cb: Capo 3}" untouched.
    EXPECT_TRUE(r.Written().endsWith(text.mid(text.indexOf("{soc"))
                                         .replace("{eoc}", "{end_of_chorus}")
                                         .replace("{eob}", "{end_of_bridge}")
                                         .replace("{cb}\r\n", "{column_break}\r\n")
                                         .replace("|C|", "['|][C]['|]")))
        << r.Written().toStdString();
}

TEST(SongReader, NewDefineOrderFollowsDirectives)
{
    // {new_define} puts the base fret last for the defines that follow, and {old_define} puts it
    // first again. G's "1 3 2 0 0 0 3" is then frets 1 3 2 0 0 0 with base 3, stored as BaseFret
    // 2, Frets[6] 1 and Frets[1] 0. The field ends holding the last switch, and a {chord:}
    // directive alone sets it.
    Read r("{new_define}\n{define: G 1 3 2 0 0 0 3}\n{old_define}\n{define: H 1 3 2 0 0 0 3}");
    ASSERT_EQ(r.S.ChordDefs.size(), 2);
    EXPECT_EQ(r.S.ChordDefs[0].BaseFret, 2);
    EXPECT_EQ(r.S.ChordDefs[0].Frets[6], 1);
    EXPECT_EQ(r.S.ChordDefs[0].Frets[1], 0);
    EXPECT_EQ(r.S.ChordDefs[1].BaseFret, 0);
    EXPECT_EQ(r.S.ChordDefs[1].Frets[6], 3);
    EXPECT_FALSE(r.S.DefineOrderNew);
    Read chord("{chord: G 3 2 0 0 0 3 1}");
    EXPECT_TRUE(chord.S.DefineOrderNew);
}

TEST(SongReader, InvalidDefinitionsAreReportedAndKept)
{
    // Each case raises one message, with the directive's text after "Invalid Define: " or "Invalid
    // Mode: ". Six values, none, eight or forty all fail, as do an unquoted name or description, a
    // blank name, an unclosed quote and an interval that InvParse refuses. A font for an unknown
    // style names only that style. Nothing is added, and the line is written back unchanged.
    const struct {
        const char* Input;
        const char* Message;
    } cases[] = {
        {"{define: D x x 0 2 3 2}", "Invalid Define: D x x 0 2 3 2"},
        {"{define:G}", "Invalid Define: G"},
        {"{chord: E 0 2 2 1 0 0 1 1}", "Invalid Define: E 0 2 2 1 0 0 1 1"},
        {"{define: A 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 "
         "30 31 32 33 34 35 36 37 38 39 40}",
         "Invalid Define: A 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 "
         "28 29 30 31 32 33 34 35 36 37 38 39 40"},
        {"{mode: dorian \"x\" 1}", "Invalid Mode: dorian \"x\" 1"},
        {"{mode: \"dorian\" x 1}", "Invalid Mode: \"dorian\" x 1"},
        {"{mode: \"  \" \"x\" 1}", "Invalid Mode: \"  \" \"x\" 1"},
        {"{mode: \"dorian\" \"x 1}", "Invalid Mode: \"dorian\" \"x 1"},
        {"{mode: \"dorian\" \"x\" 1 3 9x}", "Invalid Mode: \"dorian\" \"x\" 1 3 9x"},
        {"{font:Foo,Arial,9,0,false,false}", "Invalid Font Foo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        const QString line = QString::fromUtf8(c.Input);
        Read r(line);
        EXPECT_EQ(r.Msg.Texts(), QStringList{QString::fromUtf8(c.Message)});
        EXPECT_TRUE(r.S.ChordDefs.isEmpty());
        EXPECT_EQ(r.Modes.Count(), 0);
        ASSERT_EQ(r.S.Lines.size(), 1);
        EXPECT_EQ(r.S.Lines[0].LineType, LtDirective);
        EXPECT_EQ(r.Written(), line + "\r\n");
    }
}

TEST(SongReader, ModeDefinitions)
{
    // Mode names are lowercased and split at blanks: the first word names the mode and the rest
    // are synonyms. Intervals go through InvParse, so 1 2 b3 4 5 6 b7 gives 0 2 3 5 7 9 10, and
    // unused slots read -1. A mode may have no intervals and an empty description. Of thirty
    // intervals only eight are kept, the eighth being "8", which is 12.
    Read r("{mode: \"Dorian\" \"minor with major sixth\" 1 2 b3 4 5 6 b7}\n"
           "{mode: \"m7b5 M7-5 half-dim\" \"half diminished\" 1 3b 5b 7b}\n"
           "{mode: \"none\" \"\"}\n"
           "{mode: \"wide\" \"thirty\" 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 "
           "23 24 25 26 27 28 29 30}");
    ASSERT_EQ(r.Modes.Count(), 4);
    const ChordType& dorian = r.Modes.Modes[0];
    EXPECT_EQ(dorian.Name, "dorian");
    EXPECT_EQ(dorian.Description, "minor with major sixth");
    EXPECT_EQ(dorian.IntervalCount(), 7);
    const qint16 expected[8] = {0, 2, 3, 5, 7, 9, 10, -1};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(dorian.Interval(k), expected[k]);
    EXPECT_EQ(r.Modes.Modes[1].Synonyms(), (QStringList{"m7-5", "half-dim"}));
    EXPECT_EQ(r.Modes.Modes[2].IntervalCount(), 0);
    EXPECT_EQ(r.Modes.Modes[3].IntervalCount(), 8);
    EXPECT_EQ(r.Modes.Modes[3].Interval(7), 12);
    EXPECT_TRUE(r.S.Lines.isEmpty());
    EXPECT_TRUE(r.Msg.Texts().isEmpty());
}

TEST(SongReader, DuplicateModeNameIsIgnoredSilentlyAndKeptAsLine)
{
    // Names are compared without regard to case, so MAJ clashes with maj. The first mode stays, no
    // message is raised, and the clashing directive stays a body line. Interval(1) is 4 because
    // "3" reads as 4.
    Read r("{mode: \"maj major\" \"major triad\" 1 3 5}\n{mode: \"MAJ\" \"other\" 1 4 5}");
    ASSERT_EQ(r.Modes.Count(), 1);
    EXPECT_EQ(r.Modes.Modes[0].Description, "major triad");
    EXPECT_EQ(r.Modes.Modes[0].Interval(1), 4);
    EXPECT_TRUE(r.Msg.Texts().isEmpty());
    ASSERT_EQ(r.S.Lines.size(), 1);
    EXPECT_EQ(r.S.Lines[0].Text, "{mode: \"MAJ\" \"other\" 1 4 5}");

    // A song read later finds the names the table holds already, whatever their case.
    r.Modes.Modes[0].Name = "Maj";
    // The check runs against the shared table, so the renamed "Maj" still blocks "maj" in a later
    // song, while "sus" is added and its line taken in.
    Song later;
    ReadSongText(later, "{mode: \"maj\" \"again\" 1 3 5}\n{mode: \"sus\" \"new\" 1 4 5}", r.Modes, r.Msg);
    ASSERT_EQ(r.Modes.Count(), 2);
    EXPECT_EQ(r.Modes.Modes[1].Name, "sus");
    EXPECT_EQ(later.Lines.size(), 1);
}

TEST(SongReader, FontDirectives)
{
    // A leading number or empty field before the style name is read past, and the style name
    // matches in any case. After it, fields are trimmed and run name, size, colour, bold, italic.
    Read r("{font:3,Chord,Times,9,65280,true,false}\n{font:lyric, Serif , 12 , 7 ,false,true}\n"
           "{font:,Title,Big,99999,5,true,true}\n{font:Comment,C,9,99999999999,true,true}");
    const TextStyle& chord = (*r.S.Styles)["Chord"];
    EXPECT_EQ(chord.Name, "Times");
    EXPECT_EQ(chord.Size, 9);
    EXPECT_EQ(chord.Color, 65280u);
    EXPECT_TRUE(chord.Bold);
    EXPECT_FALSE(chord.Italic);
    const TextStyle& lyric = (*r.S.Styles)["Lyric"];
    EXPECT_EQ(lyric.Source, "Lyric");
    EXPECT_EQ(lyric.Name, "Serif");
    EXPECT_EQ(lyric.Size, 12);
    EXPECT_TRUE(lyric.Italic);
    // A size that does not fit: the name is taken, the rest is left as it was.
    const TextStyle& title = (*r.S.Styles)["Title"];
    EXPECT_EQ(title.Name, "Big");
    EXPECT_EQ(title.Size, 20);
    // Here the colour overflows: the name and size are taken, while the colour and bold flag keep
    // their defaults.
    const TextStyle& comment = (*r.S.Styles)["Comment"];
    EXPECT_EQ(comment.Size, 9);
    EXPECT_EQ(comment.Color, 16711680u);
    EXPECT_FALSE(comment.Bold);
    EXPECT_TRUE(r.S.Lines.isEmpty());
    EXPECT_TRUE(r.Msg.Texts().isEmpty());
}

TEST(SongReader, TabSections)
{
    // Inside {sot}…{eot}, brackets and bar lines stay text with no marks, yet directives such as
    // {c:} are still read. After {eot}, bracket chords are read again, and the tab flag ends
    // false.
    Read r("{sot}\n[C]e|---|\n| C | G |\n{c:in tab}\n{eot}\n[C]x");
    ASSERT_EQ(r.S.Lines.size(), 6);
    EXPECT_EQ(r.S.Lines[1].Text, "[C]e|---|");
    EXPECT_TRUE(r.S.Lines[1].Chords.isEmpty());
    EXPECT_EQ(r.S.Lines[2].Text, "| C | G |");
    EXPECT_EQ(r.S.Lines[3].LineType, LtComment);
    EXPECT_EQ(r.S.Lines[5].Text, "x");
    EXPECT_EQ(Marks(r.S.Lines[5]), "C@0");
    EXPECT_FALSE(r.S.InTabSection);
}

TEST(SongReader, LineEnds)
{
    // A CR LF pair is one break, and a lone CR or LF is a break of its own, so LF CR gives two. A
    // final break adds no empty line, an empty text gives no lines, and a break alone gives one
    // empty line.
    const struct {
        const char* Input;
        int Count;
    } cases[] = {
        {"a\r\nb", 2}, {"a\r\n", 1}, {"a\r\n\r\n", 2}, {"a\rb\nc", 3}, {"a\n\rb", 3}, {"", 0}, {"\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        EXPECT_EQ(Read(QString::fromUtf8(c.Input)).S.Lines.size(), c.Count);
    }
}

TEST(SongReader, ChordsBeyondSixteenBitsStandAtTheLastPosition)
{
    // The marks would stand at 40000 and 40001 but are both held at 32767, and the written text
    // reads back into equal lines.
    const QString text = QString(40000, QLatin1Char('a')) + "[C]b[G]";
    Read r(text);
    ASSERT_EQ(r.S.Lines.size(), 1);
    EXPECT_EQ(Marks(r.S.Lines[0]), "C@32767 G@32767");
    Read again(r.Written());
    EXPECT_EQ(again.S.Lines, r.S.Lines);
}

TEST(InvParse, AllNamesAndSpellings)
{
    // The list index is the interval in semitones, and IntervalName gives the same spelling back,
    // so the two functions are inverses over 0 to 23.
    const QStringList written{"1", "1#", "2", "3b", "3",  "4",  "5b",  "5",  "5#",  "6",  "7b",  "7",
                              "8", "9b", "9", "9#", "10", "11", "11#", "12", "13b", "13", "13#", "14"};
    for (int v = 0; v < 24; ++v) {
        EXPECT_EQ(InvParse(written[v]), v);
        EXPECT_EQ(IntervalName(v), written[v]);
    }
    // The accidental may stand before or after the number, b matches in any case, and blanks are
    // trimmed. "15", an empty text and a doubled accidental give -1.
    const struct {
        const char* Text;
        int Value;
    } also[] = {{"#1", 1},   {"2b", 1},   {"b2", 1},   {"2#", 3},   {" B3 ", 3}, {"#4", 6},  {"b5", 6},   {"#5", 8},
                {"b6", 8},   {"#6", 10},  {"b7", 10},  {"8#", 13},  {"b9", 13},  {"#9", 15}, {"b10", 15}, {"#11", 18},
                {"b12", 18}, {"#12", 20}, {"b13", 20}, {"#13", 22}, {"B14", 22}, {"15", -1}, {"", -1},    {"3bb", -1}};
    for (const auto& a : also)
        EXPECT_EQ(InvParse(QString::fromUtf8(a.Text)), a.Value) << a.Text;
}

TEST(SongReader, BarLinesBecomeChordsOutsideTabSections)
{
    // Outside tab sections, a line of bar signs and chord names becomes marks. Each name and bar
    // is cut out, the blanks stay as the text, and every mark sits at the number of blanks before
    // it. So "|C  G7| Am |" leaves four blanks, with G7 at 2 and Am at 3. A bar becomes the chord
    // "'|".
    Read r("|C  G7| Am |\n  | D |\n{sot}\n|C|");
    ASSERT_EQ(r.S.Lines.size(), 4);
    EXPECT_EQ(r.S.Lines[0].Text, "    ");
    EXPECT_EQ(Marks(r.S.Lines[0]), "'|@0 C@0 G7@2 '|@2 Am@3 '|@4");
    EXPECT_EQ(LyricLineToString(r.S.Lines[0]), "['|][C]  [G7]['|] [Am] ['|]");
    EXPECT_EQ(Marks(r.S.Lines[1]), "'|@2 D@3 '|@4");
    EXPECT_EQ(r.S.Lines[3].Text, "|C|");
    // A bar sign before a lyric that has its chords in brackets already.
    Read lyric("||: [G] Bereite [D/F#]uns [Bm]das [A]Mahl :||");
    ASSERT_EQ(lyric.S.Lines.size(), 1);
    EXPECT_EQ(lyric.S.Lines[0].Text, "||:  Bereite uns das Mahl :||");
    EXPECT_EQ(Marks(lyric.S.Lines[0]), "G@4 D/F#@13 Bm@17 A@21");
    // Lyrics and marks that start with a bar sign stay lyrics.
    Read words("||: Many a chilled heart, O my God,\n|2x|\n| Solo | Am |");
    ASSERT_EQ(words.S.Lines.size(), 3);
    for (const SongLine& line : words.S.Lines)
        EXPECT_TRUE(line.Chords.isEmpty()) << line.Text.toStdString();
    EXPECT_EQ(words.S.Lines[0].Text, "||: Many a chilled heart, O my God,");
}

// ABC, LilyPond, SVG and text block sections: every line up to the section's own end is text
// as it stands, never chords or directives.
TEST(SongReader, VerbatimSectionsKeepTheirLines)
{
    // A section ends only at its own end_of directive, so {end_of_tab} inside it is still text.
    // After it, "| C | G |" gives marks at 0 to 4 over four blanks.
    for (const char* section : {"abc", "ly", "svg", "textblock"}) {
        SCOPED_TRACE(section);
        const QString s = QString::fromLatin1(section);
        Read r("{start_of_" + s + "}\n|: \"G\"G2 [CE] :|\n{ c d e }\n{end_of_tab}\n{end_of_" + s + "}\n| C | G |\n");
        ASSERT_EQ(r.S.Lines.size(), 6);
        EXPECT_EQ(r.S.Lines[0].LineType, LtDirective);
        for (int i : {1, 2, 3}) {
            EXPECT_EQ(r.S.Lines[i].LineType, LtLyric) << i;
            EXPECT_TRUE(r.S.Lines[i].Chords.isEmpty()) << i;
        }
        EXPECT_EQ(r.S.Lines[1].Text, "|: \"G\"G2 [CE] :|");
        EXPECT_EQ(r.S.Lines[2].Text, "{ c d e }");
        EXPECT_EQ(r.S.Lines[4].LineType, LtDirective);
        EXPECT_EQ(Marks(r.S.Lines[5]), "'|@0 C@1 '|@2 G@3 '|@4") << "after the section, bars again";
    }
}
