/*
 * Loads album entries as songs for printing and feeds them either to one print run or to the
 * songbook writer. LoadAlbumSong checks each entry on disk again and rejects files that hold no
 * text before parsing them. PrintAlbumSongs and WriteSongbook both load through it, so printed and
 * PDF output skip the same entries.
 */
#include "app/AlbumPrint.h"

#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "platform/Messages.h"
#include "platform/TextFileReport.h"
#include "platform/Surface.h"
#include "print/PrintRun.h"
#include "song/Song.h"
#include "song/SongFile.h"

#include <QFile>
#include <QFileInfo>

bool LoadAlbumSong(Program& p, const AlbumEntry& entry, Song& song)
{
    if (entry.Stored.trimmed().isEmpty())
        return false;
    // Look again: the file may have gone since the album was opened, reading a missing song
    // would create it empty, and reading a FIFO would wait for ever.
    AlbumEntry checked = entry;
    // An entry already known to be the album keeps that status, because AlbumEntryState gets no
    // album file here and could not detect the album again.
    if (entry.Status != AlbumEntry::State::Album)
        checked.Status = AlbumEntryState(entry.Path, QString());
    if (!checked.Printable()) {
        p.Msg().Show(EntryProblem(checked));
        return false;
    }
    // An image or a program among the songs would print pages of noise.
    const TextFile file = ReadTextFile(entry.Path, p.Msg());
    if (file.Ok && file.LooksBinary) {
        p.Msg().Show(entry.Stored + QStringLiteral(" is not a song file: it holds no text"));
        return false;
    }
    SongIo io = p.Io();
    io.ForSaving = false;
    return LoadFile(song, file, io, entry.Path);
}

AlbumPrintResult PrintAlbumSongs(Program& p, PrinterSurface& printer, const QList<AlbumEntry>& songs,
                                 const SongProgress& progress)
{
    AlbumPrintResult r;
    PrintRun job(PrintContextFor(p), printer);
    const int n = int(songs.size());
    for (int i = 0; i < n; ++i) {
        // Progress is asked before each song with its 1-based number, e.g. (1, n) before the
        // first; a false answer discards the whole document.
        if (progress && !progress(i + 1, n)) {
            printer.KillDoc();
            r.Cancelled = true;
            return r;
        }
        Song song;
        // A song that fails to load is only counted as skipped, and the later songs still print.
        if (!LoadAlbumSong(p, songs[i], song)) {
            ++r.Skipped;
            continue;
        }
        job.AddSong(song);
        ++r.Printed;
    }
    job.Finish();
    return r;
}

QList<AlbumEntry> EntriesForPaths(const QStringList& paths)
{
    QList<AlbumEntry> entries;
    for (const QString& path : paths)
        entries << ResolveAlbumEntry(path, QString());
    return entries;
}

SongbookResult WriteSongbook(Program& p, const QList<AlbumEntry>& songs, const SongbookOptions& options,
                             const QString& outPath, const SongProgress& progress)
{
    SongbookSongs book;
    for (const AlbumEntry& e : songs) {
        book.Paths << e.Path;
        // Expected counts the regular files that are not the album itself, before any of them is
        // read.
        book.Expected += e.Status != AlbumEntry::State::Album && QFileInfo(e.Path).isFile() ? 1 : 0;
    }
    // The loader captures p and songs by reference, so both must outlive the WriteSongbook call
    // that uses it.
    book.Load = [&](int i, Song& song) { return LoadAlbumSong(p, songs[i], song); };
    return WriteSongbook(PrintContextFor(p), book, options, outPath, progress);
}
