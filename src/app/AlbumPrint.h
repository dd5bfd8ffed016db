#pragma once

#include "album/Album.h"
#include "print/PrintRun.h"
#include "print/Songbook.h"

#include <QList>
#include <functional>

class PrinterSurface;
class Program;
class Song;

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

// The album's songs as a songbook PDF (print/Songbook.h), with the program's print settings;
// entries that cannot be printed are reported and left out.
SongbookResult WriteSongbook(Program& p, const QList<AlbumEntry>& songs, const SongbookOptions& options,
                             const QString& outPath, const SongProgress& progress = {});

// The entries for song paths named on a command line, relative ones from the current folder.
QList<AlbumEntry> EntriesForPaths(const QStringList& paths);
