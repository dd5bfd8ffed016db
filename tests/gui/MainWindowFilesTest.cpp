// The main window's files: opening, recent files, files dropped, saving, closing and exit.
#include "MainWindowQueries.h"
#include "WindowFixture.h"

#include "app/FileCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <sys/stat.h>

namespace {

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
    // A new song is offered its title as the file name.
    EXPECT_EQ(w.Dialog->Proposed, QStringList{QStringLiteral("My Song.mlv")});
    // Not in the folder of the default song it was made from.
    EXPECT_NE(QDir(w.Dialog->Folders.value(0)), QDir(QFileInfo(w.T.P->DefaultSongFile()).path()));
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
    EXPECT_EQ(w.Dialog->Proposed.last(), QStringLiteral("mine.mlv"));
    EXPECT_EQ(w.Dialog->Folders.last(), QFileInfo(path).path());
    EXPECT_EQ(song->Caption(), other);
    EXPECT_EQ(VisibleRecent(w.Main->RecentActions()).value(0), other);
    EXPECT_EQ(ReadBytes(other), ReadBytes(path));
    // The next new song is offered the folder the last one went to, and a name a file can
    // have whatever its title holds.
    SongWindow* next = w.Main->NewSongWindow();
    next->tTitle()->setText(QStringLiteral("..AC/DC: Back? <In> Black*"));
    next->Action(QStringLiteral("mnuFSave"))->trigger();
    EXPECT_EQ(w.Dialog->Proposed.last(), QStringLiteral("AC DC Back In Black.mlv"));
    EXPECT_EQ(w.Dialog->Folders.last(), QFileInfo(other).path());
    next->Model().Modified = false;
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
