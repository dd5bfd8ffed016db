// The main window's menus, toolbar and Help commands.
#include "gui/main/MainWindow.h"

#include "app/Program.h"
#include "app/StartUp.h"
#include "gui/album/AlbumCommands.h"
#include "gui/common/Icons.h"
#include "gui/dictionary/DictionaryCommands.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/MainActions.h"
#include "gui/song/SongWindow.h"
#include "platform/Messages.h"

#include <QAction>
#include <QMdiArea>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

// Looks the action up by object name in the MainActions set that every window's menus share.
QAction* MainWindow::Action(const QString& objectName) const
{
    return actions_->Find(objectName);
}

QList<QAction*> MainWindow::RecentActions() const
{
    // These are the same QAction objects that appear in every window's File menu.
    return actions_->Recent;
}

QAction* MainWindow::RecentSeparator() const
{
    return actions_->RecentSeparator;
}

QList<QAction*> MainWindow::SongMenuEntries(const QString& menuName) const
{
    return actions_->SongMenuEntries(menuName);
}

QAction* MainWindow::Button(const QString& objectName) const
{
    // Only the toolbar is searched, and null comes back for an unknown name. The song-window code
    // dereferences Button("bUndo") directly, so CreateToolbar must run before any song window is
    // created or activated.
    for (QAction* action : toolbar_->actions())
        if (action->objectName() == objectName)
            return action;
    return nullptr;
}

void MainWindow::CreateMenus()
{
    // The actions are connected before they are added and placed in menus, so each entry works
    // from the moment it is shown.
    ConnectActions();
    // The shortcuts answer anywhere in the frame, whichever window's menus are shown.
    addActions(actions_->All());
    const MainActions& a = *actions_;
    // The frame's own menus hold the same QAction objects as the song windows' menus;
    // MainMenuEntries picks each menu's entries by that menu's object name.
    mainMenus_ = {MainActions::NewMenu(QStringLiteral("&File"), QStringLiteral("mnuFile"),
                                       a.MainMenuEntries(QStringLiteral("mnuFile"))),
                  MainActions::NewMenu(QStringLiteral("&Album"), QStringLiteral("mnuAlbum"),
                                       a.MainMenuEntries(QStringLiteral("mnuAlbum"))),
                  MainActions::NewMenu(QStringLiteral("&View"), QStringLiteral("mnuView"),
                                       a.MainMenuEntries(QStringLiteral("mnuView"))),
                  MainActions::NewMenu(QStringLiteral("&Tools"), QStringLiteral("mnuTools"),
                                       a.MainMenuEntries(QStringLiteral("mnuTools"))),
                  MainActions::NewMenu(QStringLiteral("&Help"), QStringLiteral("mnuHelp"),
                                       a.MainMenuEntries(QStringLiteral("mnuHelp")))};
    // The frame starts in the no-song state: song commands disabled and its own menus in the bar.
    EnableSongCommands(false);
    ShowMenusOf(nullptr);
}

void MainWindow::ConnectActions()
{
    const MainActions& a = *actions_;
    // An empty path makes OpenSongFile ask for a file.
    connect(a.New, &QAction::triggered, this, [this] { NewSongWindow(); });
    connect(a.Open, &QAction::triggered, this, [this] { OpenSongFile(QString()); });
    connect(a.Exit, &QAction::triggered, this, &QWidget::close);
    connect(a.AlbumNew, &QAction::triggered, this, [this] { albums_->NewAlbum(); });
    connect(a.AlbumOpen, &QAction::triggered, this, [this] { albums_->OpenAlbum(); });
    // A recent entry opens through OpenSongWindow directly, so it skips the CannotOpenReason check
    // and NoteRecentFile. lastOpened_ changes only when a window comes back, and the menus are
    // refreshed either way.
    for (QAction* entry : a.Recent) {
        connect(entry, &QAction::triggered, this, [this, entry] {
            if (OpenSongWindow(entry->text()))
                lastOpened_ = entry->text();
            RefreshRecentFileMenus();
        });
    }
    // The song commands go to the active song window.
    auto onSong = [this](void (SongWindow::*command)()) {
        return [this, command] {
            if (SongWindow* song = ActiveForm())
                (song->*command)();
        };
    };
    connect(a.Close, &QAction::triggered, this, [this] {
        // Closing the subwindow, not the song widget, runs the subwindow's close handling; with
        // WA_DeleteOnClose set in CreateSongWindow, the subwindow is then deleted.
        if (QMdiSubWindow* sub = SubWindowOf(ActiveForm()))
            sub->close();
    });
    connect(a.Save, &QAction::triggered, this, onSong(&SongWindow::FileSave));
    connect(a.SaveAs, &QAction::triggered, this, onSong(&SongWindow::FileSaveAs));
    connect(a.Print, &QAction::triggered, this, onSong(&SongWindow::FilePrint));
    connect(a.PageSetup, &QAction::triggered, this, onSong(&SongWindow::FilePageSetup));
    connect(a.PrintPreview, &QAction::triggered, this, onSong(&SongWindow::FilePrintPreview));
    connect(a.ExportPdf, &QAction::triggered, this, onSong(&SongWindow::FileExportPdf));
    connect(a.ExportHtml, &QAction::triggered, this, onSong(&SongWindow::FileExportHtml));
    connect(a.ExportText, &QAction::triggered, this, onSong(&SongWindow::FileExportText));
    connect(a.ExportChordPro, &QAction::triggered, this, onSong(&SongWindow::FileExportChordPro));
    connect(a.TextFormat, &QAction::triggered, this, onSong(&SongWindow::ViewTextFormat));
    connect(a.Stage, &QAction::triggered, this, [this] {
        if (SongWindow* song = ActiveForm())
            song->ViewStage();
    });
    connect(a.PrinterSetup, &QAction::triggered, this, &MainWindow::PrinterSetup);
    // toggled also fires on setChecked from code, so the toolbar follows the check mark however it
    // changes.
    connect(a.Toolbar, &QAction::toggled, this, [this](bool shown) { toolbar_->setVisible(shown); });
    // For a checkable action, triggered carries the new checked state.
    connect(a.Library, &QAction::triggered, this, [this](bool shown) { ShowLibrary(shown); });
    connect(a.Cascade, &QAction::triggered, this, &MainWindow::Cascade);
    connect(a.Tile, &QAction::triggered, this, &MainWindow::Tile);
    connect(a.ArrangeIcons, &QAction::triggered, this, &MainWindow::ArrangeIcons);
    // Next and previous window go straight to the MDI area's own cycling.
    connect(a.NextWindow, &QAction::triggered, area_, &QMdiArea::activateNextSubWindow);
    connect(a.PreviousWindow, &QAction::triggered, area_, &QMdiArea::activatePreviousSubWindow);
    connect(a.HelpTopics, &QAction::triggered, this, &MainWindow::HelpTopics);
    connect(a.WebSite, &QAction::triggered, this, &MainWindow::ProductWebSite);
    connect(a.Olga, &QAction::triggered, this, &MainWindow::OlgaWebSite);
    connect(a.About, &QAction::triggered, this, &MainWindow::ShowAbout);
    // The dictionary commands get a function rather than a window, so they find the active song at
    // the moment they run.
    ConnectDictionaryCommands(a, program_, this, [this] { return ActiveForm(); });
    connect(a.Options, &QAction::triggered, this, &MainWindow::ShowOptions);
}

void MainWindow::EnableSongCommands(bool enabled)
{
    // Disabling covers only the actions SongCommands lists; File, Window and Help entries stay
    // usable with no song open.
    for (QAction* action : actions_->SongCommands())
        action->setEnabled(enabled);
}

void MainWindow::ShowMenusOf(SongWindow* song)
{
    // Skips the rebuild when the same song's menus are already in the bar. An empty bar, as left
    // by SongWindowClosed, forces a rebuild even for the same song.
    if (song == shownMenusOf_ && !menuBar()->actions().isEmpty())
        return;
    shownMenusOf_ = song;
    actions_->CaptionOpenFor(song != nullptr);
    // clear only takes the menus off the bar; the QMenu objects live on in mainMenus_ or in the
    // song window and are added back below.
    menuBar()->clear();
    // A song window brings its own menus; with none, the frame's own menus are shown.
    for (QMenu* menu : song ? song->Menus() : mainMenus_)
        menuBar()->addMenu(menu);
}

void MainWindow::CreateToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    // Adds a toolbar action named for Button. Song buttons are also collected in songButtons_, so
    // ButtonsShow and ButtonsHide switch them together.
    auto button = [this](const QString& name, const QString& picture, const QString& tip, bool songButton) {
        QAction* action = toolbar_->addAction(Icons::Icon(picture), tip);
        action->setObjectName(name);
        action->setToolTip(tip);
        if (songButton)
            songButtons_ << action;
        return action;
    };
    // The song buttons act on the active song window's commands of the same name.
    auto onSong = [this](const char* command) {
        return [this, command] {
            if (SongWindow* song = ActiveForm())
                if (QAction* action = song->Action(QString::fromLatin1(command)))
                    action->trigger();
        };
    };
    connect(button(QStringLiteral("bNew"), QStringLiteral("new"), QStringLiteral("New Song"), false),
            &QAction::triggered, this, [this] { NewSongWindow(); });
    connect(button(QStringLiteral("bOpen"), QStringLiteral("open"), QStringLiteral("Open Song"), false),
            &QAction::triggered, this, [this] { OpenSongFile(QString()); });
    connect(button(QStringLiteral("bSave"), QStringLiteral("save"), QStringLiteral("Save Song"), true),
            &QAction::triggered, this, onSong("mnuFSave"));
    connect(button(QStringLiteral("bPrint"), QStringLiteral("print"), QStringLiteral("Print"), true),
            &QAction::triggered, this, onSong("mnuFPrint"));
    connect(button(QStringLiteral("bPreview"), QStringLiteral("preview"), QStringLiteral("Print Preview"), true),
            &QAction::triggered, this, onSong("mnuFPrintPreview"));
    // This button reuses the "preview" picture but calls ViewSongPreview directly instead of a
    // named song action.
    connect(button(QStringLiteral("bView"), QStringLiteral("preview"), QStringLiteral("Full Screen View"), true),
            &QAction::triggered, this, [this] {
                if (SongWindow* song = ActiveForm())
                    song->ViewSongPreview();
            });
    toolbar_->addSeparator();
    connect(button(QStringLiteral("bCut"), QStringLiteral("cut"), QStringLiteral("Cut"), true), &QAction::triggered,
            this, onSong("mnuECut"));
    connect(button(QStringLiteral("bCopy"), QStringLiteral("copy"), QStringLiteral("Copy"), true), &QAction::triggered,
            this, onSong("mnuECopy"));
    connect(button(QStringLiteral("bPaste"), QStringLiteral("paste"), QStringLiteral("Paste"), true),
            &QAction::triggered, this, onSong("mnuEPaste"));
    // Undo starts disabled; CreateSongWindow and SongActivated then set it from the active song's
    // undo state.
    QAction* undo = button(QStringLiteral("bUndo"), QStringLiteral("undo"), QStringLiteral("Undo"), true);
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, this, onSong("mnuEUndo"));
    connect(button(QStringLiteral("bTranspose"), QStringLiteral("transpose"),
                   QStringLiteral("Transpose All the Chords"), true),
            &QAction::triggered, this, onSong("mnuETranspose"));
    connect(button(QStringLiteral("bInsertChord"), QStringLiteral("chord"), QStringLiteral("Insert Chord"), true),
            &QAction::triggered, this, onSong("mnuIChord"));
    connect(button(QStringLiteral("bComment"), QStringLiteral("comment"), QStringLiteral("Insert Comment "), true),
            &QAction::triggered, this, onSong("mnuIComment"));
    connect(button(QStringLiteral("bsoc"), QStringLiteral("soc"), QStringLiteral("Insert Start of Chorus "), true),
            &QAction::triggered, this, onSong("mnuISOC"));
    connect(button(QStringLiteral("beoc"), QStringLiteral("eoc"), QStringLiteral("Insert End of Chorus "), true),
            &QAction::triggered, this, onSong("mnuIEOC"));
    toolbar_->addSeparator();
    connect(button(QStringLiteral("bGuitar"), QStringLiteral("guitar"), QStringLiteral("Select Guitar"), true),
            &QAction::triggered, this, [this] { SelectInstrument(QStringLiteral("Guitar")); });
    connect(button(QStringLiteral("bPiano"), QStringLiteral("piano"), QStringLiteral("Select Piano"), true),
            &QAction::triggered, this, [this] { SelectInstrument(QStringLiteral("Piano")); });
    toolbar_->addSeparator();
    // Exit closes the frame the same way as File › Exit, so closeEvent runs.
    connect(button(QStringLiteral("bSalir"), QStringLiteral("exit"), QStringLiteral("Exit Program"), false),
            &QAction::triggered, this, &QWidget::close);
    // Song buttons stay hidden until a song window opens and calls ButtonsShow.
    for (QAction* action : songButtons_)
        action->setVisible(false);
}

void MainWindow::ButtonsShow()
{
    for (QAction* action : songButtons_)
        action->setVisible(true);
}

void MainWindow::ButtonsHide()
{
    for (QAction* action : songButtons_)
        action->setVisible(false);
}

void MainWindow::ShowToolbar()
{
    // If the action was already checked, no toggled signal fires, so the direct setVisible is what
    // shows the toolbar then.
    actions_->Toolbar->setChecked(true);
    toolbar_->setVisible(true);
}

QString MainWindow::HelpFile()
{
    // The help page is looked up under the installed data folder that StartUp reports.
    return QDir(StartUp::InstalledDataFolder()).filePath(QStringLiteral("help/Melvano.html"));
}

QUrl MainWindow::OlgaAddress()
{
    return QUrl(QStringLiteral("http://www.olga.net/"));
}

void MainWindow::OpenUrl(const QUrl& url)
{
    // openUrl returns false when nothing could be started for the URL; the message names the URL.
    if (!QDesktopServices::openUrl(url))
        program_.Msg().Show(QStringLiteral("The browser could not be started for ") + url.toString(),
                            Messages::Buttons::OK, Messages::Icon::Exclamation, windowTitle());
}

void MainWindow::HelpTopics()
{
    // The file is checked first, so a missing help page gets its own message naming the path
    // instead of a failed browser start.
    if (!QFileInfo::exists(HelpFile())) {
        program_.Msg().Show(QStringLiteral("The help file ") + HelpFile() + QStringLiteral(" is missing."),
                            Messages::Buttons::OK, Messages::Icon::Exclamation, windowTitle());
        return;
    }
    OpenUrl(QUrl::fromLocalFile(HelpFile()));
}

void MainWindow::ProductWebSite()
{
    // The product has no site of its own yet; its help page stands in.
    HelpTopics();
}

void MainWindow::OlgaWebSite()
{
    OpenUrl(OlgaAddress());
}

void MainWindow::ShowAbout()
{
    // The dialog is modal and lives on the stack only until exec returns.
    AboutDialog about(this);
    about.exec();
}
