#pragma once

#include <QString>
#include <QStringList>

// A whole chords-over-lyrics sheet, as song sites and other programs write them, turned into
// song text in one step.
namespace SheetToSong {

// What a sheet line was taken for.
enum class SheetLine {
    Blank,
    Chords,   // every word a chord, a bar sign, a repeat mark or N.C.
    Lyric,    // anything else: kept as written
    Heading,  // "Chorus:", "[Verse 2]", "Intro (2x)", "-- Bridge --"
    Tab,      // a tablature string line: "e|---3---|"
    Metadata, // "Key: G", "Capo 2", "-- Title: ..."
};

// The word is a chord as sheets write them: a letter (or solfège) root and a recognised type,
// and a bass note after "/".
bool IsChordWord(const QString& word);
SheetLine ClassifyLine(const QString& line);

struct Conversion {
    QString SongText;    // lines ended by LF
    int ChordLines = 0;  // lines read as chords
    int MergedLines = 0; // chord lines merged with the lyric under them
    int Chords = 0;      // chords placed, merged or on chord-only lines
    int Headings = 0;
};

// Tabs are expanded to stops eight columns apart, so that a chord keeps the column it was
// seen at over its syllable.
Conversion Convert(const QString& sheet);

} // namespace SheetToSong
