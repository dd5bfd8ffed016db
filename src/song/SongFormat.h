#pragma once

#include "song/Directives.h"
#include "song/Song.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Messages;
struct SongSource;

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
// With a source, it is filled with the text's lines and what each one gave the song.
void ReadSongText(Song& song, const QString& text, ChordTypeTable& modeTable, Messages& messages,
                  SongSource* source = nullptr);
// The same, keeping the song in outline: every line but the lyrics, and the text in
// LinesFromText, where SongTextLines reads them all again. For printing songs too long to hold.
void ReadSongOutline(Song& song, const QString& text, ChordTypeTable& modeTable, Messages& messages);

// The lines of a song's text read again one at a time, as ReadSongText reads them, holding
// none but the next: a long song prints from its text without its lines in memory.
class SongTextLines {
public:
    SongTextLines(const QString& text, const ChordTypeTable& modeTable);
    ~SongTextLines();
    SongTextLines(const SongTextLines&) = delete;
    SongTextLines& operator=(const SongTextLines&) = delete;
    // The next line, false after the last.
    bool Next(SongLine& line);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Fingerings written in the keyword form stay lines of the body. After the song's list of
// fingerings changed, the lines whose fingering is no longer in it (deleted, or edited into
// another) are taken out, so that it does not come back when the song is read again.
// Returns how many lines went.
int DropStaleFingeringLines(Song& song);
// The fingerings of an instrument's dictionary file, of that many strings: "{chord: NAME frets...
// base}" lines (the lowest string first) and "{define: NAME base-fret B frets ...}" lines;
// other lines and fingerings of another count of strings are passed over.
QList<ChordDef> ReadInstrumentDictionary(const QString& text, int strings, const QString& instrument);

// The song as text, every line followed by CR LF.
QString WriteSongText(const Song& song, const ChordTypeTable& modeTable, const WriterSwitches& switches);

// One line as the program writes it, without its line end; nothing for a kind not written.
std::optional<QString> SongLineText(const SongLine& line);
// "{t:text}" and "{st:text}".
QString TitleLine(DirectiveKind kind, const QString& text);
// "{chord: G 3 2 0 0 0 3 1}": strings 6 to 1, then the base fret.
QString ChordDefLine(const ChordDef& def);
// The page setup and print options as the program writes them, one line each, keyed by what
// they set ("lmargin", "font:Chord" ...).
QList<QPair<QString, QString>> PageSetupLines(const Song& song);
QString FontSettingKey(const QString& styleSource);
// The style a {font:} argument sets ("Chord" of "Chord,Arial,...").
QString FontStyleSourceOf(const QString& argument);
// Not empty once blanks are trimmed.
bool NotBlank(const QString& s);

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
