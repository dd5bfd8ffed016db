/*
 * A dock for searching a song index, listing the hits, and opening them or dragging them out as
 * files, which also keeps the index up to date with the chosen folders. Searches run on library_
 * in the GUI thread. A refresh runs on a worker thread with its own SongLibrary on the same
 * database path and reports progress through the atomics done_ and total_, which poll_ copies to
 * the progress bar every 100 ms. A refresh is started at construction, on a change of folders,
 * after the watcher's settle delay and once a minute. Only one worker runs at a time, and extra
 * requests fold into again_. IndexFinished, queued back to the GUI thread, joins the worker,
 * watches the folders again and searches again.
 */
#include "gui/library/LibraryDock.h"

#include "app/Program.h"
#include "library/SongFields.h"
#include "library/SongLibrary.h"
#include "platform/FolderWatcher.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Each row's file path is stored in column 0 under this role. Dragging, opening and the context
// menu all read it back from there.
constexpr int kPathRole = Qt::UserRole;

// Songs drag out of the list as files, as from a file manager: an album window takes them.
class ResultList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    std::function<void()> Activate;

protected:
    // Each dragged row becomes one local file URL, the form a file manager drags, so a target that
    // takes dropped files accepts songs.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QTreeWidgetItem* item : items)
            urls << QUrl::fromLocalFile(item->data(0, kPathRole).toString());
        data->setUrls(urls);
        return data;
    }
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Return or Enter opens the selection only when Activate is set. Otherwise the key goes to
        // the tree's own handling.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Activate) {
            Activate();
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

LibraryDock::LibraryDock(Program& program, QWidget* parent)
    : QDockWidget(QStringLiteral("Library"), parent), program_(program),
      databasePath_(SongLibrary::PathIn(program.ProgramFolder)), folders_(LibraryFolders(program.Settings()))
{
    setObjectName(QStringLiteral("LibraryDock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    search_ = new QLineEdit(body);
    search_->setObjectName(QStringLiteral("searchEdit"));
    search_->setPlaceholderText(QStringLiteral("Search: words, key:G, artist:, tag:, chord:Am7"));
    search_->setClearButtonEnabled(true);
    foldersButton_ = new QToolButton(body);
    foldersButton_->setObjectName(QStringLiteral("foldersButton"));
    foldersButton_->setText(QStringLiteral("Folders ..."));
    top->addWidget(search_, 1);
    top->addWidget(foldersButton_);
    layout->addLayout(top);
    progress_ = new QProgressBar(body);
    progress_->setObjectName(QStringLiteral("indexProgress"));
    progress_->setVisible(false);
    progress_->setTextVisible(true);
    layout->addWidget(progress_);
    auto* list = new ResultList(body);
    results_ = list;
    results_->setObjectName(QStringLiteral("resultList"));
    results_->setHeaderLabels(
        {QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Key"), QStringLiteral("First line")});
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    results_->setDragEnabled(true);
    results_->setDragDropMode(QAbstractItemView::DragOnly);
    results_->setContextMenuPolicy(Qt::CustomContextMenu);
    results_->header()->setStretchLastSection(true);
    results_->setColumnWidth(0, 170);
    results_->setColumnWidth(1, 110);
    results_->setColumnWidth(2, 45);
    layout->addWidget(results_, 1);
    status_ = new QLabel(body);
    status_->setObjectName(QStringLiteral("libraryStatus"));
    layout->addWidget(status_);
    setWidget(body);

    // The GUI thread's connection, used for searching. The set-aside message is fetched once here
    // and shown after the first index run ends.
    library_ = std::make_unique<SongLibrary>(databasePath_, program_.ChordTypes);
    setAside_ = library_->SetAside();

    // Each change of the search text runs a new search at once.
    connect(search_, &QLineEdit::textChanged, this, [this] { Search(); });
    // Down from the search box goes to the list; Enter there opens the first song.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (results_->topLevelItemCount() > 0) {
            if (results_->selectedItems().isEmpty())
                results_->setCurrentItem(results_->topLevelItem(0));
            OpenSelected();
        }
    });
    list->Activate = [this] { OpenSelected(); };
    connect(results_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    connect(results_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowContextMenu(at); });
    connect(foldersButton_, &QToolButton::clicked, this, [this] { ChooseFolders(); });
    // Each watcher change restarts this single-shot timer, so a burst of file changes causes one
    // Refresh 1.5 s after the last of them.
    settle_.setSingleShot(true);
    settle_.setInterval(1500);
    connect(&settle_, &QTimer::timeout, this, [this] { Refresh(); });
    watcher_ = new FolderWatcher(SongFileExtensions(), this);
    watcher_->SetChanged([this] { settle_.start(); });
    // Folders past the system's limit of watches are still looked at once a minute (a third
    // of a second for 10,000 songs, in the background).
    periodic_.setInterval(60000);
    connect(&periodic_, &QTimer::timeout, this, [this] {
        if (!folders_.isEmpty() && isVisible())
            Refresh();
    });
    periodic_.start();
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, [this] {
        // The maximum is at least 1, so the bar has a range before the worker reports a total.
        // With total still 0, the bar shows 0 of 1.
        progress_->setMaximum(std::max(1, total_.load()));
        progress_->setValue(done_.load());
    });

    // The first search shows what the index already holds while the refresh below is still
    // running.
    Search();
    // A check of every file's size and time at start.
    if (!folders_.isEmpty())
        Refresh();
}

LibraryDock::~LibraryDock()
{
    // Setting stop_ makes the worker's progress callback return false. The join then waits for the
    // thread, because it uses members of this object that are about to be destroyed.
    stop_ = true;
    if (worker_ && worker_->joinable())
        worker_->join();
}

void LibraryDock::SetFolders(const QStringList& folders)
{
    // The same list means no settings write and no refresh.
    if (folders == folders_)
        return;
    folders_ = folders;
    SetLibraryFolders(program_.Settings(), folders_);
    Refresh();
}

void LibraryDock::OfferFolder(const QString& folder)
{
    // Offered only while the library has no folders and the folder exists.
    if (!folders_.isEmpty() || folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const Messages::Answer answer = program_.Msg().Show(
        QStringLiteral("Make a library of the songs in %1? They are only read, and found as you type.").arg(folder),
        Messages::Buttons::YesNo, Messages::Icon::Question, QStringLiteral("Library"));
    if (answer == Messages::Answer::Yes)
        SetFolders({QFileInfo(folder).canonicalFilePath()});
}

void LibraryDock::Refresh(bool everything)
{
    if (worker_) {
        // Once the run under way ends, another.
        again_ = true;
        // Extra requests during a run become one follow-up run. Its everything flag is set if any
        // of those requests asked for it.
        againEverything_ = againEverything_ || everything;
        return;
    }
    // All progress state is reset on the GUI thread before the worker can touch it.
    stop_ = false;
    done_ = 0;
    total_ = 0;
    progress_->setValue(0);
    progress_->setVisible(true);
    poll_.start();
    // These are copied and captured by value, so the worker does not read folders_ or the chord
    // table while the GUI thread may change them.
    const QString database = databasePath_;
    const QStringList folders = folders_;
    const ChordTypeTable types = program_.ChordTypes;
    // Its own connection on its own thread: typing and searching go on meanwhile.
    worker_ = std::make_unique<std::thread>([this, database, folders, types, everything] {
        SongLibrary library(database, types);
        library.Refresh(folders, everything, [this](int done, int total) {
            done_ = done;
            total_ = total;
            return !stop_.load();
        });
        // The queued call runs IndexFinished on this object's thread once the worker's work is
        // done. The thread itself may still be returning, hence the join there.
        QMetaObject::invokeMethod(
            this, [this] { IndexFinished(); }, Qt::QueuedConnection);
    });
}

void LibraryDock::IndexFinished()
{
    if (worker_ && worker_->joinable())
        worker_->join();
    worker_.reset();
    poll_.stop();
    progress_->setVisible(false);
    // An index another program held when this one began may be free now.
    if (!library_->IsOpen())
        library_ = std::make_unique<SongLibrary>(databasePath_, program_.ChordTypes);
    WatchFolders();
    Search();
    if (!setAside_.isEmpty()) {
        program_.Msg().Show(setAside_, Messages::Buttons::OK, Messages::Icon::Information, QStringLiteral("Library"));
        setAside_.clear();
    }
    // The follow-up run starts only now that worker_ is reset. Otherwise Refresh would just queue
    // it again.
    if (again_) {
        again_ = false;
        const bool everything = againEverything_;
        againEverything_ = false;
        Refresh(everything);
    }
}

void LibraryDock::WaitForIndex()
{
    // worker_ is cleared only by IndexFinished, which arrives as a queued call, so events must be
    // processed here or the loop would never end.
    while (worker_)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void LibraryDock::WatchFolders()
{
    // Every folder under the library's, so that a song added, renamed or deleted anywhere is
    // seen; a few thousand at most.
    QStringList dirs;
    for (const QString& folder : std::as_const(folders_)) {
        dirs << folder;
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        // The 4000-folder cap counts across all library folders, top folders included, so later
        // folders may get fewer of their subfolders watched.
        while (it.hasNext() && dirs.size() < 4000)
            dirs << it.next();
    }
    // The watcher's list is replaced only when it differs, so an unchanged tree leaves the
    // existing watches as they are.
    if (dirs != watcher_->Folders())
        watcher_->SetFolders(dirs);
}

void LibraryDock::Search()
{
    results_->clear();
    // At most 500 hits are shown. Status reports how many are shown against the whole count.
    const QList<LibrarySong> songs = library_->Search(search_->text(), 500);
    QList<QTreeWidgetItem*> items;
    for (const LibrarySong& s : songs) {
        auto* item =
            new QTreeWidgetItem(QStringList{s.Title, s.Artist, s.Key, s.Problem.isEmpty() ? s.FirstLine : s.Problem});
        item->setData(0, kPathRole, s.Path);
        item->setToolTip(0, s.Path);
        if (!s.Problem.isEmpty()) {
            item->setForeground(3, QColor(179, 38, 30));
            item->setToolTip(3, s.Problem);
        }
        items << item;
    }
    results_->addTopLevelItems(items);
    status_->setText(Status());
}

QString LibraryDock::Status() const
{
    if (!library_->IsOpen())
        return library_->Error();
    if (folders_.isEmpty())
        return QStringLiteral("No folders yet: Folders ... makes a library of your songs.");
    const int shown = results_->topLevelItemCount();
    // An empty or blank search reports the total alone. Any other search reports hits of total,
    // for example "12 of 3400 songs".
    return search_->text().trimmed().isEmpty() ? QStringLiteral("%1 songs").arg(library_->Count())
                                               : QStringLiteral("%1 of %2 songs").arg(shown).arg(library_->Count());
}

QStringList LibraryDock::SelectedPaths() const
{
    QStringList paths;
    for (const QTreeWidgetItem* item : results_->selectedItems())
        paths << item->data(0, kPathRole).toString();
    return paths;
}

void LibraryDock::OpenSelected()
{
    // Without an open_ hook, Enter, a double click and Open do nothing.
    if (!open_)
        return;
    for (const QString& path : SelectedPaths())
        open_(path);
}

void LibraryDock::ShowContextMenu(const QPoint& at)
{
    if (results_->selectedItems().isEmpty())
        return;
    QMenu menu(this);
    QAction* open = menu.addAction(QStringLiteral("&Open"));
    QAction* add = menu.addAction(QStringLiteral("&Add to Album"));
    // Add stays disabled without the hook, so the branch that calls addToAlbum_ runs only when it
    // is set.
    add->setEnabled(bool(addToAlbum_));
    QAction* chosen = menu.exec(results_->viewport()->mapToGlobal(at));
    if (chosen == open)
        OpenSelected();
    else if (chosen == add)
        addToAlbum_(SelectedPaths());
}

void LibraryDock::ChooseFolders()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Library Folders"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->addItems(folders_);
    layout->addWidget(new QLabel(QStringLiteral("The song files under these folders make the library:"), &dialog));
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Add ..."), &dialog);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), &dialog);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(box);
    // The chosen folder is stored in canonical form. A folder whose text is already listed is not
    // added again.
    connect(add, &QPushButton::clicked, &dialog, [&] {
        const QString folder = QFileDialog::getExistingDirectory(&dialog, QStringLiteral("Add a Folder"));
        if (!folder.isEmpty() && list->findItems(folder, Qt::MatchExactly).isEmpty())
            list->addItem(QFileInfo(folder).canonicalFilePath());
    });
    // Deleting the items also takes them out of the list widget.
    connect(remove, &QPushButton::clicked, &dialog, [list] { qDeleteAll(list->selectedItems()); });
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The folders are taken in the order shown. SetFolders ignores the result if it equals the
    // current list, so Ok with no edits starts no refresh.
    QStringList folders;
    for (int i = 0; i < list->count(); ++i)
        folders << list->item(i)->text();
    SetFolders(folders);
}
