#pragma once

#include <QDockWidget>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class Program;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QTreeWidget;
class FolderWatcher;
class SongLibrary;

// The song library beside the song windows: a search box, the songs found as the user types
// (title, artist, key, first line), and a bar while the folders are read. The index is kept in
// step in the background: at start, when the folders' contents change, when a song is saved.
class LibraryDock : public QDockWidget {
public:
    LibraryDock(Program& program, QWidget* parent);
    ~LibraryDock() override;

    // What opening a song does (the main window's open, which brings an open song forward),
    // and what adding songs to the album does.
    void SetOpen(std::function<void(const QString&)> open) { open_ = std::move(open); }
    void SetAddToAlbum(std::function<void(const QStringList&)> add) { addToAlbum_ = std::move(add); }

    QStringList Folders() const { return folders_; }
    void SetFolders(const QStringList& folders);
    // On first use: offers to make a library of the folder given (the last song's).
    void OfferFolder(const QString& folder);
    // Reads the folders again for what changed (in the background); a song saved by the
    // program calls it too.
    void Refresh(bool everything = false);
    bool Indexing() const { return worker_ != nullptr; }
    // Waits for the indexing under way to end and shows its result, for tests.
    void WaitForIndex();

    QLineEdit* SearchBox() const { return search_; }
    QTreeWidget* Results() const { return results_; }
    QProgressBar* Progress() const { return progress_; }
    QString Status() const;
    // The paths of the songs selected in the list.
    QStringList SelectedPaths() const;
    void OpenSelected();

private:
    void Search();
    void IndexFinished();
    void WatchFolders();
    void ChooseFolders();
    void ShowContextMenu(const QPoint& at);

    Program& program_;
    QString databasePath_;
    QStringList folders_;
    std::unique_ptr<SongLibrary> library_; // for searching, on this thread
    QLineEdit* search_;
    QTreeWidget* results_;
    QProgressBar* progress_;
    QLabel* status_;
    QToolButton* foldersButton_;
    FolderWatcher* watcher_;
    QTimer settle_;   // changes come in bursts: read once they settle
    QTimer periodic_; // what the watcher cannot see: folders past the system's limit of watches
    std::function<void(const QString&)> open_;
    std::function<void(const QStringList&)> addToAlbum_;

    std::unique_ptr<std::thread> worker_;
    std::atomic<bool> stop_{false};
    std::atomic<int> done_{0}, total_{0};
    bool again_ = false, againEverything_ = false;
    QTimer poll_; // the worker's progress, shown from this thread
    QString setAside_;
};
