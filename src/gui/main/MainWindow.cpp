// The main window's frame: building it, the first song at start, the status bar, the focus
// after a dialog, and the exit.
#include "gui/main/MainWindow.h"

#include "album/AlbumFile.h"
#include "app/Program.h"
#include "gui/album/AlbumCommands.h"
#include "gui/common/Icons.h"
#include "gui/common/AltKeysNeverType.h"
#include "gui/common/ModalFocusReturn.h"
#include "gui/common/QtCommonDialog.h"
#include "gui/common/SystemPrinter.h"
#include "gui/main/MainActions.h"
#include "gui/song/LineBox.h"
#include "gui/song/SongWindow.h"
#include "midi/MidiPlayer.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include "gui/library/LibraryDock.h"

MainWindow::MainWindow(Program& program, QWidget* parent)
    : QMainWindow(parent), program_(program), area_(new QMdiArea(this)),
      dialog_(std::make_unique<QtCommonDialog>(this)),
      albums_(std::make_unique<AlbumCommands>(program, *dialog_, this, this)), actions_(new MainActions(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Melvano Manager"));
    if (QApplication::windowIcon().isNull())
        setWindowIcon(Icons::Icon(QStringLiteral("program")));
    setCentralWidget(area_);
    setAcceptDrops(true);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(area_, &QMdiArea::subWindowActivated, this, &MainWindow::SongActivated);
    resize(1024, 768);
    CreateMenus();
    CreateToolbar();
    CreateStatusBar();
    CreateLibrary();
    connect(new ModalFocusReturn(this), &ModalFocusReturn::Returned, this, &MainWindow::FocusAfterDialog);
    new AltKeysNeverType(this);
}

void MainWindow::CreateLibrary()
{
    library_ = new LibraryDock(program_, this);
    library_->SetOpen([this](const QString& path) {
        // An open song comes to the front.
        if (SongWindow* open = WindowOfFile(path))
            area_->setActiveSubWindow(SubWindowOf(open));
        else
            OpenSongFile(path);
    });
    library_->SetAddToAlbum([this](const QStringList& paths) { albums_->AddSongs(paths); });
    addDockWidget(Qt::LeftDockWidgetArea, library_);
    const bool shown = program_.Settings().Get(QStringLiteral("Library"), QStringLiteral("Shown"),
                                               QStringLiteral("0")) == QLatin1String("1");
    library_->setVisible(shown);
    actions_->Library->setChecked(shown);
    connect(library_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!isVisible())
            return;
        actions_->Library->setChecked(visible);
        program_.Settings().Save(QStringLiteral("Library"), QStringLiteral("Shown"),
                                 visible ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void MainWindow::ShowLibrary(bool shown)
{
    library_->setVisible(shown);
    if (!shown)
        return;
    library_->raise();
    resizeDocks({library_}, {std::max(library_->width(), 380)}, Qt::Horizontal);
    // On first use, the folder of the song at the front, else of the last song opened.
    QString last = ActiveForm() && ActiveForm()->Document().HasFile() ? ActiveForm()->Document().Path() : lastOpened_;
    if (last.isEmpty())
        last = program_.Settings().Get(QStringLiteral("Recent Files"), QStringLiteral("RecentFile1"), QString());
    if (!last.isEmpty())
        library_->OfferFolder(QFileInfo(last).absolutePath());
    library_->activateWindow();
    library_->SearchBox()->setFocus();
}

void MainWindow::FocusAfterDialog(QWidget* before)
{
    SongWindow* song = ActiveForm();
    if (!song)
        return;
    // Where the user was, when that is still in the song window at the front ...
    if (before && song->isAncestorOf(before) && before->isVisible()) {
        if (!before->hasFocus())
            before->setFocus(Qt::OtherFocusReason);
        return;
    }
    // ... else its line (a window the dialog opened, or one the focus never reached).
    SongWindow::FocusMemo memo;
    memo.LyricFocus = true;
    memo.CurrentBox = std::max(1, song->State().CurrentBox);
    memo.Widget = song->T(memo.CurrentBox);
    if (memo.Widget)
        memo.Caret = song->T(memo.CurrentBox)->cursorPosition();
    song->RestoreFocus(memo);
}

MainWindow::~MainWindow()
{
    // The frame's children go after this body has run; their last activations must not
    // reach a main window that is no longer whole.
    disconnect(area_, nullptr, this, nullptr);
    // The song windows' menus may stand in the menu bar; they are not its to delete.
    menuBar()->clear();
    qDeleteAll(mainMenus_);
}

void MainWindow::SetFileDialogs(std::unique_ptr<CommonDialog> dialog)
{
    dialog_ = std::move(dialog);
    albums_->SetDialogs(*dialog_);
}

void MainWindow::CreateStatusBar()
{
    panel1_ = new QLabel(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setMinimumWidth(160);
    panel2_ = new QLabel(this);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    statusBar()->addWidget(panel1_);
    statusBar()->addWidget(panel2_);
}

void MainWindow::ShowInstrument()
{
    panel1_->setText(program_.ChordNotation == QLatin1String("C") ? QStringLiteral("C D E ...")
                                                                  : QStringLiteral("Do Re Mi ..."));
    const bool piano = program_.Instrument == QLatin1String("Piano");
    panel2_->setPixmap(Icons::Picture(piano ? QStringLiteral("piano") : QStringLiteral("guitar"), 20));
    panel2_->setToolTip(piano ? QStringLiteral("Piano") : QStringLiteral("Guitar"));
}

void MainWindow::SelectInstrument(const QString& instrument)
{
    program_.Instrument = instrument;
    ShowInstrument();
    program_.ForgetSettingsProblems();
    program_.Settings().Save(QStringLiteral("Public"), QStringLiteral("Instrument"), instrument);
    program_.ReportSettingsProblem();
}

void MainWindow::Load(const QString& firstFile)
{
    ShowInstrument();
    // The whole screen, also where no window manager maximizes.
    if (QScreen* screen = this->screen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    // Without a window manager nobody else makes the frame the active window.
    raise();
    activateWindow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An album named on the command line (a double click in a file manager) opens in its
    // window over the default song.
    const bool album = IsAlbumFile(firstFile);
    SongWindow* song = CreateSongWindow(slots_.FindFreeWindowSlot());
    if (!song->LoadHandler(album ? QString() : firstFile) && !firstFile.isEmpty()) {
        // The command-line file could not be read: start with the default song instead.
        song->LoadHandler();
    }
    SubWindowOf(song)->showMaximized();
    song->ResizePage();
    if (!song->Document().HasFile())
        startUpSong_ = song;
    program_.LoadGlobalDictionary();
    RefreshRecentFileMenus();
    QApplication::restoreOverrideCursor();
    // Its window opens once the event loop runs, over the main window.
    if (album)
        QTimer::singleShot(0, this, [this, firstFile] { albums_->OpenAlbum(firstFile); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every window answers before any closes, so that a Cancel keeps them all.
    const QList<SongWindow*> songs = SongWindows();
    for (SongWindow* song : songs) {
        if (!song->QueryClose()) {
            event->ignore();
            return;
        }
    }
    if (!albums_->CloseWindow()) {
        event->ignore();
        return;
    }
    for (SongWindow* song : songs) {
        song->CloseWithoutAsking();
        if (!SubWindowOf(song)->close()) {
            event->ignore();
            return;
        }
    }
    SaveOnExit();
    event->accept();
}

void MainWindow::SaveOnExit()
{
    program_.SaveGlobalDictionary();
    SettingsStore& s = program_.Settings();
    s.Save(QStringLiteral("Public"), QStringLiteral("DefDir"), QDir::currentPath());
    s.Save(QStringLiteral("Public"), QStringLiteral("Modo Acordes"), program_.ChordNotation);
    program_.Player().Exit();
}
