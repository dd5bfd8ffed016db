#pragma once

#include "album/Album.h"

#include <QList>
#include <functional>

class PrinterSurface;
class Program;
class Song;

// Called before song i (from 1) of n is printed; false cancels the job.
using SongProgress = std::function<bool(int i, int n)>;

struct AlbumPrintResult {
    int Printed = 0;
    int Skipped = 0;
    bool Cancelled = false; // the document was discarded
};

// Reads an album's song for printing: an entry that is no song file (missing, a folder,
// the album itself, a file gone since the album opened) is reported and false returns;
// nothing is ever created in its place.
bool LoadAlbumSong(Program& p, const AlbumEntry& entry, Song& song);

// Prints the album's songs into one printer document, each from a new page; entries that
// cannot be printed are reported and skipped, the rest still prints. A cancel discards the
// document: nothing reaches the printer or the file.
AlbumPrintResult PrintAlbumSongs(Program& p, PrinterSurface& printer, const QList<AlbumEntry>& songs,
                                 const SongProgress& progress = {});

// The entries for song paths named on a command line, relative ones from the current folder.
QList<AlbumEntry> EntriesForPaths(const QStringList& paths);
