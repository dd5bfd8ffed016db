/*
 * Tests the undo history as an editor uses it. Take records the state before a change, Undo
 * returns the latest record and keeps the current state for Redo, and Redo does the reverse. The
 * tests also cover the step limit and the merging of takes that share a name.
 */
#include "editing/UndoHistory.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Builds a one-line snapshot, so tests tell states apart by that line's text and the title.
SongSnapshot State(const QString& text, const QString& title = QString())
{
    SongSnapshot s;
    SongLine line;
    line.Text = text;
    s.Lines = {line};
    s.Title = title;
    return s;
}

QString TextOf(const SongSnapshot& s)
{
    return s.Lines.isEmpty() ? QString() : s.Lines[0].Text;
}

} // namespace

TEST(UndoHistory, StepsBackAndForward)
{
    UndoHistory h;
    EXPECT_FALSE(h.CanUndo());
    SongSnapshot restore;
    EXPECT_FALSE(h.Undo(State("x"), restore));
    h.Take(State("a", "T1"));
    h.Take(State("b", "T2"));
    // Now "c".
    ASSERT_TRUE(h.Undo(State("c"), restore));
    EXPECT_EQ(TextOf(restore), "b");
    EXPECT_EQ(restore.Title, "T2");
    ASSERT_TRUE(h.Undo(restore, restore));
    EXPECT_EQ(TextOf(restore), "a");
    EXPECT_FALSE(h.CanUndo());
    ASSERT_TRUE(h.Redo(restore, restore));
    EXPECT_EQ(TextOf(restore), "b");
    ASSERT_TRUE(h.Redo(restore, restore));
    EXPECT_EQ(TextOf(restore), "c");
    EXPECT_FALSE(h.CanRedo());
    // A new change after an undo forgets the redo.
    ASSERT_TRUE(h.Undo(State("c"), restore));
    h.Take(State("b"));
    EXPECT_FALSE(h.CanRedo());
}

TEST(UndoHistory, KeepsTheLastHundred)
{
    UndoHistory h;
    for (int k = 1; k <= 130; ++k)
        h.Take(State(QString::number(k)));
    EXPECT_EQ(h.UndoSteps(), UndoHistory::kMaxSteps);
    SongSnapshot restore = State("now");
    while (h.Undo(restore, restore)) {
    }
    // Only the last 100 of the 130 takes survive, numbers 31 to 130, so undoing to the end
    // restores 31.
    EXPECT_EQ(TextOf(restore), "31");
    EXPECT_EQ(h.RedoSteps(), 100);
}

TEST(UndoHistory, ARunOfTypingIsOneStep)
{
    UndoHistory h;
    h.Take(State("a"), "line 1");
    h.Take(State("ab"), "line 1");
    h.Take(State("abc"), "line 1");
    // A different name starts a new step, even though the text is unchanged.
    h.Take(State("abc"), "line 2");
    h.Take(State("abcd"), "line 2");
    EXPECT_EQ(h.UndoSteps(), 2);
    h.EndGroup();
    h.Take(State("abcde"), "line 2");
    EXPECT_EQ(h.UndoSteps(), 3);
    h.Take(State("z")); // a command is always its own step
    h.Take(State("z"));
    EXPECT_EQ(h.UndoSteps(), 5);
}
