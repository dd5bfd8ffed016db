/*
 * Checks WriteSongText, LyricLineToString, FontToStr and ModeDefToStr against exact text built
 * from hand-made songs. It then reads odd and large inputs, writes them, and reads and writes them
 * again to show that the second pass changes nothing. Lyric builds a lyric line from a text and
 * its marks.
 */
#include "SongTestSupport.h"

#include "QtPrinters.h"
#include "song/SongFormat.h"

#include <gtest/gtest.h>

namespace {

// Leaves the line type at its default, which the writer puts out as a lyric line with bracketed
// chords.
SongLine Lyric(const QString& text, QList<ChordMark> marks)
{
    SongLine l;
    l.Text = text;
    l.Chords = std::move(marks);
    return l;
}

} // namespace

TEST(SongWriter, WholeSongWithEveryBlock)
{
    // Each value here differs from its default or tests the writer: the title keeps its blanks, a
    // blank-only subtitle is not written, the bottom margin is negative, the minor flag is off and
    // the chord font is italic.
    Song s;
    s.SongTitle = "  My Song ";
    s.SongSubTitle = "   ";
    s.MarginLeft = 800;
    s.MarginBottom = -5;
    s.PrintMinorFlag = false;
    (*s.Styles)["Chord"].Italic = true;
    s.ChordDefs.append(ChordDef{"G", 0, {0, 3, 0, 0, 0, 2, 3}});
    s.ChordDefs.append(ChordDef{"D/F#", 1, {0, 2, 3, 2, 0, -1, 2}});
    s.Lines.append(Lyric("Write your lyrics here", {{"C", 0}, {"F", 11}, {"G7", 18}}));
    // Each raw line type writes as one directive, in the order the expected text lists them. Only
    // the comment and the block start carry their text, type 77 writes nothing, and the kept
    // directive comes out with its blanks.
    for (int t : {6, 8, 9, 10, 11, 21, 22, 31, 32, 41, 42, 101, 102}) {
        SongLine l;
        l.LineType = quint8(t);
        l.Text = "x";
        s.Lines.append(l);
    }
    SongLine unknown;
    unknown.LineType = 77;
    s.Lines.append(unknown);
    SongLine kept;
    kept.LineType = LtDirective;
    kept.Text = " {key: G} ";
    s.Lines.append(kept);

    ChordTypeTable modes;
    modes.AddMode("maj", "major triad", {0, 4, 7, -1, -1, -1, -1, -1});
    modes.AddModeSynonym("major", "maj");

    // Numbers are written with a blank where a minus sign would stand, as " 800" against "-5".
    // Definitions put the base fret last, list strings 6 down to 1 and add one to the stored base.
    // So D/F# gives "2 -1 0 2 3 2", then 2, with -1 left as a number. The mode lists its synonym
    // after the name and 0, 4, 7 as 1 3 5.
    const QString expected = "{t:  My Song }\r\n"
                             "{chords_size: 1}\r\n{chords_position: 1}\r\n"
                             "{print_chords:yes}\r\n{print_major:yes}\r\n{print_minor:no}\r\n{print_seventh:yes}\r\n"
                             "{print_bemol:yes}\r\n{print_bass_not_root:yes}\r\n"
                             "{font:Title,Comic Sans MS, 20, 0,true,false}\r\n"
                             "{font:SubTitle,Comic Sans MS, 16, 0,true,false}\r\n"
                             "{font:Lyric,Comic Sans MS, 10, 0,false,false}\r\n"
                             "{font:Chord,Arial, 8, 255,false,true}\r\n"
                             "{font:Comment,Comic Sans MS, 8, 16711680,false,false}\r\n"
                             "{font:Tablature,Courier New, 10, 25600,false,false}\r\n"
                             "{font:Header,Comic Sans MS, 10, 0,true,false}\r\n"
                             "{font:Footer,Comic Sans MS, 10, 0,true,false}\r\n"
                             "{font:Control,MS Sans Serif, 8, 16711680,false,false}\r\n"
                             "{left_margin: 800}\r\n{right_margin: 600}\r\n{top_margin: 1000}\r\n{botton_margin:-5}\r\n"
                             "{print_orientation: 1}\r\n"
                             "{mode: \"maj major\" \"major triad\" 1 3 5}\r\n"
                             "{chord: G 3 2 0 0 0 3 1}\r\n"
                             "{chord: D/F# 2 -1 0 2 3 2 2}\r\n"
                             "[C]Write your [F]lyrics [G7]here\r\n"
                             "{comment:x}\r\n{start_of_block:x}\r\n{end_of_block}\r\n{new_page}\r\n{column_break}\r\n"
                             "{start_of_chorus}\r\n{end_of_chorus}\r\n{start_of_bridge}\r\n{end_of_bridge}\r\n"
                             "{start_of_tab}\r\n{end_of_tab}\r\n{two_column_on}\r\n{two_column_off}\r\n"
                             " {key: G} \r\n";
    EXPECT_EQ(WriteSongText(s, modes, {true, true, true}), expected);

    // The dictionary form: modes and definitions only.
    EXPECT_EQ(WriteSongText(s, modes, {false, false, true}),
              "{mode: \"maj major\" \"major triad\" 1 3 5}\r\n{chord: G 3 2 0 0 0 3 1}\r\n"
              "{chord: D/F# 2 -1 0 2 3 2 2}\r\n");
    // Definitions are written whatever the switches say.
    EXPECT_EQ(WriteSongText(s, modes, {false, false, false}),
              "{chord: G 3 2 0 0 0 3 1}\r\n{chord: D/F# 2 -1 0 2 3 2 2}\r\n");
}

TEST(SongWriter, LyricLineMarks)
{
    // Marks are written in list order at a moving cursor. A position below zero puts the mark at
    // the start, and one past the end puts it after the text. Two marks at one position stand side
    // by side, and an empty name writes as "[]".
    const struct {
        const char* Text;
        QList<ChordMark> Marks;
        const char* Expected;
    } cases[] = {
        {"Hello", {}, "Hello"},
        {"", {}, ""},
        {"Hello", {{"C", 0}}, "[C]Hello"},
        {"Hello", {{"C", 5}}, "Hello[C]"},
        {"Hello", {{"C", 9}}, "Hello[C]"},              // beyond the text: right after it
        {"Hello", {{"C", 3}, {"D", 1}}, "Hel[C][D]lo"}, // behind the cursor: at the cursor
        {"Hello", {{"C", 2}, {"D", 2}}, "He[C][D]llo"},
        {"Hello", {{"C", -3}}, "[C]Hello"},
        {"ab", {{"'|", 0}, {"", 1}}, "['|]a[]b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(LyricLineToString(Lyric(QString::fromUtf8(c.Text), c.Marks)), QString::fromUtf8(c.Expected));
    }
}

TEST(SongWriter, FontAndModeArguments)
{
    // Create takes source, name, size, bold, italic and colour, while FontToStr writes size and
    // colour before the flags. 0xFFFFFFFF comes out as -1, and a negative size gets no leading
    // blank.
    TextStyle f;
    f.Create("Chord", "Arial", 8, false, true, 255);
    EXPECT_EQ(FontToStr(f), "Chord,Arial, 8, 255,false,true");
    f.Create("Lyric", "X", -2, true, false, 0xFFFFFFFFu);
    EXPECT_EQ(FontToStr(f), "Lyric,X,-2,-1,true,false");

    // Intervals are written by name up to the first -1, so a list of -1 only leaves the quoted
    // name and the empty description.
    ChordType m;
    m.Create("ionian", "the major scale", {0, 2, 4, 5, 7, 9, 11, -1});
    m.AddSynonym("major");
    EXPECT_EQ(ModeDefToStr(m), "\"ionian major\" \"the major scale\" 1 2 3 4 5 6 7");
    ChordType empty;
    empty.Create("x", "", {-1, -1, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(ModeDefToStr(empty), "\"x\" \"\"");
}

// Reading what was written gives the same song, and writing it again the same text.
TEST(SongWriter, RoundTripIsStable)
{
    const char* texts[] = {
        "{t:T}\r\n{st:S}\r\n[C]Write your [F]lyrics [G7]here\r\n\r\n{soc}\r\nla [Am]la\r\n{eoc}",
        "{define: G 1 3 2 0 0 0 3}\n{new_define}\n{define: A x 0 2 2 2 0 1}\n{font:Chord,A,9,1,true,true}",
        "{sot}\n[C]--|\n{eot}\n{left_margin: 99999}\n{c:}\n{soblk:}\n{key:C}\n  {soc}\n{soc}   ",
        "Hello [G\n[[[[[[[[[[C]]]]]]]]]]\n]]]\n[a[b\n{t:x}}\n{comment:a}b}",
        "{mode: \"q\" \"w\" 1 3}\n{mode: \"q\" \"w\" 1 4}\n{mode: \"bad\n{define: X 1}\n{font:Nope}",
        "\t[C]tab\tin\t[G]text\n{\tsoc}\n{font:Title,Big,99999,5,true,true}",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        // One mode table serves both reads of a text, as it would across songs.
        ChordTypeTable modes;
        RecordingMessages msg;
        Song first;
        ReadSongText(first, QString::fromUtf8(t), modes, msg);
        const QString written = WriteSongText(first, modes, {});
        Song second;
        ReadSongText(second, written, modes, msg);
        // The second read must match the first field by field, and writing it again must give the
        // same text.
        EXPECT_EQ(second.Lines, first.Lines);
        EXPECT_EQ(second.ChordDefs, first.ChordDefs);
        EXPECT_EQ(second.SongTitle, first.SongTitle);
        EXPECT_EQ(second.SongSubTitle, first.SongSubTitle);
        EXPECT_EQ(*second.Styles, *first.Styles);
        EXPECT_EQ(second.MarginLeft, first.MarginLeft);
        EXPECT_EQ(WriteSongText(second, modes, {}), written);
    }
}

TEST(SongWriter, BadInputReadsAndWritesBack)
{
    // 4096 characters spread over code points below 256.
    QString binary;
    for (int i = 0; i < 4096; ++i)
        binary += QChar(ushort((i * 7919) % 256));
    QString manyLines;
    for (int i = 0; i < 200000; ++i)
        manyLines += QStringLiteral("[C]l\r\n");
    // Passing the length to fromLatin1 keeps the embedded NULs. The other inputs are a line of
    // over a million characters ending in a chord, two hundred thousand lines, stray braces and
    // nested brackets, and only the lines and a stable second write are checked.
    const QString inputs[] = {
        binary,
        QString::fromLatin1("a\0b[C\0]c{\0}", 12),
        QString(1 << 20, QLatin1Char('x')) + "[C]",
        manyLines,
        "{",
        "{{{{",
        "}",
        "[[[[[[[[[[C]]]]]]]]]]",
    };
    for (const QString& in : inputs) {
        ChordTypeTable modes;
        RecordingMessages msg;
        Song first;
        ReadSongText(first, in, modes, msg);
        const QString written = WriteSongText(first, modes, {});
        Song second;
        ReadSongText(second, written, modes, msg);
        EXPECT_EQ(second.Lines, first.Lines);
        EXPECT_EQ(WriteSongText(second, modes, {}), written);
    }
}
