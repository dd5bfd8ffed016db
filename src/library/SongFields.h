#pragma once

#include <QString>
#include <QStringList>

class ChordTypeTable;

// What the library keeps of a song file: its titles and metadata, its lyrics without chords,
// its chords, its first lyric line; or, for a file that cannot be read, why.
struct SongFields {
    QString Title, Subtitle, Artist, Key, Capo, Tempo;
    QStringList Tags;
    QString Meta;       // composer, lyricist, album, year, copyright and the other metadata
    QString Lyrics;     // a line each
    QStringList Chords; // each as written, once, in order
    QString FirstLine;
    QString Problem; // empty when the file was read
};

// Reads the file (only reads it: a file that went away is a problem, never made again). A
// sheet of chords over lyrics gives its text as lyrics.
SongFields ReadSongFields(const QString& path, const ChordTypeTable& chordTypes);

// The extensions of the files the library looks at: those the Open dialog shows, and sheets.
const QStringList& SongFileExtensions();
