// The frame as a user meets it: arranging windows, opening files (again), captions, the
// keyboard after a dialog, and page boxes that show all of their text.
#include "WindowFixture.h"

#include "app/FileCommands.h"
#include "editing/PageView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QWindow>

namespace {

// The rows and columns with ink in a picture of a widget: its bounding box, or an empty
// rectangle.
QRect Ink(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The ink a box's text leaves when drawn with room to spare, in the box's own font.
QRect FreeInk(const PageBox* box)
{
    QImage image(box->width() + 40, box->height() * 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(box->font());
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, box->height() * 2), box->text());
    }
    return Ink(image);
}

} // namespace

TEST(FrameCommands, CascadeKeepsTheSizeOfANewWindow)
{
    WindowFixture w;
    QList<SongWindow*> songs;
    for (int k = 1; k <= 3; ++k)
        songs << w.Open(QStringLiteral("{t:Song %1}\n[C]la la\n").arg(k), QStringLiteral("s%1.mlv").arg(k));
    ASSERT_FALSE(songs.contains(nullptr));
    SongWindow* active = songs[1];
    w.Main->Area()->setActiveSubWindow(w.Main->SubWindowOf(active));
    active->Action(QStringLiteral("mnuWCascade"))->trigger();
    QApplication::processEvents();
    const QSize frame = w.Main->Area()->viewport()->size();
    const QSize size = FileCommands::NewWindowSize(frame).boundedTo(frame);
    QSet<int> corners;
    for (SongWindow* song : songs) {
        QMdiSubWindow* sub = w.Main->SubWindowOf(song);
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_EQ(sub->size(), size) << sub->width() << "x" << sub->height();
        EXPECT_TRUE(QRect(QPoint(0, 0), frame).contains(sub->geometry()));
        corners << sub->x();
        // Room to work: the line box is wide and shows its text.
        EXPECT_GT(song->T(1)->width(), size.width() / 2);
    }
    EXPECT_EQ(corners.size(), 3);
    EXPECT_EQ(w.Main->ActiveForm(), active);
    // The active window lies on top of the others.
    EXPECT_EQ(w.Main->Area()->subWindowList(QMdiArea::StackingOrder).constLast(), w.Main->SubWindowOf(active));
}

TEST(FrameCommands, EveryNewWindowListsTheStoredRecentFiles)
{
    // Recent files from an earlier session, before any song was opened in this one.
    WindowFixture w;
    const QString a = w.Write(QStringLiteral("a.mlv"), QStringLiteral("{t:A}\n"));
    const QString b = w.Write(QStringLiteral("b.mlv"), QStringLiteral("{t:B}\n"));
    FileCommands::AddRecentFile(w.T.Settings, a);
    FileCommands::AddRecentFile(w.T.Settings, b);
    w.Main->Load();
    WindowFixture::Settle();
    SongWindow* first = w.Main->ActiveForm();
    ASSERT_NE(first, nullptr);
    // The first New takes the untouched start-up song; the second makes a window.
    QTest::keyClick(first->T(1), Qt::Key_N, Qt::ControlModifier);
    WindowFixture::Settle();
    EXPECT_EQ(w.Main->ActiveForm(), first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    WindowFixture::Settle();
    SongWindow* fresh = w.Main->ActiveForm();
    ASSERT_NE(fresh, first);
    for (SongWindow* song : {first, fresh}) {
        QStringList shown;
        for (QAction* entry : song->FileMenu()->actions())
            if (entry->objectName().startsWith(QLatin1String("mnuFRecent")) && !entry->isSeparator() &&
                entry->isVisible())
                shown << entry->text();
        EXPECT_EQ(shown, (QStringList{b, a})) << song->Caption().toStdString();
    }
}

TEST(FrameCommands, OpeningAnOpenFileBringsItsWindowToTheFront)
{
    WindowFixture w;
    SongWindow* a = w.Open(QStringLiteral("{t:A}\nla\n"), QStringLiteral("a.mlv"));
    SongWindow* b = w.Open(QStringLiteral("{t:B}\nlo\n"), QStringLiteral("b.mlv"));
    ASSERT_TRUE(a && b);
    // Edits in the window that has the file are kept, not read again.
    a->Model().Lines[0].Text = QStringLiteral("changed");
    a->MarkModified();
    w.Main->Area()->setActiveSubWindow(w.Main->SubWindowOf(b));
    ASSERT_EQ(w.Main->ActiveForm(), b);

    // The open dialog, with the path written another way.
    w.Dialog->Answers << QDir(w.T.Path(QStringLiteral("."))).filePath(QStringLiteral("./a.mlv"));
    b->Action(QStringLiteral("mnuFOpen"))->trigger();
    WindowFixture::Settle();
    EXPECT_EQ(w.Main->SongWindows().size(), 2);
    EXPECT_EQ(w.Main->ActiveForm(), a);
    EXPECT_TRUE(a->Document().Modified());
    EXPECT_EQ(a->Model().Lines[0].Text, QStringLiteral("changed"));

    // The recent-file menu, and a dropped file.
    for (QAction* entry : w.Main->RecentActions())
        if (entry->text() == b->Document().Path())
            entry->trigger();
    WindowFixture::Settle();
    EXPECT_EQ(w.Main->ActiveForm(), b);
    EXPECT_EQ(w.Main->OpenSongFile(a->Document().Path()), a);
    EXPECT_EQ(w.Main->SongWindows().size(), 2);
    EXPECT_EQ(w.Main->ActiveForm(), a);
}

TEST(FrameCommands, CaptionsShowEachTitleOnceAndTheChangedMarker)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:A}\nla\n"), QStringLiteral("a.mlv"));
    ASSERT_NE(song, nullptr);
    const QString path = song->Document().Path();
    QMdiSubWindow* sub = w.Main->SubWindowOf(song);
    // What the desktop shows as the frame's title.
    auto frameTitle = [&] { return w.Main->windowHandle()->title(); };
    ASSERT_TRUE(sub->isMaximized());
    EXPECT_EQ(frameTitle(), QStringLiteral("Melvano Manager - [") + path + QStringLiteral("]"));
    QTest::keyClicks(song->T(1), QStringLiteral("x"));
    EXPECT_EQ(frameTitle(), QStringLiteral("Melvano Manager - [") + path + QStringLiteral("*]"));
    // The platform adds no name of its own to the caption.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());

    // Not maximized: the frame has its own title, the song window the file and the marker.
    sub->showNormal();
    WindowFixture::Settle();
    EXPECT_EQ(frameTitle(), QStringLiteral("Melvano Manager"));
    EXPECT_TRUE(sub->isWindowModified());
    EXPECT_EQ(sub->windowTitle(), path + QStringLiteral("[*]"));
    // Saved: the marker goes.
    song->FileSave();
    EXPECT_FALSE(sub->isWindowModified());
    sub->showMaximized();
    WindowFixture::Settle();
    EXPECT_EQ(frameTitle(), QStringLiteral("Melvano Manager - [") + path + QStringLiteral("]"));
}

TEST(FrameCommands, TheOpenDialogStartsWhereTheSongsAre)
{
    WindowFixture w;
    ASSERT_TRUE(QDir(w.T.Path(QStringLiteral("."))).mkpath(QStringLiteral("songs")));
    const QString songs = QFileInfo(w.T.Path(QStringLiteral("songs"))).absoluteFilePath();
    SongWindow* song = w.Open(QStringLiteral("{t:A}\nla\n"), QStringLiteral("songs/a.pro"));
    ASSERT_NE(song, nullptr);
    song->Action(QStringLiteral("mnuFOpen"))->trigger();
    // A new song has no folder: the last file opened gives it.
    w.Main->NewSongWindow();
    WindowFixture::Settle();
    w.Main->ActiveForm()->Action(QStringLiteral("mnuFOpen"))->trigger();
    ASSERT_EQ(w.Dialog->OpenFolders.size(), 2);
    for (const QString& folder : w.Dialog->OpenFolders)
        EXPECT_EQ(QFileInfo(folder).absoluteFilePath(), songs);
    EXPECT_EQ(w.Dialog->OpenFilters.constFirst(), FileCommands::SongFilter());
}

// Without a window manager nobody gives the frame the keyboard back when a dialog closes;
// run under a bare X server (QT_QPA_PLATFORM=xcb) this shows it.
TEST(FrameCommands, AfterADialogTheLineHasTheKeyboardAndShortcutsAnswer)
{
    WindowFixture w;
    SongWindow* song = w.Open(QStringLiteral("{t:A}\nla la\nlo lo\n"));
    ASSERT_NE(song, nullptr);
    song->T(2)->setFocus(Qt::MouseFocusReason);
    song->T(2)->setCursorPosition(3);
    WindowFixture::Settle();
    for (int round = 0; round < 2; ++round) {
        QDialog dialog(w.Main.get());
        dialog.setWindowTitle(QStringLiteral("Question"));
        QTimer::singleShot(100, &dialog, [&dialog] { dialog.reject(); });
        dialog.exec();
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == song->T(2); }, 2000);
        EXPECT_EQ(QApplication::activeWindow(), w.Main.get()) << round;
        EXPECT_EQ(QApplication::focusWidget(), song->T(2)) << round;
        EXPECT_EQ(song->T(2)->cursorPosition(), 3) << round;
        // Ctrl+O answers at once (the scripted dialog is cancelled).
        const int opens = w.Dialog->Opens;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(w.Dialog->Opens, opens + 1) << round;
    }
}

TEST(FrameCommands, PageBoxesShowAllOfTheirText)
{
    WindowFixture w;
    const QString nepali = QString::fromUtf8(
        "\u0916\u094D\u0930\u0940\u0937\u094D\u091F\u0915\u0939\u093E\u0901 \u0906\u090A \u0938\u093E\u0925\u0940");
    SongWindow* song = w.Open(QStringLiteral("{title:") + nepali + QStringLiteral("}\n{new_song}\n{end_of_verse}\n") +
                                  QString::fromUtf8("[C]\u0909\u0928\u0932\u093E\u0908 [Em]\u092F\u0926\u093F "
                                                    "\u092E\u0947\u091F\u093F[C]\u0932\u093F\u0928\n"),
                              QStringLiteral("nepali.cho"));
    ASSERT_NE(song, nullptr);
    QList<PageBox*> boxes{song->tTitle(), song->T(1), song->T(2), song->T(3)};
    for (PageBox* box : boxes) {
        ASSERT_TRUE(box->isVisible());
        box->setCursorPosition(0);
        box->deselect();
    }
    // No caret in the pictures.
    song->tSubTitle()->setFocus();
    WindowFixture::Settle();
    for (PageBox* box : boxes) {
        SCOPED_TRACE(box->text().toStdString());
        const QRect shown = Ink(box->grab().toImage());
        const QRect free = FreeInk(box);
        ASSERT_FALSE(free.isEmpty());
        // Nothing cut at the top or the bottom, none of it on the box's edge.
        EXPECT_EQ(shown.height(), free.height());
        EXPECT_GT(shown.top(), 0);
        EXPECT_LT(shown.bottom(), box->height() - 1);
    }
    // The chords stand clear of the marks above the lyric.
    PageBox* lyric = song->T(3);
    const QRect lyricInk = Ink(lyric->grab().toImage()).translated(lyric->pos());
    for (int k = 1; k <= song->LabelsUsed(); ++k) {
        QLabel* label = song->L(k);
        const QRect labelInk = Ink(label->grab().toImage()).translated(label->pos());
        EXPECT_LT(labelInk.bottom(), lyricInk.top()) << label->text().toStdString();
    }
}

// A ChordPro file opened in a window and saved comes back as it went in; a line typed into
// changes that line alone.
TEST(FrameCommands, SavingAChordProFileKeepsItsBytes)
{
    WindowFixture w;
    const QString text = QStringLiteral("{title: Kept}\n{artist: Someone}\n\n[C]la\tla\n{x_own: 1}\nlo lo");
    SongWindow* song = w.Open(text, QStringLiteral("kept.cho"));
    ASSERT_NE(song, nullptr);
    const QString path = song->Document().Path();
    song->FileSave();
    EXPECT_EQ(ReadBytes(path).toStdString(), text.toStdString());

    song->T(5)->setFocus(Qt::MouseFocusReason);
    song->T(5)->setCursorPosition(1);
    QTest::keyClicks(song->T(5), QStringLiteral("x"));
    song->FileSave();
    EXPECT_EQ(ReadBytes(path).toStdString(), "{title: Kept}\n{artist: Someone}\n\n[C]la\tla\n{x_own: 1}\nlxo lo");
}
