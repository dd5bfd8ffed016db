#pragma once

#include "song/SongFile.h"

#include <QString>

// A song with its file: the path it was read from or saved to (empty while it has none),
// the encoding it is written in and whether it changed since.
class SongDocument {
public:
    Song& Model() { return song_; }
    const Song& Model() const { return song_; }

    const QString& Path() const { return path_; }
    bool HasFile() const { return !path_.isEmpty(); }
    TextEncoding Encoding() const { return song_.Encoding; }
    // The song model's own flag, which the edit operations set.
    bool Modified() const { return song_.Modified; }
    void SetModified(bool modified) { song_.Modified = modified; }

    // The path, or "Untitled:" and the window number while there is no file.
    QString Name(int windowNumber) const;

    // Reads path, or the default song when path is empty (the document then has no file).
    // A file that cannot be read leaves the document without a file, so a later save
    // cannot overwrite it with nothing.
    bool Load(const QString& path, const SongIo& io);
    // Writes to the document's file; false (after "File Name missing") when it has none.
    bool Save(const SongIo& io);
    // Writes to path, which becomes the file; a failed write keeps path and flag as they were.
    bool SaveAs(const QString& path, const SongIo& io);

private:
    Song song_;
    QString path_;
};
