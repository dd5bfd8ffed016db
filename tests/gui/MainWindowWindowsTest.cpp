// The song windows in the main window: numbers, arranging, the focus, where new ones open.
#include "MainWindowQueries.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

TEST(MainWindow, WindowNumbersAreReusedAndTheSongButtonsFollow)
{
    WindowFixture w;
    // The toolbar's Save button is hidden while no song window is open.
    QAction* save = w.Main->Button(QStringLiteral("bSave"));
    EXPECT_FALSE(save->isVisible());
    SongWindow* first = w.Main->NewSongWindow();
    // The first new song creates the default song file and says so once.
    EXPECT_TRUE(QFile::exists(w.T.Path(QStringLiteral("Default.mlv"))));
    // Exactly one message is shown when the default file is created. The count is still one after
    // the third New below.
    EXPECT_EQ(w.T.Msg.Texts().size(), 1);
    // The title boxes are empty and say what goes in them.
    EXPECT_EQ(first->tTitle()->text(), QString());
    EXPECT_EQ(first->tTitle()->placeholderText(), QStringLiteral("(title)"));
    EXPECT_EQ(first->tSubTitle()->text(), QString());
    EXPECT_EQ(first->tSubTitle()->placeholderText(), QStringLiteral("(subtitle)"));
    // A new window takes the focus in its first line.
    EXPECT_EQ(QApplication::focusWidget(), first->T(1));
    EXPECT_TRUE(first->State().LyricFocus);
    EXPECT_FALSE(first->T(1)->hasSelectedText());
    w.Main->NewSongWindow();
    // Windows are numbered in order of creation: Untitled:1, then Untitled:2.
    EXPECT_EQ(Captions(*w.Main), (QStringList{QStringLiteral("Untitled:1"), QStringLiteral("Untitled:2")}));
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(w.Main->Toolbar()->isVisible());
    // close() returns true because the new, untouched song closes without a question. The next New
    // takes the freed number 1 again.
    EXPECT_TRUE(w.Main->SubWindowOf(first)->close());
    QApplication::processEvents();
    w.Main->NewSongWindow();
    EXPECT_TRUE(Captions(*w.Main).contains(QStringLiteral("Untitled:1")));
    EXPECT_EQ(w.T.Msg.Texts().size(), 1);
    for (SongWindow* song : w.Main->SongWindows())
        w.Main->SubWindowOf(song)->close();
    QApplication::processEvents();
    // With every song window closed, the Save button hides again.
    EXPECT_FALSE(save->isVisible());
    EXPECT_FALSE(w.Main->AnySongWindowOpen());
}

TEST(MainWindow, ClosingWithARepaintPendingIsHarmless)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("[C]la la\n"));
    ASSERT_NE(song, nullptr);
    song->T(1)->setFocus();
    // Typing starts the song's repaint timer. QPointer lets the test tell whether the timer was
    // deleted along with its window.
    QTest::keyClicks(song->T(1), QStringLiteral("xyz"));
    ASSERT_TRUE(song->Timer()->isActive());
    const QPointer<QTimer> repaint = song->Timer();
    // The scripted No answers the question raised by closing a modified song, so close() goes
    // ahead and returns true.
    w.T.Msg.ScriptAnswer(Messages::Answer::No);
    EXPECT_TRUE(w.Main->SubWindowOf(song)->close());
    // Until the repaint the typing asked for has run, or has gone with its window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !repaint || !repaint->isActive(); }, 2000));
    EXPECT_TRUE(w.Main->SongWindows().isEmpty());
}

TEST(MainWindow, ArrangingTheWindowsLeavesTheFocusWhereItWas)
{
    WindowFixture w;
    w.Open(QStringLiteral("one\ntwo\n"), QStringLiteral("a.mlv"));
    SongWindow* song = w.Open(QStringLiteral("[C]first\n[G]second line\nthird\n"), QStringLiteral("b.mlv"));
    ASSERT_NE(song, nullptr);
    song->T(2)->setFocus(Qt::MouseFocusReason);
    song->T(2)->setCursorPosition(4);
    for (const char* command : {"mnuWTile", "mnuWCascade", "mnuWArrange"}) {
        song->Action(QString::fromLatin1(command))->trigger();
        // Events are processed so the focus changes caused by arranging have settled before the
        // checks.
        QApplication::processEvents();
        EXPECT_EQ(w.Main->ActiveForm(), song) << command;
        EXPECT_EQ(QApplication::focusWidget(), song->T(2)) << command;
        EXPECT_EQ(song->State().CurrentBox, 2) << command;
        EXPECT_EQ(song->T(2)->cursorPosition(), 4) << command;
        EXPECT_FALSE(song->T(2)->hasSelectedText()) << command;
    }
}

TEST(MainWindow, ALineThatNoLongerFitsHandsTheFocusToAnotherLineNeverToTheTitle)
{
    // The Tile command, and the restore button of a maximized window.
    for (const bool tile : {true, false}) {
        WindowFixture w;
        w.Open(QStringLiteral("one\n"), QStringLiteral("a.mlv"));
        w.Open(QStringLiteral("two\n"), QStringLiteral("b.mlv"));
        w.Open(QStringLiteral("three\n"), QStringLiteral("c.mlv"));
        QString text = QStringLiteral("{t:Cayenne}\n");
        // 120 lyric lines make more boxes than a shrunken window can keep. The cursor goes into
        // the last box in use.
        for (int i = 1; i <= 120; ++i)
            text += QStringLiteral("line %1\n").arg(i);
        SongWindow* song = w.Open(text, QStringLiteral("d.mlv"));
        ASSERT_NE(song, nullptr);
        const int last = song->BoxesUsed();
        song->T(last)->setFocus(Qt::MouseFocusReason);
        song->T(last)->setCursorPosition(2);
        if (tile) {
            song->Action(QStringLiteral("mnuWTile"))->trigger();
        } else {
            // The window is halved, maximized, refocused on the last line and restored, so
            // restoring shrinks it back to the smaller size.
            QMdiSubWindow* sub = w.Main->SubWindowOf(song);
            sub->setGeometry(0, 0, sub->width(), sub->height() / 2);
            sub->showMaximized();
            WindowFixture::Settle();
            song->T(last)->setFocus(Qt::MouseFocusReason);
            sub->showNormal();
        }
        WindowFixture::Settle();
        // Fewer boxes are in use afterwards, so the focused box is no longer shown. Focus must
        // land on the box CurrentBox names.
        ASSERT_LT(song->BoxesUsed(), last) << tile;
        EXPECT_EQ(w.Main->ActiveForm(), song) << tile;
        EXPECT_EQ(QApplication::focusWidget(), song->T(song->State().CurrentBox)) << tile;
        EXPECT_FALSE(song->tTitle()->hasSelectedText()) << tile;
        // Typing goes into a line, never over the title.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("K"));
        EXPECT_EQ(song->tTitle()->text(), QStringLiteral("Cayenne")) << tile;
        EXPECT_TRUE(song->State().LyricFocus) << tile;
    }
}

TEST(MainWindow, NewWindowsOpenInsideTheFrame)
{
    WindowFixture w;
    // The MDI area's viewport, in its own coordinates, the space the subwindow geometries are
    // given in.
    const QRect inside = w.Main->findChild<QMdiArea*>()->viewport()->rect();
    QStringList names;
    for (int k = 1; k <= 5; ++k) {
        // Odd k creates a new song; even k opens s2.mlv or s4.mlv, so both ways of making a window
        // are checked.
        SongWindow* song =
            k % 2 ? w.Main->NewSongWindow()
                  : w.Main->OpenSongFile(w.Write(QStringLiteral("s%1.mlv").arg(k), QStringLiteral("{t:x}\nla\n")));
        ASSERT_NE(song, nullptr);
        QApplication::processEvents();
        const QRect at = w.Main->SubWindowOf(song)->geometry();
        EXPECT_TRUE(inside.contains(at)) << k << " at " << at.x() << "," << at.y();
        EXPECT_EQ(w.Main->ActiveForm(), song) << k;
    }
    // One opened over a maximized window comes back inside the frame when restored.
    w.Main->SubWindowOf(w.Main->ActiveForm())->showMaximized();
    SongWindow* song = w.Main->NewSongWindow();
    QMdiSubWindow* sub = w.Main->SubWindowOf(song);
    ASSERT_TRUE(sub->isMaximized());
    sub->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(inside.contains(sub->geometry()));
}

TEST(MainWindow, TheWindowMenuListsTheSongsAndCtrlTabCyclesThem)
{
    WindowFixture w;
    SongWindow* first = w.Main->NewSongWindow();
    SongWindow* second = w.Main->NewSongWindow();
    SongWindow* third = w.Main->NewSongWindow();
    for (SongWindow* song : {first, second, third})
        w.Main->SubWindowOf(song)->showMaximized();
    // The second window gets the focus and is made active, then settled, so the menu shows it as
    // the current one.
    w.Main->SubWindowOf(second)->setFocus();
    w.Main->Area()->setActiveSubWindow(w.Main->SubWindowOf(second));
    WindowFixture::Settle();
    ASSERT_EQ(w.Main->ActiveForm(), second);

    // The Window menu is found by object name among the second song's menus.
    QMenu* menu = nullptr;
    for (QMenu* m : second->Menus())
        if (m->objectName() == QLatin1String("mnuWindow"))
            menu = m;
    ASSERT_NE(menu, nullptr);
    // aboutToShow is emitted to rebuild the list as opening the menu would. Only checkable entries
    // are collected, the checked one prefixed with "* ".
    const auto listed = [&] {
        emit menu->aboutToShow();
        QStringList entries;
        for (QAction* a : menu->actions())
            if (a->isCheckable())
                entries << (a->isChecked() ? QStringLiteral("* ") : QString()) + a->text();
        return entries;
    };
    // The entries are numbered &1 to &3 in window order, and the active second song is checked.
    EXPECT_EQ(listed(), (QStringList{"&1 Untitled:1", "* &2 Untitled:2", "&3 Untitled:3"}));
    // Shown again, the list is not doubled.
    EXPECT_EQ(listed().size(), 3);
    // Choosing an entry brings that song to the front.
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("&3 Untitled:3"))
            a->trigger();
    EXPECT_EQ(w.Main->ActiveForm(), third);

    // Ctrl+Tab from a line goes on to the next song, round to the first; Ctrl+Shift+Tab back.
    third->T(1)->setFocus();
    // Ctrl+Tab from the third song wraps round to the first; Ctrl+Shift+Tab returns to the third.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w.Main->ActiveForm(), first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.Main->ActiveForm(), third);
    // The line typed nothing.
    EXPECT_EQ(third->Model().Lines[0].Text, QStringLiteral("Write your lyrics here"));
}

TEST(MainWindow, TheFirstNewTakesTheUntouchedStartUpSong)
{
    {
        WindowFixture w;
        // Loading with an empty path leaves exactly one start-up song window.
        w.Main->Load(QString());
        ASSERT_EQ(w.Main->SongWindows().size(), 1);
        SongWindow* first = w.Main->SongWindows().first();
        // The first New hands back the start-up window itself instead of opening another.
        EXPECT_EQ(w.Main->NewSongWindow(), first);
        EXPECT_EQ(Captions(*w.Main), QStringList{QStringLiteral("Untitled:1")});
        // Only the first time: the next New is a window of its own.
        w.Main->NewSongWindow();
        EXPECT_EQ(Captions(*w.Main), (QStringList{QStringLiteral("Untitled:1"), QStringLiteral("Untitled:2")}));
    }
    // A start-up song the user has typed in stays as it is.
    WindowFixture w;
    w.Main->Load(QString());
    SongWindow* first = w.Main->SongWindows().first();
    first->T(1)->setFocus();
    QTest::keyClicks(first->T(1), QStringLiteral("la"));
    // Typing "la" marks the start-up song as modified, so the next New opens a separate window.
    ASSERT_TRUE(first->Model().Modified);
    EXPECT_NE(w.Main->NewSongWindow(), first);
    EXPECT_EQ(w.Main->SongWindows().size(), 2);
    // Both flags are cleared before the fixture goes out of scope, leaving no modified song when
    // its windows close.
    first->Model().Modified = false;
    w.Main->ActiveForm()->Model().Modified = false;
}

TEST(MainWindow, UndoBackToTheSavedSongClearsItsMark)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:Song}\none\n"));
    ASSERT_NE(song, nullptr);
    song->T(1)->setFocus();
    // The cursor sits at 3, the end of "one", so the typing makes "one two".
    song->T(1)->setCursorPosition(3);
    QTest::keyClicks(song->T(1), QStringLiteral(" two"));
    EXPECT_TRUE(song->isWindowModified());
    // Undo returns to the text as loaded, which clears both the window's modified mark and the
    // model's flag. Redo sets the mark again.
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_FALSE(song->isWindowModified());
    EXPECT_FALSE(song->Model().Modified);
    song->Action(QStringLiteral("mnuERedo"))->trigger();
    EXPECT_TRUE(song->isWindowModified());
    // Saved with the change, the saved text is the new mark.
    song->Action(QStringLiteral("mnuFSave"))->trigger();
    EXPECT_FALSE(song->isWindowModified());
    // After the save, the saved text is the mark. Undo moves away from it and sets the mark; redo
    // returns to it and clears the mark.
    song->Action(QStringLiteral("mnuEUndo"))->trigger();
    EXPECT_TRUE(song->isWindowModified());
    song->Action(QStringLiteral("mnuERedo"))->trigger();
    EXPECT_FALSE(song->isWindowModified());
}
