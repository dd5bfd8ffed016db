/*
 * Resolves each stored album line to a cleaned file path and classifies what is on disk there,
 * then keeps an ordered list of such entries. ResolveAlbumEntry joins relative lines to the album
 * file's folder and hands the result to AlbumEntryState; ListText and EntryProblem turn that state
 * into a list label or a message. Each Album list operation sets Modified only when it changes the
 * list, and returns the position to select afterwards. Refresh resolves every Stored line again,
 * so Path and Status follow FileName and the disk at that moment.
 */
#include "album/Album.h"

#include <QDir>
#include <QFileInfo>

QString AlbumEntry::ListText() const
{
    QString name = QFileInfo(Path).fileName();
    // When Path has no file name part, for example when it is empty or ends in a slash, the stored
    // line is shown instead.
    if (name.isEmpty())
        name = Stored;
    switch (Status) {
    case State::Song: return name;
    case State::Missing: return name + QStringLiteral("  (missing)");
    case State::Folder: return name + QStringLiteral("  (a folder)");
    case State::Album: return name + QStringLiteral("  (this album)");
    case State::NotAFile: return name + QStringLiteral("  (not a file)");
    }
    return name;
}

bool IsRelativeAlbumLine(const QString& path)
{
    return !path.trimmed().startsWith(QLatin1Char('/'));
}

AlbumEntry ResolveAlbumEntry(const QString& stored, const QString& albumFile)
{
    AlbumEntry e;
    e.Stored = stored;
    QString path = stored.trimmed();
    // An album written on Windows may name its songs with backslashes.
    if (!QFileInfo::exists(path) && path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')))
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An album with no file name leaves a relative line relative, so QFileInfo later resolves it
    // from the current folder.
    if (IsRelativeAlbumLine(path) && !albumFile.isEmpty())
        path = QFileInfo(albumFile).absolutePath() + QLatin1Char('/') + path;
    e.Path = QDir::cleanPath(path);
    e.Status = AlbumEntryState(e.Path, albumFile);
    return e;
}

AlbumEntry::State AlbumEntryState(const QString& path, const QString& albumFile)
{
    const QFileInfo info(path);
    // The folder test comes before the existence test, so an existing folder is never reported as
    // missing.
    if (info.isDir())
        return AlbumEntry::State::Folder;
    if (!info.exists())
        return AlbumEntry::State::Missing;
    if (!info.isFile())
        return AlbumEntry::State::NotAFile;
    // Canonical paths are compared after symlinks and ".." are resolved, so a line that reaches
    // the album by another route still counts as the album.
    if (!albumFile.isEmpty() && info.canonicalFilePath() == QFileInfo(albumFile).canonicalFilePath())
        return AlbumEntry::State::Album;
    return AlbumEntry::State::Song;
}

QString EntryProblem(const AlbumEntry& e)
{
    switch (e.Status) {
    case AlbumEntry::State::Song: return {};
    case AlbumEntry::State::Missing: return e.Stored + QStringLiteral(" file not found");
    case AlbumEntry::State::Folder: return e.Stored + QStringLiteral(" is a folder, not a song file");
    case AlbumEntry::State::Album: return e.Stored + QStringLiteral(" is the album itself, not a song file");
    case AlbumEntry::State::NotAFile: return e.Stored + QStringLiteral(" is not a regular file");
    }
    return {};
}

void Album::Clear()
{
    Songs.clear();
    FileName.clear();
    Modified = false;
    Encoding = TextEncoding::Utf8;
}

int Album::Add(const QString& path)
{
    return AddAll({path});
}

int Album::AddAll(const QStringList& paths)
{
    if (paths.isEmpty())
        return -1;
    for (const QString& path : paths)
        Songs.append(ResolveAlbumEntry(path, FileName));
    Modified = true;
    return Count() - 1;
}

int Album::Delete(int k)
{
    if (!Valid(k))
        return Count() > 0 ? 0 : -1;
    Songs.removeAt(k);
    Modified = true;
    if (Songs.isEmpty())
        return -1;
    // For example, deleting position 3 of 5 selects 2, and deleting 0 selects the new first entry.
    return k == 0 ? 0 : k - 1;
}

int Album::Up(int k)
{
    if (!Valid(k) || k == 0)
        return k;
    Songs.swapItemsAt(k, k - 1);
    Modified = true;
    return k - 1;
}

int Album::Down(int k)
{
    if (!Valid(k) || k + 1 >= Count())
        return k;
    Songs.swapItemsAt(k, k + 1);
    Modified = true;
    return k + 1;
}

int Album::Move(int from, int to)
{
    if (!Valid(from))
        return -1;
    // A target past either end lands on the nearest end: Move(1, 9) in a list of 4 moves the entry
    // to 3.
    to = std::clamp(to, 0, Count() - 1);
    if (from == to)
        return to;
    Songs.move(from, to);
    Modified = true;
    return to;
}

void Album::Refresh()
{
    for (AlbumEntry& e : Songs)
        e = ResolveAlbumEntry(e.Stored, FileName);
}

QList<AlbumEntry> Album::Unprintable() const
{
    QList<AlbumEntry> out;
    for (const AlbumEntry& e : Songs)
        if (!e.Printable())
            out << e;
    return out;
}
