// The main window's menus, toolbar, song commands, help and keys.
#include "MenuLetters.h"
#include "WindowFixture.h"

#include "gui/common/MessageBoxMessages.h"
#include "gui/main/AboutDialog.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

namespace {

// The captions of the menu bar's top-level actions, in bar order and with their ampersands, so the
// checks also cover the access letters.
QStringList MenuTitles(const MainWindow& main)
{
    QStringList titles;
    for (QAction* action : main.menuBar()->actions())
        titles << action->text();
    return titles;
}

// The captions of the menus' entries, a submenu's entries after its own.
QStringList Entries(const QList<QMenu*>& menus)
{
    QStringList entries;
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions()) {
            // Separators and caption-less actions are skipped. A submenu's own caption is added
            // before its entries, so "&Export" comes ahead of "&Web Page ...".
            if (!action->isSeparator() && !action->text().isEmpty())
                entries << action->text();
            if (action->menu())
                entries += Entries({action->menu()});
        }
    return entries;
}

} // namespace

TEST(MainWindow, TheMenuBarShowsTheMenusOfTheActiveWindow)
{
    WindowFixture w;
    // With no song window the bar holds five menus: Edit, Insert and Window are not there.
    EXPECT_EQ(MenuTitles(*w.Main),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Album"), QStringLiteral("&View"),
                           QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    // EXPECT_EQ compares the whole list, so an added, dropped or reordered entry in the main menus
    // fails the test.
    EXPECT_EQ(Entries(w.Main->MainMenus()),
              (QStringList{QStringLiteral("&New"), QStringLiteral("&Open ..."), QStringLiteral("E&xit"),
                           QStringLiteral("&New"), QStringLiteral("&Open ..."), QStringLiteral("&Toolbar"),
                           QStringLiteral("&Library"), QStringLiteral("Global &Chords Dictionary ..."),
                           QStringLiteral("Chord &Types Dictionary ..."), QStringLiteral("&Guitar Chord Search ..."),
                           QStringLiteral("&Piano Chord Search ..."), QStringLiteral("&Options ..."),
                           QStringLiteral("&Help Topics"), QStringLiteral("&Melvano Manager Web Site"),
                           QStringLiteral("&OLGA Web Site (Thousands of Songs)"), QStringLiteral("&About")}));
    // Opening a song window puts its menus in the bar, which gains Edit, Insert and Window.
    SongWindow* song = w.Main->NewSongWindow();
    EXPECT_EQ(MenuTitles(*w.Main),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Album"), QStringLiteral("&Edit"),
                           QStringLiteral("&Insert"), QStringLiteral("&View"), QStringLiteral("&Tools"),
                           QStringLiteral("&Window"), QStringLiteral("&Help")}));
    // The song menus are only checked for containment, so extra entries or another order pass.
    // Each missing caption is named by the `<< entry` message.
    const QStringList entries = Entries(song->Menus());
    for (const char* entry : {"&Close",
                              "&Save",
                              "Save &As...",
                              "P&rinter Setup ...",
                              "Pa&ge Setup ...",
                              "Print Pre&view",
                              "&Print",
                              "Export P&DF ...",
                              "&Export",
                              "&Web Page ...",
                              "&Text ...",
                              "&ChordPro ...",
                              "&Undo",
                              "&Redo",
                              "Cu&t",
                              "&Copy",
                              "&Paste",
                              "D&elete",
                              "Delete &Line",
                              "Replace C&hords ...",
                              "Tr&anspose ...",
                              "C&hord",
                              "St&art of Chorus",
                              "&New Page",
                              "Te&xt Format ...",
                              "&Cascade",
                              "&Tile",
                              "&Arrange Icons",
                              "&Song Custom Chord Dictionary ...",
                              "&Options ..."})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(entry))) << entry;
    // The flag is cleared so that closing the window does not meet an unsaved song.
    song->Model().Modified = false;
    w.Main->SubWindowOf(song)->close();
    // Once the song window is gone, the bar is back to the main window's five menus.
    EXPECT_EQ(MenuTitles(*w.Main),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Album"), QStringLiteral("&View"),
                           QStringLiteral("&Tools"), QStringLiteral("&Help")}));
}

TEST(MainWindow, SongCommandsActOnTheActiveWindowAndNeedOne)
{
    WindowFixture w;
    // Object names of the commands that need a song window. They are disabled before any song
    // opens, enabled with two open, and disabled again once both are closed.
    const char* songCommands[] = {"mnuFClose",          "mnuFSave",      "mnuFSaveAs",     "mnuFPrint",
                                  "mnuFExportPdf",      "mnuFExport",    "mnuFExportHtml", "mnuFExportText",
                                  "mnuFExportChordPro", "mnuVTextFormat"};
    for (const char* name : songCommands)
        EXPECT_FALSE(w.Main->Action(QString::fromLatin1(name))->isEnabled()) << name;
    SongWindow* a = w.Open(QStringLiteral("{t:A}\nla\n"), QStringLiteral("a.mlv"));
    SongWindow* b = w.Open(QStringLiteral("{t:B}\nla\n"), QStringLiteral("b.mlv"));
    ASSERT_TRUE(a && b);
    for (const char* name : songCommands)
        EXPECT_TRUE(w.Main->Action(QString::fromLatin1(name))->isEnabled()) << name;
    // One set of commands: every window's menus hold the main window's actions.
    for (const char* name :
         {"mnuFNew", "mnuFSave", "mnuFExportText", "mnuFRecent1", "mnuVToolbar", "mnuWTile", "mnuHAbout"})
        for (SongWindow* song : {a, b})
            EXPECT_EQ(song->Action(QString::fromLatin1(name)), w.Main->Action(QString::fromLatin1(name))) << name;
    // "&Save" from any menu saves the active window; Ctrl+S in a line saves that line's window.
    a->Model().Modified = true;
    b->Model().Modified = true;
    // a is made active while Save is triggered through b's action. Because b holds the main
    // window's action, the save goes to a, and b stays modified.
    w.Main->Area()->setActiveSubWindow(w.Main->SubWindowOf(a));
    b->Action(QStringLiteral("mnuFSave"))->trigger();
    EXPECT_FALSE(a->Model().Modified);
    EXPECT_TRUE(b->Model().Modified);
    // Mouse focus and an event pass make b the active form before the key press. The ASSERT below
    // guards that precondition.
    b->T(1)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(w.Main->ActiveForm(), b);
    // Ctrl+S typed in b's line saves b, the window that owns the line.
    QTest::keyClick(b->T(1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(b->Model().Modified);
    // "&Close" closes the active window only.
    a->Action(QStringLiteral("mnuFClose"))->trigger();
    // b is still active from the Ctrl+S step, so the close triggered through a's action removes b
    // and leaves only a.
    QApplication::processEvents();
    EXPECT_EQ(w.Main->SongWindows(), QList<SongWindow*>{a});
    // The main window's own Close then removes a, the last window.
    w.Main->Action(QStringLiteral("mnuFClose"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w.Main->SongWindows().isEmpty());
    for (const char* name : songCommands)
        EXPECT_FALSE(w.Main->Action(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST(MainWindow, TheOpenCaptionFollowsTheMenusShown)
{
    WindowFixture w;
    // One QAction serves both menu sets. Reading it through the same pointer shows that its
    // caption is relabelled, not that another action is used.
    QAction* open = w.Main->Action(QStringLiteral("mnuFOpen"));
    EXPECT_EQ(open->text(), QStringLiteral("&Open ..."));
    SongWindow* song = w.Main->NewSongWindow();
    EXPECT_EQ(open->text(), QStringLiteral("&Open..."));
    w.Main->SubWindowOf(song)->close();
    // Events are processed so the window's close takes effect before the caption is checked.
    QApplication::processEvents();
    EXPECT_EQ(open->text(), QStringLiteral("&Open ..."));
}

TEST(MainWindow, ToolbarAndInstrumentButtons)
{
    WindowFixture w;
    SongWindow* song = w.Main->NewSongWindow();
    EXPECT_TRUE(song->ToolbarAction()->isChecked());
    // The song's toolbar action and the main window's mnuVToolbar share one state: triggering the
    // former hides the toolbar and unchecks both.
    song->ToolbarAction()->trigger();
    EXPECT_FALSE(w.Main->Toolbar()->isVisible());
    EXPECT_FALSE(song->ToolbarAction()->isChecked());
    EXPECT_FALSE(w.Main->Action(QStringLiteral("mnuVToolbar"))->isChecked());
    song->ToolbarAction()->trigger();
    EXPECT_TRUE(w.Main->Toolbar()->isVisible());
    // The piano button sets the program's instrument, writes it under Public/Instrument in the
    // settings, and shows it as the tooltip of status panel 2.
    w.Main->Button(QStringLiteral("bPiano"))->trigger();
    EXPECT_EQ(w.T.P->Instrument, QStringLiteral("Piano"));
    EXPECT_EQ(w.T.Settings.Get(QStringLiteral("Public"), QStringLiteral("Instrument"), QString()),
              QStringLiteral("Piano"));
    EXPECT_EQ(w.Main->StatusPanel(2)->toolTip(), QStringLiteral("Piano"));
    w.Main->Button(QStringLiteral("bGuitar"))->trigger();
    EXPECT_EQ(w.T.P->Instrument, QStringLiteral("Guitar"));
    // Each named toolbar button must exist; a missing one is named in the failure message.
    for (const char* name : {"bNew", "bOpen", "bSave", "bPrint", "bPreview", "bView", "bCut", "bCopy", "bPaste",
                             "bUndo", "bGuitar", "bPiano", "bSalir"})
        EXPECT_NE(w.Main->Button(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w.Main->Button(QStringLiteral("bNew"))->toolTip(), QStringLiteral("New Song"));
    EXPECT_EQ(w.Main->Button(QStringLiteral("bSalir"))->toolTip(), QStringLiteral("Exit Program"));
}

TEST(MainWindow, HelpOpensThePagesInTheBrowserAndTheAboutBox)
{
    WindowFixture w;
    // The recorder handles file and http links, so the help actions record their URLs instead of
    // starting a browser.
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "Open");
    w.Main->Action(QStringLiteral("mnuHTopics"))->trigger();
    w.Main->Action(QStringLiteral("mnuHWebSite"))->trigger();
    w.Main->Action(QStringLiteral("mnuHOlga"))->trigger();
    // The handlers are removed before the first ASSERT, which would return early and leave them
    // installed for later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(recorder.Urls.size(), 3);
    // Help Topics and the web site entry both open the local help file, so the second URL equals
    // the first.
    EXPECT_EQ(recorder.Urls[0], QUrl::fromLocalFile(MainWindow::HelpFile()));
    EXPECT_EQ(recorder.Urls[1], recorder.Urls[0]);
    EXPECT_EQ(recorder.Urls[2], QUrl(QStringLiteral("http://www.olga.net/")));
    // None of the three help actions raised a message.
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
    // The About box is modal, so trigger() blocks until it closes. The zero-delay timer, queued
    // before the trigger, fires inside the dialog's loop, reads the label and accepts the dialog.
    // If another modal widget is active, shown stays empty and the check fails.
    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget())) {
            shown = about->Label()->text();
            about->accept();
        }
    });
    w.Main->Action(QStringLiteral("mnuHAbout"))->trigger();
    // The leading space and the inner spacing are part of the expected label text.
    EXPECT_EQ(shown, QStringLiteral(" Melvano Manager   version 3.5"));
}

TEST(MainWindow, TheUsualKeysOpenCreateAndPrint)
{
    WindowFixture w;
    // No song window: the main window's File menu answers Ctrl+N and Ctrl+O.
    QTest::keyClick(w.Main.get(), Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N sent to the main window opened exactly one song window.
    ASSERT_EQ(w.Main->SongWindows().size(), 1);
    SongWindow* song = w.Main->SongWindows().first();
    WindowFixture::Settle();
    // In a line of a song window, the song window's own File menu answers them.
    PageBox* box = song->T(1);
    box->setFocus();
    // The file is written and its path queued as the file dialog's answer before Ctrl+O. Opens
    // counts the dialogs shown.
    const QString path = w.Write(QStringLiteral("other.mlv"), QStringLiteral("{t:Other}\nla [G]la\n"));
    w.Dialog->Answers << path;
    QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.Dialog->Opens, 1);
    ASSERT_EQ(w.Main->SongWindows().size(), 2);
    WindowFixture::Settle();
    // The opened song becomes the active form, with its full path as the caption.
    SongWindow* other = w.Main->ActiveForm();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Caption(), path);
    // Ctrl+P prints; without a printer it asks for the PDF.
    const QString pdf = w.T.Path(QStringLiteral("other.pdf"));
    // The PDF path is queued as the dialog's answer. The file must then exist on disk, and the
    // path must be the only one proposed.
    w.Dialog->Answers << pdf;
    QTest::keyClick(other->T(1), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w.Dialog->Proposed, QStringList{pdf});
    EXPECT_TRUE(QFileInfo::exists(pdf));
    // Ctrl+N in a line of a song window also opens a new song, the third.
    QTest::keyClick(other->T(1), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.Main->SongWindows().size(), 3);
}

namespace {

// MenuLetterFaults takes a QMenu, so the bar's top-level actions are added to a temporary one. The
// titles are checked together and each menu is checked below them. QWidget::addAction does not
// take ownership, so the actions outlive the temporary menu.
QStringList MenuBarFaults(const MainWindow& main)
{
    QMenu bar;
    for (QAction* action : main.menuBar()->actions())
        bar.addAction(action);
    return MenuLetterFaults(&bar, QStringLiteral("menu bar"));
}

} // namespace

TEST(MainWindow, EveryMenuEntryHasALetterOfItsOwn)
{
    WindowFixture w;
    // The check runs with and without a song window because the two bars hold different menus.
    EXPECT_EQ(MenuBarFaults(*w.Main), QStringList());
    w.Main->NewSongWindow();
    EXPECT_EQ(MenuBarFaults(*w.Main), QStringList());
}

TEST(MainWindow, AMessageBoxIsWideEnoughForItsCaption)
{
    QMessageBox box;
    box.setText(QStringLiteral("Saved."));
    box.setWindowTitle(QStringLiteral("Global Guitar Chord Dictionary - a rather long caption indeed"));
    // narrow gets the same text and title without widening and serves as the baseline width.
    QMessageBox narrow;
    narrow.setText(box.text());
    narrow.setWindowTitle(box.windowTitle());
    MessageBoxMessages::WideEnoughForTitle(box);
    box.show();
    narrow.show();
    // The boxes are waited for until exposed, so their widths are the laid-out ones.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The caption's width in the font used for MDI subwindow title bars. The widened box must
    // exceed it by at least 100 pixels and be wider than narrow.
    const int caption = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle());
    EXPECT_GE(box.width(), caption + 100);
    EXPECT_GT(box.width(), narrow.width());
}
