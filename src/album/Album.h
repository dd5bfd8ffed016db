#pragma once

#include "base/TextCodec.h"

#include <QList>
#include <QString>
#include <QStringList>

// One line of an album: the path as the file holds it, and where it leads.
struct AlbumEntry {
    enum class State { Song, Missing, Folder, Album, NotAFile };

    QString Stored; // the line as read or the path as chosen; written back unchanged
    QString Path;   // the file it names, relative lines taken from the album's folder
    State Status = State::Song;

    bool Printable() const { return Status == State::Song; }
    // The file name shown in the list, with a mark when the song cannot be printed.
    QString ListText() const;
};

// An ordered list of song files kept in an album file. The list operations return the list
// position (from 0) that is selected afterwards, -1 for none.
class Album {
public:
    QList<AlbumEntry> Songs;
    QString FileName;
    bool Modified = false;
    TextEncoding Encoding = TextEncoding::Utf8;

    int Count() const { return int(Songs.size()); }
    // Empties the list: a new album.
    void Clear();

    // Appends the path (as chosen) and selects it.
    int Add(const QString& path);
    // Appends the paths in order and selects the last one; -1 and nothing changes when empty.
    int AddAll(const QStringList& paths);
    // Removes position k; then the first entry is selected when k was 0, else k - 1.
    int Delete(int k);
    // Swaps k with the entry above; the first entry stays where it is.
    int Up(int k);
    // Swaps k with the entry below; the last entry stays where it is.
    int Down(int k);
    // Moves the entry at from to position to (a drag in the list).
    int Move(int from, int to);

    // Resolves every entry again against the album's folder (after the file name changed
    // or files came back).
    void Refresh();
    // The entries that cannot be printed.
    QList<AlbumEntry> Unprintable() const;

private:
    bool Valid(int k) const { return k >= 0 && k < Count(); }
};

// A line of an album names a file beside the album unless it starts with '/' (a line
// starting with ':' too: never one of Qt's embedded resources).
bool IsRelativeAlbumLine(const QString& path);
// Where a stored path leads for an album in albumFile's folder, and what is there.
AlbumEntry ResolveAlbumEntry(const QString& stored, const QString& albumFile);
// What is at path now, without opening it: a FIFO or a device is never read.
AlbumEntry::State AlbumEntryState(const QString& path, const QString& albumFile);
// The message for an entry that cannot be printed: path + " file not found", and the like.
QString EntryProblem(const AlbumEntry& entry);
