#pragma once

#include "theory/ChordType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// One song of the library, as a search lists it.
struct LibrarySong {
    QString Path, Title, Subtitle, Artist, Key, Capo, Tempo, FirstLine;
    QStringList Tags;
    QString Problem; // why the file could not be read; empty when it was
    qint64 Size = 0, Modified = 0;
};

// A search as typed: words that match as prefixes, in any order, across titles, artist,
// lyrics, tags and the other metadata, without regard to case or accents; and filters:
// "key:G", "artist:...", "tag:...", "chord:F#m7". A filter's value may be quoted ("artist:\"Ann
// Lee\"").
struct LibraryQuery {
    QStringList Words, Artists, Tags, Chords;
    QString Key;
    bool IsEmpty() const
    {
        return Words.isEmpty() && Artists.isEmpty() && Tags.isEmpty() && Chords.isEmpty() && Key.isEmpty();
    }
};
LibraryQuery ParseLibraryQuery(const QString& text);

// The index of the song files under the user's folders: an SQLite database with a full-text
// index, beside the files and never the truth: it only ever reads them, and it can always be
// made again from them. One object per thread.
class SongLibrary {
public:
    // Opens the index, or makes it. One that is damaged or of a newer version is set aside
    // (renamed beside itself, with its journal) and a new one made; SetAside() then says so,
    // once. One that another program holds locked is left alone: not open, Error() says so.
    SongLibrary(const QString& databasePath, const ChordTypeTable& chordTypes);
    ~SongLibrary();
    SongLibrary(const SongLibrary&) = delete;
    SongLibrary& operator=(const SongLibrary&) = delete;

    bool IsOpen() const;
    QString Error() const { return error_; }
    QString SetAside() const { return setAside_; }

    struct Update {
        int Added = 0, Changed = 0, Removed = 0, Unchanged = 0, Unreadable = 0;
    };
    // Brings the index in line with the song files under the folders: new and changed files
    // read (by size and time), the ones gone dropped, with those under no folder any more. With
    // everything, every file is read again. progress(done, total) may stop it by returning false.
    Update Refresh(const QStringList& folders, bool everything = false,
                   const std::function<bool(int done, int total)>& progress = {});
    // The songs that match, best first; all of them, by title, for an empty query.
    QList<LibrarySong> Search(const QString& query, int limit = 1000);
    QList<LibrarySong> Search(const LibraryQuery& query, int limit = 1000);
    int Count();

    // Where the index lives in a program folder.
    static QString PathIn(const QString& programFolder);

private:
    bool OpenOrMake();
    bool MakeSchema();
    void Close();
    bool Exec(const char* sql);
    // The songs whose text matches the full-text expression, best first, at most limit.
    QList<qint64> TextMatches(const QString& match, int limit);
    void Store(const QString& path, qint64 size, qint64 modified, qint64 id);

    QString path_;
    ChordTypeTable chordTypes_;
    struct Db;
    std::unique_ptr<Db> db_;
    QString error_, setAside_;
    bool busy_ = false; // another connection holds it
};

class SettingsStore;

// The folders the user made the library of, as the settings keep them.
QStringList LibraryFolders(SettingsStore& settings);
void SetLibraryFolders(SettingsStore& settings, const QStringList& folders);
