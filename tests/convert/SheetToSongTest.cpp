/*
 * Tests the conversion of plain chord sheets into songs: which words count as chords, how each
 * sheet line is classified, the exact output for hand-converted sheets, and a sweep over every
 * corpus sheet. The sweep reads each converted text back as a song to count its chord marks
 * against the converter's own count, then classifies the source lines again to check that no lyric
 * and no chord word went missing.
 */
#include "convert/SheetToSong.h"

#include "QtPrinters.h"
#include "SongTestSupport.h"
#include "base/TextCodec.h"
#include "base/TextLines.h"
#include "platform/Messages.h"
#include "song/Song.h"
#include "song/SongFormat.h"
#include "theory/ChordType.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace SheetToSong;

namespace {

// Sheets are decoded with DecodeText; a missing file gives an empty string, which the callers
// assert against.
QString ReadCorpusSheet(const QString& name)
{
    QFile file(QDir(CorpusDir(QStringLiteral("sheets"))).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return DecodeText(file.readAll()).Text;
}

} // namespace

TEST(SheetToSong, ChordWords)
{
    const struct {
        const char* Word;
        bool Chord;
    } cases[] = {
        {"Am", true},
        {"C#dim7", true},
        {"A7(#9)/E", true},
        {"Gm7/C", true},
        {"Bbm6", true},
        {"F2", true},
        {"Esus2/C#", true},
        {"C6/9", true},
        {"G13(#5)", true},
        {"Dsus4", true},
        {"Sol7", true},
        {"Lam", true},
        {"A", true},
        {"Fadd9", true},
        {"Fa", true},
        {"Do7", true},
        {"Amazing", false},
        {"Empty", false},
        {"Be", false},
        {"Add", false},
        {"Chorus", false},
        {"H7", false},
        {"x2", false},
        {"N.C.", false},
        {"|", false},
        {"am", false},
        {"", false},
        // A string of tablature after its label.
        {"E----------2-----3---", false},
    };
    // Case matters here: "Am" is a chord and "am" is not. Solfège roots such as Sol7, Lam and Fa
    // count, H does not, and a word such as "Amazing" that only begins like a chord is not one.
    for (const auto& c : cases)
        EXPECT_EQ(IsChordWord(QString::fromUtf8(c.Word)), c.Chord) << c.Word;
}

TEST(SheetToSong, LineKinds)
{
    const struct {
        const char* Line;
        SheetLine Kind;
    } cases[] = {
        {"", SheetLine::Blank},
        {" \t ", SheetLine::Blank},
        {"Am  F  C  G", SheetLine::Chords},
        {"  G   D/F#   Em7", SheetLine::Chords},
        {"| C  G | Am / / | N.C. |", SheetLine::Chords},
        {"|Am  G|  F  (x2)", SheetLine::Chords},
        {"(Am)   G", SheetLine::Chords},
        {"Am I the one", SheetLine::Lyric},
        {"A man with a plan", SheetLine::Lyric},
        {"Empty chairs at empty tables", SheetLine::Lyric},
        {"Amazing Grace", SheetLine::Lyric},
        {"Chorus:", SheetLine::Heading},
        {"[Verse 2]", SheetLine::Heading},
        {"(Verse)", SheetLine::Heading},
        {"-- Bridge --", SheetLine::Heading},
        {"INTRO:", SheetLine::Heading},
        {"Intro (2x)", SheetLine::Heading},
        {"Chorus 2 *4a", SheetLine::Heading},
        {"Bridge (3x) *6-7", SheetLine::Heading},
        {"Intro: G  D  Em  C", SheetLine::Heading},
        {"Chorus of angels singing", SheetLine::Lyric},
        {"Bridge over troubled water", SheetLine::Lyric},
        {"e|---3---2---0---------|", SheetLine::Tab},
        {"E  |-----3---------|--2---5-----|", SheetLine::Tab},
        {"Key: G", SheetLine::Metadata},
        {"Capo 2", SheetLine::Metadata},
        {"-- Title: Swing Low", SheetLine::Metadata},
        {"-- Chorus", SheetLine::Metadata},
        {"-- Start of chorus", SheetLine::Metadata},
        {"Key is G and that is all", SheetLine::Lyric},
        {"[Tablature, then chords]", SheetLine::Metadata},
        {"[ch]Am[/ch]   [ch]G[/ch]", SheetLine::Chords},
        {"E ----2-13|----------|---13=14---|", SheetLine::Tab},
        // A word or two that are no chord among many chords; a chord table; a lyric or two.
        {"C   G   A7-9/unk   D", SheetLine::Chords},
        {"Esus4   Esus4add   E", SheetLine::Chords},
        {"G   D   Em   C   (repeat)", SheetLine::Chords},
        {"Am7   x02010", SheetLine::Lyric},
        {"G     320003", SheetLine::Lyric},
        {"A Bad Day", SheetLine::Lyric},
        {"Em is what I play", SheetLine::Lyric},
        {"G D Em C repeat it", SheetLine::Lyric},
        // Chords spaced with ideographic spaces, as East Asian keyboards type them.
        {"C\u3000G\u3000Am", SheetLine::Chords},
        {"\u3000\u3000Am\u3000\u3000F\u3000|\u3000G7", SheetLine::Chords},
        {"End", SheetLine::Heading},
        // Words written like chords that do not parse; a word spaced as chords are; a change
        // of bass alone; a remark after a staff.
        {"Esus4  unknown", SheetLine::Chords},
        {"Esus4 unknown", SheetLine::Lyric},
        {"Esus4  A7-9/unk             A13/unk", SheetLine::Chords},
        {"Cm7/add2", SheetLine::Chords},
        {"       Dm9        C/E         /D /Db    /C", SheetLine::Chords},
        {"Amen", SheetLine::Lyric},
        {"Bad Day", SheetLine::Lyric},
        {"BbM7=003230", SheetLine::Lyric},
        {"e|-----------------------------| do not use e string", SheetLine::Tab},
    };
    // Kinds are compared as ints so that a failure prints a readable number.
    for (const auto& c : cases)
        EXPECT_EQ(int(ClassifyLine(QString::fromUtf8(c.Line))), int(c.Kind)) << c.Line;

    // A long run of blanks inside a value leaves it the value it is when the run is short.
    const QString blanks(100000, QLatin1Char(' '));
    // The plain "title:" form and the crd-style "-- title:" form are both checked, each with
    // 100000 blanks between a and b.
    for (const QString& field : {QStringLiteral("title: a%1b"), QStringLiteral("-- title: a%1b")})
        EXPECT_EQ(int(ClassifyLine(field.arg(blanks))), int(SheetLine::Metadata)) << field.toStdString();
}

// Sheets converted by hand, chord by chord, from the column each chord stands at.
TEST(SheetToSong, HandConvertedSheets)
{
    // Each case holds a label for failures, the sheet, and the exact song text expected, with LF
    // breaks and directive names written out in full, such as {title: ...}.
    const struct {
        const char* Name;
        QString Sheet;
        QString Song;
    } cases[] = {
        {"title over artist, chords over lyrics", "Lean on Me\nBill Withers\n\nC        F\nSometimes in our lives\n",
         "{title: Lean on Me}\n{subtitle: Bill Withers}\n\n[C]Sometimes[F] in our lives\n"},
        {"title - artist split, chord line with no lyric under it",
         "Song Title - The Band\n\nG         D\nAm        C\nHello world here today\n",
         "{title: Song Title}\n{artist: The Band}\n\n[G]          [D]\n[Am]Hello worl[C]d here today\n"},
        {"sections close at a blank line or the next heading",
         "[Verse 1]\nG    C\nla la la\n\nChorus:\nD\noh\nBridge:\nEm\nyes\n",
         "{soblk: Verse 1}\n[G]la la[C] la\n{eoblk}\n\n{soc}\n[D]oh\n{eoc}\n{sob}\n[Em]yes\n{eob}\n"},
        {"chords after a heading, bar signs and repeat marks as text", "Intro: | G  D | Em  C | (x2)\n",
         "{soblk: Intro}\n['|]  [G]   [D]  ['|]  [Em]    [C]  ['|]  ['(x2)]\n{eoblk}\n"},
        {"metadata, tablature, a crd-style chorus", "Key: G\nCapo 2\n\ne|---0---|\nB|---1---|\n-- Chorus\n",
         "{key: G}\n{capo: 2}\n\n{sot}\ne|---0---|\nB|---1---|\n{eot}\n{chorus}\n"},
        {"a shared indent is dropped, lyric lengthened for late chords", "     G     C\n    go now\n",
         "g[G]o now [C]\n"},
        {"solfège chords are stored in letters", "Do      Sol7\ncanta la voz\n", "[C]canta la[G7] voz\n"},
        {"\"end\" under chords is sung, not a heading", "D       G\nuntil the\nC\nend\n", "[D]until th[G]e\n[C]end\n"},
        {"an ideographic space takes two columns, as the characters under it", "Am\u3000\u3000\u3000G\n日本語の歌詞\n",
         "[Am]日本語の[G]歌詞\n"},
    };
    // In the first case, F stands at column 9, so it lands after "Sometimes". A chord line with no
    // lyric becomes blank text padded to each chord's column, so ten spaces come before D. For a
    // shared indent of 4, G at 5 and C at 11 move to 1 and 7, and "go now" gets one space added to
    // reach column 7. Three ideographic spaces after Am put G at column 8, after four characters
    // of two columns each.
    for (const auto& c : cases)
        EXPECT_EQ(Convert(c.Sheet).SongText, c.Song) << c.Name;

    // Tabs stop every eight columns, as the sheet's writer saw them.
    const QString spaces = ReadCorpusSheet(QStringLiteral("ChordPro__chordpro__t_a2crd_t003.crd"));
    // A missing corpus file stops the test here instead of comparing an empty conversion.
    ASSERT_FALSE(spaces.isEmpty());
    EXPECT_EQ(
        Convert(spaces).SongText,
        QStringLiteral("{title: This is a song for testing spaces/tab handling}\n"
                       "\n"
                       "[A]The first [C]line of the [D]song is pret[E]ty [F]normal,\n"
                       "[G]A line with only one chord\n"
                       "A line [Am]with a single chord not right at the beginning of the line\n"
                       "A[Bm] single space before the chord,\n"
                       "Tw[Cm]o spaces before the chord\n"
                       "A tab   [Cm]before the chord\n"
                       "A [Dm]tab, th[Cm]en spaces before the chord, Cm should appear over the \"e\" in \"then\"\n"));

    // Each of these characters counts two columns, so a G placed after five of them stood at
    // column 10 of the sheet.
    const QString wide = ReadCorpusSheet(
        QStringLiteral("koedame__chordpro-rs__crates_core_tests_fixtures_heuristic-multibyte-lyrics_input.txt"));
    ASSERT_FALSE(wide.isEmpty());
    EXPECT_EQ(Convert(wide).SongText, QStringLiteral("[Am]日本語の歌[G]詞が入りま[C]す\n[G]また次の行[C]です\n"));
    // Wide characters take two columns; a vowel sign takes none and stays with its consonant.
    EXPECT_EQ(Convert(QStringLiteral("  D   E\nनमस्ते दुनिया\n")).SongText, QStringLiteral("नम[D]स्ते दु[E]निया\n"));
}

// Every corpus sheet: each chord lands in the song, and no lyric line is lost.
TEST(SheetToSong, CorpusSheetsKeepEveryChordAndLyric)
{
    // CorpusDir falls back to the bundled set, so an empty listing fails the test instead of
    // passing with no sheets.
    const QDir dir(CorpusDir(QStringLiteral("sheets")));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString sheet = DecodeText(file.readAll()).Text;
        const Conversion conversion = Convert(sheet);

        Song song;
        ChordTypeTable modes;
        RecordingMessages messages;
        // Reading the converted text back as a song checks what would be stored, not just the
        // text.
        ReadSongText(song, conversion.SongText, modes, messages);
        QStringList lyrics;
        int chords = 0;
        for (const SongLine& line : song.Lines) {
            lyrics << TrimBlanks(line.Text);
            for (const ChordMark& mark : line.Chords)
                chords += mark.Chord.startsWith(QLatin1Char('\'')) ? 0 : 1;
        }
        EXPECT_EQ(chords, conversion.Chords) << name.toStdString();

        int wordsOnChordLines = 0;
        bool first = true; // the title line is split into fields
        for (const QString& line : SplitLines(sheet)) {
            const SheetLine kind = ClassifyLine(line);
            // std::exchange returns the old flag, so the leading blank lines and the first
            // non-blank line, which becomes the title, are skipped; the flag turns false once a
            // non-blank line has been skipped.
            if (std::exchange(first, first && kind == SheetLine::Blank))
                continue;
            if (kind == SheetLine::Chords) {
                // Splitting on blanks, bars and colons counts only the chord words, so "|Am  G|  F
                // (x2)" gives three.
                for (const QString& word :
                     line.split(QRegularExpression(QStringLiteral("[\\s|:]+")), Qt::SkipEmptyParts))
                    wordsOnChordLines += IsChordWord(word) ? 1 : 0;
            } else if (kind == SheetLine::Lyric) {
                // Whole, or word by word when it became a title or a heading.
                const QString expected =
                    QString(line).remove(QRegularExpression(QStringLiteral("\\[/?ch\\]"))).simplified();
                const QStringList words = expected.split(
                    QRegularExpression(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption),
                    Qt::SkipEmptyParts);
                // A lyric counts as kept when some song line equals it once blanks are collapsed.
                // Failing that, it counts when every one of its words appears somewhere in the
                // song text, which covers lines that became titles or headings.
                const bool kept = std::any_of(lyrics.cbegin(), lyrics.cend(),
                                              [&](const QString& l) { return l.simplified() == expected; }) ||
                                  std::all_of(words.cbegin(), words.cend(),
                                              [&](const QString& w) { return conversion.SongText.contains(w); });
                EXPECT_TRUE(kept) << name.toStdString() << ": " << expected.toStdString();
            }
        }
        // Chords written after a heading ("Intro: G D") come on top.
        EXPECT_GE(conversion.Chords, wordsOnChordLines) << name.toStdString();
    }
}
