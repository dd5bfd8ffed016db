/*
 * Table-driven GoogleTest cases pin down the chord text layer: parsing a symbol into a
 * ChordSymbol, naming pitch classes in letter or solfège notation, writing chords back,
 * transposing, turning solfège into letters in single tokens and in whole song lines, merging a
 * chord line into its lyric, and reading bar and grid lines. Each test walks a local array of
 * cases and checks only the returned values, with no state shared between tests. SCOPED_TRACE tags
 * every check with its input, so a failure inside a loop names the case that broke.
 */
#include "theory/ChordGrid.h"
#include "theory/ChordSymbol.h"
#include "theory/SheetConversion.h"

#include "platform/Messages.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One expected parse: root and bass as pitch classes 0 to 11 with their sharp or flat spelling, -1
// with a false flag when a note can't be read, and the leftover type text.
struct ParseCase {
    const char* Text;
    int Tone;
    bool ToneSharp;
    int Bass;
    bool BassSharp;
    // Kind is taken after the root, or after the optional bass when there is one; a plain major
    // chord reads as "maj", so "C", "CM" and "Cmaj" share it.
    const char* Kind;
};

// A missing bass copies the root, so "C" has Bass 0. Text after a "/" is a bass only when it is a
// bare note name: "C/E7" and "C/X" keep the slash in Kind. "6/9" stays whole because the bass is
// taken at the second "/".
const ParseCase kParseCases[] = {
    {"C", 0, true, 0, true, "maj"},
    {"Am7/G", 9, true, 7, true, "m7"},
    {"Bb", 10, false, 10, false, "maj"},
    {"F#m", 6, true, 6, true, "m"},
    {"CM7", 0, true, 0, true, "maj7"},
    {"CM", 0, true, 0, true, "maj"},
    {"Cmaj7", 0, true, 0, true, "maj7"},
    // Roots keys with many sharps or flats write.
    {"Cb7", 11, false, 11, false, "7"},
    {"E#", 5, true, 5, true, "maj"},
    {"Fb", 4, false, 4, false, "maj"},
    {"B#m", 0, true, 0, true, "m"},
    {"Gb/Cb", 6, false, 11, false, "maj"},
    {"D#", 3, true, 3, true, "maj"},
    {"Eb", 3, false, 3, false, "maj"},
    {"G/", 7, true, 7, true, "/"},
    {"C/E7", 0, true, 0, true, "/E7"},
    {"C/X", 0, true, 0, true, "/X"},
    {"C/Bb", 0, true, 10, false, "maj"},
    {"C/A#", 0, true, 10, true, "maj"},
    {"Bbm/F", 10, false, 5, true, "m"},
    {"C6/9", 0, true, 0, true, "6/9"},
    {"C6/9/E", 0, true, 4, true, "6/9"},
    {"C/G/E", 0, true, 4, true, "/G"},         // only the second "/" can separate the bass
    {"C6/9/E/G", 0, true, 0, true, "6/9/E/G"}, // a third "/" never separates
    {"  Am  ", 9, true, 9, true, "m"},
    {"Am /G", 9, true, 7, true, "m "}, // the type is not trimmed
    {"C/ G ", 0, true, 7, true, "maj"},
    {"C  ", 0, true, 0, true, "maj"},
    {"FMaj7/E", 5, true, 4, true, "maj7"},
    {"CMin7", 0, true, 0, true, "min7"},
    {"Cm(M7)", 0, true, 0, true, "m(M7)"},
    // Not note names: the chord is invalid.
    {"", -1, false, -1, false, "maj"},
    {"c", -1, false, -1, false, "maj"},
    {"H7", -1, false, -1, false, "7"},
    {"Do", 2, true, 2, true, "o"}, // a letter chord, not solfège
    {"H/C", -1, false, 0, true, "maj"},
    {"'Intro", -1, false, -1, false, "Intro"},
};

} // namespace

TEST(ParseChord, TableOfChords)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.Text);
        // Each literal is decoded as UTF-8 before parsing, as a song file would be.
        const ChordSymbol chord = ParseChord(QString::fromUtf8(c.Text));
        EXPECT_EQ(chord.Tone, c.Tone);
        EXPECT_EQ(chord.ToneSharp, c.ToneSharp);
        EXPECT_EQ(chord.Bass, c.Bass);
        EXPECT_EQ(chord.BassSharp, c.BassSharp);
        EXPECT_EQ(chord.Kind, QString::fromUtf8(c.Kind));
        // Validity depends only on both pitch classes being non-negative, so "H/C", with a
        // readable bass but no root, is still invalid.
        EXPECT_EQ(chord.IsValid(), c.Tone >= 0 && c.Bass >= 0);
        // Parsing never fills Notes, so every entry must still be zero afterwards.
        for (qint16 n : chord.Notes)
            EXPECT_EQ(n, 0);
    }
}

TEST(NoteName, BothNotationsAndSpellings)
{
    // Rows are letters with sharps, letters with flats, solfège with sharps and solfège with
    // flats; the column is the pitch class.
    const char* const expected[4][12] = {
        {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"},
        {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"},
        {"Do", "Do#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#", "La", "La#", "Si"},
        {"Do", "Reb", "Re", "Mib", "Mi", "Fa", "Solb", "Sol", "Lab", "La", "Sib", "Si"},
    };
    // The second argument picks the notation and the third the spelling, 0 for sharps and 1 for
    // flats; any notation other than exactly "C" falls back to solfège.
    for (int pc = 0; pc < 12; ++pc) {
        EXPECT_EQ(NoteName(pc, "C", 0), expected[0][pc]);
        EXPECT_EQ(NoteName(pc, "C", 1), expected[1][pc]);
        EXPECT_EQ(NoteName(pc, "Do", 0), expected[2][pc]);
        EXPECT_EQ(NoteName(pc, "Do", 1), expected[3][pc]);
        // Only exactly "C" means letters.
        EXPECT_EQ(NoteName(pc, "c", 0), expected[2][pc]);
    }
    // Out-of-range pitch classes wrap instead of reading past the table.
    EXPECT_EQ(NoteName(13, "C", 0), "C#");
    // -1 wraps to pitch class 11, so with flats it gives "B" rather than an out-of-range read.
    EXPECT_EQ(NoteName(-1, "C", 1), "B");
}

// Writing back normalizes: "CM", "Cmaj" and "C/C" all give "C" because the major type is left out
// and a bass equal to the root is dropped. "FMaj7/E" comes back as "Fmaj7/E", and each note keeps
// its parsed spelling.
TEST(ChordToText, WritesBackAsParsed)
{
    struct Case {
        const char* In;
        const char* Notation;
        const char* Out;
    } cases[] = {
        {"CM", "C", "C"},
        {"C", "C", "C"},
        {"Cmaj", "C", "C"},
        {"Cmaj7", "C", "Cmaj7"},
        {"C/C", "C", "C"},
        {"Bbm/F", "C", "Bbm/F"},
        {"C/Bb", "C", "C/Bb"},
        {"C/A#", "C", "C/A#"},
        {"D#", "C", "D#"},
        {"Eb", "C", "Eb"},
        {"C6/9/E", "C", "C6/9/E"},
        {" Am7 ", "C", "Am7"},
        {"Bbm/F", "Do", "Sibm/Fa"},
        {"F#7", "Do", "Fa#7"},
        {"Am7", "Do", "Lam7"},
        {"Gb/Db", "Do", "Solb/Reb"},
        {"FMaj7/E", "C", "Fmaj7/E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.In) + " in " + c.Notation);
        EXPECT_EQ(ChordToText(ParseChord(c.In), c.Notation), c.Out);
    }
    // A root that can't be read gives empty text, not a partial symbol.
    EXPECT_EQ(ChordToText(ParseChord("Hb"), "C"), "");
}

// Each chord is transposed by N and read back in letters. The shift is taken modulo 12: for "G" by
// 32767 the remainder is 7, and 7 + 7 = 14 wraps to 2, giving "D". For -32768 the shift is the
// same as +4, so G at 7 reaches 11, giving "B". The sharp or flat flag is kept, so "Bb" + 2 gives
// "C" and "Cb" + 2 gives "Db".
TEST(TransposeChord, ShiftsAndKeepsSpelling)
{
    struct Case {
        const char* In;
        int N;
        const char* Out;
    } cases[] = {
        {"A", 1, "A#"},        {"Bb", 2, "C"},  {"Eb", -1, "D"},     {"Db", 2, "Eb"},
        {"F", 5, "A#"},        {"C", -1, "B"},  {"C", 12, "C"},      {"C#m7/G#", -12, "C#m7/G#"},
        {"Am7/G", 2, "Bm7/A"}, {"F#", 2, "G#"}, {"Bb/D", 1, "B/D#"}, {"G", 32767, "D"},
        {"G", -32768, "B"},    {"E", 25, "F"},  {"Cb", 2, "Db"},     {"E#m", 2, "Gm"},
        {"Fb7/Cb", 1, "F7/C"}, {"B#", -1, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.In) + " by " + std::to_string(c.N));
        ChordSymbol chord = ParseChord(c.In);
        TransposeChord(chord, qint16(c.N));
        // Whatever the shift, the root must land in the range 0 to 11.
        EXPECT_GE(chord.Tone, 0);
        EXPECT_LE(chord.Tone, 11);
        EXPECT_EQ(ChordToText(chord, "C"), c.Out);
    }
    // Invalid chords must come out of a transposition with root and bass unchanged.
    for (const char* invalid : {"Hb", "H/C", "Xyz", ""}) {
        ChordSymbol chord = ParseChord(invalid);
        const ChordSymbol before = chord;
        TransposeChord(chord, 3);
        EXPECT_EQ(chord.Tone, before.Tone) << invalid;
        EXPECT_EQ(chord.Bass, before.Bass) << invalid;
    }
}

// ChordToLetters hands text back unchanged under notation "C". Under "Do" it rewrites solfège root
// and bass, case-insensitively ("DO", "mi"). A letter chord such as "G7" gives empty text. An
// unreadable root keeps only a readable bass ("Xy/Si" gives "/B"), and an unreadable bass is
// dropped ("Do/Xy" gives "C").
TEST(ChordToLetters, SolfegeToLetters)
{
    struct Case {
        const char* In;
        const char* Notation;
        const char* Out;
    } cases[] = {
        {"Sol7", "C", "Sol7"},
        {"Xy", "C", "Xy"},
        {"G/B", "C", "G/B"},
        {"Sol7", "Do", "G7"},
        {"Reb", "Do", "Db"},
        {"Lam", "Do", "Am"},
        {"Sol#m7", "Do", "G#m7"},
        {"Sol/Si", "Do", "G/B"},
        {"Do/Xy", "Do", "C"},
        {"Xy", "Do", ""},
        {"Xy/Si", "Do", "/B"},
        {"DO", "Do", "C"},
        {"mi", "Do", "E"},
        {"Fa#/Do#", "Do", "F#/C#"},
        {"Sib7/Fa", "Do", "Bb7/F"},
        {"G7", "Do", ""},
        {"", "Do", ""},
        {"S", "Do", ""},
        // A number after the "/" is part of the type, not a lost bass.
        {"Do6/9", "Do", "C6/9"},
        {"Re6/9/Fa#", "Do", "D6/9/F#"},
        {"Xy/9", "Do", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.In) + " in " + c.Notation);
        EXPECT_EQ(ChordToLetters(c.In, c.Notation), c.Out);
    }
}

// TextToLetters rewrites the string in place one line at a time, and every output line ends in
// CRLF, whatever ending it had. Lines in braces and lines starting with "#" after spaces are left
// alone. Bracket contents that can't be read stay as written and add "Invalid Chord: " plus that
// text to the messages. A line without brackets that reads as bar notation is bracketed first.
TEST(TextToLetters, ConvertsBracketedChordsLineByLine)
{
    struct Case {
        const char* In;
        const char* Out;
        QStringList Messages;
    } cases[] = {
        {"[Do]Noche de [Sol7/Si]paz", "[C]Noche de [G7/B]paz\r\n", {}},
        {"[Fa6/9]x", "[F6/9]x\r\n", {}},
        {"[ La m ]x", "[A m]x\r\n", {}},
        {"[Xyz]abc", "[Xyz]abc\r\n", {"Invalid Chord: Xyz"}},
        {"a[]b", "a[]b\r\n", {"Invalid Chord: "}},
        {"{title: Do Re Mi}\n[Do]", "{title: Do Re Mi}\r\n[C]\r\n", {}},
        {"  # [Do] comment", "  # [Do] comment\r\n", {}},
        {"[Do]open [Re", "[C]open [Re\r\n", {}},
        {"[Mi]x\r[Fa]y\n[La]z\r\n", "[E]x\r\n[F]y\r\n[A]z\r\n", {}},
        {"\n\n", "\r\n\r\n", {}},
        {"['Intro][Re]", "['Intro][D]\r\n", {}},
        // Bar lines: bar signs become text labels, solfège tokens chords.
        {"|Do  Sol7| Re |", "['|][C]  [G7]['|] [D] ['|]\r\n", {}},
        {"  La | Mi x2", "  [A] ['|] [E] ['x2]\r\n", {}},
        // Chords in letters already stay as they are, without a message.
        {"|Do G|", "['|][C] [G]['|]\r\n", {}},
        {"[Am7/G]x [Bb]y [*||:]", "[Am7/G]x [Bb]y [*||:]\r\n", {"Invalid Chord: *||:"}},
        // Words between bar signs stay words: a token is a chord only when all of it is one.
        {"| Do Sol | Repeat x2 |", "['|] [C] [G] ['|] ['Repeat] ['x2] ['|]\r\n", {}},
        {"| Solo | Lam |", "['|] ['Solo] ['|] [Am] ['|]\r\n", {}},
        {"|Mi7 Fa/La| Silence |", "['|][E7] [F/A]['|] ['Silence] ['|]\r\n", {}},
        {"| Do | Break | Sib7 |", "['|] [C] ['|] ['Break] ['|] [Bb7] ['|]\r\n", {}},
        // A line with brackets is not rewritten again; the solfège chords among its text
        // labels become chords, the other labels stay as they are.
        {"['|][Do]  ['Sol7]['|] ['Lam] ['|]", "['|][C]  [G7]['|] [Am] ['|]\r\n", {}},
        {"['Repeat] ['Solo] ['x2] ['|] ['C] [Re]", "['Repeat] ['Solo] ['x2] ['|] ['C] [D]\r\n", {}},
        {"r[G]eich an Edelsteinen :||", "r[G]eich an Edelsteinen :||\r\n", {}},
        {"r[Sol]eich an Edelsteinen :||", "r[G]eich an Edelsteinen :||\r\n", {}},
        {"||: [Re] Bereite [Re/Fa#]uns :||", "||: [D] Bereite [D/F#]uns :||\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.In);
        // A fresh recorder for each case, so each case is compared only against the messages it
        // raised.
        RecordingMessages messages;
        QString text = QString::fromUtf8(c.In);
        TextToLetters(text, messages);
        EXPECT_EQ(text, QString::fromUtf8(c.Out));
        EXPECT_EQ(messages.Texts(), c.Messages);
    }
    // Empty text stays empty, with no CRLF added, while "\n\n" above yields two CRLFs.
    RecordingMessages messages;
    QString empty;
    TextToLetters(empty, messages);
    EXPECT_TRUE(empty.isEmpty());
}

// IsWholeChord accepts a word only when all of it is one letter chord. WholeSolfegeToLetters gives
// the letter form of a word that is all one solfège chord, and empty text otherwise. "Do6/9"
// passes both, because as letters it reads as D with type "o6/9".
TEST(WholeChords, WordsAreNotChords)
{
    struct Case {
        const char* Word;
        bool LetterChord;        // IsWholeChord
        const char* FromSolfege; // WholeSolfegeToLetters
    } cases[] = {
        {"C", true, ""},
        {"Am7/G", true, ""},
        {"F#m7b5", true, ""},
        {"Csus4", true, ""},
        {"C6/9", true, ""},
        {"Bbmaj7", true, ""},
        {"G7(b9)", true, ""},
        {"Bo7", true, ""},
        {"Break", false, ""},
        {"End", false, ""},
        {"Go", false, ""},
        {"C/X", false, ""},
        {"A m", false, ""},
        {"Do", false, "C"},
        {"Sol7", false, "G7"},
        {"Lam", false, "Am"},
        {"Sib", false, "Bb"},
        {"Fa/La", false, "F/A"},
        {"Sol#m7/Si", false, "G#m7/B"},
        {"Do6/9", true, "C6/9"}, // read as letters, D with a diminished 6/9
        {"Repeat", false, ""},
        {"Solo", false, ""},
        {"Silence", false, ""},
        {"Do/Xy", false, ""},
        {"x2", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Word);
        EXPECT_EQ(IsWholeChord(QString::fromUtf8(c.Word)), c.LetterChord);
        EXPECT_EQ(WholeSolfegeToLetters(QString::fromUtf8(c.Word)), QString::fromUtf8(c.FromSolfege));
    }
    // A long run of chord marks is turned down at once.
    EXPECT_FALSE(IsWholeChord(QStringLiteral("C") + QString(5000, QLatin1Char('1')) + QStringLiteral("x")));
}

// A chord's column in the chord line is the offset in the lyric where its bracket is inserted. "
// G" over "abcdef" puts G at column 2, giving "ab[G]cdef". A lyric shorter than the column is
// padded with spaces, so "     Am" over "abc" gives "abc  [Am]". Trailing spaces of the lyric are
// dropped.
TEST(MergeChordLine, PutsEachChordBeforeItsSyllable)
{
    struct Case {
        QString Chords;
        QString Lyric;
        QString Out;
    } cases[] = {
        {"C      G7", "Hello there world", "[C]Hello t[G7]here world"},
        {"", "Hello there   ", "Hello there"},
        {"", "", ""},
        {"     Am", "abc", "abc  [Am]"},
        {"  G", "abcdef", "ab[G]cdef"},
        {"C D", "", "[C]  [D]"},
        {"Am7/G Dsus4", "one two three", "[Am7/G]one tw[Dsus4]o three"},
        // A lyric far longer than the chord line keeps its whole text.
        {"C", QString(150, 'x') + "END", "[C]" + QString(150, 'x') + "END"},
        // A chord line far longer than its lyric line.
        {QString(400, ' ') + "E", "la", "la" + QString(398, ' ') + "[E]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Chords.toStdString() + " / " + c.Lyric.toStdString());
        EXPECT_EQ(MergeChordLine(c.Chords, c.Lyric), c.Out);
    }
}

// Each "|" becomes "['|]" and each other token is bracketed where it stands, keeping the spaces
// between them. Brackets already present are kept, and doubled ones are reduced to one. Tokens
// that aren't written as chords get a leading apostrophe as text labels ("x2", "Re"), while "Do"
// passes as a letter chord.
TEST(BarLineToChords, BracketsTokensAndBars)
{
    struct Case {
        const char* In;
        const char* Out;
    } cases[] = {
        {"|C  G7| Am |", "['|][C]  [G7]['|] [Am] ['|]"},
        {"|C|", "['|][C]['|]"},
        {"C | G", "[C] ['|] [G]"},
        {"|C", "['|][C]"},
        {"C|", "[C]['|]"},
        {"   | x2 Am |", "   ['|] ['x2] [Am] ['|]"},
        {"|[Am] [[C]]|", "['|][Am] [C]['|]"},
        {"|c d|", "['|][c] [d]['|]"},
        {"|Do Re|", "['|][Do] ['Re]['|]"},
        {"||", "['|]['|]"},
        {"|", "['|]"},
        {"", ""},
        {"   ", "   "},
        {"|  |", "['|]  ['|]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(BarLineToChords(c.In), c.Out);
    }
}

// Only chords, beat marks and repeat marks between the bars, and one chord at least.
TEST(BarLineToChords, WhichLinesAreBarNotation)
{
    // A line counts as bar notation only when it has bars, at least one chord, and nothing else
    // but beat and repeat marks. "| . . |" has no chord and "| Solo | Am |" holds a word, so both
    // are refused.
    const struct {
        const char* Line;
        bool Bars;
    } cases[] = {
        {"|C  G7| Am |", true},
        {"| G . . . | C . / . |", true},
        {"|: Am | % | F | G :|", true},
        {"||: C | G :|| x2", true},
        {"| 1. C | 2. G |", true},
        {"|Do Sol7| Re |", true},
        {"| C - - - | Dm7b5 |", true},
        {"||: Many a chilled heart, O my God,", false},
        {"|2x|", false},
        {"| . . |", false},
        {"||", false},
        {"| Solo | Am |", false},
        {"|: \"F\"F2   .F.F  F2 |", false},
        {"| Gods | C |", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBarNotationLine(QString::fromUtf8(c.Line)), c.Bars) << c.Line;
}

// A grid line's words: bar signs, cells and the margin and remark around them; its chords
// move in place.
TEST(ChordGrid, WordsAndTransposition)
{
    using K = GridWord::Kind;
    // Words before the first bar are Margin and words after the last bar are Remark. "%" is
    // Repeat, "." and "/" are Beat, and "N.C." is Text, which transposition leaves untouched.
    const struct {
        const char* Line;
        QList<K> Kinds;
        const char* Up2;
    } cases[] = {
        {"|| Am . . . | C . . . |",
         {K::Bar, K::Chords, K::Beat, K::Beat, K::Beat, K::Bar, K::Chords, K::Beat, K::Beat, K::Beat, K::Bar},
         "|| Bm . . . | D . . . |"},
        {"A |: D~F / | % :| x2",
         {K::Margin, K::Bar, K::Chords, K::Beat, K::Bar, K::Repeat, K::Bar, K::Remark},
         "A |: E~G / | % :| x2"},
        {"| Am  C/G |. G", {K::Bar, K::Chords, K::Chords, K::Bar, K::Chords}, "| Bm  D/A |. A"},
        {"|2> Do . | N.C. |", {K::Bar, K::Chords, K::Beat, K::Bar, K::Text, K::Bar}, "|2> Re . | N.C. |"},
        {"Intro riff |  E  |  last time",
         {K::Margin, K::Margin, K::Bar, K::Chords, K::Bar, K::Remark, K::Remark},
         "Intro riff |  F#  |  last time"},
        {"Am . C .", {K::Chords, K::Beat, K::Chords, K::Beat}, "Bm . D ."},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        QList<K> kinds;
        for (const GridWord& w : SplitGridLine(QString::fromUtf8(c.Line)))
            kinds << w.Type;
        EXPECT_EQ(kinds, c.Kinds);
        // Transposing by 2 moves only the Chords words and keeps the spacing after each word ("  E
        // " becomes "  F#  ").
        EXPECT_EQ(TransposedGridLine(QString::fromUtf8(c.Line), 2), QString::fromUtf8(c.Up2));
        // A shift of 12 must give back the line exactly as it was.
        EXPECT_EQ(TransposedGridLine(QString::fromUtf8(c.Line), 12), QString::fromUtf8(c.Line));
    }
}

// IsTextLabel is true for a leading apostrophe, for text that doesn't parse as a chord, and for
// empty text. ShownChord strips the apostrophe and shows labels as they are. Chords are normalized
// and shown in the given notation, so " G " becomes "G" or "Sol".
TEST(TextLabels, RuleAndShownText)
{
    struct Case {
        const char* Text;
        bool Label;
        const char* ShownC;
        const char* ShownDo;
    } cases[] = {
        {"'Intro", true, "Intro", "Intro"},
        {"'C", true, "C", "C"},
        {"Xyz", true, "Xyz", "Xyz"},
        {"Sol", true, "Sol", "Sol"},
        {"", true, "", ""},
        {"'", true, "", ""},
        {"Cmaj", false, "C", "Do"},
        {"Am7", false, "Am7", "Lam7"},
        {"Bb/D", false, "Bb/D", "Sib/Re"},
        {" G ", false, "G", "Sol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(IsTextLabel(c.Text), c.Label);
        EXPECT_EQ(ShownChord(c.Text, "C"), c.ShownC);
        EXPECT_EQ(ShownChord(c.Text, "Do"), c.ShownDo);
    }
}
