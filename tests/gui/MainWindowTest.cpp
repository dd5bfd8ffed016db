// The main window: song windows, menus, toolbar, recent files, files dropped, exit.
#include "WindowFixture.h"

#include "app/FileCommands.h"
#include "gui/main/AboutDialog.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <sys/stat.h>

namespace {

QStringList MenuTitles(const MainWindow& main)
{
    QStringList titles;
    for (QAction* action : main.menuBar()->actions())
        titles << action->text();
    return titles;
}

QStringList Entries(const QList<QMenu*>& menus)
{
    QStringList entries;
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->text().isEmpty())
                entries << action->text();
    return entries;
}

QStringList Captions(const MainWindow& main)
{
    QStringList captions;
    for (SongWindow* song : main.SongWindows())
        captions << song->Caption();
    return captions;
}

QStringList VisibleRecent(const QList<QAction*>& entries)
{
    QStringList shown;
    for (QAction* entry : entries)
        if (entry->isVisible())
            shown << entry->text();
    return shown;
}

// The recent files a File menu shows.
QStringList RecentInMenu(const QMenu* menu)
{
    QStringList shown;
    for (QAction* entry : menu->actions())
        if (entry->objectName().startsWith(QLatin1String("mnuFRecent")) && !entry->isSeparator() && entry->isVisible())
            shown << entry->text();
    return shown;
}

} // namespace

TEST(MainWindow, TheMenuBarShowsTheMenusOfTheActiveWindow)
{
    WindowFixture w;
    EXPECT_EQ(MenuTitles(*w.Main),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Album"), QStringLiteral("&View"),
                           QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    EXPECT_EQ(Entries(w.Main->MainMenus()),
              (QStringList{QStringLiteral("&New"), QStringLiteral("&Open ..."), QStringLiteral("E&xit"),
                           QStringLiteral("&New"), QStringLiteral("&Open ..."), QStringLiteral("&Toolbar"),
                           QStringLiteral("Global &Chords Dictionary ..."),
                           QStringLiteral("Chord &Types Dictionary ..."), QStringLiteral("&Guitar Chord Search ..."),
                           QStringLiteral("&Piano Chord Search ..."), QStringLiteral("&Options ..."),
                           QStringLiteral("&Help Topics"), QStringLiteral("&Melvano Manager Web Site"),
                           QStringLiteral("&OLGA Web Site (Thousands of Songs)"), QStringLiteral("&About")}));
    SongWindow* song = w.Main->NewSongWindow();
    EXPECT_EQ(MenuTitles(*w.Main),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Album"), QStringLiteral("&Edit"),
                           QStringLiteral("&Insert"), QStringLiteral("&View"), QStringLiteral("&Tools"),
                           QStringLiteral("&Window"), QStringLiteral("&Help")}));
    const QStringList entries = Entries(song->Menus());
    for (const char* entry : {"&Close",
                              "&Save",
                              "Save &As...",
                              "P&rinter Setup ...",
                              "Pa&ge Setup ...",
                              "Prin&tPreview",
                              "&Print",
                              "Export P&DF ...",
                              "&Undo",
                              "&Redo",
                              "Cu&t",
                              "&Copy",
                              "&Paste",
                              "D&elete",
                              "Delete Line",
                              "&Replace Chords ...",
                              "&Transpose ...",
                              "C&hord",
                              "St&art of Chorus",
                              "&New Page",
                              "Te&xt Format ...",
                              "&Cascade",
                              "&Tile",
                              "&Arrange Icons",
                              "&Song Custom Chord& Dictionary ...",
                              "&Options ..."})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(entry))) << entry;
    song->Model().Modified = false;
    w.Main->SubWindowOf(song)->close();
    EXPECT_EQ(MenuTitles(*w.Main),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Album"), QStringLiteral("&View"),
                           QStringLiteral("&Tools"), QStringLiteral("&Help")}));
}

TEST(MainWindow, WindowNumbersAreReusedAndTheSongButtonsFollow)
{
    WindowFixture w;
    QAction* save = w.Main->Button(QStringLiteral("bSave"));
    EXPECT_FALSE(save->isVisible());
    SongWindow* first = w.Main->NewSongWindow();
    // The first new song creates the default song file and says so once.
    EXPECT_TRUE(QFile::exists(w.T.Path(QStringLiteral("Default.mlv"))));
    EXPECT_EQ(w.T.Msg.Texts().size(), 1);
    EXPECT_EQ(first->tTitle()->text(), QStringLiteral("(title)"));
    // A new window takes the focus in its first line.
    EXPECT_EQ(QApplication::focusWidget(), first->T(1));
    EXPECT_TRUE(first->State().LyricFocus);
    EXPECT_FALSE(first->T(1)->hasSelectedText());
    w.Main->NewSongWindow();
    EXPECT_EQ(Captions(*w.Main), (QStringList{QStringLiteral("Untitled:1"), QStringLiteral("Untitled:2")}));
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(w.Main->Toolbar()->isVisible());
    EXPECT_TRUE(w.Main->SubWindowOf(first)->close());
    QApplication::processEvents();
    w.Main->NewSongWindow();
    EXPECT_TRUE(Captions(*w.Main).contains(QStringLiteral("Untitled:1")));
    EXPECT_EQ(w.T.Msg.Texts().size(), 1);
    for (SongWindow* song : w.Main->SongWindows())
        w.Main->SubWindowOf(song)->close();
    QApplication::processEvents();
    EXPECT_FALSE(save->isVisible());
    EXPECT_FALSE(w.Main->AnySongWindowOpen());
}

TEST(MainWindow, RecentFilesKeepTheirOrderAndDropTheOldest)
{
    WindowFixture w;
    QStringList paths;
    for (const char* name : {"a.mlv", "b.mlv", "c.mlv", "d.mlv", "e.mlv"})
        paths << w.Write(QString::fromLatin1(name), QStringLiteral("{t:x}\nla\n"));
    for (int k = 0; k < 4; ++k)
        ASSERT_NE(w.Main->OpenSongFile(paths[k]), nullptr);
    EXPECT_EQ(VisibleRecent(w.Main->RecentActions()), (QStringList{paths[3], paths[2], paths[1], paths[0]}));
    w.Main->OpenSongFile(paths[1]); // already listed: no change of order
    EXPECT_EQ(VisibleRecent(w.Main->RecentActions()), (QStringList{paths[3], paths[2], paths[1], paths[0]}));
    SongWindow* song = w.Main->OpenSongFile(paths[4]);
    ASSERT_NE(song, nullptr);
    const QStringList expected = {paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(VisibleRecent(w.Main->RecentActions()), expected);
    EXPECT_EQ(VisibleRecent(song->RecentActions()), expected);
    EXPECT_TRUE(song->RecentSeparator()->isVisible());
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Recent Files"), QStringLiteral("RecentFile4"), QString()), paths[1]);
    // A recent entry opens its file ...
    SongWindow* open = w.Main->WindowOfFile(paths[1]);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(w.Main->SubWindowOf(open)->close());
    WindowFixture::Settle();
    const int before = int(w.Main->SongWindows().size());
    song->RecentActions()[3]->trigger();
    EXPECT_EQ(w.Main->SongWindows().size(), before + 1);
    EXPECT_EQ(w.Main->ActiveForm()->Caption(), paths[1]);
    // ... or brings its window to the front when the file is open.
    w.Main->Area()->setActiveSubWindow(w.Main->SubWindowOf(song));
    song->RecentActions()[3]->trigger();
    EXPECT_EQ(w.Main->SongWindows().size(), before + 1);
    EXPECT_EQ(w.Main->ActiveForm()->Caption(), paths[1]);
}

TEST(MainWindow, EveryFileMenuListsTheRecentFiles)
{
    WindowFixture w;
    const QString a = w.Write(QStringLiteral("a.mlv"), QStringLiteral("{t:A}\nla\n"));
    SongWindow* opened = w.Main->OpenSongFile(a);
    ASSERT_NE(opened, nullptr);
    // A new window's File menu shows the list already there, as a window opened from a file does.
    SongWindow* fresh = w.Main->NewSongWindow();
    for (SongWindow* song : {opened, fresh})
        EXPECT_EQ(RecentInMenu(song->FileMenu()), QStringList{a}) << song->Caption().toStdString();
    // A file saved from one window appears in the others' menus and in the main window's.
    const QString b = w.T.Path(QStringLiteral("b.mlv"));
    w.Dialog->Answers << b;
    fresh->Action(QStringLiteral("mnuFSaveAs"))->trigger();
    for (SongWindow* song : {opened, fresh})
        EXPECT_EQ(RecentInMenu(song->FileMenu()), (QStringList{b, a})) << song->Caption().toStdString();
    EXPECT_EQ(RecentInMenu(w.Main->MainMenus().first()), (QStringList{b, a}));
}

TEST(MainWindow, SongCommandsActOnTheActiveWindowAndNeedOne)
{
    WindowFixture w;
    const char* songCommands[] = {"mnuFClose", "mnuFSave",      "mnuFSaveAs",
                                  "mnuFPrint", "mnuFExportPdf", "mnuVTextFormat"};
    for (const char* name : songCommands)
        EXPECT_FALSE(w.Main->Action(QString::fromLatin1(name))->isEnabled()) << name;
    SongWindow* a = w.Open(QStringLiteral("{t:A}\nla\n"), QStringLiteral("a.mlv"));
    SongWindow* b = w.Open(QStringLiteral("{t:B}\nla\n"), QStringLiteral("b.mlv"));
    ASSERT_TRUE(a && b);
    for (const char* name : songCommands)
        EXPECT_TRUE(w.Main->Action(QString::fromLatin1(name))->isEnabled()) << name;
    // One set of commands: every window's menus hold the main window's actions.
    for (const char* name : {"mnuFNew", "mnuFSave", "mnuFRecent1", "mnuVToolbar", "mnuWTile", "mnuHAbout"})
        for (SongWindow* song : {a, b})
            EXPECT_EQ(song->Action(QString::fromLatin1(name)), w.Main->Action(QString::fromLatin1(name))) << name;
    // "&Save" from any menu saves the active window; Ctrl+S in a line saves that line's window.
    a->Model().Modified = true;
    b->Model().Modified = true;
    w.Main->Area()->setActiveSubWindow(w.Main->SubWindowOf(a));
    b->Action(QStringLiteral("mnuFSave"))->trigger();
    EXPECT_FALSE(a->Model().Modified);
    EXPECT_TRUE(b->Model().Modified);
    b->T(1)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(w.Main->ActiveForm(), b);
    QTest::keyClick(b->T(1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(b->Model().Modified);
    // "&Close" closes the active window only.
    a->Action(QStringLiteral("mnuFClose"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w.Main->SongWindows(), QList<SongWindow*>{a});
    w.Main->Action(QStringLiteral("mnuFClose"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w.Main->SongWindows().isEmpty());
    for (const char* name : songCommands)
        EXPECT_FALSE(w.Main->Action(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST(MainWindow, TheOpenCaptionFollowsTheMenusShown)
{
    WindowFixture w;
    QAction* open = w.Main->Action(QStringLiteral("mnuFOpen"));
    EXPECT_EQ(open->text(), QStringLiteral("&Open ..."));
    SongWindow* song = w.Main->NewSongWindow();
    EXPECT_EQ(open->text(), QStringLiteral("&Open..."));
    w.Main->SubWindowOf(song)->close();
    QApplication::processEvents();
    EXPECT_EQ(open->text(), QStringLiteral("&Open ..."));
}

TEST(MainWindow, DroppedFilesOpenInDropOrder)
{
    WindowFixture w;
    QList<QUrl> urls;
    QStringList paths;
    for (int k = 1; k <= 20; ++k) {
        paths << w.Write(QStringLiteral("drop%1.cho").arg(k), QStringLiteral("{t:Drop %1}\n[C]la\n").arg(k));
        urls << QUrl::fromLocalFile(paths.last());
    }
    urls << QUrl::fromLocalFile(w.T.Folder.path()); // a folder: a message, nothing opens
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Main.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Main.get(), &drop);
    EXPECT_EQ(Captions(*w.Main), paths);
    EXPECT_EQ(w.T.Msg.Texts().size(), 1);
    EXPECT_TRUE(w.T.Msg.Texts().first().contains(QStringLiteral("is a folder")));
}

TEST(MainWindow, FilesThatCannotBeOpenedGetAMessageAndNoWindow)
{
    WindowFixture w;
    const QString big = w.T.Path(QStringLiteral("big.mlv"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(10 * 1024 * 1024);
    }
    EXPECT_EQ(w.Main->OpenSongFile(big), nullptr);
    EXPECT_EQ(w.T.Msg.Texts(), QStringList{QStringLiteral("The file is too large to open.")});
    EXPECT_TRUE(w.Main->SongWindows().isEmpty());
    EXPECT_FALSE(w.Main->Button(QStringLiteral("bSave"))->isVisible());
    EXPECT_TRUE(VisibleRecent(w.Main->RecentActions()).isEmpty());
    // A pipe would block the program on opening: it is refused.
    const QString pipe = w.T.Path(QStringLiteral("pipe.cho"));
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0) {
        w.T.Msg.Clear();
        EXPECT_EQ(w.Main->OpenSongFile(pipe), nullptr);
        EXPECT_EQ(w.Main->OpenSongWindow(pipe), nullptr);
        EXPECT_EQ(w.T.Msg.Texts().size(), 2);
        EXPECT_TRUE(w.T.Msg.Texts().value(0).endsWith(QStringLiteral("is not a regular file.")));
    }
    // A cancelled open dialog is silent.
    w.T.Msg.Clear();
    EXPECT_EQ(w.Main->OpenSongFile(QString()), nullptr);
    EXPECT_EQ(w.Dialog->Opens, 1);
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty());
    // Bytes that are no text still open, as text, without harm.
    QByteArray binary;
    for (int k = 0; k < 4096; ++k)
        binary.append(char(k * 37 % 256));
    WriteBytes(w.T.Path(QStringLiteral("noise.bin")), binary);
    SongWindow* song = w.Main->OpenSongFile(w.T.Path(QStringLiteral("noise.bin")));
    ASSERT_NE(song, nullptr);
    EXPECT_GE(song->BoxesUsed(), 1);
}

TEST(MainWindow, ABigSongOpensAndScrolls)
{
    WindowFixture w;
    QString text = QStringLiteral("{t:Long}\n");
    for (int i = 1; i <= 20000; ++i)
        text += QStringLiteral("[C]line %1 of the [G]long song\n").arg(i);
    text += QString(50000, QLatin1Char('x')) + QStringLiteral("[Am]\n");
    SongWindow* song = w.Open(text);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->Model().Lines.size(), 20001);
    song->VS()->setValue(song->VS()->maximum());
    EXPECT_EQ(song->T(1)->text().size(), 50000);
    EXPECT_EQ(song->LabelsUsed(), 1);
    // Editing the long line keeps all of it.
    song->T(1)->setFocus();
    song->T(1)->setCursorPosition(10);
    QTest::keyClicks(song->T(1), QStringLiteral("ab"));
    QTest::keyClick(song->T(1), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(song->Model().Lines.last().Text.size(), 50000 + 2 - 12); // the word of x and ab
    EXPECT_EQ(song->T(1)->text(), song->Model().Lines.last().Text);
}

TEST(MainWindow, TheCloseQuestionAndItsAnswers)
{
    WindowFixture w;
    const QString path = w.Write(QStringLiteral("song.mlv"), QStringLiteral("{t:Song}\n[C]la la\n"));
    SongWindow* song = w.Main->OpenSongFile(path);
    ASSERT_NE(song, nullptr);
    QMdiSubWindow* sub = w.Main->SubWindowOf(song);
    // Unchanged: no question.
    song->Model().Modified = false;
    EXPECT_TRUE(song->QueryClose());
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty());
    song->Model().Modified = true;
    w.T.Msg.ScriptAnswer(Messages::Answer::Cancel);
    EXPECT_FALSE(sub->close());
    ASSERT_EQ(w.T.Msg.All().size(), 1);
    const RecordingMessages::Shown& asked = w.T.Msg.All().first();
    EXPECT_EQ(asked.Text, QStringLiteral("The text in [") + path +
                              QStringLiteral("] has changed.\r\nDo you want to save the changes?"));
    EXPECT_EQ(asked.ButtonSet, Messages::Buttons::YesNoCancel);
    EXPECT_EQ(asked.IconKind, Messages::Icon::Exclamation);
    EXPECT_EQ(asked.Title, QStringLiteral("Melvano Manager"));
    // Yes saves under the window's file and closes.
    song->Model().Lines[0].Text = QStringLiteral("changed");
    w.T.Msg.ScriptAnswer(Messages::Answer::Yes);
    EXPECT_TRUE(sub->close());
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(path)).contains(QStringLiteral("[C]changed")));
    // No closes without saving.
    song = w.Main->OpenSongFile(path);
    song->Model().Lines[0].Text = QStringLiteral("lost on purpose");
    song->Model().Modified = true;
    w.T.Msg.ScriptAnswer(Messages::Answer::No);
    EXPECT_TRUE(w.Main->SubWindowOf(song)->close());
    EXPECT_FALSE(QString::fromUtf8(ReadBytes(path)).contains(QStringLiteral("lost")));
}

TEST(MainWindow, AFailedOrCancelledSaveKeepsTheWindowAndItsChanges)
{
    WindowFixture w;
    // Untitled, Yes, and the save dialog cancelled: the window stays.
    SongWindow* untitled = w.Main->NewSongWindow();
    untitled->Model().Modified = true;
    w.T.Msg.ScriptAnswer(Messages::Answer::Yes);
    EXPECT_FALSE(w.Main->SubWindowOf(untitled)->close());
    EXPECT_EQ(w.Dialog->Proposed, QStringList{QStringLiteral("untitled.txt")});
    EXPECT_TRUE(untitled->Model().Modified);
    // A file that cannot be written: the error is shown and nothing changes.
    const QString blocked = w.T.Path(QStringLiteral("no/such/folder/song.mlv"));
    w.Dialog->Answers << blocked;
    w.T.Msg.Clear();
    w.T.Msg.ScriptAnswer(Messages::Answer::Yes);
    EXPECT_FALSE(w.Main->SubWindowOf(untitled)->close());
    EXPECT_EQ(untitled->Caption(), QStringLiteral("Untitled:1"));
    EXPECT_TRUE(untitled->Model().Modified);
    ASSERT_EQ(w.T.Msg.Texts().size(), 2);
    EXPECT_TRUE(w.T.Msg.Texts()[1].contains(QStringLiteral("cannot be written")));
    // The same for "&Save" itself.
    w.Dialog->Answers << blocked;
    untitled->Action(QStringLiteral("mnuFSave"))->trigger();
    EXPECT_EQ(untitled->Caption(), QStringLiteral("Untitled:1"));
    EXPECT_TRUE(untitled->Model().Modified);
    untitled->Model().Modified = false;
}

TEST(MainWindow, SaveAndSaveAsWriteTheSongAndNameTheWindow)
{
    WindowFixture w;
    SongWindow* song = w.Main->NewSongWindow();
    w.Main->SubWindowOf(song)->showMaximized();
    WindowFixture::Settle();
    song->tTitle()->setText(QStringLiteral("My Song"));
    PageBox* box = song->T(1);
    box->setFocus();
    box->setCursorPosition(0);
    QTest::keyClicks(box, QStringLiteral("Oh "));
    const QString path = w.T.Path(QStringLiteral("mine.mlv"));
    w.Dialog->Answers << path;
    song->Action(QStringLiteral("mnuFSave"))->trigger();
    EXPECT_EQ(w.Dialog->Proposed, QStringList{QString()});
    EXPECT_EQ(song->Caption(), path);
    EXPECT_FALSE(song->Model().Modified);
    const QString saved = QString::fromUtf8(ReadBytes(path));
    EXPECT_TRUE(saved.contains(QStringLiteral("{t:My Song}"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("Oh [C]Write your"))) << saved.toStdString();
    // Saving again, with Ctrl+S in a line, writes to the same file without asking.
    box->setCursorPosition(0);
    QTest::keyClicks(box, QStringLiteral("Yes "));
    ASSERT_TRUE(song->Model().Modified);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.Dialog->Proposed.size(), 1);
    EXPECT_FALSE(song->Model().Modified);
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(path)).contains(QStringLiteral("Yes Oh [C]Write your")));
    // Save As proposes the window's file and lists the new one among the recent files.
    const QString other = w.T.Path(QStringLiteral("other.mlv"));
    w.Dialog->Answers << other;
    song->Action(QStringLiteral("mnuFSaveAs"))->trigger();
    EXPECT_EQ(w.Dialog->Proposed.last(), path);
    EXPECT_EQ(song->Caption(), other);
    EXPECT_EQ(VisibleRecent(w.Main->RecentActions()).value(0), other);
    EXPECT_EQ(ReadBytes(other), ReadBytes(path));
}

TEST(MainWindow, ExitAsksEveryWindowAndStopsAtCancel)
{
    WindowFixture w;
    SongWindow* unchanged = w.Main->NewSongWindow();
    SongWindow* a = w.Main->NewSongWindow();
    SongWindow* b = w.Main->NewSongWindow();
    ASSERT_FALSE(unchanged->Model().Modified);
    a->Model().Modified = true;
    b->Model().Modified = true;
    w.T.Msg.ScriptAnswer(Messages::Answer::No);
    w.T.Msg.ScriptAnswer(Messages::Answer::Cancel);
    EXPECT_FALSE(w.Main->close());
    EXPECT_TRUE(w.Main->isVisible());
    QApplication::processEvents();
    // Cancel keeps the program running with all its windows and their changes.
    EXPECT_EQ(w.Main->SongWindows(), (QList<SongWindow*>{unchanged, a, b}));
    EXPECT_TRUE(a->Model().Modified);
    EXPECT_EQ(w.T.Msg.Texts().size(), 3); // the default song's message and two questions
    EXPECT_FALSE(w.T.Settings.Has(QStringLiteral("Public"), QStringLiteral("DefDir")));
    // Then everything closes, each window asked once; the settings of the exit are written.
    w.T.P->ChordNotation = QStringLiteral("Do");
    w.T.Msg.ScriptAnswer(Messages::Answer::No);
    w.T.Msg.ScriptAnswer(Messages::Answer::No);
    EXPECT_TRUE(w.Main->close());
    EXPECT_EQ(w.T.Msg.Texts().size(), 5);
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("Modo Acordes"), QString()),
              QStringLiteral("Do"));
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("DefDir"), QString()), QDir::currentPath());
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Midi"), QStringLiteral("LastHandle"), QString()), QStringLiteral("0"));
}

TEST(MainWindow, LoadOpensTheCommandLineSongAndTheDictionary)
{
    WindowFixture w;
    WriteBytes(w.T.Path(QStringLiteral("Chords.dat")),
               "{mode: \"maj major\" \"major chord\" 1 3 5}\r\n{define: C 1 x 3 2 0 1 0}\r\n");
    w.Main->Load(w.Write(QStringLiteral("start.cho"), QStringLiteral("{t:Start}\n[G]go\n")));
    ASSERT_EQ(w.Main->SongWindows().size(), 1);
    SongWindow* song = w.Main->SongWindows().first();
    EXPECT_EQ(song->Caption(), w.T.Path(QStringLiteral("start.cho")));
    EXPECT_EQ(song->WindowNumber(), 1);
    EXPECT_EQ(song->tTitle()->text(), QStringLiteral("Start"));
    EXPECT_FALSE(song->Model().Modified);
    EXPECT_EQ(w.T.P->GlobalDictionary.ChordDefs.size(), 1);
    EXPECT_EQ(w.Main->StatusPanel(1)->text(), QStringLiteral("C D E ..."));
}

TEST(MainWindow, ToolbarAndInstrumentButtons)
{
    WindowFixture w;
    SongWindow* song = w.Main->NewSongWindow();
    EXPECT_TRUE(song->ToolbarAction()->isChecked());
    song->ToolbarAction()->trigger();
    EXPECT_FALSE(w.Main->Toolbar()->isVisible());
    EXPECT_FALSE(song->ToolbarAction()->isChecked());
    EXPECT_FALSE(w.Main->Action(QStringLiteral("mnuVToolbar"))->isChecked());
    song->ToolbarAction()->trigger();
    EXPECT_TRUE(w.Main->Toolbar()->isVisible());
    w.Main->Button(QStringLiteral("bPiano"))->trigger();
    EXPECT_EQ(w.T.P->Instrument, QStringLiteral("Piano"));
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("Instrument"), QString()),
              QStringLiteral("Piano"));
    EXPECT_EQ(w.Main->StatusPanel(2)->toolTip(), QStringLiteral("Piano"));
    w.Main->Button(QStringLiteral("bGuitar"))->trigger();
    EXPECT_EQ(w.T.P->Instrument, QStringLiteral("Guitar"));
    for (const char* name : {"bNew", "bOpen", "bSave", "bPrint", "bPreview", "bView", "bCut", "bCopy", "bPaste",
                             "bUndo", "bGuitar", "bPiano", "bSalir"})
        EXPECT_NE(w.Main->Button(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w.Main->Button(QStringLiteral("bNew"))->toolTip(), QStringLiteral("New Song"));
    EXPECT_EQ(w.Main->Button(QStringLiteral("bSalir"))->toolTip(), QStringLiteral("Exit Program"));
}

TEST(MainWindow, HelpOpensThePagesInTheBrowserAndTheAboutBox)
{
    WindowFixture w;
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "Open");
    w.Main->Action(QStringLiteral("mnuHTopics"))->trigger();
    w.Main->Action(QStringLiteral("mnuHWebSite"))->trigger();
    w.Main->Action(QStringLiteral("mnuHOlga"))->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(recorder.Urls.size(), 3);
    EXPECT_EQ(recorder.Urls[0], QUrl::fromLocalFile(MainWindow::HelpFile()));
    EXPECT_EQ(recorder.Urls[1], recorder.Urls[0]);
    EXPECT_EQ(recorder.Urls[2], QUrl(QStringLiteral("http://www.olga.net/")));
    EXPECT_TRUE(w.T.Msg.Texts().isEmpty());
    // The help page speaks of every directive the reader knows.
    const QString help = QString::fromUtf8(ReadBytes(MainWindow::HelpFile()));
    for (const char* directive : {"title",          "subtitle",           "comment",       "start_of_chorus",
                                  "end_of_chorus",  "start_of_bridge",    "end_of_bridge", "start_of_block",
                                  "end_of_block",   "start_of_tab",       "end_of_tab",    "two_column_on",
                                  "two_column_off", "new_page",           "column_break",  "define",
                                  "chord",          "new_define",         "old_define",    "mode",
                                  "font",           "left_margin",        "right_margin",  "top_margin",
                                  "botton_margin",  "print_orientation",  "chords_size",   "chords_position",
                                  "print_chords",   "print_major",        "print_minor",   "print_seventh",
                                  "print_bemol",    "print_bass_not_root"})
        EXPECT_TRUE(help.contains(QStringLiteral("{") + QString::fromLatin1(directive))) << directive;
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget())) {
            shown = about->Label()->text();
            about->accept();
        }
    });
    w.Main->Action(QStringLiteral("mnuHAbout"))->trigger();
    EXPECT_EQ(shown, QStringLiteral(" Melvano Manager   version 3.5"));
}

TEST(MainWindow, ClosingWithARepaintPendingIsHarmless)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("[C]la la\n"));
    ASSERT_NE(song, nullptr);
    song->T(1)->setFocus();
    QTest::keyClicks(song->T(1), QStringLiteral("xyz"));
    ASSERT_TRUE(song->Timer()->isActive());
    w.T.Msg.ScriptAnswer(Messages::Answer::No);
    EXPECT_TRUE(w.Main->SubWindowOf(song)->close());
    QTest::qWait(250); // past the repaint the typing asked for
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
            QMdiSubWindow* sub = w.Main->SubWindowOf(song);
            sub->setGeometry(0, 0, sub->width(), sub->height() / 2);
            sub->showMaximized();
            WindowFixture::Settle();
            song->T(last)->setFocus(Qt::MouseFocusReason);
            sub->showNormal();
        }
        WindowFixture::Settle();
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
    const QRect inside = w.Main->findChild<QMdiArea*>()->viewport()->rect();
    QStringList names;
    for (int k = 1; k <= 5; ++k) {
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

TEST(MainWindow, TheUsualKeysOpenCreateAndPrint)
{
    WindowFixture w;
    // No song window: the main window's File menu answers Ctrl+N and Ctrl+O.
    QTest::keyClick(w.Main.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(w.Main->SongWindows().size(), 1);
    SongWindow* song = w.Main->SongWindows().first();
    WindowFixture::Settle();
    // In a line of a song window, the song window's own File menu answers them.
    PageBox* box = song->T(1);
    box->setFocus();
    const QString path = w.Write(QStringLiteral("other.mlv"), QStringLiteral("{t:Other}\nla [G]la\n"));
    w.Dialog->Answers << path;
    QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.Dialog->Opens, 1);
    ASSERT_EQ(w.Main->SongWindows().size(), 2);
    WindowFixture::Settle();
    SongWindow* other = w.Main->ActiveForm();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Caption(), path);
    // Ctrl+P prints; without a printer it asks for the PDF.
    const QString pdf = w.T.Path(QStringLiteral("other.pdf"));
    w.Dialog->Answers << pdf;
    QTest::keyClick(other->T(1), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w.Dialog->Proposed, QStringList{pdf});
    EXPECT_TRUE(QFileInfo::exists(pdf));
    QTest::keyClick(other->T(1), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.Main->SongWindows().size(), 3);
}

TEST(MainWindow, TheTitleShowsTheFileAndTheChangedMarker)
{
    WindowFixture w;
    SongWindow* song = w.Main->NewSongWindow();
    QMdiSubWindow* sub = w.Main->SubWindowOf(song);
    sub->showMaximized();
    WindowFixture::Settle();
    const QString untitled = QStringLiteral("Untitled:%1").arg(song->WindowNumber());
    EXPECT_EQ(song->windowTitle(), untitled + QStringLiteral("[*]"));
    EXPECT_FALSE(song->isWindowModified());

    // A key that changes the song shows the marker at once, in the frame too.
    PageBox* box = song->T(1);
    box->setFocus();
    box->setCursorPosition(0);
    QTest::keyClicks(box, QStringLiteral("Oh "));
    EXPECT_TRUE(song->Document().Modified());
    EXPECT_TRUE(song->isWindowModified());
    EXPECT_TRUE(sub->isWindowModified());

    // A failed save keeps the name, the marker and the changes.
    w.T.Msg.Clear();
    EXPECT_FALSE(song->SaveSongFileAs(w.T.Path(QStringLiteral("no/such/folder/x.mlv"))));
    EXPECT_EQ(song->Caption(), untitled);
    EXPECT_FALSE(song->Document().HasFile());
    EXPECT_TRUE(song->isWindowModified());

    // Saved: the file's name, no marker; the close question names it without the marker.
    const QString path = w.T.Path(QStringLiteral("marked.mlv"));
    ASSERT_TRUE(song->SaveSongFileAs(path));
    EXPECT_EQ(song->windowTitle(), path + QStringLiteral("[*]"));
    EXPECT_FALSE(song->isWindowModified());
    EXPECT_FALSE(sub->isWindowModified());
    song->tTitle()->setText(QStringLiteral("Retitled"));
    EXPECT_TRUE(song->isWindowModified());
    w.T.Msg.Clear();
    w.T.Msg.ScriptAnswer(Messages::Answer::Cancel);
    EXPECT_FALSE(song->QueryClose());
    EXPECT_EQ(w.T.Msg.Texts(), QStringList{QStringLiteral("The text in [") + path +
                                           QStringLiteral("] has changed.\r\n"
                                                          "Do you want to save the changes?")});
}
