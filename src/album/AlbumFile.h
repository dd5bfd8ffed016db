#pragma once

#include "album/Album.h"

#include <QString>
#include <QStringList>

// The album file: one song path per line, each ended by CR LF, and one more CR LF after
// the last; read and written through the text file routines (encoding kept, atomic write).
struct AlbumReadResult {
    bool Ok = false;
    QString Error;        // why nothing was read: the album starts anew
    QStringList Problems; // one message per entry that cannot be printed; the entries stay
};

// The filter of the album dialogs.
QString AlbumFilter();
// True for a path that names an album file (".abm", in any letter case).
bool IsAlbumFile(const QString& path);

// Reads path into album (its file name becomes path, unmodified). On failure the album is
// left as it was. A missing file is reported, never created.
AlbumReadResult ReadAlbumFile(const QString& path, Album& album);
// The text of the file for the entries, as stored.
QString AlbumFileText(const Album& album);
// Writes the album to path in its encoding; the album's file name becomes path and it is
// unmodified. Returns the reason it failed (the album then stays as it was), or empty.
QString WriteAlbumFile(Album& album, const QString& path);
