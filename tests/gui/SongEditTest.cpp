// Keys and Edit commands of a song window reach the right line operations.
#include "WindowFixture.h"

#include "editing/LineOps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Rebuilds the line as bracketed text by putting each chord before the character at its Position.
// The loop runs one step past the end so chords at the end of the line are also written. The
// chords are read in list order, so "Hello world" with C at 0 and G at 6 gives "[C]Hello
// [G]world".
QString Bracketed(const SongLine& line)
{
    QString out;
    int next = 0;
    for (int i = 0; i <= line.Text.size(); ++i) {
        while (next < line.Chords.size() && line.Chords[next].Position <= i)
            out += QLatin1Char('[') + line.Chords[next++].Chord + QLatin1Char(']');
        if (i < line.Text.size())
            out += line.Text[i];
    }
    return out;
}

QStringList Lines(const SongWindow* song)
{
    QStringList out;
    for (const SongLine& line : song->Model().Lines)
        out << Bracketed(line);
    return out;
}

// Puts the focus in box b with the caret at c, as a click would.
PageBox* Caret(SongWindow* song, int b, int c)
{
    // b counts the line boxes from 1, the first box being T(1).
    PageBox* box = song->T(b);
    box->setFocus(Qt::MouseFocusReason);
    box->setCursorPosition(c);
    return box;
}

} // namespace

TEST(SongEdit, TypingMovesTheChordsAndRepaintsOnceAfterTheBurst)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("[C]Hello [G]world\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = Caret(song, 1, 6);
    EXPECT_TRUE(song->State().LyricFocus);
    const int labelBefore = song->L(2)->x();
    const int paints = song->PaintCount();
    // Typing "big " at 6 shifts G from 6 to 10 and leaves C at 0, and the caret ends at 10.
    QTest::keyClicks(box, QStringLiteral("big "));
    EXPECT_EQ(Lines(song), QStringList{QStringLiteral("[C]Hello big [G]world")});
    EXPECT_EQ(box->text(), QStringLiteral("Hello big world"));
    EXPECT_EQ(box->cursorPosition(), 10);
    EXPECT_TRUE(song->Model().Modified);
    // The label moves only with the one delayed repaint.
    EXPECT_TRUE(song->Timer()->isActive());
    // Four keystrokes restart the same 100 ms timer, so only one repaint follows the burst.
    EXPECT_EQ(song->Timer()->interval(), 100);
    EXPECT_EQ(song->L(2)->x(), labelBefore);
    EXPECT_EQ(song->PaintCount(), paints);
    QTRY_VERIFY_WITH_TIMEOUT(!song->Timer()->isActive(), 1000);
    EXPECT_EQ(song->PaintCount(), paints + 1);
    EXPECT_GT(song->L(2)->x(), labelBefore);
}

TEST(SongEdit, EnterSplitsAndBackspaceJoinsWithTheFocusOnTheRightLine)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("[C]Hello [G]world\nnext\n"));
    ASSERT_NE(song, nullptr);
    Caret(song, 1, 6);
    // Enter at 6 cuts the line before G, and G moves to position 0 of the new line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Lines(song),
              (QStringList{QStringLiteral("[C]Hello "), QStringLiteral("[G]world"), QStringLiteral("next")}));
    EXPECT_EQ(song->State().CurrentBox, 2);
    EXPECT_EQ(QApplication::focusWidget(), song->T(2));
    EXPECT_EQ(song->T(2)->cursorPosition(), 0);
    // Backspace at the start of a line joins it to the one above, with the caret at the join,
    // position 6.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]Hello [G]world"), QStringLiteral("next")}));
    EXPECT_EQ(QApplication::focusWidget(), song->T(1));
    EXPECT_EQ(song->T(1)->cursorPosition(), 6);
}

TEST(SongEdit, KeysInACaptionLine)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{soc}\nla\n{eoc}\n"));
    ASSERT_NE(song, nullptr);
    // Backspace at the start of the lyric line under a marker does nothing.
    QTest::keyClick(Caret(song, 2, 0), Qt::Key_Backspace);
    EXPECT_EQ(Lines(song),
              (QStringList{QStringLiteral("Start of Chorus"), QStringLiteral("la"), QStringLiteral("End of Chorus")}));
    PageBox* marker = Caret(song, 1, 5);
    // The marker shows a fixed caption; the typed "xy" and the Backspace leave the model's text
    // unchanged.
    QTest::keyClicks(marker, QStringLiteral("xy"));
    QTest::keyClick(marker, Qt::Key_Backspace);
    EXPECT_EQ(song->Model().Lines[0].Text, QStringLiteral("Start of Chorus"));
    // Enter inside the caption opens a lyric line after it.
    QTest::keyClick(marker, Qt::Key_Return);
    // The new line is empty and placed after the marker, which keeps its chorus-start type.
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("Start of Chorus"), QString(), QStringLiteral("la"),
                                        QStringLiteral("End of Chorus")}));
    EXPECT_EQ(song->Model().Lines[0].LineType, LtStartChorus);
    EXPECT_EQ(QApplication::focusWidget(), song->T(2));
}

// A verse kept as ChordPro writes it shows as the program's own sections do, and stays as
// written through typing.
TEST(SongEdit, AKeptVerseShowsAsASection)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{start_of_verse: Verse 2}\nla\n{eov}\n"));
    ASSERT_NE(song, nullptr);
    // The box shows a caption while the model keeps the directive exactly as written, and the
    // caption box is read-only.
    EXPECT_EQ(song->T(1)->text(), QStringLiteral("Start of Verse: Verse 2"));
    EXPECT_EQ(song->T(3)->text(), QStringLiteral("End of Verse"));
    EXPECT_TRUE(song->T(1)->isReadOnly());
    EXPECT_FALSE(song->T(2)->isReadOnly());
    QTest::keyClicks(Caret(song, 1, 3), QStringLiteral("xy"));
    EXPECT_EQ(song->Model().Lines[0].Text, QStringLiteral("{start_of_verse: Verse 2}"));
    EXPECT_EQ(song->T(1)->text(), QStringLiteral("Start of Verse: Verse 2"));
}

TEST(SongEdit, ArrowsMoveTheFocusAndScrollAtTheEdges)
{
    WindowFixture w;
    QString text;
    for (int i = 1; i <= 120; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    SongWindow* song = w.Open(text);
    ASSERT_NE(song, nullptr);
    Caret(song, 1, 0);
    QTest::keyClick(song->T(1), Qt::Key_Down);
    EXPECT_EQ(song->State().CurrentBox, 2);
    EXPECT_EQ(QApplication::focusWidget(), song->T(2));
    QTest::keyClick(song->T(2), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), song->T(1));
    QTest::keyClick(song->T(1), Qt::Key_Up); // the first line: nothing
    // Up in the first box on the first line neither moves the focus nor scrolls.
    EXPECT_EQ(song->State().TopLine, 1);
    // Down in the last box scrolls one line; the focus stays in that box.
    const int last = song->BoxesUsed();
    Caret(song, last, 0);
    const int lineBefore = song->T(last)->LineNo;
    QTest::keyClick(song->T(last), Qt::Key_Down);
    EXPECT_EQ(song->State().TopLine, 2);
    EXPECT_EQ(song->T(song->State().CurrentBox)->LineNo, lineBefore + 1);
    EXPECT_EQ(QApplication::focusWidget(), song->T(song->State().CurrentBox));
    // Up in the first box scrolls back.
    Caret(song, 1, 0);
    QTest::keyClick(song->T(1), Qt::Key_Up);
    EXPECT_EQ(song->State().TopLine, 1);
    EXPECT_EQ(QApplication::focusWidget(), song->T(1));
    QTest::keyClick(song->T(1), Qt::Key_PageDown);
    // Pg Down scrolls by the scroll bar's page step.
    EXPECT_EQ(song->State().TopLine, 1 + song->VS()->pageStep());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(song->State().TopLine, 1);
    // The mouse wheel over the page moves it three lines a notch.
    QWheelEvent wheel(QPointF(5, 5), song->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(song, &wheel);
    EXPECT_EQ(song->State().TopLine, 4);
}

TEST(SongEdit, CutAndPasteCarryChordsAcrossLinesAndUndoPutsThemBack)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("[C]Hello [G]wide [D]world\n[Am]other\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = Caret(song, 1, 6);
    // Selects the five characters "wide " from position 6, where G stands; the cut takes G with it
    // and D moves from 11 to 6.
    box->setSelection(6, 5);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]Hello [D]world"), QStringLiteral("[Am]other")}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("wide "));
    EXPECT_TRUE(song->UndoEnabled());
    EXPECT_TRUE(w.Main->Button(QStringLiteral("bUndo"))->isEnabled());
    PageBox* other = Caret(song, 2, 0);
    // Text copied in another program does not reach a line box.
    QApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    // The paste inserts the cut text with its chord, "[G]wide ", at position 0, and the caret ends
    // after its five characters.
    QTest::keyClick(other, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]Hello [D]world"), QStringLiteral("[G]wide [Am]other")}));
    EXPECT_EQ(song->T(2)->cursorPosition(), 5);
    // Each Undo reverses one step: the first reverses the paste, the second the cut, and then the
    // history is empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]Hello [D]world"), QStringLiteral("[Am]other")}));
    EXPECT_EQ(QApplication::focusWidget(), song->T(2));
    // The history goes back before the cut too.
    EXPECT_TRUE(song->UndoEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]Hello [G]wide [D]world"), QStringLiteral("[Am]other")}));
    EXPECT_FALSE(song->UndoEnabled());
    EXPECT_FALSE(w.Main->Button(QStringLiteral("bUndo"))->isEnabled());
}

TEST(SongEdit, CopyOfAWholeCommentLinePastesAboveTheCurrentLine)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{c:softly}\none\ntwo\n"));
    ASSERT_NE(song, nullptr);
    // With no selection, Copy takes the whole comment line.
    Caret(song, 1, 2);
    song->Action(QStringLiteral("mnuECopy"))->trigger();
    Caret(song, 3, 1);
    song->Action(QStringLiteral("mnuEPaste"))->trigger();
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("softly"), QStringLiteral("one"), QStringLiteral("softly"),
                                        QStringLiteral("two")}));
    EXPECT_EQ(song->Model().Lines[2].LineType, LtComment);
}

TEST(SongEdit, TheDeleteKeyRunsTheMenuCommandWithItsSnapshot)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("[C]ab[G]cd\n{c:gone}\nkeep\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = Caret(song, 1, 2);
    EXPECT_FALSE(song->UndoEnabled());
    // Deleting 'c' at position 2 also drops the G chord that stood on it.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(Lines(song).first(), QStringLiteral("[C]abd"));
    EXPECT_TRUE(song->UndoEnabled());
    // At the end of the line the next comment line goes.
    box->setCursorPosition(3);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]abd"), QStringLiteral("keep")}));
    // Ctrl+Y deletes the whole current line, and Undo brings that line back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("keep")}));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]abd"), QStringLiteral("keep")}));
}

TEST(SongEdit, TheTitleBoxesTakeTheEditCommandsAsPlainText)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Blue Moon}\n[C]la\n"));
    ASSERT_NE(song, nullptr);
    PageBox* title = song->tTitle();
    title->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(song->State().LyricFocus);
    title->setSelection(0, 5);
    QTest::keyClick(title, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(title->text(), QStringLiteral("Moon"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Blue "));
    title->setCursorPosition(4);
    // The CRLF in the pasted text becomes one space, so " River\r\nof" gives "Moon River of".
    QApplication::clipboard()->setText(QStringLiteral(" River\r\nof"));
    QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(title->text(), QStringLiteral("Moon River of"));
    EXPECT_EQ(song->Model().SongTitle, QStringLiteral("Moon River of"));
    // Ctrl+Y clears the title box instead of deleting a song line.
    QTest::keyClick(title, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(title->text().isEmpty());
    // The lines were not touched; Undo brings the title back step by step.
    EXPECT_EQ(Lines(song), QStringList{QStringLiteral("[C]la")});
    EXPECT_TRUE(song->UndoEnabled());
    // Each title edit was one undo step: cut, paste and clear are reversed one at a time.
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(title->text(), QStringLiteral("Moon River of"));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(title->text(), QStringLiteral("Moon"));
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_EQ(title->text(), QStringLiteral("Blue Moon"));
    EXPECT_EQ(song->Model().SongTitle, QStringLiteral("Blue Moon"));
    EXPECT_FALSE(song->UndoEnabled());
}

TEST(SongEdit, OtherEditsOfABoxKeepTheMarksInStep)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("one two [G]three\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = Caret(song, 1, 8);
    // The Ctrl key alone, as when a menu key begins, leaves the song unchanged.
    QTest::keyClick(box, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(song->Model().Modified);
    // Ctrl+Backspace removes the word before the caret inside the box itself.
    QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(song->Model().Lines[0].Text, box->text());
    EXPECT_EQ(Lines(song).first(), QStringLiteral("one [G]three"));
    EXPECT_TRUE(song->Model().Modified);
}

TEST(SongEdit, DeletingTheLastLinesKeepsLinesOnThePage)
{
    WindowFixture w;
    QString text;
    for (int i = 1; i <= 80; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    SongWindow* song = w.Open(text);
    ASSERT_NE(song, nullptr);
    song->VS()->setValue(80);
    ASSERT_EQ(song->BoxesUsed(), 1);
    QTest::keyClick(Caret(song, 1, 0), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(song->Model().Lines.size(), 79);
    EXPECT_GE(song->BoxesUsed(), 1);
    // After the delete the page shows the new last line, 79, with the focus in it.
    EXPECT_EQ(song->T(1)->text(), QStringLiteral("line 79"));
    EXPECT_EQ(QApplication::focusWidget(), song->T(1));
}

TEST(SongEdit, ThePlatformsOtherClipboardKeysRunTheEditCommands)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("[C]Hello [G]wide world\nnext\n"));
    ASSERT_NE(song, nullptr);
    PageBox* box = Caret(song, 1, 6);
    box->setSelection(6, 5);
    // Shift+Del cuts with the chord into the line clipboard and takes the snapshot.
    QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]Hello world"), QStringLiteral("next")}));
    EXPECT_TRUE(song->UndoEnabled());
    // Shift+Ins pastes the line clipboard, never the text of another program.
    QApplication::clipboard()->setText(QStringLiteral("from\r\nelsewhere\t!"));
    PageBox* other = Caret(song, 2, 4);
    // The line clipboard's "[G]wide " is added at position 4, the end of "next".
    QTest::keyClick(other, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Lines(song), (QStringList{QStringLiteral("[C]Hello world"), QStringLiteral("next[G]wide ")}));
    // Ctrl+Ins copies.
    box = Caret(song, 1, 0);
    box->setSelection(0, 5);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hello"));
    // The copy from 0 to 5 covers C at position 0, so the line clipboard holds that one chord.
    EXPECT_EQ(w.T.P->LineClipboard.Chords.size(), 1);
}
