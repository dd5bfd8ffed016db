// Any bytes as an album file, read as the album window opens one: the file is written to a
// folder made once (holding a song, a subfolder, a FIFO), read, and its entries resolved
// against that folder. An album that reads is written back beside itself and into the
// subfolder, and each copy reads back to the same songs.
#include "FuzzSupport.h"

#include "album/AlbumFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

using fuzz::Check;

namespace {

struct Folder {
    QTemporaryDir Dir;
    QString Album, Copy, Moved;

    static QString Base()
    {
        // A file system in memory where there is one: every write is synced.
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    }
    Folder() : Dir(Base() + QStringLiteral("/melvano-album-fuzz-XXXXXX"))
    {
        Check(Dir.isValid(), "temporary folder");
        const QDir d(Dir.path());
        Check(d.mkdir(QStringLiteral("sub")), "subfolder");
        for (const QString& song : {QStringLiteral("a.cho"), QStringLiteral("sub/b.cho")}) {
            QFile f(d.filePath(song));
            Check(f.open(QIODevice::WriteOnly) && f.write("{t:Song}\r\n") > 0, "song file");
        }
        Check(mkfifo(QFile::encodeName(d.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0, "FIFO");
        Album = d.filePath(QStringLiteral("album.abm"));
        Copy = d.filePath(QStringLiteral("copy.abm"));
        Moved = d.filePath(QStringLiteral("sub/moved.abm"));
    }
};

// Removed when the run ends; a crash leaves it behind.
const Folder& Where()
{
    static const Folder folder;
    return folder;
}

QStringList StoredLines(const Album& album)
{
    QStringList out;
    for (const AlbumEntry& e : album.Songs)
        out << e.Stored;
    return out;
}

QStringList Paths(const Album& album)
{
    QStringList out;
    for (const AlbumEntry& e : album.Songs)
        out << e.Path;
    return out;
}

// The album written to path and read again.
Album WrittenAndRead(const Album& album, const QString& path)
{
    Album written = album;
    Check(WriteAlbumFile(written, path).isEmpty(), "album written");
    Check(written.FileName == path && !written.Modified, "written album names its file");
    Album back;
    const AlbumReadResult r = ReadAlbumFile(path, back);
    Check(r.Ok, "written album reads");
    Check(StoredLines(back) == StoredLines(written), "written album holds what was written");
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Folder& at = Where();
    {
        QFile file(at.Album);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "album file opens");
        Check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size), "album file written");
    }

    Album album;
    const AlbumReadResult r = ReadAlbumFile(at.Album, album);
    if (!r.Ok) {
        Check(!r.Error.isEmpty() && r.Problems.isEmpty(), "a failed read says why, and only that");
        Check(album.Count() == 0 && album.FileName.isEmpty(), "a failed read leaves the album alone");
        return 0;
    }
    Check(r.Error.isEmpty(), "no error when read");
    Check(album.FileName == at.Album && !album.Modified && album.Count() > 0, "album read");
    qsizetype unprintable = 0;
    for (const AlbumEntry& e : album.Songs) {
        Check(!e.Stored.trimmed().isEmpty(), "no blank entry");
        Check(!e.Stored.contains(QLatin1Char('\r')) && !e.Stored.contains(QLatin1Char('\n')), "one line an entry");
        Check(QFileInfo(e.Path).isAbsolute() && e.Path == QDir::cleanPath(e.Path), "entry leads to a clean full path");
        Check(EntryProblem(e).isEmpty() == e.Printable(), "a problem for each entry that cannot print");
        Check(!e.ListText().isEmpty(), "list text");
        unprintable += e.Printable() ? 0 : 1;
    }
    Check(r.Problems.size() == unprintable, "one problem an unprintable entry");
    Check(album.Unprintable().size() == unprintable, "unprintable entries listed");

    // Adding the same lines to an album of that file gives the same entries.
    Album added;
    added.FileName = at.Album;
    added.AddAll(StoredLines(album));
    for (qsizetype k = 0; k < album.Count(); ++k)
        Check(added.Songs[k].Path == album.Songs[k].Path && added.Songs[k].Status == album.Songs[k].Status,
              "added entry resolves as read");

    // Beside itself, every line stays as it was; elsewhere, a relative line becomes the path
    // it led to. Either way each entry leads to the same file.
    const Album copy = WrittenAndRead(album, at.Copy);
    Check(StoredLines(copy) == StoredLines(album), "lines kept in the same folder");
    Check(Paths(copy) == Paths(album), "same files from the same folder");
    for (qsizetype k = 0; k < album.Count(); ++k) {
        const AlbumEntry &was = album.Songs[k], &now = copy.Songs[k];
        // Which file is the album itself changed.
        if (was.Path != at.Album && was.Path != at.Copy)
            Check(now.Status == was.Status, "same state from the same folder");
    }
    const Album moved = WrittenAndRead(album, at.Moved);
    Check(moved.Count() == album.Count(), "as many entries from another folder");
    for (qsizetype k = 0; k < album.Count(); ++k) {
        // Lines are read trimmed, so a path ending in a blank ("x /" leads to "x ") cannot be
        // written as a line of its own; the format has no way to say it.
        const QString& path = album.Songs[k].Path;
        if (path.trimmed() == path)
            Check(moved.Songs[k].Path == path, "same files from another folder");
    }
    return 0;
}
