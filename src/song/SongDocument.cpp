/*
 * Keeps one song together with the path it was loaded from or saved to: loading clears the path
 * when reading fails, and saving changes it only after a successful write.
 */
#include "song/SongDocument.h"

QString SongDocument::Name(int windowNumber) const
{
    return HasFile() ? path_ : QStringLiteral("Untitled:%1").arg(windowNumber);
}

bool SongDocument::Load(const QString& path, const SongIo& io)
{
    const bool read = LoadFile(song_, path, io);
    path_ = read ? path : QString();
    return read;
}

bool SongDocument::Save(const SongIo& io)
{
    return SaveAs(path_, io);
}

bool SongDocument::SaveAs(const QString& path, const SongIo& io)
{
    if (!SaveSongFileAs(song_, path, io))
        return false;
    path_ = path;
    return true;
}
