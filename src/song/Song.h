#pragma once

#include "song/TextStyle.h"
#include "base/TextCodec.h"
#include "theory/ChordDef.h"
#include "theory/ChordType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

struct SongSource;

// Line kinds. Codes are those the song format and the editor use.
enum LineKind : quint8 {
    LtChordDef = 1, // only while one text line is read
    LtModeDef = 2,  // only while one text line is read
    LtLyric = 5,
    LtComment = 6,
    LtStartBlock = 8,
    LtEndBlock = 9,
    LtNewPage = 10,
    LtColumnBreak = 11,
    LtStartChorus = 21,
    LtEndChorus = 22,
    LtStartBridge = 31,
    LtEndBridge = 32,
    LtStartTab = 41,
    LtEndTab = 42,
    LtTwoColumnOn = 101,
    LtTwoColumnOff = 102,
    // A directive line the program does not take in (unknown, malformed or invalid): kept
    // exactly as it stood so that saving writes it back; layout draws nothing for it.
    LtDirective = 200,
};

// A chord over a lyric line: the text between "[" and "]", exactly as written, and the
// number of lyric characters before it.
struct ChordMark {
    QString Chord;
    qint16 Position = 0;

    bool operator==(const ChordMark&) const = default;
};

struct SongLine {
    quint8 LineType = LtLyric;
    QString Text;
    QList<ChordMark> Chords; // in non-decreasing Position order

    bool operator==(const SongLine&) const = default;
};

// One song, as its window holds it. A plain value; numbers passed to its operations
// (line, mark, entry) count from 1 as the user-facing lists do.
class Song {
public:
    Song();

    QString SongTitle;
    QString SongSubTitle;
    QList<SongLine> Lines;
    QList<ChordDef> ChordDefs;
    // Fingerings for other instruments ("{define-ukulele: ...}"), read from lines kept as written.
    QList<ChordDef> InstrumentDefs;
    // Shared with the program's SharedFontStyles while this song is the active one.
    std::shared_ptr<TextStyles> Styles;

    qint16 MarginLeft = 800, MarginRight = 600, MarginTop = 1000, MarginBottom = 1000;
    qint16 PrintOrientation = 1;
    qint16 ChordSize = 1;
    qint16 ChordPosition = 1;
    bool PrintChordsFlag = true;
    bool PrintMajorFlag = true;
    bool PrintMinorFlag = true;
    bool PrintSeventhFlag = true;
    bool PrintAccidentalsFlag = true;
    bool PrintBassNotRootFlag = true;

    bool Modified = false;
    QStringList LastChords;
    qint16 ActiveLine = 0, ActiveChord = 0, ActiveLineU = 0, ActiveChordU = 0;
    bool LooksLikeSong = true;
    // The file's text as it stood when it did not look like a song, for converting it whole.
    QString SheetText;
    // A song read only in outline (a very long one, for printing): Lines holds all but its
    // lyric lines, and printing reads the whole again from this text as it goes.
    QString LinesFromText;
    bool InTabSection = false;
    bool DefineOrderNew = false;

    // The folder of the file it was read from or saved in, where the files it names ({image})
    // are looked for; empty for a song never saved.
    QString Folder;

    // How the file was read, so that saving keeps it.
    TextEncoding Encoding = TextEncoding::Utf8;
    // The file's lines as read, when saving writes them back (a ChordPro file); else null.
    std::shared_ptr<const SongSource> Source;

    SongLine& LineAt(int lineNo) { return Lines[lineNo - 1]; }
    const SongLine& LineAt(int lineNo) const { return Lines[lineNo - 1]; }

    void SetChordText(int lineNo, int markNo, const QString& text);
    void RemoveChord(int lineNo, int markNo);
    void LastChordsAdd(const QString& name);
    // The same for each name in turn, in one pass however long the lists.
    void LastChordsAdd(const QStringList& names);

    int ChordDefDim() const { return int(ChordDefs.size()); }
    void ChordDefInit() { ChordDefs.clear(); }
    // Inserts a copy of the definition after entry p; p is cut to the count.
    void ChordDefInsert(int& p, const ChordDef& active);
    // Appends "NewChord" and returns it.
    ChordDef ChordDefNew();
    // Removes entry i; active takes the entry now at that place, if any.
    void ChordDefRemove(int i, ChordDef& active);
};
