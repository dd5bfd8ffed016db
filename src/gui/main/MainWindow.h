#pragma once

#include "app/FileCommands.h"
#include "gui/song/SongWindowHost.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class AlbumCommands;
class LibraryDock;
class CommonDialog;
class MainActions;
class Program;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class SystemPrinter;
class SongWindow;

// The main window: a frame that holds the song windows, with the toolbar, the status bar,
// the recent files and the common dialog of the program. It owns the File, View, Window and
// Help commands; the song windows show them too.
class MainWindow : public QMainWindow, public SongWindowHost {
    Q_OBJECT
public:
    // The frame (MainWindow.cpp).
    explicit MainWindow(Program& program, QWidget* parent = nullptr);
    ~MainWindow() override;
    // The load handler: shows the window, opens the first song window (the command-line
    // song or the default song) and reads the chord dictionary.
    // Shows the frame with its first song window: firstFile, or the default song.
    void Load(const QString& firstFile = QString());
    QMdiArea* Area() const { return area_; }
    CommonDialog& FileDialogs() { return *dialog_; }
    // The "&Album" menu's commands and the album they work on.
    AlbumCommands& Albums() { return *albums_; }
    // The song library beside the song windows (View › Library, Ctrl+L).
    LibraryDock* Library() const { return library_; }
    void ShowLibrary(bool shown);
    void SetFileDialogs(std::unique_ptr<CommonDialog> dialog);
    QString MessageTitle() const override { return windowTitle(); }
    QLabel* StatusPanel(int k) const { return k == 1 ? panel1_ : panel2_; }

    // The song windows (MainWindowWindows.cpp).
    SongWindow* NewSongWindow();
    // The active song window, or null.
    SongWindow* ActiveForm() const;
    QList<SongWindow*> SongWindows() const;
    SongWindow* ActiveSongWindow() const override { return ActiveForm(); }
    QMdiSubWindow* SubWindowOf(const SongWindow* song) const;
    bool AnySongWindowOpen() const { return slots_.AnySongWindowOpen(); }
    // A song window tells the frame that it has closed.
    void SongWindowClosed(SongWindow* song) override;
    void Cascade();
    void Tile();
    void ArrangeIcons();
    // The Window menu's list of the open songs, numbered, the active one checked.
    void FillWindowMenu(QMenu* menu) override;

    // The file commands (MainWindowFiles.cpp).
    SongWindow* OpenSongFile(const QString& path);
    SongWindow* OpenSongWindow(const QString& path);
    // The song window that has the file open, or null.
    SongWindow* WindowOfFile(const QString& path) const;
    QString AskSaveFileName(const QString& proposed) override;
    QString AskOpenFileName();
    // Where the open dialog starts: the active song's folder, else that of the last file
    // opened or of the newest recent file.
    QString OpenDialogFolder() const;
    // The recent files, shown in this window's File menu and in every song window's.
    bool IsRecentFile(const QString& path) const;
    void NoteRecentFile(const QString& path) override;
    void RefreshRecentFileMenus();
    // The program's printer: the system's default printer, or none when the machine has
    // no printer (printing then writes PDF files).
    SystemPrinter* Printer() override;
    // Keeps printing off paper: every print goes to a PDF file (tests, kiosks).
    void DisableSystemPrinters() { systemPrinters_ = false; }
    // "P&rinter Setup ...": the system's print dialog for the program's printer.
    void PrinterSetup();
    // The PDF file a song prints into, proposing a name; empty when cancelled.
    QString AskPdfFileName(const QString& proposed) override;
    QString AskExportFileName(const QString& title, const QString& proposed, const QString& filter,
                              const QString& suffix) override;

    // The menus, the toolbar and the Help commands (MainWindowMenus.cpp), which the song
    // windows share with this one.
    void ButtonsShow() override;
    void ButtonsHide();
    // Checks "&Toolbar" and shows the toolbar.
    void ShowToolbar() override;
    void HelpTopics();
    void ProductWebSite();
    void OlgaWebSite();
    void ShowAbout();
    static QString HelpFile();
    static QUrl OlgaAddress();
    QList<QAction*> SongMenuEntries(const QString& menuName) const override;
    // Controls, for the song windows and for tests.
    QToolBar* Toolbar() const { return toolbar_; }
    QAction* Button(const QString& objectName) const;
    QAction* Action(const QString& objectName) const;
    QList<QAction*> RecentActions() const;
    QAction* RecentSeparator() const;
    QList<QMenu*> MainMenus() const { return mainMenus_; }

    // "&Options ..." for the active song, or for the default song when none is open
    // (MainWindowOptions.cpp).
    void ShowOptions();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The frame.
    void CreateStatusBar();
    void ShowInstrument();
    void SelectInstrument(const QString& instrument);
    void FocusAfterDialog(QWidget* before);
    // The exit sequence after every song window has agreed to close.
    void SaveOnExit();

    // The song windows.
    SongWindow* CreateSongWindow(int number);
    void KeepInsideFrame(QMdiSubWindow* sub);
    void SongActivated(QMdiSubWindow* window);
    void Arranged(const std::function<void()>& arrange);
    void TileHorizontally();
    void CascadeWindows();

    // The menus and the toolbar.
    void CreateMenus();
    void ConnectActions();
    void EnableSongCommands(bool enabled);
    void ShowMenusOf(SongWindow* song);
    void CreateToolbar();
    void OpenUrl(const QUrl& url);

    Program& program_;
    QMdiArea* area_;
    std::unique_ptr<CommonDialog> dialog_;
    std::unique_ptr<AlbumCommands> albums_;
    std::unique_ptr<SystemPrinter> printer_;
    bool systemPrinters_ = true;
    FileCommands::WindowSlots slots_;
    QToolBar* toolbar_ = nullptr;
    QLabel* panel1_ = nullptr;
    QLabel* panel2_ = nullptr;
    QList<QMenu*> mainMenus_;
    QList<QAction*> songButtons_;
    MainActions* actions_;
    SongWindow* shownMenusOf_ = nullptr;
    bool exiting_ = false;
    QString lastOpened_;
    LibraryDock* library_ = nullptr;
    void CreateLibrary();
    // The new song shown at start-up, until it is changed or another window opens.
    QPointer<SongWindow> startUpSong_;
};
