#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QSocketNotifier;

// Tells when files in a set of folders are added, removed, renamed or written. A file written
// in place changes no folder listing, so Qt's own watcher misses it; on Linux one inotify watch
// per folder sees it as the writer closes the file.
class FolderWatcher : public QObject {
public:
    // Only files whose suffix is in suffixes (lower case) count, and folders; an empty list
    // counts every file.
    explicit FolderWatcher(QStringList suffixes, QObject* parent = nullptr);
    ~FolderWatcher() override;

    void SetFolders(const QStringList& folders);
    QStringList Folders() const { return folders_; }
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    bool Counts(const QString& name, bool folder) const;
    void ReadEvents();

    QStringList suffixes_;
    QStringList folders_;
    std::function<void()> changed_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QFileSystemWatcher> fallback_;
    QList<int> watches_;
};
