#pragma once

#include "song/Song.h"

#include <QList>
#include <QString>

// A song file as it was read, so that saving writes back what the user did not change: every
// line as it stood with its own line end, and what each line gave the song. Lines of the body
// are matched to the song's lines when it is saved; an unchanged line is written as it was
// read, a new or changed one in the program's spelling.
struct SourceLine {
    enum class Role : quint8 {
        Body,       // Index: the line of Body it became
        Title,      // the song's title
        SubTitle,   // the song's subtitle
        Setting,    // page setup or print option: Key names which
        Definition, // Index: the fingering of Defs it defined
        Kept,       // read and written back as it stands (chord types, define order)
    };
    QString Raw; // without its line end
    QString End; // "\r\n", "\n", "\r", or empty on a last line without one
    Role What = Role::Kept;
    int Index = -1;
    QString Key;
};

struct SongSource {
    QList<SourceLine> Lines;
    // What the song held when it was read.
    QList<SongLine> Body;
    QString Title;
    QString SubTitle;
    QList<ChordDef> Defs;                     // the fingerings the song owns (not those of kept lines)
    QList<QPair<QString, QString>> Settings;  // key, line as the program writes it
    QString LineEnd = QStringLiteral("\r\n"); // for lines the file did not have
};

// The text's lines, each with the line end that closed it.
QList<SourceLine> SplitSourceLines(const QString& text);

// Completes the source once the song has been read from its lines: what the song held then,
// and the line end new lines take (the file's first, else CR LF).
void NoteSource(SongSource& source, QList<SourceLine> lines, const Song& song, qsizetype firstOwnDef);

// The song as its file is saved: the kept source with the user's changes in place.
QString WriteKeptSongText(const Song& song);

// Which lines of after are lines of before, unchanged: for each line of before, the index of
// its line in after, or -1. Matches keep their order (a longest common subsequence).
QList<int> MatchLines(const QList<SongLine>& before, const QList<SongLine>& after);
