#pragma once

#include "song/Song.h"

#include <QString>

class Messages;

// Which blocks the writer emits: a song file has body and page setup, the dictionary only
// its modes and definitions, the text format only the body.
struct WriterSwitches {
    bool WriteBody = true;
    bool WritePageSetup = true;
    bool WriteModes = false;
};

// Reads a whole song text: replaces Lines, sets the fields the directives name, appends to
// ChordDefs (and LastChords), adds new modes to the mode table. Invalid definitions are
// reported through messages and kept, like every directive line not taken in, as an
// LtDirective line holding the line as it stood.
void ReadSongText(Song& song, const QString& text, ChordTypeTable& modeTable, Messages& messages);

// Fingerings written in the keyword form stay lines of the body. After the song's list of
// fingerings changed, the lines whose fingering is no longer in it (deleted, or edited into
// another) are taken out, so that it does not come back when the song is read again.
// Returns how many lines went.
int DropStaleFingeringLines(Song& song);

// The song as text, every line followed by CR LF.
QString WriteSongText(const Song& song, const ChordTypeTable& modeTable, const WriterSwitches& switches);

// The argument of one {font:} directive, e.g. "Chord,Arial, 8, 255,false,true".
QString FontToStr(const TextStyle& style);
// Applies one {font:} argument to the styles; false (after "Invalid Font ...") when no
// style has the name.
bool FontFromStr(TextStyles& styles, const QString& text, Messages& messages);
// The argument of one {mode:} directive, e.g. "\"ionian major\" \"the major scale\" 1 2 3".
QString ModeDefToStr(const ChordType& mode);
// One interval name ("3b", "#4", "b13" ...) as semitones, -1 when unknown.
qint16 InvParse(const QString& text);

// The lyric line with its chords in brackets, as the writer emits it.
QString LyricLineToString(const SongLine& line);
// Reads one lyric line (tabs already expanded) into Text and marks; an unclosed "[" stays
// text.
SongLine ParseLyricLine(const QString& line);
