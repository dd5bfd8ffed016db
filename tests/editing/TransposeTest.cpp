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
    struct Case {
        int N;
        QStringList In;
        QStringList Out;
    } cases[] = {
        {2, {"C", "Am7/G", "Bb", "F#", "'Intro", "Xyz", "Sol", "Cb"},
            {"D", "Bm7/A", "C", "G#", "'Intro", "Xyz", "Sol", "Cb"}},
        {12, {"CM7", " G ", "Db/Ab", "Cmaj", "FMaj7/E"}, {"Cmaj7", "G", "Db/Ab", "C", "Fmaj7/E"}},
        {-12, {"Am", "C#m7b5"}, {"Am", "C#m7b5"}},
        {-1, {"C", "Eb", "A/C#"}, {"B", "D", "G#/C"}},
        {-32768, {"C"}, {"E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.N);
        RecordingMessages messages;
        Song song = SongWith({c.In, c.In});
        Transpose(song, qint16(c.N), messages);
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
    Transpose(song, 0, messages);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"CM7", ""}}));
    EXPECT_FALSE(song.Modified);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(Transpose, EmptyMarksAreReportedOnceEach)
{
    RecordingMessages messages;
    Song song = SongWith({{"", "C"}, {""}});
    Transpose(song, 5, messages);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"", "F"}, {""}}));
    EXPECT_EQ(messages.Texts(), QStringList({"Invalid Chord: ", "Invalid Chord: "}));
}

TEST(ReplaceChords, MatchesTheShownForm)
{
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
        {"text labels by their text", "C", "Intro", "'Outro", {"'Intro", "Intro", "Xyz"},
         {"'Outro", "'Outro", "Xyz"}, 4},
        {"solfège shown and typed", "Do", "Sol", "Re7", {"G", "Gmaj", "G7", "Sol"}, {"D7", "D7", "G7", "D7"}, 6},
        {"stored Am found as Lam", "Do", "Lam", "Mi/Si", {"Am", "A", "Lam"}, {"E/B", "A", "E/B"}, 4},
        {"empty replacement empties", "C", "D", "", {"D", "E"}, {"", "E"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecordingMessages messages;
        Song song = SongWith({c.In, c.In});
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
    EXPECT_EQ(ReplaceChords(song, "Sol", "D7", "Do", messages), 0);
    EXPECT_EQ(MarksOf(song), QList<QStringList>({{"G", "Am"}}));
    EXPECT_FALSE(song.Modified);
    EXPECT_EQ(messages.Texts(), QStringList({"Invalid Chord: D7"}));
}
