/*
 * Watches folders for changes to the files that count. On Linux one non-blocking inotify
 * descriptor is read whenever a QSocketNotifier finds it readable. ReadEvents drains it, filters
 * names by suffix and calls the callback at most once per batch. When inotify cannot be set up, or
 * on other systems, a QFileSystemWatcher reports folder changes without filtering. Each call to
 * SetFolders replaces the whole set of watches.
 */
#include "platform/FolderWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

FolderWatcher::FolderWatcher(QStringList suffixes, QObject* parent) : QObject(parent), suffixes_(std::move(suffixes))
{
#ifdef Q_OS_LINUX
    // Non-blocking, so draining the descriptor ends instead of stalling the event loop.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadEvents(); });
        // Only one of notifier_ and fallback_ is ever made.
        return;
    }
#endif
    fallback_ = std::make_unique<QFileSystemWatcher>();
    connect(fallback_.get(), &QFileSystemWatcher::directoryChanged, this, [this] {
        if (changed_)
            changed_();
    });
}

FolderWatcher::~FolderWatcher()
{
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
#ifdef Q_OS_LINUX
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

void FolderWatcher::SetFolders(const QStringList& folders)
{
    folders_ = folders;
    // The fallback swaps all its paths, skipping the calls for an empty list.
    if (fallback_) {
        if (!fallback_->directories().isEmpty())
            fallback_->removePaths(fallback_->directories());
        if (!folders.isEmpty())
            fallback_->addPaths(folders);
        return;
    }
#ifdef Q_OS_LINUX
    // The old watches are dropped before the new ones are added.
    for (int wd : std::as_const(watches_))
        inotify_rm_watch(fd_, wd);
    watches_.clear();
    constexpr uint32_t kMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                               IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    for (const QString& folder : folders) {
        const int wd = inotify_add_watch(fd_, QFile::encodeName(folder).constData(), kMask);
        // Past the system's limit of watches the rest go unwatched; the periodic check finds them.
        if (wd >= 0)
            watches_ << wd;
    }
#endif
}

bool FolderWatcher::Counts(const QString& name, bool folder) const
{
    // Folders always count, and so does every file when no suffixes are given; otherwise
    // "Song.CHO" counts through the suffix "cho".
    if (folder || suffixes_.isEmpty())
        return true;
    return suffixes_.contains(QFileInfo(name).suffix().toLower());
}

void FolderWatcher::ReadEvents()
{
#ifdef Q_OS_LINUX
    bool changed = false;
    alignas(inotify_event) char buffer[16384];
    // Reads until read returns 0 or fails, as it does once the queue is empty.
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Each record is a header followed by e->len bytes of name, so the next one starts
            // after both.
            at += ssize_t(sizeof(inotify_event)) + e->len;
            // A watched folder itself went away or moved; an overflow lost events.
            if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) {
                changed = true;
                continue;
            }
            // Editors' and the database's own work files are not songs.
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            if (!name.isEmpty() && Counts(name, e->mask & IN_ISDIR))
                changed = true;
        }
    }
    // A batch of many events gives one callback.
    if (changed && changed_)
        changed_();
#endif
}
