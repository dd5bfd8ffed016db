/*
 * Builds the album editor: a list of the album's songs with buttons to add, delete and reorder
 * them, and an Album menu to save, export as PDF, songbook PDF or web page, and perform. The Album
 * object is the model: each edit calls an Album method whose result is the row to select, and
 * Changed refills the whole list from the album. AlbumList turns a drag inside the list into
 * RowMoved and dropped local files into FilesDropped, both handled by the window. Closing by
 * Escape, the frame's close button or the menu goes through QueryClose, which may ask to save and
 * can keep the window open.
 */
#include "gui/album/AlbumWindow.h"

#include "album/AlbumFile.h"
#include "base/SafeFile.h"
#include "app/AlbumPrint.h"
#include "app/FileCommands.h"
#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "gui/common/SystemPrinter.h"
#include "gui/song/SongWindowHost.h"
#include "gui/stage/StageWindow.h"
#include "platform/CommonDialog.h"
#include "platform/Messages.h"
#include "print/PdfPrinter.h"
#include "share/HtmlExport.h"
#include "song/Song.h"
#include "song/SongInfo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Only local file URLs count; null mime data, or data holding only non-local links, gives an empty
// list, which the drag handlers read as nothing to take.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

// Drags move rows within the list and take files from outside; single selection keeps Selected to
// one row.
AlbumList::AlbumList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Drops arrive at the viewport, not at the list itself.
    viewport()->setAcceptDrops(true);
}

void AlbumList::dragEnterEvent(QDragEnterEvent* event)
{
    // Takes a move inside the list or any drag carrying local files; anything else is refused, so
    // no drop is offered.
    if (event->source() == this || !LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void AlbumList::dragMoveEvent(QDragMoveEvent* event)
{
    // The base call runs first so the list still scrolls and draws its drop indicator; the accept
    // after it sets the outcome whatever the base class decided.
    QListWidget::dragMoveEvent(event);
    if (event->source() == this || !LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void AlbumList::dropEvent(QDropEvent* event)
{
    // The album is the model: the list is filled again from it, never rearranged by Qt.
    if (event->source() == this) {
        const int from = currentRow();
        // A drop past the last row hits no item (row -1) and moves the song to the end; with 5
        // songs that gives to = 4.
        int to = indexAt(event->position().toPoint()).row();
        if (to < 0)
            to = count() - 1;
        // IgnoreAction keeps Qt from removing the dragged item itself after a move; the refill
        // from the album does the moving.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // from is -1 when no row is current, and then nothing moves.
        if (from >= 0)
            emit RowMoved(from, to);
        return;
    }
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit FilesDropped(files);
}

AlbumWindow::AlbumWindow(Program& program, Album& album, CommonDialog& dialogs, SongWindowHost* host, QWidget* parent)
    : QDialog(parent), program_(program), album_(album), dialogs_(dialogs), host_(host), list_(new AlbumList(this)),
      menuBar_(new QMenuBar(this))
{
    setObjectName(QStringLiteral("AlbumWindow"));
    setWindowTitle(QStringLiteral("Album"));
    // Not modal: songs are opened and dragged in from the library while it is open.
    list_->setObjectName(QStringLiteral("Lista"));

    QMenu* menu = menuBar_->addMenu(QStringLiteral("&Album"));
    menu->setObjectName(QStringLiteral("mnuAlbum"));
    // Every action gets an object name so Action can find it later.
    auto add = [this, menu](const QString& name, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        return action;
    };
    connect(add(QStringLiteral("mnuASave"), QStringLiteral("&Save")), &QAction::triggered, this,
            [this] { SaveAlbum(); });
    connect(add(QStringLiteral("mnuASaveAs"), QStringLiteral("Save &as ...")), &QAction::triggered, this,
            [this] { SaveAlbumAs(); });
    menu->addSeparator();
    // "&Print" stays as the menu has it; the "Print Album" button prints.
    add(QStringLiteral("mnuAPrint"), QStringLiteral("&Print"));
    connect(add(QStringLiteral("mnuAExportPdf"), QStringLiteral("Export P&DF ...")), &QAction::triggered, this,
            [this] { ExportPdf(); });
    connect(add(QStringLiteral("mnuAExportBook"), QStringLiteral("Export Songbook PDF ...")), &QAction::triggered, this,
            [this] { ExportSongbook(); });
    connect(add(QStringLiteral("mnuAExportHtml"), QStringLiteral("Export &Web Page ...")), &QAction::triggered, this,
            [this] { ExportHtml(); });
    menu->addSeparator();
    QAction* perform = add(QStringLiteral("mnuAPerform"), QStringLiteral("Pe&rform"));
    // F11 starts performing from this window.
    perform->setShortcut(QKeySequence(Qt::Key_F11));
    connect(perform, &QAction::triggered, this, [this] { Perform(); });
    menu->addSeparator();
    // Wired to close so the menu goes through the same closeEvent question as the frame's button.
    connect(add(QStringLiteral("mnuAClose"), QStringLiteral("&Close Album")), &QAction::triggered, this,
            &QWidget::close);

    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // With autoDefault off, pressing Enter in the dialog presses none of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* addSong = button(QStringLiteral("bAddSong"), QStringLiteral("Add Song"));
    QPushButton* deleteSong = button(QStringLiteral("bDeleteSong"), QStringLiteral("Delete Song"));
    QPushButton* up = button(QStringLiteral("bUp"), QString());
    up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    up->setToolTip(QStringLiteral("Move the song up"));
    QPushButton* down = button(QStringLiteral("bDown"), QString());
    down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    down->setToolTip(QStringLiteral("Move the song down"));
    QPushButton* print = button(QStringLiteral("bPrint"), QStringLiteral("Print Album"));
    connect(addSong, &QPushButton::clicked, this, &AlbumWindow::AddSong);
    connect(deleteSong, &QPushButton::clicked, this, &AlbumWindow::DeleteSong);
    connect(up, &QPushButton::clicked, this, &AlbumWindow::MoveUp);
    connect(down, &QPushButton::clicked, this, &AlbumWindow::MoveDown);
    connect(print, &QPushButton::clicked, this, &AlbumWindow::PrintAlbum);
    // The row Album::Move returns is the one selected after the refill.
    connect(list_, &AlbumList::RowMoved, this, [this](int from, int to) { Changed(album_.Move(from, to)); });
    connect(list_, &AlbumList::FilesDropped, this, &AlbumWindow::AddFiles);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addSong);
    buttons->addWidget(deleteSong);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(up);
    arrows->addWidget(down);
    buttons->addLayout(arrows);
    buttons->addStretch();
    buttons->addWidget(print);
    auto* body = new QHBoxLayout;
    body->addWidget(list_, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar_);
    layout->addLayout(body);
    resize(520, 380);
    // An album with songs opens with its first song selected, an empty one with none.
    Fill(album_.Count() > 0 ? 0 : -1);
}

QPushButton* AlbumWindow::Button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QAction* AlbumWindow::Action(const QString& objectName) const
{
    return menuBar_->findChild<QAction*>(objectName);
}

int AlbumWindow::Selected() const
{
    const QList<QListWidgetItem*> items = list_->selectedItems();
    // Single selection means the first selected item is the only one; -1 when none is.
    return items.isEmpty() ? -1 : list_->row(items.constFirst());
}

void AlbumWindow::Select(int k)
{
    // Any row out of range, -1 included, clears both the selection and the current row, so
    // Selected then reports -1.
    if (k < 0 || k >= list_->count()) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
        return;
    }
    list_->setCurrentRow(k);
    // The item is marked selected too, because Selected reads selectedItems, not the current row.
    list_->item(k)->setSelected(true);
}

QString AlbumWindow::TitleOf(const QString& path)
{
    // Read once a version of the file: the list is filled again at every move.
    const QFileInfo info(path);
    const QDateTime changed = info.lastModified();
    const auto known = titles_.constFind(path);
    // A cached title is reused only while the file's modification time matches and is valid; a
    // file with no valid time is read again at every refill.
    if (known != titles_.cend() && known->first == changed && changed.isValid())
        return known->second;
    const QString title = SongFileTitle(path);
    titles_.insert(path, {changed, title});
    return title;
}

void AlbumWindow::Fill(int select)
{
    list_->clear();
    for (const AlbumEntry& e : album_.Songs) {
        // A song is listed by its title, its file named in the tooltip.
        const QString title = e.Printable() ? TitleOf(e.Path) : QString();
        auto* item = new QListWidgetItem(title.isEmpty() ? e.ListText() : title, list_);
        item->setToolTip(e.Printable() ? e.Path : EntryProblem(e));
        // Entries that cannot be printed are shown italic and greyed, with their problem as the
        // tooltip instead of the path.
        if (!e.Printable()) {
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    Select(select);
}

void AlbumWindow::Changed(int select)
{
    // Every edit ends here: the list is rebuilt from the album rather than patched.
    Fill(select);
}

void AlbumWindow::AddSong()
{
    const QStringList paths =
        dialogs_.ShowOpenMany(QStringLiteral("Add Song"), QDir::currentPath(), FileCommands::SongFilter());
    AddFiles(paths); // a cancelled dialog chose nothing
}

void AlbumWindow::AddFiles(const QStringList& paths)
{
    QStringList full;
    // Relative paths are made absolute against the current directory before the album keeps them.
    for (const QString& path : paths)
        full << QFileInfo(path).absoluteFilePath();
    // No paths, no change: the album's state is left alone.
    if (!full.isEmpty())
        Changed(album_.AddAll(full));
}

void AlbumWindow::DeleteSong()
{
    if (album_.Count() == 0)
        return;
    const int k = Selected();
    if (k < 0)
        return; // nothing chosen: nothing goes
    Changed(album_.Delete(k));
}

void AlbumWindow::MoveUp()
{
    const int k = Selected();
    // Row 0 cannot move up, and -1 (nothing selected) fails the same test.
    if (k > 0)
        Changed(album_.Up(k));
}

void AlbumWindow::MoveDown()
{
    const int k = Selected();
    // Only rows above the last pass k + 1 < Count; with 4 songs, row 3 stays where it is.
    if (k >= 0 && k + 1 < album_.Count())
        Changed(album_.Down(k));
}

QString AlbumWindow::MessageTitle() const
{
    return host_ ? host_->MessageTitle() : QStringLiteral("Melvano Manager");
}

bool AlbumWindow::PrintInto(PrinterSurface& printer)
{
    // The bar runs from 0 to the number of album entries.
    QProgressDialog progress(QStringLiteral("Printing the album ..."), QStringLiteral("Cancel"), 0, album_.Count(),
                             this);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(QStringLiteral("Print Album"));
    // Window-modal keeps the user out of this window while the callback runs processEvents; with
    // autoClose and autoReset off, the dialog neither hides nor resets when the value reaches the
    // maximum.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    // The callback gets the song number i from 1 and the count n, shows i - 1 songs done (song 3
    // of 10 sets the bar to 2), lets the dialog repaint and see Cancel, and returns false to stop.
    const AlbumPrintResult r = PrintAlbumSongs(program_, printer, album_.Songs, [&progress](int i, int n) {
        progress.setValue(i - 1);
        progress.setLabelText(QStringLiteral("Printing song %1 of %2").arg(i).arg(n));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    // The bar is filled at the end, whether printing finished or was cancelled.
    progress.setValue(album_.Count());
    // True unless cancelled; whether the output worked is for the caller to check.
    return !r.Cancelled;
}

void AlbumWindow::PrintAlbum()
{
    SystemPrinter* printer = host_ ? host_->Printer() : nullptr;
    // Without a system printer the album is exported as a PDF instead.
    if (!printer) {
        ExportPdf();
        return;
    }
    const bool done = PrintInto(*printer);
    // Only a print that ran to the end and left the printer in its error state is reported; a
    // cancelled one is not.
    if (done && printer->Printer().printerState() == QPrinter::Error)
        program_.Msg().Show(QStringLiteral("The album could not be printed on ") + printer->Printer().printerName() +
                                QStringLiteral("."),
                            Messages::Buttons::OK, Messages::Icon::Exclamation, MessageTitle());
}

QString AlbumWindow::BaseName() const
{
    // An album without a file name proposes "Album" as the base of output names.
    return album_.FileName.isEmpty() ? QStringLiteral("Album") : QFileInfo(album_.FileName).completeBaseName();
}

QString AlbumWindow::ProposedPdfName(const QString& suffix) const
{
    // An album saved as Gigs.abm with the suffix " songbook" proposes "Gigs songbook.pdf".
    return BaseName() + suffix + QStringLiteral(".pdf");
}

QString AlbumWindow::AskPdf(const QString& title, const QString& suffix)
{
    return AskOutput(title, ProposedPdfName(suffix), QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
}

QString AlbumWindow::AskOutput(const QString& title, const QString& proposed, const QString& filter,
                               const QString& suffix)
{
    // The dialog opens in the album's folder, or the current directory for an unsaved album.
    const QString folder = album_.FileName.isEmpty() ? QDir::currentPath() : QFileInfo(album_.FileName).absolutePath();
    const QString path = dialogs_.ShowSave(title, proposed, folder, filter, suffix);
    // The album and its songs are read while the file is written.
    QStringList inputs{album_.FileName};
    for (const AlbumEntry& e : std::as_const(album_.Songs))
        inputs << e.Path;
    // When the chosen path clashes with the album file or one of its songs, the clash is shown and
    // an empty path is returned, so the export stops as if cancelled.
    if (const QString problem = OutputIsInputProblem(path, inputs); !problem.isEmpty()) {
        program_.Msg().Show(problem, Messages::Buttons::OK, Messages::Icon::Exclamation, MessageTitle());
        return QString();
    }
    return path;
}

bool AlbumWindow::ExportPdf()
{
    const QString path = AskPdf(QStringLiteral("Export PDF"), QString());
    if (path.isEmpty())
        return false;
    const QString cannot = QStringLiteral("The file ") + path + QStringLiteral(" cannot be written.");
    PdfPrinter pdf(path, SystemPageSize());
    // The target is checked before any song is printed, so a path that cannot be written is
    // reported up front.
    if (const QString problem = pdf.CheckTarget(); !problem.isEmpty()) {
        program_.Msg().Show(cannot + QStringLiteral(" ") + problem, Messages::Buttons::OK, Messages::Icon::Exclamation,
                            MessageTitle());
        return false;
    }
    // Only a saved album gives the PDF a document title.
    if (!album_.FileName.isEmpty())
        pdf.SetDocumentTitle(QFileInfo(album_.FileName).completeBaseName());
    if (!PrintInto(pdf))
        return false; // cancelled: the old file, if any, is as it was
    // A message follows only when the printer has an error text or failed to begin; otherwise the
    // export ends with false and no message.
    if (pdf.Written())
        return true;
    if (!pdf.Error().isEmpty() || pdf.BeginFailed())
        program_.Msg().Show(cannot + QStringLiteral(" ") + pdf.Error(), Messages::Buttons::OK,
                            Messages::Icon::Exclamation, MessageTitle());
    return false;
}

bool AlbumWindow::ExportHtml()
{
    const QString path = AskOutput(QStringLiteral("Export Web Page"), BaseName() + QStringLiteral(".html"),
                                   QStringLiteral("Web Pages (*.html *.htm)"), QStringLiteral("html"));
    if (path.isEmpty())
        return false;
    // A song that cannot be read is reported and left out, as in the PDF.
    QList<Song> songs;
    for (const AlbumEntry& e : std::as_const(album_.Songs)) {
        Song song;
        if (LoadAlbumSong(program_, e, song))
            songs << song;
    }
    // A new album has no name: the page is named after its first song.
    const HtmlExportOptions options{true, album_.FileName.isEmpty() ? QString() : BaseName()};
    // The whole page is built in memory and written in one call; an empty reason means it was
    // written.
    const QString reason = WriteFileBytes(path, SongsToHtml(PrintContextFor(program_), songs, options).toUtf8());
    if (reason.isEmpty())
        return true;
    program_.Msg().Show(QStringLiteral("The file ") + path + QStringLiteral(" cannot be written. ") + reason,
                        Messages::Buttons::OK, Messages::Icon::Exclamation, MessageTitle());
    return false;
}

StageWindow* AlbumWindow::Perform()
{
    // The set list: the album's songs that can be printed, from the one selected.
    QList<StageSong> songs;
    // first counts positions in the set list, not album rows: with rows 0 (not printable), 1 and
    // 2, and row 2 selected, first is 1. A selection that is missing or not printable starts at
    // the first song.
    int first = 0;
    for (int k = 0; k < album_.Songs.size(); ++k) {
        const AlbumEntry& e = album_.Songs[k];
        if (!e.Printable())
            continue;
        if (k == Selected())
            first = int(songs.size());
        // Titles are read from the files here, not through the TitleOf cache; an empty title gives
        // the file's base name.
        const QString title = SongFileTitle(e.Path);
        songs.append({title.isEmpty() ? QFileInfo(e.Path).completeBaseName() : title, std::nullopt, e});
    }
    if (songs.isEmpty()) {
        program_.Msg().Show(QStringLiteral("The album has no song to perform."), Messages::Buttons::OK,
                            Messages::Icon::Exclamation, MessageTitle());
        return nullptr;
    }
    return StageWindow::Open(program_, songs, first, this);
}

// The dialog starts from choice and writes back only on OK, with the title trimmed; the
// placeholder tells the user that an empty title means no title page.
bool AlbumWindow::AskBookChoice(QWidget* parent, BookChoice& choice)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("songbookDialog"));
    dialog.setWindowTitle(QStringLiteral("Export Songbook PDF"));
    auto* title = new QLineEdit(choice.Title, &dialog);
    title->setObjectName(QStringLiteral("bookTitle"));
    title->setPlaceholderText(QStringLiteral("No title page"));
    auto* alphabetical = new QCheckBox(QStringLiteral("Contents in alphabetical order"), &dialog);
    alphabetical->setObjectName(QStringLiteral("bookAlphabetical"));
    alphabetical->setChecked(choice.Alphabetical);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Title:"), title);
    form->addRow(alphabetical);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.Title = title->text().trimmed();
    choice.Alphabetical = alphabetical->isChecked();
    return true;
}

bool AlbumWindow::ExportSongbook()
{
    BookChoice choice;
    // A saved album proposes its file's base name as the book title.
    if (!album_.FileName.isEmpty())
        choice.Title = QFileInfo(album_.FileName).completeBaseName();
    if (!AskBookChoice(this, choice))
        return false;
    const QString path = AskPdf(QStringLiteral("Export Songbook PDF"), QStringLiteral(" songbook"));
    if (path.isEmpty())
        return false;
    SongbookOptions options;
    options.Title = choice.Title;
    options.Alphabetical = choice.Alphabetical;
    options.PageSize = SystemPageSize();
    QProgressDialog progress(QStringLiteral("Writing the songbook ..."), QStringLiteral("Cancel"), 0, album_.Count(),
                             this);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(QStringLiteral("Export Songbook PDF"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    const SongbookResult r = WriteSongbook(program_, album_.Songs, options, path, [&progress](int i, int n) {
        // The maximum is reset to the n the writer reports, replacing the entry count given at the
        // start.
        progress.setMaximum(n);
        progress.setValue(i - 1);
        progress.setLabelText(QStringLiteral("Printing song %1 of %2").arg(i).arg(n));
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.close();
    // Success and cancel both end quietly; only a failure shows r.Error.
    if (r.Written || r.Cancelled)
        return r.Written;
    program_.Msg().Show(r.Error, Messages::Buttons::OK, Messages::Icon::Exclamation, MessageTitle());
    return false;
}

bool AlbumWindow::SaveAlbum()
{
    // An album that was never saved goes through Save As to get a name.
    if (album_.FileName.isEmpty())
        return SaveAlbumAs();
    const QString error = WriteAlbumFile(album_, album_.FileName);
    if (!error.isEmpty()) {
        program_.Msg().Show(error, Messages::Buttons::OK, Messages::Icon::Exclamation, MessageTitle());
        return false;
    }
    // The list is rebuilt with the same row selected.
    Changed(Selected());
    return true;
}

bool AlbumWindow::SaveAlbumAs()
{
    const QString folder = album_.FileName.isEmpty() ? QDir::currentPath() : QFileInfo(album_.FileName).absolutePath();
    // The dialog proposes the album's current file name, empty for a new album, and adds the abm
    // suffix when none is typed.
    const QString path = dialogs_.ShowSave(QStringLiteral("Save As"), QFileInfo(album_.FileName).fileName(), folder,
                                           AlbumFilter(), QStringLiteral("abm"));
    // A cancelled dialog changes nothing: the album keeps its name and stays changed.
    if (path.isEmpty())
        return false;
    const QString error = WriteAlbumFile(album_, path);
    if (!error.isEmpty()) {
        program_.Msg().Show(error, Messages::Buttons::OK, Messages::Icon::Exclamation, MessageTitle());
        return false;
    }
    Changed(Selected());
    return true;
}

bool AlbumWindow::QueryClose()
{
    if (!album_.Modified)
        return true;
    // The message names the album's file in brackets, which is empty for a new album.
    const Messages::Answer answer =
        program_.Msg().Show(QStringLiteral("The text in [") + album_.FileName + QStringLiteral("] has changed.\r\n") +
                                QStringLiteral("Do you want to save the changes?"),
                            Messages::Buttons::YesNoCancel, Messages::Icon::Exclamation, MessageTitle());
    if (answer == Messages::Answer::Yes)
        return SaveAlbum(); // a save that did not happen keeps the window, and the list
    // No closes without saving; any other answer, Cancel included, keeps the window.
    return answer == Messages::Answer::No;
}

void AlbumWindow::closeEvent(QCloseEvent* event)
{
    // closing_ is set before the base closeEvent runs, because QDialog::closeEvent calls reject,
    // which then sees the close already agreed and asks nothing more.
    if (closing_ || QueryClose()) {
        closing_ = true;
        event->accept();
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

void AlbumWindow::reject()
{
    // Escape and the window's close button ask like "&Close Album" does.
    if (closing_ || QueryClose()) {
        // Set before QDialog::reject, so that a close already agreed is not asked about a second
        // time.
        closing_ = true;
        QDialog::reject();
    }
}
