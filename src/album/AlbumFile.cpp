#include "album/AlbumFile.h"

#include "base/SafeFile.h"
#include "base/TextFile.h"
#include "base/TextLines.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Song paths are text: a control character other than a tab or a line end means the file
// holds something else (an image, a program, a compressed file).
bool LooksBinary(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return true;
    return false;
}

} // namespace

bool IsAlbumFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".abm"), Qt::CaseInsensitive);
}

QString AlbumFilter()
{
    return QStringLiteral("Album (*.abm)");
}

AlbumReadResult ReadAlbumFile(const QString& path, Album& album)
{
    AlbumReadResult r;
    if (const QString problem = NotRegularFileProblem(path); !problem.isEmpty()) {
        r.Error = problem;
        return r;
    }
    if (!QFileInfo::exists(path)) {
        r.Error = path + QStringLiteral(" file not found");
        return r;
    }
    const TextFile file = ReadTextFile(path);
    if (!file.Ok) {
        r.Error = file.Error;
        return r;
    }
    if (LooksBinary(file.Text)) {
        r.Error = path + QStringLiteral(" is not an album file.");
        return r;
    }
    QList<AlbumEntry> entries;
    for (const QString& line : SplitLines(file.Text)) {
        if (line.trimmed().isEmpty())
            continue;
        entries.append(ResolveAlbumEntry(line, path));
        if (const QString problem = EntryProblem(entries.last()); !problem.isEmpty())
            r.Problems << problem;
    }
    if (entries.isEmpty()) {
        r.Error = QStringLiteral("The album ") + path + QStringLiteral(" lists no song.");
        r.Problems.clear();
        return r;
    }
    album.Songs = entries;
    album.FileName = path;
    album.Encoding = file.Encoding;
    album.Modified = false;
    r.Ok = true;
    return r;
}

QString AlbumFileText(const Album& album)
{
    QString text;
    for (const AlbumEntry& e : album.Songs)
        text += e.Stored + QStringLiteral("\r\n");
    // The file writer's own CR LF; an empty album is that line end alone.
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    return text;
}

QString WriteAlbumFile(Album& album, const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("File Name missing");
    Album written = album;
    // A relative line would lead elsewhere from another folder: it keeps its song by
    // becoming the full path it led to.
    if (QFileInfo(path).absolutePath() != QFileInfo(album.FileName).absolutePath()) {
        for (AlbumEntry& e : written.Songs)
            if (IsRelativeAlbumLine(e.Stored))
                e.Stored = e.Path;
    }
    const QString error = WriteTextFile(path, AlbumFileText(written), written.Encoding);
    if (!error.isEmpty())
        return error;
    album.Songs = written.Songs;
    album.FileName = path;
    album.Modified = false;
    return {};
}
