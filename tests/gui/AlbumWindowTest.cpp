// The album window's wiring: the "&Album" menus, the buttons, the album's menu, drops,
// closing, and printing the album into a PDF with its progress.

#include "WindowFixture.h"
#include "album/AlbumFile.h"
#include "gui/album/AlbumCommands.h"
#include "gui/album/AlbumWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// Adds album helpers to the window fixture: song files with a title line, the album being edited,
// a way to run a command that shows the album window and inspect it there, and the list's rows as
// text.
struct AlbumWindowFixture : WindowFixture {
    QString Song(const QString& name)
    {
        // The text is a title directive made from the base name, then one lyric line, with CRLF
        // line ends; for "one.cho" it is "{t:one}" and "la la". It returns what Write returns,
        // which the tests then use as the song's path.
        return Write(name, QStringLiteral("{t:") + QFileInfo(name).baseName() + QStringLiteral("}\r\nla la\r\n"));
    }
    // Reached through the main window's album commands; the tests read Modified, FileName, Songs
    // and Count from it to see what the window changed.
    Album& Current() { return Main->Albums().Current(); }
    // Runs the command with the album window shown (not modal) to body, then closes it
    // without questions.
    void WithWindow(const std::function<void()>& command, const std::function<void(AlbumWindow&)>& body)
    {
        // Set inside the show hook, so the wait below ends once the window has been shown and the
        // body has run.
        bool shown = false;
        // The hook replaces how the album commands show the window, so the body runs while the
        // window is up and has been exposed.
        Main->Albums().SetShow([&](AlbumWindow& w) {
            shown = true;
            w.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
            body(w);
            // Clearing Modified first keeps close from asking whether to save, which would add a
            // question to the recorded messages.
            Current().Modified = false;
            w.close();
        });
        // The command either calls the hook at once or leads to it later from the event loop.
        command();
        // A file named at start or dropped opens its window once the event loop runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 5000));
    }
    // Gives each list row's text in list order, which is the album as the user sees it, such as a
    // title or a name marked "(missing)".
    static QStringList Rows(const AlbumWindow& w)
    {
        QStringList rows;
        for (int i = 0; i < w.List()->count(); ++i)
            rows << w.List()->item(i)->text();
        return rows;
    }
};

// Separators are left out so menus are compared by their item texts alone, ampersands of the
// shortcuts included.
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

TEST(AlbumWindow, AlbumMenusOfTheMainAndSongWindowsOpenTheWindow)
{
    AlbumWindowFixture f;
    const QMenu* mainAlbum = nullptr;
    // Looks the menu up by its object name; if more than one menu had that name, the last would be
    // kept.
    for (const QMenu* m : f.Main->MainMenus())
        if (m->objectName() == QLatin1String("mnuAlbum"))
            mainAlbum = m;
    ASSERT_TRUE(mainAlbum);
    EXPECT_EQ(mainAlbum->title(), QStringLiteral("&Album"));
    EXPECT_EQ(MenuTexts(mainAlbum), (QStringList{QStringLiteral("&New"), QStringLiteral("&Open ...")}));
    SongWindow* song = f.Open(QStringLiteral("{t:x}\r\n"));
    ASSERT_TRUE(song);
    const QMenu* songAlbum = nullptr;
    for (const QMenu* m : song->Menus())
        if (m->objectName() == QLatin1String("mnuAlbum"))
            songAlbum = m;
    ASSERT_TRUE(songAlbum);
    // The song window's album menu must offer the same items as the main window's.
    EXPECT_EQ(MenuTexts(songAlbum), MenuTexts(mainAlbum));

    f.WithWindow([&] { f.Main->Action(QStringLiteral("mnuANew"))->trigger(); },
                 [&](AlbumWindow& w) {
                     EXPECT_EQ(w.windowTitle(), QStringLiteral("Album"));
                     // Not modal: the library and the song windows stay usable beside it.
                     EXPECT_FALSE(w.isModal());
                     EXPECT_EQ(w.List()->objectName(), QStringLiteral("Lista"));
                     EXPECT_EQ(w.List()->count(), 0);
                     EXPECT_EQ(w.Button(QStringLiteral("bAddSong"))->text(), QStringLiteral("Add Song"));
                     EXPECT_EQ(w.Button(QStringLiteral("bDeleteSong"))->text(), QStringLiteral("Delete Song"));
                     EXPECT_EQ(w.Button(QStringLiteral("bPrint"))->text(), QStringLiteral("Print Album"));
                     ASSERT_TRUE(w.Button(QStringLiteral("bUp")) && w.Button(QStringLiteral("bDown")));
                     const QMenu* menu = w.findChild<QMenu*>(QStringLiteral("mnuAlbum"));
                     ASSERT_TRUE(menu);
                     EXPECT_EQ(
                         MenuTexts(menu),
                         (QStringList{QStringLiteral("&Save"), QStringLiteral("Save &as ..."), QStringLiteral("&Print"),
                                      QStringLiteral("Export P&DF ..."), QStringLiteral("Export Songbook PDF ..."),
                                      QStringLiteral("Export &Web Page ..."), QStringLiteral("Pe&rform"),
                                      QStringLiteral("&Close Album")}));
                 });
}

TEST(AlbumWindow, AnAlbumNamedAtStartOrDroppedOnTheFrameOpensItsWindow)
{
    AlbumWindowFixture f;
    const QString song = f.Song(QStringLiteral("one.cho"));
    // The album file holds the song's path followed by an empty line, each ended by CRLF, the same
    // form a save writes.
    const QString album = f.Write(QStringLiteral("set.abm"), song + QStringLiteral("\r\n\r\n"));
    auto expectAlbum = [&](const std::function<void()>& command) {
        f.WithWindow([&] { command(); }, [&](AlbumWindow& w) { EXPECT_EQ(AlbumWindowFixture::Rows(w).size(), 1); });
    };
    // The album is not read as lyrics: the first song window holds the default song.
    {
        SCOPED_TRACE("named at start");
        // Load is the way a file named at start is opened.
        expectAlbum([&] { f.Main->Load(album); });
    }
    // The album must not have become the first song window's document or its title.
    ASSERT_FALSE(f.Main->SongWindows().isEmpty());
    EXPECT_NE(f.Main->SongWindows().front()->Document().Path(), album);
    EXPECT_NE(f.Main->SongWindows().front()->Model().SongTitle, album);

    SCOPED_TRACE("dropped");
    expectAlbum([&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(album)});
        // The drag enter goes first, as in a real drag, so the frame has accepted the drag before
        // the drop arrives.
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.Main.get(), &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.Main.get(), &drop);
    });
    // Only one song window after both ways: the drop opened no song window for the album.
    EXPECT_EQ(f.Main->SongWindows().size(), 1);
}

TEST(AlbumWindow, ButtonsDropsAndDragsChangeTheList)
{
    AlbumWindowFixture f;
    const QString a = f.Song(QStringLiteral("a.mlv")), b = f.Song(QStringLiteral("b.mlv")),
                  c = f.Song(QStringLiteral("c.mlv"));
    f.WithWindow([&] { f.Main->Albums().NewAlbum(); },
                 [&](AlbumWindow& w) {
                     // Two songs chosen in one dialog.
                     f.Dialog->Answers = QStringList{a + QLatin1Char('\n') + b};
                     QTest::mouseClick(w.Button(QStringLiteral("bAddSong")), Qt::LeftButton);
                     // Rows show each song's title, here the base name, and the last song added is
                     // the one selected.
                     EXPECT_EQ(AlbumWindowFixture::Rows(w), (QStringList{"a", "b"}));
                     EXPECT_EQ(w.Selected(), 1);
                     QTest::mouseClick(w.Button(QStringLiteral("bAddSong")), Qt::LeftButton); // cancelled
                     // The dialog opened twice; the second click found no answer left, so nothing
                     // was added.
                     EXPECT_EQ(f.Dialog->Opens, 2);
                     // Files dropped on the list join at the end, the last one chosen.
                     QMimeData data;
                     data.setUrls({QUrl::fromLocalFile(c)});
                     // The drop point is the viewport's centre; the files still join at the end of
                     // the list.
                     const QPoint at = w.List()->viewport()->rect().center();
                     QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                     QApplication::sendEvent(w.List()->viewport(), &enter);
                     EXPECT_TRUE(enter.isAccepted());
                     QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                     QApplication::sendEvent(w.List()->viewport(), &drop);
                     EXPECT_EQ(AlbumWindowFixture::Rows(w), (QStringList{"a", "b", "c"}));
                     EXPECT_EQ(w.Selected(), 2);
                     EXPECT_TRUE(f.Current().Modified);
                     // The album keeps the path as it was chosen.
                     EXPECT_EQ(f.Current().Songs[0].Stored, a);

                     // Up moves the selected "c" above "b", and the selection goes with it to row
                     // 1.
                     QTest::mouseClick(w.Button(QStringLiteral("bUp")), Qt::LeftButton);
                     EXPECT_EQ(AlbumWindowFixture::Rows(w), (QStringList{"a", "c", "b"}));
                     EXPECT_EQ(w.Selected(), 1);
                     QTest::mouseClick(w.Button(QStringLiteral("bDown")), Qt::LeftButton);
                     QTest::mouseClick(w.Button(QStringLiteral("bDown")), Qt::LeftButton); // already last
                     EXPECT_EQ(AlbumWindowFixture::Rows(w), (QStringList{"a", "b", "c"}));
                     EXPECT_EQ(w.Selected(), 2);
                     // A row dragged to the top.
                     emit w.List()->RowMoved(2, 0);
                     EXPECT_EQ(AlbumWindowFixture::Rows(w), (QStringList{"c", "a", "b"}));
                     EXPECT_EQ(w.Selected(), 0);
                     // Delete removes the selected row, "c", and the row now at 0 becomes the
                     // selected one.
                     QTest::mouseClick(w.Button(QStringLiteral("bDeleteSong")), Qt::LeftButton);
                     EXPECT_EQ(AlbumWindowFixture::Rows(w), (QStringList{"a", "b"}));
                     EXPECT_EQ(w.Selected(), 0);
                     EXPECT_EQ(f.Current().Count(), 2);
                 });
}

TEST(AlbumWindow, CancelledSaveAsChangesNothingAndCloseAsks)
{
    AlbumWindowFixture f;
    const QString a = f.Song(QStringLiteral("a.mlv"));
    const QString path = f.T.Path(QStringLiteral("set.abm"));
    // The hook is set by hand instead of through WithWindow because this body closes the window
    // itself and needs Modified to stay set.
    f.Main->Albums().SetShow([&](AlbumWindow& w) {
        w.show();
        // Adding files this way needs no file dialog and marks the album as changed.
        w.AddFiles({a});
        // "&Save" of a new album asks for a name; cancelled, the album stays changed.
        w.Action(QStringLiteral("mnuASave"))->trigger();
        // One proposed name means the save dialog opened once; with no answer queued it was
        // cancelled.
        EXPECT_EQ(f.Dialog->Proposed.size(), 1);
        EXPECT_TRUE(f.Current().Modified);
        EXPECT_TRUE(f.Current().FileName.isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        // Closing asks; Cancel keeps the window.
        f.T.Msg.ScriptAnswer(Messages::Answer::Cancel);
        w.Action(QStringLiteral("mnuAClose"))->trigger();
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(f.T.Msg.Texts().size(), 1);
        EXPECT_EQ(f.T.Msg.Texts()[0],
                  QStringLiteral("The text in [] has changed.\r\nDo you want to save the changes?"));
        EXPECT_EQ(f.T.Msg.All()[0].ButtonSet, Messages::Buttons::YesNoCancel);
        EXPECT_EQ(f.T.Msg.All()[0].Title, QStringLiteral("Melvano Manager"));
        // Yes, then a cancelled Save As: still open, nothing lost.
        f.T.Msg.ScriptAnswer(Messages::Answer::Yes);
        w.Action(QStringLiteral("mnuAClose"))->trigger();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(f.Current().Modified);
        // Yes with a name: saved and closed.
        f.T.Msg.ScriptAnswer(Messages::Answer::Yes);
        f.Dialog->Answers = QStringList{path};
        w.Action(QStringLiteral("mnuAClose"))->trigger();
        EXPECT_FALSE(w.isVisible());
    });
    // The hook runs inside this trigger, so by the next line the body has run and the window has
    // closed.
    f.Main->Action(QStringLiteral("mnuANew"))->trigger();
    // Saving wrote the song's path and an empty line with CRLF, as in the album read by the test
    // above.
    EXPECT_EQ(ReadBytes(path), (a + QStringLiteral("\r\n\r\n")).toUtf8());
    EXPECT_FALSE(f.Current().Modified);
    EXPECT_EQ(f.Current().FileName, path);
}

TEST(AlbumWindow, OpenMarksMissingSongsAndPrintsTheRestWithProgress)
{
    AlbumWindowFixture f;
    const QString album = f.T.Path(QStringLiteral("set.abm"));
    f.Song(QStringLiteral("one.mlv"));
    f.Song(QStringLiteral("three.mlv"));
    // The album names three songs by relative name; two.mlv is never written, so it is missing.
    WriteBytes(album, "one.mlv\r\ntwo.mlv\r\nthree.mlv\r\n");
    const QString pdf = f.T.Path(QStringLiteral("set.pdf"));
    f.Dialog->Answers = QStringList{album};
    f.WithWindow([&] { f.Main->Action(QStringLiteral("mnuAOpen"))->trigger(); },
                 [&](AlbumWindow& w) {
                     EXPECT_EQ(f.T.Msg.Texts().size(), 1);
                     // Opening gave one message that starts with the missing file's name and a
                     // line end.
                     EXPECT_TRUE(f.T.Msg.Texts().value(0).startsWith(QStringLiteral("two.mlv file not found\n")));
                     // Found songs show their titles; the missing one shows its file name, two
                     // blanks and "(missing)". The first row starts selected.
                     EXPECT_EQ(AlbumWindowFixture::Rows(w), (QStringList{"one", "two.mlv  (missing)", "three"}));
                     EXPECT_EQ(w.Selected(), 0);
                     // Cleared so the check after printing sees only what printing said.
                     f.T.Msg.Clear();
                     // No printer here: the album goes into a PDF whose name the user gives.
                     QStringList labels;
                     // A zero-interval timer fires whenever the progress dialog lets the event
                     // loop run during the print inside the click, collecting each new label once.
                     QTimer watch;
                     QObject::connect(&watch, &QTimer::timeout, [&] {
                         if (auto* p = w.findChild<QProgressDialog*>(QStringLiteral("printProgress")))
                             if (!labels.contains(p->labelText()))
                                 labels << p->labelText();
                     });
                     watch.start(0);
                     f.Dialog->Answers = QStringList{pdf};
                     QTest::mouseClick(w.Button(QStringLiteral("bPrint")), Qt::LeftButton);
                     watch.stop();
                     // The PDF name proposed is the album's base name with ".pdf".
                     EXPECT_EQ(f.Dialog->Proposed.value(0), QStringLiteral("set.pdf"));
                     // Printing warns once more about the missing song and goes on with the
                     // others.
                     EXPECT_EQ(f.T.Msg.Texts(), QStringList{QStringLiteral("two.mlv file not found")});
                     // Reaching "song 3 of 3" shows the missing song still counts in the total;
                     // the labels seen are printed if it fails.
                     EXPECT_TRUE(labels.contains(QStringLiteral("Printing song 3 of 3")))
                         << qPrintable(labels.join(QLatin1Char('|')));
                     EXPECT_TRUE(ReadBytes(pdf).startsWith("%PDF"));
                     // Printing did not create the missing song file.
                     EXPECT_FALSE(QFile::exists(f.T.Path(QStringLiteral("two.mlv"))));

                     // Cancel in the progress window: the old file stays.
                     WriteBytes(pdf, "old");
                     QTimer cancel;
                     // Cancels on the first turn of the event loop in which the progress dialog
                     // exists.
                     QObject::connect(&cancel, &QTimer::timeout, [&] {
                         if (auto* p = w.findChild<QProgressDialog*>(QStringLiteral("printProgress")))
                             p->cancel();
                     });
                     cancel.start(0);
                     f.Dialog->Answers = QStringList{pdf};
                     w.Action(QStringLiteral("mnuAExportPdf"))->trigger();
                     cancel.stop();
                     // The cancelled export left the earlier file's bytes as they were.
                     EXPECT_EQ(ReadBytes(pdf), QByteArray("old"));
                 });
}

TEST(AlbumWindow, ExportSongbookAsksTitleAndWritesTheBook)
{
    AlbumWindowFixture f;
    const QString album = f.T.Path(QStringLiteral("Campfire.abm"));
    f.Song(QStringLiteral("one.mlv"));
    f.Song(QStringLiteral("two.mlv"));
    WriteBytes(album, "one.mlv\r\ntwo.mlv\r\n");
    const QString book = f.T.Path(QStringLiteral("book.pdf"));
    f.WithWindow([&] { f.Main->Albums().OpenAlbum(album); },
                 [&](AlbumWindow& w) {
                     QString proposedTitle;
                     // Runs once the songbook dialog's own event loop starts; if another modal
                     // widget is active it does nothing, and the checks below then fail.
                     QTimer::singleShot(0, [&] {
                         auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                         if (!dialog || dialog->objectName() != QLatin1String("songbookDialog"))
                             return;
                         proposedTitle = dialog->findChild<QLineEdit*>(QStringLiteral("bookTitle"))->text();
                         // Ticking alphabetical order before accepting exercises that option in
                         // the book written.
                         dialog->findChild<QCheckBox*>(QStringLiteral("bookAlphabetical"))->setChecked(true);
                         dialog->accept();
                     });
                     f.Dialog->Answers = QStringList{book};
                     EXPECT_TRUE(w.ExportSongbook());
                     EXPECT_EQ(proposedTitle, QStringLiteral("Campfire"));
                     // The file name proposed is the book's title followed by " songbook.pdf".
                     EXPECT_EQ(f.Dialog->Proposed.value(0), QStringLiteral("Campfire songbook.pdf"));
                     // An "/Outlines" entry in the PDF bytes shows the book was written with a
                     // document outline.
                     EXPECT_TRUE(ReadBytes(book).contains("/Outlines"));
                 });
}

} // namespace

TEST(AlbumWindow, SongsAreListedByTitleWithTheFileInTheTooltip)
{
    AlbumWindowFixture f;
    const QString album = f.T.Path(QStringLiteral("Set.abm"));
    // The title directive here has a blank after its colon, and the file uses LF line ends.
    const QString titled = f.Write(QStringLiteral("titled.cho"), QStringLiteral("{title: Wild Mountain Thyme}\nla\n"));
    f.Write(QStringLiteral("bare.cho"), QStringLiteral("[G]la la\n"));
    // "(title)" and "(subtitle)" are the hints of empty titles, so this song is listed by its file
    // name.
    f.Write(QStringLiteral("new.mlv"), QStringLiteral("{t:(title)}\r\n{st:(subtitle)}\r\nla\r\n"));
    WriteBytes(album, "titled.cho\r\nbare.cho\r\nnew.mlv\r\n");
    f.WithWindow(
        [&] { f.Main->Albums().OpenAlbum(album); },
        [&](AlbumWindow& w) {
            // Without a title (or with the hint of an empty one) the file's name stands.
            EXPECT_EQ(AlbumWindowFixture::Rows(w), (QStringList{"Wild Mountain Thyme", "bare.cho", "new.mlv"}));
            // The tooltip carries the song's full path as Write returned it, not the title shown
            // in the row.
            EXPECT_EQ(w.List()->item(0)->toolTip(), titled);
        });
}
