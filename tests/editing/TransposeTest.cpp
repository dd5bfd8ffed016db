/*
 * Exercises ChordOps on songs whose lines carry chord marks over one fixed lyric, so any change
 * seen is in the marks or in directive lines. Transpose shifts every mark by a number of
 * semitones, spelling sharps or flats from key lines or a given target key. ReplaceChords rewrites
 * marks that match a chord as it is shown in a notation, and Decapo, PutCapo and CapoChoices move
 * chords for a capo. Problems are reported through a RecordingMessages object, and the tests check
 * its texts as well as the marks, the Modified flag and the key and capo lines.
 */
#include "editing/Transpose.h"

#include "platform/Messages.h"
#include "song/Song.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace ChordOps;

namespace {

// One lyric line per entry; every line holds the given marks at positions 0, 1, 2 ...
Song SongWith(const QList<QStringList>& lines)
{
    Song song;
    for (const QStringList& marks : lines) {
        SongLine line;
        line.LineType = LtLyric;
        line.Text = QStringLiteral("lyrics stay as they are");
        for (qsizetype i = 0; i < marks.size(); ++i)
            line.Chords.append(ChordMark{marks[i], qint16(i * 3)});
        song.Lines.append(line);
    }
    return song;
}

// Collects only the chord names, one list per line, so a failing comparison shows the names
// without their positions.
QList<QStringList> MarksOf(const Song& song)
{
    QList<QStringList> all;
    for (const SongLine& line : song.Lines) {
        QStringList marks;
        for (const ChordMark& mark : line.Chords)
            marks.append(mark.Chord);
        all.append(marks);
    }
    return all;
}

} // namespace

TEST(Transpose, ShiftsChordsAndLeavesLabels)
{
    // Each case runs on two identical lines, which checks that every line is shifted and not only
    // the first.
    struct Case {
        int N;
        QStringList In;
        QStringList Out;
    } cases[] = {
        {2,
         {"C", "Am7/G", "Bb", "F#", "'Intro", "Xyz", "Cb", "E#m", "(G)", "(Xyz)", "(G", "G6/H"},
         {"D", "Bm7/A", "C", "G#", "'Intro", "Xyz", "Db", "Gm", "(A)", "(Xyz)", "(G", "G6/H"}},
        // Solfège chords move in solfège; a word that is a letter chord stays one.
        {2, {"Do", "Lam", "Sol7/Si", "Sol", "Fadd9"}, {"Re", "Sim", "La7/Do#", "La", "Gadd9"}},
        {12, {"CM7", " G ", "Db/Ab", "Cmaj", "FMaj7/E"}, {"Cmaj7", "G", "Db/Ab", "C", "Fmaj7/E"}},
        {-12, {"Am", "C#m7b5"}, {"Am", "C#m7b5"}},
        {-1, {"C", "Eb", "A/C#"}, {"B", "D", "G#/C"}},
        {-32768, {"C"}, {"E"}},
    };
    // In the first case, "Cb" up 2 is C# written "Db", and "E#m" up 2 is "Gm". Marks that do not
    // parse, such as "Xyz", "(G" or "G6/H", stay as they are without a message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        RecordingMessages messages;
        Song song = SongWith({c.In, c.In});
        // A shift of 12 still rewrites marks into one written form: "CM7" becomes "Cmaj7", " G "
        // is trimmed, and "Cmaj" shortens to "C".
        Transpose(song, qint16(c.N), messages);
        // -32768 is 4 modulo 12, since 32768 = 2730 × 12 + 8, so C goes up four semitones to E and
        // the extreme shift does not overflow.
        EXPECT_EQ(MarksOf(song), QList<QStringList>({c.Out, c.Out}));
        EXPECT_TRUE(song.Modified);
        EXPECT_TRUE(messages.Texts().isEmpty());
        for (const SongLine& line : song.Lines) {
            EXPECT_EQ(line.Text, "lyrics stay as they are");
            for (qsizetype i = 0; i < line.Chords.size(); ++i)
                EXPECT_EQ(line.Chords[i].Position, i * 3);
        }
    }
}

TEST(Transpose, ByZeroDoesNothing)
{
    RecordingMessages messages;
    Song song = SongWith({{"CM7", ""}});
    // Unlike the octave shift, a shift of 0 leaves "CM7" as written and does not set Modified.
    Transpose(song, 0, messages);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"CM7", ""}}));
    EXPECT_FALSE(song.Modified);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(Transpose, EmptyMarksAreReportedOnceEach)
{
    RecordingMessages messages;
    Song song = SongWith({{"", "C"}, {""}});
    // Each empty mark gives its own "Invalid Chord: " message, two here, and stays empty, while
    // "C" up 5 becomes "F".
    Transpose(song, 5, messages);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"", "F"}, {""}}));
    EXPECT_EQ(messages.Texts(), QStringList({"Invalid Chord: ", "Invalid Chord: "}));
}

TEST(ReplaceChords, MatchesTheShownForm)
{
    // Count is the number of marks replaced over the whole song; with two identical lines it is
    // twice the matches in In, e.g. 3 × 2 = 6 for "G", " G" and "Gmaj".
    struct Case {
        const char* Name;
        QString Notation;
        QString Find;
        QString Replacement;
        QStringList In;
        QStringList Out;
        int Count;
    } cases[] = {
        {"every G", "C", "G", "G7", {"G", "G/B", "Gm", " G", "Gmaj"}, {"G7", "G/B", "Gm", "G7", "G7"}, 6},
        {"Cmaj is shown as C", "C", "C", "F", {"Cmaj", "CM", "C7"}, {"F", "F", "C7"}, 4},
        {"case counts", "C", "am", "E", {"Am"}, {"Am"}, 0},
        {"text labels by their text",
         "C",
         "Intro",
         "'Outro",
         {"'Intro", "Intro", "Xyz"},
         {"'Outro", "'Outro", "Xyz"},
         4},
        {"solfège shown and typed", "Do", "Sol", "Re7", {"G", "Gmaj", "G7", "Sol"}, {"D7", "D7", "G7", "D7"}, 6},
        {"stored Am found as Lam", "Do", "Lam", "Mi/Si", {"Am", "A", "Lam"}, {"E/B", "A", "E/B"}, 4},
        {"empty replacement empties", "C", "D", "", {"D", "E"}, {"", "E"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecordingMessages messages;
        Song song = SongWith({c.In, c.In});
        // Find is compared with each mark as shown in Notation, not as stored. Under "Do", the
        // find "Sol" hits "G" and "Gmaj", and the replacement "Re7" is stored as "D7"; under
        // letter notation, "Cmaj" and "CM" both count as "C".
        EXPECT_EQ(ReplaceChords(song, c.Find, c.Replacement, c.Notation, messages), c.Count);
        EXPECT_EQ(MarksOf(song), QList<QStringList>({c.Out, c.Out}));
        EXPECT_TRUE(song.Modified);
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST(ReplaceChords, LetterReplacementUnderSolfegeChangesNothing)
{
    RecordingMessages messages;
    Song song = SongWith({{"G", "Am"}});
    // Under solfège notation, the letter replacement "D7" is rejected with one message and no mark
    // changes, so the count is 0.
    EXPECT_EQ(ReplaceChords(song, "Sol", "D7", "Do", messages), 0);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"G", "Am"}}));
    EXPECT_FALSE(song.Modified);
    EXPECT_EQ(messages.Texts(), QStringList({"Invalid Chord: D7"}));
}

namespace {

SongLine DirectiveLine(const QString& text)
{
    SongLine line;
    line.LineType = LtDirective;
    line.Text = text;
    return line;
}

} // namespace

TEST(Transpose, KeyLineMovesAndSpellsTheChords)
{
    // N is the shift; Target, when not empty, names a key to spell for; NewKey is the key line
    // expected afterwards.
    struct Case {
        const char* Key;
        int N;
        const char* Target;
        QStringList In;
        const char* NewKey;
        QStringList Out;
    } cases[] = {
        // Flats in the flat keys, sharps elsewhere, whatever the old spelling was.
        {"{key: C}", 1, "", {"C", "F", "G7", "Am/E"}, "{key: Db}", {"Db", "Gb", "Ab7", "Bbm/F"}},
        // Borrowed chords: the flat seventh and third stay flat in a sharp key.
        {"{key: C}", 2, "", {"Bb", "Eb", "F#dim"}, "{key: D}", {"C", "F", "G#dim"}},
        {"{key: D}", -2, "", {"C", "F", "G#dim"}, "{key: C}", {"Bb", "Eb", "F#dim"}},
        {"{key: Am}", 2, "", {"G#dim", "E7", "Bb"}, "{key: Bm}", {"A#dim", "F#7", "C"}},
        {"{key: Db}", 1, "", {"Db", "Gb", "Ab7", "Bbm/F"}, "{key: D}", {"D", "G", "A7", "Bm/F#"}},
        {"{key:Am}", 5, "", {"Am", "E7", "C#dim"}, "{key:Dm}", {"Dm", "A7", "F#dim"}},
        {"{ key : Em }", 1, "", {"Em", "B7", "C"}, "{ key : Fm }", {"Fm", "C7", "Db"}},
        {"{key: F#m}", -3, "", {"F#m", "C#7"}, "{key: Ebm}", {"Ebm", "Bb7"}},
        {"{key: Gbmin}", 1, "", {"Gbm"}, "{key: Gmin}", {"Gm"}},
        {"{key: E}", 1, "", {"E", "B", "C#m", "A/G#"}, "{key: F}", {"F", "C", "Dm", "Bb/A"}},
        // A key in solfège moves in solfège and spells the chords.
        {"{key: Do}", 2, "", {"Do", "Fa"}, "{key: Re}", {"Re", "Sol"}},
        {"{key: Lam}", 1, "", {"Lam", "Mi7"}, "{key: Sibm}", {"Sibm", "Fa7"}},
        // A key line that does not name a key stays and the old spelling rule holds.
        {"{key: lively}", 1, "", {"A", "Eb"}, "{key: lively}", {"A#", "E"}},
        // A named target key spells the chords (and the key line) when the song has no key.
        {"{artist: Nobody}", 1, "Db", {"C", "F", "G#"}, "{artist: Nobody}", {"Db", "Gb", "A"}},
        {"{key: C#}", 0, "Db", {"C#", "F#", "G#"}, "{key: Db}", {"Db", "Gb", "Ab"}},
    };
    // A given target respells even with a shift of 0: "{key: C#}" becomes "{key: Db}" and its
    // chords move from sharps to flats.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        SCOPED_TRACE(c.N);
        RecordingMessages messages;
        Song song = SongWith({c.In});
        song.Lines.prepend(DirectiveLine(QString::fromUtf8(c.Key)));
        // The key line is rewritten with the spacing and suffix it had, as "{key:Am}" to
        // "{key:Dm}" and "Gbmin" to "Gmin". "{key: lively}" names no key, so A up 1 falls back to
        // "A#".
        Transpose(song, qint16(c.N), messages, QString::fromUtf8(c.Target));
        EXPECT_EQ(song.Lines[0].Text, QString::fromUtf8(c.NewKey));
        EXPECT_EQ(song.Lines[0].LineType, LtDirective);
        song.Lines.removeFirst();
        EXPECT_EQ(MarksOf(song), QList<QStringList>({c.Out}));
    }
}

TEST(Transpose, UpAndBackGivesTheSongBackInEveryKey)
{
    const QStringList sharps = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const QStringList flats = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    // Each mode lists semitone offsets from the tonic. FlatTonics are the tonics written with
    // flats, so Eb major (3) or D minor (2) uses the flat names.
    struct Mode {
        const char* Suffix;
        QList<int> FlatTonics;
        QList<int> Degrees;     // chords of the key, as semitones above the tonic
        QList<int> FlatDegrees; // borrowed chords written flat in every key
    } modes[] = {
        {"", {1, 3, 5, 6, 8, 10}, {0, 2, 4, 5, 7, 9, 11}, {3, 8, 10}},
        {"m", {0, 2, 3, 5, 7, 10}, {0, 2, 3, 5, 7, 8, 10}, {1}},
    };
    for (const Mode& mode : modes) {
        for (int tonic = 0; tonic < 12; ++tonic) {
            const QStringList& names = mode.FlatTonics.contains(tonic) ? flats : sharps;
            // For C major the list reads C7/G, D7/G, E7/G, F7/G, G7, A7/G, B7/G, then Ebm, Abm,
            // Bbm; Degrees[4] is 7 in both modes, the fifth.
            QStringList chords;
            // Slash chords over the fifth; the fifth's own chord has no slash to write.
            for (int d : mode.Degrees)
                chords.append(names[(tonic + d) % 12] + "7" +
                              (d == mode.Degrees[4] ? QString() : "/" + names[(tonic + mode.Degrees[4]) % 12]));
            for (int d : mode.FlatDegrees)
                chords.append(flats[(tonic + d) % 12] + "m");
            const QString key = names[tonic] + mode.Suffix;
            // A shift and its negative must give back every line exactly, spelling included, while
            // the first shift alone must change something; 6 and 11 reach keys far from the start.
            for (int n : {1, -1, 5, 6, 11}) {
                SCOPED_TRACE(key.toStdString() + " by " + std::to_string(n));
                RecordingMessages messages;
                Song song = SongWith({chords});
                song.Lines.prepend(DirectiveLine("{key: " + key + "}"));
                const QList<SongLine> before = song.Lines;
                Transpose(song, qint16(n), messages);
                EXPECT_NE(song.Lines, before);
                Transpose(song, qint16(-n), messages);
                EXPECT_EQ(song.Lines, before);
            }
        }
    }
}

TEST(Transpose, KeyChangesMidSongSpellEachPart)
{
    RecordingMessages messages;
    Song song = SongWith({{"C", "G"}, {"D", "A"}});
    song.Lines.insert(0, DirectiveLine("{key: C}"));
    song.Lines.insert(2, DirectiveLine("{key: D}"));
    // Each key line governs the lines below it up to the next one: C up 3 gives Eb and Bb, and D
    // up 3 gives F and C.
    Transpose(song, 3, messages);
    EXPECT_EQ(song.Lines[0].Text, "{key: Eb}");
    EXPECT_EQ(song.Lines[2].Text, "{key: F}");
    song.Lines.removeAt(2);
    song.Lines.removeAt(0);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"Eb", "Bb"}, {"F", "C"}}));
}

// A grid's chords are its text: they move with the song, its margin, marks and spacing stay;
// a tablature's text does not move.
TEST(Transpose, GridChordsMoveWithTheSong)
{
    RecordingMessages messages;
    Song song;
    auto text = [](const QString& t) {
        SongLine line;
        line.LineType = LtLyric;
        line.Text = t;
        return line;
    };
    // The grid line's chords, both halves of "C7~Bb" included, move up 2, while the margin "A",
    // the bar lines, ".", "%" and "x2" keep their place.
    song.Lines = {DirectiveLine("{key: F}"),
                  DirectiveLine("{start_of_grid: shape=\"1+4x2+1\"}"),
                  text("A || F . C7~Bb . | Dm . %  . :| x2"),
                  DirectiveLine("{eog}"),
                  DirectiveLine("{sot}"),
                  text("| F . |")};
    // The start-of-tab line is retyped so the tab text below it is read as tablature and left
    // unshifted.
    song.Lines[4].LineType = LtStartTab;
    Transpose(song, 2, messages);
    EXPECT_EQ(song.Lines[2].Text, "A || G . D7~C . | Em . %  . :| x2");
    EXPECT_EQ(song.Lines[5].Text, "| F . |");
    Transpose(song, -2, messages);
    EXPECT_EQ(song.Lines[2].Text, "A || F . C7~Bb . | Dm . %  . :| x2");
}

// Taking the capo off moves the chords up by its frets; putting it back moves them down and
// writes the line again: the song sounds the same either way.
TEST(Capo, OffAndOnAgainGivesTheSongBack)
{
    RecordingMessages messages;
    Song song = SongWith({{"D", "G"}, {"A7", "Bm"}});
    song.Lines.insert(0, DirectiveLine("{capo: 2}"));
    // Decapo returns the frets removed, 2, and raises each chord by that amount, D to E and Bm to
    // C#m; once no capo line remains, it returns 0.
    EXPECT_EQ(Decapo(song, messages), 2);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"E", "A"}, {"B7", "C#m"}}));
    EXPECT_EQ(Decapo(song, messages), 0) << "no capo left";
    // PutCapo writes the capo line back at the top and lowers the chords by 2, so once that line
    // is taken off the marks match the start.
    PutCapo(song, 2, messages);
    EXPECT_EQ(song.Lines[0].Text, "{capo: 2}");
    song.Lines.removeAt(0);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"D", "G"}, {"A7", "Bm"}}));
}

// The capo calculator counts, for each fret, how many of the song's chords become open
// shapes; the most first.
TEST(Capo, ChoicesCountTheOpenShapes)
{
    const QStringList open{"C", "A", "G", "E", "D", "Am", "Em", "Dm", "E7", "A7", "D7", "G7", "C7", "B7"};
    Song song = SongWith({{"E", "A", "B7", "C#m"}, {"E"}});
    const QList<CapoChoice> choices = CapoChoices(song, [&](const QString& c) { return open.contains(c); });
    // Chords counts each chord once: E stands on both lines, yet the count is 4.
    ASSERT_EQ(choices.size(), 7);
    // Capo 2 (D G A7 Bm) and capo 4 (C F G7 Am) both leave one barre chord: the lower first.
    EXPECT_EQ(choices[0].Fret, 2);
    EXPECT_EQ(choices[0].OpenChords, 3);
    EXPECT_EQ(choices[0].Chords, 4);
    EXPECT_EQ(choices[1].Fret, 4);
    EXPECT_EQ(choices[1].OpenChords, 3);
    // Every later choice has at most as many open shapes as the first.
    for (const CapoChoice& c : choices)
        EXPECT_LE(c.OpenChords, choices[0].OpenChords);
    // Once the song already has a capo line, no choices are offered, even with a predicate that
    // accepts every chord.
    song.Lines.insert(0, DirectiveLine("{capo: 1}"));
    EXPECT_TRUE(CapoChoices(song, [](const QString&) { return true; }).isEmpty());
}
