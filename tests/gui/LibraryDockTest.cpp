// The library beside the song windows: Ctrl+L shows it, the first use offers the last song's
// folder, songs are found as the user types while the index is made in the background, Enter
// opens a song (an open one comes to the front), and the songs found go into the album.
#include "WindowFixture.h"

#include "gui/album/AlbumCommands.h"
#include "gui/album/AlbumWindow.h"
#include "gui/library/LibraryDock.h"

#include <QAction>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QTreeWidget>

namespace {

QStringList Titles(const LibraryDock& dock)
{
    QStringList titles;
    for (int i = 0; i < dock.Results()->topLevelItemCount(); ++i)
        titles << dock.Results()->topLevelItem(i)->text(0);
    return titles;
}

} // namespace

TEST(LibraryDock, FoundAsYouTypeAndOpenedWithEnter)
{
    WindowFixture w;
    QDir().mkpath(w.T.Path(QStringLiteral("songs/more")));
    const QString river =
        w.Write(QStringLiteral("songs/river.cho"),
                QStringLiteral("{title: River Song}\n{artist: Bo}\n{key: Em}\n[Em]Down by the river\n"));
    w.Write(QStringLiteral("songs/angel.cho"), QStringLiteral("{title: Ángel}\n{key: G}\n[G]Dulce [C]compañía\n"));
    w.Write(QStringLiteral("songs/more/train.cho"), QStringLiteral("{title: Morning Train}\n[D]here it comes\n"));
    LibraryDock* dock = w.Main->Library();
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->isVisible());

    // The first use offers the folder of the last song opened.
    ASSERT_NE(w.Main->OpenSongFile(river), nullptr);
    w.T.Msg.ScriptAnswer(Messages::Answer::Yes);
    QAction* library = w.Main->findChild<QAction*>(QStringLiteral("mnuVLibrary"));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    QTest::keyClick(w.Main.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(library->isChecked());
    EXPECT_TRUE(w.T.Msg.Texts().value(0).startsWith(QStringLiteral("Make a library of the songs in ")));
    EXPECT_EQ(dock->Folders(), QStringList{QFileInfo(w.T.Path(QStringLiteral("songs"))).canonicalFilePath()});
    EXPECT_TRUE(dock->Indexing());
    // Typing goes on while the folder is read.
    QTest::keyClicks(dock->SearchBox(), QStringLiteral("ang"));
    dock->WaitForIndex();
    EXPECT_FALSE(dock->Progress()->isVisible());
    EXPECT_EQ(Titles(*dock), QStringList{QStringLiteral("Ángel")});
    dock->SearchBox()->clear();
    EXPECT_EQ(Titles(*dock).size(), 3);
    EXPECT_EQ(dock->Status(), QStringLiteral("3 songs"));
    QTest::keyClicks(dock->SearchBox(), QStringLiteral("key:em"));
    EXPECT_EQ(Titles(*dock), QStringList{QStringLiteral("River Song")});

    // Enter opens the song; an open one comes to the front and is not opened twice.
    const int before = int(w.Main->SongWindows().size());
    QTest::keyClick(dock->SearchBox(), Qt::Key_Return);
    EXPECT_EQ(int(w.Main->SongWindows().size()), before);
    EXPECT_EQ(w.Main->ActiveForm()->Document().Path(), river);
    dock->SearchBox()->setText(QStringLiteral("morning"));
    QTest::keyClick(dock->SearchBox(), Qt::Key_Return);
    EXPECT_EQ(int(w.Main->SongWindows().size()), before + 1);
    EXPECT_TRUE(w.Main->ActiveForm()->Document().Path().endsWith(QStringLiteral("more/train.cho")));

    // The songs found go into the album.
    dock->SearchBox()->clear();
    dock->Results()->selectAll();
    const QStringList paths = dock->SelectedPaths();
    EXPECT_EQ(paths.size(), 3);
    w.Main->Albums().Current().AddAll(paths);
    EXPECT_EQ(w.Main->Albums().Current().Count(), 3);
    w.Main->Albums().Current().Modified = false;

    // Remembered: shown at the next start.
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Library"), QStringLiteral("Shown"), QString()), QStringLiteral("1"));
}

TEST(LibraryDock, ChangesToTheFoldersReachTheIndexByThemselves)
{
    WindowFixture w;
    QDir().mkpath(w.T.Path(QStringLiteral("songs")));
    w.Write(QStringLiteral("songs/one.cho"), QStringLiteral("{title: One}\n[C]first words\n"));
    LibraryDock* dock = w.Main->Library();
    w.Main->ShowLibrary(true);
    dock->SetFolders({w.T.Path(QStringLiteral("songs"))});
    dock->WaitForIndex();
    EXPECT_EQ(Titles(*dock), QStringList{QStringLiteral("One")});
    // Another program adds a song and removes one: the watcher sees it within seconds.
    w.Write(QStringLiteral("songs/two.cho"), QStringLiteral("{title: Two}\n[G]second\n"));
    QFile::remove(w.T.Path(QStringLiteral("songs/one.cho")));
    QTRY_COMPARE_WITH_TIMEOUT(Titles(*dock), QStringList{QStringLiteral("Two")}, 10000);
    // An editor that writes the file in place changes no folder listing; it is seen too, well
    // before the once-a-minute check.
    {
        QFile inPlace(w.T.Path(QStringLiteral("songs/two.cho")));
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
        inPlace.write("{title: Zwei}\n[G]second, in place\n");
    }
    QTRY_COMPARE_WITH_TIMEOUT(Titles(*dock), QStringList{QStringLiteral("Zwei")}, 10000);
    // Files that are no songs (an editor's swap file) start no reading.
    EXPECT_FALSE(dock->Indexing());
    QFile(w.T.Path(QStringLiteral("songs/notes.swp"))).open(QIODevice::WriteOnly);
    QTest::qWait(2000);
    EXPECT_FALSE(dock->Indexing());
}

TEST(LibraryDock, SongsGoFromTheListIntoTheAlbumWindowBesideIt)
{
    WindowFixture w;
    QDir().mkpath(w.T.Path(QStringLiteral("songs")));
    const QString one = w.Write(QStringLiteral("songs/one.cho"), QStringLiteral("{title: One}\n[C]first\n"));
    const QString two = w.Write(QStringLiteral("songs/two.cho"), QStringLiteral("{title: Two}\n[G]second\n"));
    LibraryDock* dock = w.Main->Library();
    w.Main->ShowLibrary(true);
    dock->SetFolders({w.T.Path(QStringLiteral("songs"))});
    dock->WaitForIndex();
    ASSERT_EQ(Titles(*dock), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));

    // The album window stays open beside the main window: nothing else is blocked.
    AlbumCommands& albums = w.Main->Albums();
    albums.NewAlbum();
    AlbumWindow* album = albums.Window();
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(album->isVisible());
    EXPECT_FALSE(album->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A song dragged from the list and dropped on the album's list joins it.
    QTreeWidgetItem* first = dock->Results()->topLevelItem(0);
    std::unique_ptr<QMimeData> data(dock->Results()->model()->mimeData({dock->Results()->indexFromItem(first)}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(one)});
    const QPoint at = album->List()->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(album->List()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(album->List()->viewport(), &drop);
    EXPECT_EQ(album->List()->count(), 1);

    // "Add to Album" puts the selection into the open window's list.
    albums.AddSongs({two});
    EXPECT_EQ(albums.Window(), album);
    ASSERT_EQ(album->List()->count(), 2);
    EXPECT_EQ(albums.Current().Songs[1].Path, two);

    // Quitting asks about the changed album; Cancel keeps everything open.
    w.T.Msg.ScriptAnswer(Messages::Answer::Cancel);
    EXPECT_FALSE(w.Main->close());
    EXPECT_TRUE(album->isVisible());
    EXPECT_TRUE(w.T.Msg.Texts().constLast().contains(QStringLiteral("Do you want to save the changes?")));
    // A new album asks too, then takes the window's place.
    w.T.Msg.ScriptAnswer(Messages::Answer::No);
    albums.NewAlbum();
    ASSERT_NE(albums.Window(), nullptr);
    EXPECT_EQ(albums.Window()->List()->count(), 0);
    EXPECT_TRUE(albums.CloseWindow());
}
