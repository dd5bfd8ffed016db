// The main window's file commands: opening songs, the file dialogs, the recent files,
// files dropped on the frame, and the printer.
#include "gui/main/MainWindow.h"

#include "album/AlbumFile.h"
#include "app/Program.h"
#include "gui/album/AlbumCommands.h"
#include "gui/common/SystemPrinter.h"
#include "gui/main/MainActions.h"
#include "gui/song/SongWindow.h"
#include "platform/CommonDialog.h"
#include "platform/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

// Opens a song for File › Open, the toolbar's open button and dropped files; an empty path asks
// the user first. Only a song that opened is stored in lastOpened_, noted as a recent file and
// shows the song buttons. Every failure returns null.
SongWindow* MainWindow::OpenSongFile(const QString& path)
{
    QString name = path;
    if (name.isEmpty()) {
        name = AskOpenFileName();
        if (name.isEmpty())
            return nullptr; // a cancelled dialog is silent
    }
    // A non-empty reason stops the open, and that text is shown as a warning.
    const QString problem = FileCommands::CannotOpenReason(name);
    if (!problem.isEmpty()) {
        program_.Msg().Show(problem, Messages::Buttons::OK, Messages::Icon::Exclamation, windowTitle());
        return nullptr;
    }
    // OpenSongWindow may hand back a window that already has the file; the file is still noted as
    // recent.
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
    // canonicalFilePath resolves links and ".." parts but is empty for a path that does not exist.
    // The comparison then falls back to absolute paths, so a missing file matches only an open
    // path that spells the same absolute path.
    const QFileInfo wanted(path);
    const QString canonical = wanted.canonicalFilePath();
    for (SongWindow* song : SongWindows()) {
        // An untitled song has no path and never matches.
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
        // A minimized window gets its normal size back before it is activated, so the song comes
        // into view.
        if (sub->isMinimized())
            sub->showNormal();
        area_->setActiveSubWindow(sub);
        return open;
    }
    const QFileInfo info(path);
    // A path that exists but is not a file, such as a folder, is refused before any window is
    // made. A path that does not exist goes on to LoadHandler.
    if (info.exists() && !info.isFile()) {
        program_.Msg().Show(FileCommands::CannotOpenReason(path), Messages::Buttons::OK, Messages::Icon::Exclamation,
                            windowTitle());
        return nullptr;
    }
    // The wait cursor is restored on both returns below; any new return after this line must
    // restore it too, or the cursor stays busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The number taken from slots_ is given back with FreeSlot, here when the read fails or later
    // in SongWindowClosed.
    const int number = slots_.FindFreeWindowSlot();
    SongWindow* song = CreateSongWindow(number);
    const bool read = song->LoadHandler(path);
    if (!read) {
        // Nothing was read (a message said why): no window stands for that file.
        QMdiSubWindow* sub = SubWindowOf(song);
        // The failed window is taken out of the area, deleted later and its number freed, so a
        // failed read leaves neither a window nor a used slot. The song buttons hide if no other
        // song is open.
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
    // A freshly read song starts as unmodified, whatever the load did to the flag, and the title
    // is refreshed to match.
    song->Document().SetModified(false);
    song->RefreshTitle();
    QApplication::restoreOverrideCursor();
    return song;
}

QString MainWindow::AskOpenFileName()
{
    // Returns empty on cancel, which OpenSongFile treats as a silent stop.
    return dialog_->ShowOpen(QStringLiteral("Open"), OpenDialogFolder(), FileCommands::SongFilter());
}

QString MainWindow::OpenDialogFolder() const
{
    // The candidates go to StartFolder in order of preference: the active song's file, then the
    // last file opened or saved (empty before the first), then the recent files.
    QStringList files;
    if (SongWindow* song = ActiveForm(); song && song->Document().HasFile())
        files << song->Document().Path();
    files << lastOpened_;
    files << FileCommands::RecentFiles(program_.Settings());
    // With no song yet, the start folder unless it is the program's own, which holds no songs
    // of the user's: then the user's documents.
    QString fallback = QDir::currentPath();
    // QDir equality compares the two directories' paths.
    if (QDir(fallback) == QDir(program_.ProgramFolder)) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The documents location may not exist as a folder; the home folder is used then.
        fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }
    return FileCommands::StartFolder(files, fallback);
}

QString MainWindow::AskSaveFileName(const QString& proposed)
{
    // Where the user keeps songs: the active song's folder, the last one opened, a recent file's.
    const QFileInfo given(proposed);
    // An absolute proposal keeps its own folder, and only its file name goes into the name box. A
    // bare name such as "Song.txt" starts in OpenDialogFolder's folder, and "TXT" is the default
    // suffix.
    const QString folder = given.isAbsolute() ? given.path() : OpenDialogFolder();
    const QString path = dialog_->ShowSave(QStringLiteral("Save As"), given.isAbsolute() ? given.fileName() : proposed,
                                           folder, FileCommands::SongFilter(), QStringLiteral("TXT"));
    // The path is empty on cancel, and lastOpened_ is then left alone.
    if (!path.isEmpty())
        lastOpened_ = path; // the next dialog opens where this song went
    return path;
}

bool MainWindow::IsRecentFile(const QString& path) const
{
    // Only visible entries are compared; RefreshRecentFileMenus shows just the entries it has
    // filled.
    QStringList captions;
    for (const QAction* entry : actions_->Recent)
        if (entry->isVisible())
            captions << entry->text();
    return FileCommands::IsRecentFile(captions, path);
}

void MainWindow::NoteRecentFile(const QString& path)
{
    // A path already listed is not added again, but the menus are refreshed either way.
    if (!IsRecentFile(path))
        FileCommands::AddRecentFile(program_.Settings(), path);
    RefreshRecentFileMenus();
}

void MainWindow::RefreshRecentFileMenus()
{
    // The entries are shared by every window's File menu: filled once, shown everywhere.
    const QStringList files = FileCommands::RecentFiles(program_.Settings());
    // With no recent files the separator and the entries keep whatever visibility they had.
    if (files.isEmpty())
        return;
    actions_->RecentSeparator->setVisible(true);
    // Fills at most as many entries as there are actions; with 6 files and 4 actions, only the
    // first 4 files appear.
    for (int k = 0; k < files.size() && k < actions_->Recent.size(); ++k) {
        actions_->Recent[k]->setText(files[k]);
        actions_->Recent[k]->setVisible(true);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted here; dropEvent then skips the ones that are not local
    // files.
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
        // An album is opened from the event loop after this drop handler has returned, while a
        // song opens at once through the same path as File › Open.
        if (IsAlbumFile(url.toLocalFile()))
            QTimer::singleShot(0, this, [this, path = url.toLocalFile()] { albums_->OpenAlbum(path); });
        else
            OpenSongFile(url.toLocalFile());
    }
}

SystemPrinter* MainWindow::Printer()
{
    // The printer is made on first use and then kept. After DisableSystemPrinters none is made and
    // null is returned. With neither a default nor any listed printer, printer_ stays null and the
    // next call tries again.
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
    // Printing to a file and the choice of what to print are turned off: this dialog chooses only
    // the printer and its settings.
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
    return AskExportFileName(QStringLiteral("Export PDF"), proposed, QStringLiteral("PDF Files (*.pdf)"),
                             QStringLiteral("pdf"));
}

QString MainWindow::AskExportFileName(const QString& title, const QString& proposed, const QString& filter,
                                      const QString& suffix)
{
    // Export dialogs start in the current folder, not in the song folders that OpenDialogFolder
    // picks.
    return dialog_->ShowSave(title, proposed, QDir::currentPath(), filter, suffix);
}
