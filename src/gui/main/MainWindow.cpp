#include "gui/main/MainWindow.h"

#include "gui/album/AlbumCommands.h"
#include "album/AlbumFile.h"
#include "gui/common/Icons.h"
#include "gui/dictionary/DictionaryCommands.h"
#include "gui/common/ModalFocusReturn.h"
#include "gui/main/MainActions.h"
#include "gui/common/QtCommonDialog.h"
#include "gui/common/SystemPrinter.h"
#include "gui/song/LineBox.h"
#include "gui/song/SongWindow.h"
#include "midi/MidiPlayer.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "app/StartUp.h"
#include "app/Program.h"
#include "gui/main/AboutDialog.h"
#include "song/SongFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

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
    connect(new ModalFocusReturn(this), &ModalFocusReturn::Returned, this, &MainWindow::FocusAfterDialog);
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

QAction* MainWindow::Action(const QString& objectName) const
{
    return actions_->Find(objectName);
}

QList<QAction*> MainWindow::RecentActions() const
{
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
    for (QAction* action : toolbar_->actions())
        if (action->objectName() == objectName)
            return action;
    return nullptr;
}

void MainWindow::CreateMenus()
{
    ConnectActions();
    // The shortcuts answer anywhere in the frame, whichever window's menus are shown.
    addActions(actions_->All());
    const MainActions& a = *actions_;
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
    EnableSongCommands(false);
    ShowMenusOf(nullptr);
}

void MainWindow::ConnectActions()
{
    const MainActions& a = *actions_;
    connect(a.New, &QAction::triggered, this, [this] { NewSongWindow(); });
    connect(a.Open, &QAction::triggered, this, [this] { OpenSongFile(QString()); });
    connect(a.Exit, &QAction::triggered, this, &QWidget::close);
    connect(a.AlbumNew, &QAction::triggered, this, [this] { albums_->NewAlbum(); });
    connect(a.AlbumOpen, &QAction::triggered, this, [this] { albums_->OpenAlbum(); });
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
        if (QMdiSubWindow* sub = SubWindowOf(ActiveForm()))
            sub->close();
    });
    connect(a.Save, &QAction::triggered, this, onSong(&SongWindow::FileSave));
    connect(a.SaveAs, &QAction::triggered, this, onSong(&SongWindow::FileSaveAs));
    connect(a.Print, &QAction::triggered, this, onSong(&SongWindow::FilePrint));
    connect(a.PageSetup, &QAction::triggered, this, onSong(&SongWindow::FilePageSetup));
    connect(a.PrintPreview, &QAction::triggered, this, onSong(&SongWindow::FilePrintPreview));
    connect(a.ExportPdf, &QAction::triggered, this, onSong(&SongWindow::FileExportPdf));
    connect(a.TextFormat, &QAction::triggered, this, onSong(&SongWindow::ViewTextFormat));
    connect(a.PrinterSetup, &QAction::triggered, this, &MainWindow::PrinterSetup);
    connect(a.Toolbar, &QAction::toggled, this, [this](bool shown) { toolbar_->setVisible(shown); });
    connect(a.Cascade, &QAction::triggered, this, &MainWindow::Cascade);
    connect(a.Tile, &QAction::triggered, this, &MainWindow::Tile);
    connect(a.ArrangeIcons, &QAction::triggered, this, &MainWindow::ArrangeIcons);
    connect(a.HelpTopics, &QAction::triggered, this, &MainWindow::HelpTopics);
    connect(a.WebSite, &QAction::triggered, this, &MainWindow::ProductWebSite);
    connect(a.Olga, &QAction::triggered, this, &MainWindow::OlgaWebSite);
    connect(a.About, &QAction::triggered, this, &MainWindow::ShowAbout);
    ConnectDictionaryCommands(a, program_, this, [this] { return ActiveForm(); });
    connect(a.Options, &QAction::triggered, this, &MainWindow::ShowOptions);
}

void MainWindow::EnableSongCommands(bool enabled)
{
    for (QAction* action : actions_->SongCommands())
        action->setEnabled(enabled);
}

void MainWindow::CreateToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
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
    connect(button(QStringLiteral("bSalir"), QStringLiteral("exit"), QStringLiteral("Exit Program"), false),
            &QAction::triggered, this, &QWidget::close);
    for (QAction* action : songButtons_)
        action->setVisible(false);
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
    program_.LoadGlobalDictionary();
    RefreshRecentFileMenus();
    QApplication::restoreOverrideCursor();
    // Its window is modal: it opens once the event loop runs.
    if (album)
        QTimer::singleShot(0, this, [this, firstFile] { albums_->OpenAlbum(firstFile); });
}

SongWindow* MainWindow::CreateSongWindow(int number)
{
    auto* song = new SongWindow(program_, this);
    song->SetWindowNumber(number);
    QMdiSubWindow* sub = area_->addSubWindow(song);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(Icons::Icon(QStringLiteral("new")));
    sub->resize(FileCommands::NewWindowSize(area_->size()));
    KeepInsideFrame(sub);
    connect(song, &SongWindow::UndoEnabledChanged, this, [this, song](bool enabled) {
        if (ActiveForm() == song || !ActiveForm())
            Button(QStringLiteral("bUndo"))->setEnabled(enabled);
    });
    return song;
}

SongWindow* MainWindow::OpenSongFile(const QString& path)
{
    QString name = path;
    if (name.isEmpty()) {
        name = AskOpenFileName();
        if (name.isEmpty())
            return nullptr; // a cancelled dialog is silent
    }
    const QString problem = FileCommands::CannotOpenReason(name);
    if (!problem.isEmpty()) {
        program_.Msg().Show(problem, Messages::Buttons::OK, Messages::Icon::Exclamation, windowTitle());
        return nullptr;
    }
    SongWindow* song = OpenSongWindow(name);
    if (!song)
        return nullptr;
    lastOpened_ = name;
    NoteRecentFile(name);
    ButtonsShow();
    return song;
}

SongWindow* MainWindow::WindowOfFile(const QString& path) const
{
    const QFileInfo wanted(path);
    const QString canonical = wanted.canonicalFilePath();
    for (SongWindow* song : SongWindows()) {
        if (!song->Document().HasFile())
            continue;
        const QFileInfo open(song->Document().Path());
        const bool same = canonical.isEmpty() ? open.absoluteFilePath() == wanted.absoluteFilePath()
                                              : open.canonicalFilePath() == canonical;
        if (same)
            return song;
    }
    return nullptr;
}

SongWindow* MainWindow::OpenSongWindow(const QString& path)
{
    // A second window on the same file would let one save silently undo the other's edits:
    // the window that has it comes to the front instead.
    if (SongWindow* open = WindowOfFile(path)) {
        QMdiSubWindow* sub = SubWindowOf(open);
        if (sub->isMinimized())
            sub->showNormal();
        area_->setActiveSubWindow(sub);
        return open;
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        program_.Msg().Show(FileCommands::CannotOpenReason(path), Messages::Buttons::OK, Messages::Icon::Exclamation,
                            windowTitle());
        return nullptr;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int number = slots_.FindFreeWindowSlot();
    SongWindow* song = CreateSongWindow(number);
    const bool read = song->LoadHandler(path);
    if (!read) {
        // Nothing was read (a message said why): no window stands for that file.
        QMdiSubWindow* sub = SubWindowOf(song);
        area_->removeSubWindow(sub);
        sub->deleteLater();
        slots_.FreeSlot(number);
        if (!slots_.AnySongWindowOpen())
            ButtonsHide();
        QApplication::restoreOverrideCursor();
        return nullptr;
    }
    QMdiSubWindow* sub = SubWindowOf(song);
    sub->show();
    area_->setActiveSubWindow(sub);
    song->ResizePage();
    song->Document().SetModified(false);
    song->RefreshTitle();
    QApplication::restoreOverrideCursor();
    return song;
}

SongWindow* MainWindow::NewSongWindow()
{
    const int number = slots_.FindFreeWindowSlot();
    SongWindow* song = CreateSongWindow(number);
    song->LoadHandler();
    QMdiSubWindow* sub = SubWindowOf(song);
    sub->show();
    area_->setActiveSubWindow(sub);
    song->ResizePage();
    ButtonsShow();
    return song;
}

void MainWindow::KeepInsideFrame(QMdiSubWindow* sub)
{
    // Qt placed the window for its first size, beside the others; at its real size it may
    // no longer fit there, and then it goes down the cascade instead.
    const QRect inside = area_->viewport()->rect();
    if (inside.contains(sub->geometry()))
        return;
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const int k = int(area_->subWindowList().size()) - 1;
    QPoint at(k * step, k * step);
    if (!inside.contains(QRect(at, sub->size())))
        at = QPoint(0, 0);
    sub->move(at);
}

SystemPrinter* MainWindow::Printer()
{
    if (!printer_ && systemPrinters_) {
        QString name = SystemPrinter::DefaultPrinterName();
        if (name.isEmpty() && !SystemPrinter::PrinterNames().isEmpty())
            name = SystemPrinter::PrinterNames().constFirst();
        if (!name.isEmpty())
            printer_ = std::make_unique<SystemPrinter>(name);
    }
    return printer_.get();
}

void MainWindow::PrinterSetup()
{
    SystemPrinter* printer = Printer();
    if (!printer) {
        program_.Msg().Show(QStringLiteral("No printer is installed on this computer. "
                                           "\"Print\" writes the song into a PDF file."),
                            Messages::Buttons::OK, Messages::Icon::Information, windowTitle());
        return;
    }
    QPrintDialog dialog(&printer->Printer(), this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // A cancelled dialog changes nothing.
    if (dialog.exec() == QDialog::Accepted)
        printer->PageLayoutChanged();
}

QString MainWindow::AskPdfFileName(const QString& proposed)
{
    return dialog_->ShowSave(QStringLiteral("Export PDF"), proposed, QDir::currentPath(),
                             QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
}

QString MainWindow::OpenDialogFolder() const
{
    QStringList files;
    if (SongWindow* song = ActiveForm())
        files << song->Document().Path();
    files << lastOpened_;
    files << FileCommands::RecentFiles(program_.Settings());
    return FileCommands::StartFolder(files, QDir::currentPath());
}

QString MainWindow::AskOpenFileName()
{
    return dialog_->ShowOpen(QStringLiteral("Open"), OpenDialogFolder(), FileCommands::SongFilter());
}

QString MainWindow::AskSaveFileName(const QString& proposed)
{
    return dialog_->ShowSave(QStringLiteral("Save As"), proposed, program_.ProgramFolder, FileCommands::SongFilter(),
                             QStringLiteral("TXT"));
}

bool MainWindow::IsRecentFile(const QString& path) const
{
    QStringList captions;
    for (const QAction* entry : actions_->Recent)
        if (entry->isVisible())
            captions << entry->text();
    return FileCommands::IsRecentFile(captions, path);
}

void MainWindow::NoteRecentFile(const QString& path)
{
    if (!IsRecentFile(path))
        FileCommands::AddRecentFile(program_.Settings(), path);
    RefreshRecentFileMenus();
}

void MainWindow::RefreshRecentFileMenus()
{
    // The entries are shared by every window's File menu: filled once, shown everywhere.
    const QStringList files = FileCommands::RecentFiles(program_.Settings());
    if (files.isEmpty())
        return;
    actions_->RecentSeparator->setVisible(true);
    for (int k = 0; k < files.size() && k < actions_->Recent.size(); ++k) {
        actions_->Recent[k]->setText(files[k]);
        actions_->Recent[k]->setVisible(true);
    }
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
    actions_->Toolbar->setChecked(true);
    toolbar_->setVisible(true);
}

QList<SongWindow*> MainWindow::SongWindows() const
{
    QList<SongWindow*> songs;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (auto* song = qobject_cast<SongWindow*>(sub->widget()))
            songs << song;
    return songs;
}

QMdiSubWindow* MainWindow::SubWindowOf(const SongWindow* song) const
{
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() == song)
            return sub;
    return nullptr;
}

SongWindow* MainWindow::ActiveForm() const
{
    QMdiSubWindow* sub = area_->currentSubWindow();
    if (!sub)
        sub = area_->activeSubWindow();
    return sub ? qobject_cast<SongWindow*>(sub->widget()) : nullptr;
}

void MainWindow::ShowMenusOf(SongWindow* song)
{
    if (song == shownMenusOf_ && !menuBar()->actions().isEmpty())
        return;
    shownMenusOf_ = song;
    actions_->CaptionOpenFor(song != nullptr);
    menuBar()->clear();
    for (QMenu* menu : song ? song->Menus() : mainMenus_)
        menuBar()->addMenu(menu);
}

void MainWindow::SongActivated(QMdiSubWindow* window)
{
    auto* song = window ? qobject_cast<SongWindow*>(window->widget()) : nullptr;
    if (!song) {
        // The frame losing the focus is no reason to change the menus.
        if (SongWindows().isEmpty()) {
            ShowMenusOf(nullptr);
            EnableSongCommands(false);
        }
        return;
    }
    ShowMenusOf(song);
    EnableSongCommands(true);
    Button(QStringLiteral("bUndo"))->setEnabled(song->UndoEnabled());
    song->Activated();
}

void MainWindow::SongWindowClosed(SongWindow* song)
{
    slots_.FreeSlot(song->WindowNumber());
    if (shownMenusOf_ == song) {
        shownMenusOf_ = nullptr;
        menuBar()->clear();
    }
    // The window is still in the list until it is deleted.
    QList<SongWindow*> others = SongWindows();
    others.removeAll(song);
    if (others.isEmpty()) {
        ShowMenusOf(nullptr);
        EnableSongCommands(false);
        ButtonsHide();
        RefreshRecentFileMenus();
    } else {
        ShowMenusOf(ActiveForm() != song && ActiveForm() ? ActiveForm() : others.constLast());
    }
}

void MainWindow::Arranged(const std::function<void()>& arrange)
{
    // Moving the windows about makes Qt pass the focus on; it stays where the user left it.
    SongWindow* active = ActiveForm();
    const SongWindow::FocusMemo memo = active ? active->SaveFocus() : SongWindow::FocusMemo();
    arrange();
    if (active)
        active->RestoreFocus(memo);
}

void MainWindow::Cascade()
{
    Arranged([this] { CascadeWindows(); });
}

void MainWindow::CascadeWindows()
{
    // Qt's own cascade sizes the windows by their size hint, a few words wide: here each
    // keeps the size a new window opens with. The active window ends on top of the pile.
    QMdiSubWindow* active = area_->activeSubWindow();
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (!sub->isMinimized() && !sub->isHidden() && sub != active)
            shown << sub;
    if (active && !active->isMinimized() && !active->isHidden())
        shown << active;
    if (shown.isEmpty())
        return;
    const int step = shown.constFirst()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.constFirst());
    const QList<QRect> places = FileCommands::CascadeRects(area_->viewport()->size(), int(shown.size()), step);
    for (int i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(places[i]);
        shown[i]->raise();
    }
    if (active)
        area_->setActiveSubWindow(active);
}

void MainWindow::Tile()
{
    Arranged([this] { TileHorizontally(); });
}

void MainWindow::TileHorizontally()
{
    // The windows stacked one above the other, each across the frame.
    const QList<QMdiSubWindow*> windows = area_->subWindowList();
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : windows)
        if (!sub->isMinimized() && !sub->isHidden())
            shown << sub;
    if (shown.isEmpty())
        return;
    const int h = area_->viewport()->height() / int(shown.size());
    int y = 0;
    for (QMdiSubWindow* sub : shown) {
        sub->showNormal();
        sub->setGeometry(0, y, area_->viewport()->width(), h);
        y += h;
    }
}

void MainWindow::ArrangeIcons()
{
    Arranged([this] {
        // The minimized windows line up along the bottom of the frame.
        int x = 0;
        for (QMdiSubWindow* sub : area_->subWindowList()) {
            if (!sub->isMinimized())
                continue;
            const QSize size = sub->size();
            sub->move(x, area_->viewport()->height() - size.height());
            x += size.width();
        }
    });
}

QString MainWindow::HelpFile()
{
    return QDir(StartUp::InstalledDataFolder()).filePath(QStringLiteral("help/Melvano.html"));
}

QUrl MainWindow::OlgaAddress()
{
    return QUrl(QStringLiteral("http://www.olga.net/"));
}

void MainWindow::OpenUrl(const QUrl& url)
{
    if (!QDesktopServices::openUrl(url))
        program_.Msg().Show(QStringLiteral("The browser could not be started for ") + url.toString(),
                            Messages::Buttons::OK, Messages::Icon::Exclamation, windowTitle());
}

void MainWindow::HelpTopics()
{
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
    AboutDialog about(this);
    about.exec();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        if (IsAlbumFile(url.toLocalFile()))
            QTimer::singleShot(0, this, [this, path = url.toLocalFile()] { albums_->OpenAlbum(path); });
        else
            OpenSongFile(url.toLocalFile());
    }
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
