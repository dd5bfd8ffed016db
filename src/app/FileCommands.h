#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class Album;
class Messages;
class SettingsStore;

// The parts of opening and numbering song windows that need no window: the recent-file
// list, the window numbers, the song filter. The routines that create windows are the
// main window's.
namespace FileCommands {

// The filter of the open and save dialogs, groups separated by ";;".
QString SongFilter();
// The folder an open dialog starts in: that of the first of the files (the active song's,
// the last one opened ...) whose folder exists, or the fallback.
QString StartFolder(const QStringList& files, const QString& fallback);

// True when one of the recent-file captions is exactly the path.
bool IsRecentFile(const QStringList& captions, const QString& path);
// Moves "RecentFile1".."RecentFile3" down by one and stores the path as "RecentFile1".
void AddRecentFile(SettingsStore& settings, const QString& path);
// The stored recent files in their stored order, at most four; none until "RecentFile1"
// is stored.
QStringList RecentFiles(SettingsStore& settings);

// Why a file cannot be opened as a song, or empty when it can.
QString CannotOpenReason(const QString& path);

// Opens an album file into album. Entries that cannot be printed stay in the list and are
// reported together in one message; a file that holds no album is reported and the album
// starts anew. True when the file was read.
bool OpenAlbumFile(Album& album, const QString& path, Messages& msg, const QString& title);

// The size a new song window opens with inside a frame of that size: three quarters of it,
// but never below 400 x 300.
QSize NewWindowSize(const QSize& frame);
// Where count windows go when they are cascaded in the frame: each one a title bar (step)
// below and to the right of the one before, all of them the size a new window opens with
// (within the frame); a window that would reach past the frame starts again at the top left.
QList<QRect> CascadeRects(const QSize& frame, int count, int step);

// Window numbers: a number is free after its window closed and is taken again first.
class WindowSlots {
public:
    // The lowest free number (now taken), or a new one above the highest.
    int FindFreeWindowSlot();
    void FreeSlot(int number);
    bool AnySongWindowOpen() const;
    bool IsTaken(int number) const;

private:
    QList<bool> windowSlotFree_; // entry k-1 for number k
};

} // namespace FileCommands
