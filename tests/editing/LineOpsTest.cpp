/*
 * Drives the LineOps editing calls on small songs written in bracket notation, then checks the
 * result in that same notation, so each expectation reads as the line a user would see. Kind,
 * SongOf and LyricLine build the input. The LineOps call edits the song in place, and Show and
 * ShowAll turn it back into strings. The returned EditResult is checked for the kind of edit, the
 * line it ended on and the new caret. Line numbers passed to the edit calls count from 1, while
 * song.Lines is indexed from 0, and each test builds its own song so no state is shared.
 */
#include "QtPrinters.h"
#include "SongTestSupport.h"
#include "editing/EditorState.h"
#include "editing/LineOps.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace LineOps;

namespace {

// Builds a line of any type with no chord marks, including types that have no named constant, such
// as 200.
SongLine Kind(quint8 type, const QString& text)
{
    SongLine line;
    line.LineType = type;
    line.Text = text;
    return line;
}

// The line back in bracket form; marks past the end stand after the text with their
// position, e.g. "Hi[G@5]".
QString Show(const SongLine& line)
{
    QString out;
    int next = 0;
    // Runs one step past the last character so that marks standing exactly at the end of the text
    // still print in brackets after it, e.g. a mark at 5 on a five-character line.
    for (int i = 0; i <= line.Text.size(); ++i) {
        // Marks are matched in list order, so the output is only faithful for a list sorted by
        // position; a mark listed after one with a larger position is left to the trailing loop.
        while (next < line.Chords.size() && line.Chords[next].Position == i) {
            out += QLatin1Char('[') + line.Chords[next].Chord + QLatin1Char(']');
            ++next;
        }
        if (i < line.Text.size())
            out += line.Text[i];
    }
    // Whatever is left lies past the end of the text and prints with its stored position, as
    // "[G@5]" after "Hi".
    for (; next < line.Chords.size(); ++next)
        out += QStringLiteral("[%1@%2]").arg(line.Chords[next].Chord).arg(line.Chords[next].Position);
    // Non-lyric lines get their numeric type as a prefix, which is why a comment line shows as
    // "6:Slowly" in the tests below.
    if (line.LineType != LtLyric)
        out = QStringLiteral("%1:").arg(line.LineType) + out;
    return out;
}

QStringList ShowAll(const Song& song)
{
    QStringList out;
    for (const SongLine& line : song.Lines)
        out << Show(line);
    return out;
}

Song SongOf(std::initializer_list<SongLine> lines)
{
    Song song;
    for (const SongLine& line : lines)
        song.Lines.append(line);
    return song;
}

} // namespace

TEST(LineOps, TypingMovesTheMarksAtAndAfterTheCaret)
{
    // Each case types into a one-line song; selLen 0 means a plain insertion at selStart, and
    // caret is where the caret must end up, selStart plus the typed length.
    struct Case {
        const char* line;
        int selStart, selLen;
        const char* typed;
        const char* expected;
        int caret;
    } cases[] = {
        {"[C]Hello [G]world", 0, 0, "x", "x[C]Hello [G]world", 1},
        {"[C]Hello [G]world", 1, 0, "x", "[C]Hxello [G]world", 2},
        {"[C]Hello [G]world", 6, 0, "ab", "[C]Hello ab[G]world", 8},
        {"[C]Hello [G]world", 11, 0, "!", "[C]Hello [G]world!", 12},
        // Over a selection: marks on removed characters stand over what follows.
        {"[C]Hello [G]world", 0, 6, "X", "X[C][G]world", 1},
        {"[C]Hello [G]wor[D]ld", 6, 3, "", "[C]Hello [G][D]ld", 6},
        {"He[Am]llo", 1, 3, "ey", "Hey[Am]o", 3},
    };
    for (const Case& c : cases) {
        Song song = SongOf({LyricLine(QString::fromUtf8(c.line))});
        // In the third case, typing "ab" at 6 moves the G mark that stood at 6 to 8, so a mark at
        // the caret goes with the text after it rather than staying before the insertion.
        const EditResult r = TypeText(song, 1, c.selStart, c.selLen, QString::fromUtf8(c.typed));
        EXPECT_EQ(Show(song.Lines[0]), QString::fromUtf8(c.expected)) << c.line << " + " << c.typed;
        EXPECT_EQ(r.What, EditResult::InLine);
        EXPECT_EQ(r.Caret, c.caret) << c.line;
        EXPECT_TRUE(song.Modified);
    }
}

TEST(LineOps, TypingInACaptionChangesNothing)
{
    // Type 200 has no name, yet it is handled like the caption types: typing returns Nothing and
    // leaves the text untouched.
    for (int type : {int(LtStartChorus), int(LtEndBlock), int(LtNewPage), 200}) {
        Song song = SongOf({Kind(quint8(type), QStringLiteral("Start of Chorus"))});
        EXPECT_EQ(TypeText(song, 1, 3, 0, QStringLiteral("x")).What, EditResult::Nothing);
        EXPECT_EQ(song.Lines[0].Text, QStringLiteral("Start of Chorus"));
    }
}

TEST(LineOps, BackspaceInsideALineKeepsEveryMark)
{
    // caret is where Backspace is pressed; when selLen is not 0 the selection is removed instead
    // of the character before the caret, and newCaret is selStart.
    struct Case {
        const char* line;
        int caret, selStart, selLen;
        const char* expected;
        int newCaret;
    } cases[] = {
        {"[C]Hello [G]world", 3, 0, 0, "[C]Helo [G]world", 2},
        // The mark on the removed character now stands over the following one.
        {"Hello [G]world", 7, 0, 0, "Hello [G]orld", 6},
        {"[C]Hello", 1, 0, 0, "[C]ello", 0},
        {"[C]Hello [G]world", 9, 3, 6, "[C]Hel[G]ld", 3},
    };
    for (const Case& c : cases) {
        Song song = SongOf({LyricLine(QString::fromUtf8(c.line))});
        // In the last case, removing "lo wor" (indices 3 to 8) leaves "Helld"; the G mark at 6
        // fell on removed text and lands at 3, over the following "l".
        const EditResult r = BackSpace(song, 1, c.caret, c.selStart, c.selLen);
        EXPECT_EQ(r.What, EditResult::InLine) << c.line;
        EXPECT_EQ(r.Caret, c.newCaret) << c.line;
        EXPECT_TRUE(song.Modified);
        EXPECT_EQ(Show(song.Lines[0]), QString::fromUtf8(c.expected)) << c.line;
    }
}

TEST(LineOps, BackspaceAtTheStartJoinsThePreviousLine)
{
    // A line of 12 characters with chords at 0 and 5; the moved line has a chord at 2.
    SongLine upper = LyricLine(QStringLiteral("[C]Twelve[G] chars"));
    // The G mark sits after "Twelve", at 6, and the join keeps both upper marks where they were.
    ASSERT_EQ(upper.Text.size(), 12);
    Song song = SongOf({upper, LyricLine(QStringLiteral("Th[Am]ere")), LyricLine(QStringLiteral("last"))});
    const EditResult r = BackSpace(song, 2, 0);
    EXPECT_EQ(r.What, EditResult::Joined);
    EXPECT_EQ(r.Line, 1);
    EXPECT_EQ(r.Caret, 12);
    ASSERT_EQ(song.Lines.size(), 2);
    EXPECT_EQ(song.Lines[0].Text, QStringLiteral("Twelve charsThere"));
    ASSERT_EQ(song.Lines[0].Chords.size(), 3);
    EXPECT_EQ(song.Lines[0].Chords[0].Position, 0);
    EXPECT_EQ(song.Lines[0].Chords[1].Position, 6);
    EXPECT_EQ(song.Lines[0].Chords[2].Position, 14);
    EXPECT_EQ(song.Lines[1].Text, QStringLiteral("last"));
}

TEST(LineOps, JoinsThatWouldHideTextAreRefused)
{
    const SongLine chorus = Kind(LtStartChorus, QStringLiteral("Start of Chorus"));
    const SongLine slowly = Kind(LtComment, QStringLiteral("Slowly"));
    const QString chorusShown = QStringLiteral("21:Start of Chorus");
    const QString slowlyShown = QStringLiteral("6:Slowly");
    // Backspace at the start of the lower line, Delete at the end of the upper one.
    struct Case {
        SongLine upper, lower;
        // Each case runs twice on fresh copies, once through Backspace and once through Delete,
        // because the two keys do not always agree: a chorus caption above an empty line joins on
        // Backspace but not on Delete.
        QStringList afterBackspace, afterDelete; // empty: nothing changes
    } cases[] = {
        {chorus, LyricLine(QStringLiteral("[C]sing")), {}, {}},
        {Kind(LtEndBlock, QStringLiteral("End of Block")), LyricLine(QStringLiteral("sing")), {}, {}},
        {slowly, LyricLine(QStringLiteral("sing")), {}, {}},
        {Kind(LtStartBlock, QStringLiteral("Intro")), LyricLine(QStringLiteral("[G]")), {}, {}},
        {Kind(200, QStringLiteral("{key: G}")), LyricLine(QStringLiteral("sing")), {}, {}},
        // Nothing visible moves: an empty line goes, a comment takes a comment's text.
        {chorus, LyricLine(QString()), {chorusShown}, {}},
        {slowly, LyricLine(QString()), {slowlyShown}, {slowlyShown}},
        {slowly, Kind(LtComment, QStringLiteral(" now")), {QStringLiteral("6:Slowly now")}, {slowlyShown}},
        {LyricLine(QStringLiteral("[C]la")),
         Kind(LtComment, QStringLiteral("note")),
         {QStringLiteral("[C]lanote")},
         {QStringLiteral("[C]la")}},
    };
    // Refusals are checked against the unchanged pair of shown lines. Delete at the end of the
    // upper line removes a lower comment or empty line rather than appending its text, as with
    // "[C]la" over "note".
    for (const Case& c : cases) {
        const QStringList before = {Show(c.upper), Show(c.lower)};
        const std::string name = before.join(QStringLiteral(" / ")).toStdString();
        Song viaBackspace = SongOf({c.upper, c.lower});
        const EditResult b = BackSpace(viaBackspace, 2, 0);
        EXPECT_EQ(b.What, c.afterBackspace.isEmpty() ? EditResult::Nothing : EditResult::Joined) << name;
        EXPECT_EQ(ShowAll(viaBackspace), c.afterBackspace.isEmpty() ? before : c.afterBackspace) << name;
        Song viaDelete = SongOf({c.upper, c.lower});
        Delete(viaDelete, 1, int(c.upper.Text.size()));
        EXPECT_EQ(ShowAll(viaDelete), c.afterDelete.isEmpty() ? before : c.afterDelete) << name;
    }
}

TEST(LineOps, MarksPastTheEndOfTheText)
{
    SongLine line;
    line.Text = QStringLiteral("Hi");
    line.Chords.append({QStringLiteral("G"), 5});
    Song song = SongOf({line});
    // Backspace at caret 2 takes the "i", and the G mark at 5, past the end, still moves left by
    // one to 4.
    BackSpace(song, 1, 2);
    EXPECT_EQ(Show(song.Lines[0]), QStringLiteral("H[G@4]"));
    // Deleting the "H" empties the text and moves the mark to 3; the mark is kept although no
    // character remains under it.
    Delete(song, 1, 0);
    EXPECT_EQ(Show(song.Lines[0]), QStringLiteral("[G@3]"));
}

// With no line above, the first line has nothing to join, and its marks stay.
TEST(LineOps, BackspaceAtTheStartOfTheFirstLineDoesNothing)
{
    Song song = SongOf({LyricLine(QStringLiteral("[C]only"))});
    EXPECT_EQ(BackSpace(song, 1, 0).What, EditResult::Nothing);
    EXPECT_EQ(Show(song.Lines[0]), QStringLiteral("[C]only"));
}

TEST(LineOps, DeleteRemovesTheCharacterAndTheMarkOnIt)
{
    struct Case {
        const char* line;
        int caret;
        const char* expected;
    } cases[] = {
        {"[C]Hello [G]world", 0, "ello [G]world"},
        {"[C]Hello [G]world", 1, "[C]Hllo [G]world"},
        {"Hel[D][E]lo", 3, "Helo"},
    };
    // Unlike Backspace, Delete drops a mark on the deleted character: in "Hel[D][E]lo" both marks
    // at 3 vanish with the "l", and the caret stays where it was.
    for (const Case& c : cases) {
        Song song = SongOf({LyricLine(QString::fromUtf8(c.line))});
        const EditResult r = Delete(song, 1, c.caret);
        EXPECT_EQ(r.What, EditResult::InLine);
        EXPECT_EQ(r.Caret, c.caret);
        EXPECT_EQ(Show(song.Lines[0]), QString::fromUtf8(c.expected)) << c.line;
    }
}

TEST(LineOps, DeleteAtTheEndJoinsOrRemovesTheNextLine)
{
    Song song = SongOf({LyricLine(QStringLiteral("[C]one ")), LyricLine(QStringLiteral("[G]two")),
                        Kind(LtComment, QStringLiteral("gone")), LyricLine(QStringLiteral("end"))});
    // "[C]one " has four characters, so 4 is its end: the G line is appended with its mark at 4,
    // giving "[C]one [G]two".
    EditResult r = Delete(song, 1, 4);
    EXPECT_EQ(r.What, EditResult::Joined);
    EXPECT_EQ(r.Caret, 4);
    // The joined text now has seven characters; Delete at 7 meets the comment "gone" and reports
    // Joined although it only removes that line.
    r = Delete(song, 1, 7);
    EXPECT_EQ(r.What, EditResult::Joined);
    EXPECT_EQ(ShowAll(song), (QStringList{QStringLiteral("[C]one [G]two"), QStringLiteral("end")}));
    EXPECT_EQ(Delete(song, 2, 3).What, EditResult::Nothing); // end of the last line
    // A 15-character caption refuses the join at its end, and the song is not marked modified.
    Song marker = SongOf({Kind(LtStartChorus, QStringLiteral("Start of Chorus")), LyricLine(QStringLiteral("x"))});
    EXPECT_EQ(Delete(marker, 1, 15).What, EditResult::Nothing);
    EXPECT_FALSE(marker.Modified);
}

TEST(LineOps, EnterSplitsAtTheCaret)
{
    Song song = SongOf({LyricLine(QStringLiteral("[C]Hello [G]wo[D]rld"))});
    EditResult r = InsertCR(song, 1, 6);
    EXPECT_EQ(r.What, EditResult::Split);
    EXPECT_EQ(r.Line, 2);
    EXPECT_EQ(r.Caret, 0);
    EXPECT_EQ(ShowAll(song), (QStringList{QStringLiteral("[C]Hello "), QStringLiteral("[G]wo[D]rld")}));
    ASSERT_EQ(song.Lines[1].Chords.size(), 2);
    EXPECT_EQ(song.Lines[1].Chords[1].Position, 2);
    // At the start of any line an empty lyric line opens above it.
    song = SongOf({Kind(LtComment, QStringLiteral("note"))});
    // At caret 0 the line is not split, so the comment stays whole and an empty lyric line appears
    // above it.
    InsertCR(song, 1, 0);
    EXPECT_EQ(ShowAll(song), (QStringList{QString(), QStringLiteral("6:note")}));
}

TEST(LineOps, EnterInACaptionOpensTheLineAfterIt)
{
    // Any caret past the start of a caption, whether in the middle or at its end, leaves the
    // caption whole and adds the empty line below it; only caret 0 puts the empty line above.
    for (int caret : {0, 5, 15}) {
        Song song = SongOf({Kind(LtStartChorus, QStringLiteral("Start of Chorus"))});
        InsertCR(song, 1, caret);
        const QStringList expected = caret == 0 ? QStringList{QString(), QStringLiteral("21:Start of Chorus")}
                                                : QStringList{QStringLiteral("21:Start of Chorus"), QString()};
        EXPECT_EQ(ShowAll(song), expected) << caret;
    }
}

TEST(LineOps, MergeInsertsAtAnyPosition)
{
    SongLine target = LyricLine(QStringLiteral("[A]ab[B]cd[C]ef"));
    // As the expected values show, with 3 the "XY" goes in after "ab", at index 2. B at 2 keeps
    // its place, the source G at 1 lands at 3, and C moves from 4 to 6 by the two inserted
    // characters.
    MergeLines(target, LyricLine(QStringLiteral("X[G]Y")), 3);
    // Marks before position 3 stay (also the one at index 2), the rest move right.
    EXPECT_EQ(target.Text, QStringLiteral("abXYcdef"));
    QList<qint16> positions;
    for (const ChordMark& m : target.Chords)
        positions << m.Position;
    EXPECT_EQ(positions, (QList<qint16>{0, 2, 3, 6}));
}

TEST(LineOps, ClipboardCarriesTheMarksOfTheSelection)
{
    const SongLine line = LyricLine(QStringLiteral("[C]Hello [G]wide [D]world"));
    // The copy takes characters 6 to 10, "wide ", with the G mark rebased to 0; the D mark at 11
    // stands just past the selection and is left out.
    EXPECT_EQ(Show(CopyToLineClipboard(line, 6, 5)), QStringLiteral("[G]wide "));
    EXPECT_EQ(Show(CopyToLineClipboard(line, 1, 4)), QStringLiteral("ello"));
    // A zero-length selection copies an empty line, while the comment line below is copied whole
    // whatever the selection.
    EXPECT_EQ(Show(CopyToLineClipboard(line, 3, 0)), QString());
    const SongLine comment = Kind(LtComment, QStringLiteral("softly"));
    EXPECT_EQ(CopyToLineClipboard(comment, 1, 2), comment);

    SongLine target = LyricLine(QStringLiteral("[Am]one [E]two"));
    // Pasting "xy" at 4 puts F at 4 and G at 5, and moves E from 4 to 6 by the pasted length.
    PasteLineClipboard(target, LyricLine(QStringLiteral("[F]x[G]y")), 4);
    EXPECT_EQ(Show(target), QStringLiteral("[Am]one [F]x[G]y[E]two"));
    // A pasted mark at the same place as an existing one comes after it.
    ASSERT_EQ(target.Chords.size(), 4);
    EXPECT_EQ(target.Chords[1].Chord, QStringLiteral("F"));
    SongLine same = LyricLine(QStringLiteral("ab[E]cd"));
    // The pasted line has no text, so nothing moves; both marks stand at 2, with the existing one
    // first.
    PasteLineClipboard(same, LyricLine(QStringLiteral("[F]")), 2);
    EXPECT_EQ(same.Chords[0].Chord, QStringLiteral("E"));
    EXPECT_EQ(same.Chords[1].Chord, QStringLiteral("F"));
}

TEST(LineOps, PositionsNeverWrapOrFallBelowZero)
{
    SongLine line;
    line.Text = QString(40000, QLatin1Char('a'));
    line.Chords.append({QStringLiteral("C"), 32000});
    // Inserting 2000 characters before the mark at 32000 would give 34000, beyond the range of
    // qint16, so the position stops at 32767 instead.
    ReplaceText(line, 0, 0, QString(2000, QLatin1Char('b')));
    EXPECT_EQ(line.Chords[0].Position, 32767);
    // A negative start and a length past the end are accepted: the whole text goes, and the mark,
    // which lay on removed text, lands at 0 rather than below it.
    ReplaceText(line, -5, 100000, QString());
    EXPECT_EQ(line.Chords[0].Position, 0);
    EXPECT_TRUE(line.Text.isEmpty());
}

TEST(LineOps, InsertAndDeleteLines)
{
    Song song = SongOf({LyricLine(QStringLiteral("a")), LyricLine(QStringLiteral("b"))});
    InsertLine(song, 2, Kind(LtComment, QStringLiteral("c")));
    EXPECT_EQ(ShowAll(song), (QStringList{QStringLiteral("a"), QStringLiteral("6:c"), QStringLiteral("b")}));
    DeleteLine(song, 1);
    DeleteLine(song, 9); // no such line: nothing
    EXPECT_EQ(ShowAll(song), (QStringList{QStringLiteral("6:c"), QStringLiteral("b")}));
    EXPECT_TRUE(song.Modified);
}

TEST(LineOps, UndoPutsBackTheLinesAndThePage)
{
    Song song = SongOf({LyricLine(QStringLiteral("[C]one")), LyricLine(QStringLiteral("two"))});
    song.ActiveLine = 2;
    EditorState state;
    state.TopLine = 2;
    state.CurrentBox = 1;
    // RestoreUndo hands back the third argument unchanged, 3 here, and restores the lines,
    // TopLine, CurrentBox and ActiveLine recorded in the snapshot.
    const UndoSnapshot snap = TakeUndoSnapshot(song, state, 3);
    DeleteLine(song, 1);
    // Everything the snapshot covers is changed after it is taken, so each check below shows a
    // restored value rather than one that was never touched.
    song.Modified = false;
    state.TopLine = 1;
    state.CurrentBox = 4;
    song.ActiveLine = 7;
    EXPECT_EQ(RestoreUndo(song, state, snap), 3);
    EXPECT_EQ(ShowAll(song), (QStringList{QStringLiteral("[C]one"), QStringLiteral("two")}));
    EXPECT_EQ(state.TopLine, 2);
    EXPECT_EQ(state.CurrentBox, 1);
    EXPECT_EQ(song.ActiveLine, 2);
    // Modified is false before the restore and stays false, so restoring does not itself mark the
    // song changed.
    EXPECT_FALSE(song.Modified);
}
