#pragma once

#include "song/SongFormat.h"

#include <QString>

class Program;
class SettingsStore;

// The template body of the default song "Default.mlv".
QString DefaultSongTemplate();
// The message shown once, when the default song file has been created.
QString DefaultSongCreatedMessage();

// Creates one style from the stored "SongFonts" settings, the given values being the defaults
// ("true"/"false" texts for bold and italic), and adds it to the collection.
void CreateFontStyle(TextStyles& styles, SettingsStore& settings, const QString& source,
                     const QString& face, qint16 size, const QString& bold,
                     const QString& italic, quint32 color);
// The state of a song before its text is read: page settings, the nine styles from the
// settings, the margins from the settings with their minimums, no definitions.
void ResetToLoadDefaults(Song& song, SettingsStore& settings);

// The song's styles become the shared ones (the same collection, not a copy), and back.
void FontsToPublic(Song& song, Program& program);
void FontsFromPublic(Song& song, Program& program);

// The reader and writer over the program's mode table, messages and writer switches.
WriterSwitches Switches(const Program& program);
void ReadSongText(Song& song, const QString& text, Program& program);
QString WriteSongText(const Song& song, const Program& program);

// True when the text has "{t", "{ t", "{s" or "{ s": otherwise the window offers conversion.
bool TextLooksLikeSong(const QString& text);

// Resets the song and reads PendingFileName, or the default song (creating "Default.mlv"
// from the template on first use). False when PendingFileName could not be read: a message
// has been shown, the song is empty, and the window must not take that path as its file,
// or a later save would overwrite the file with nothing.
bool LoadFile(Song& song, Program& program);
// Writes the song to PendingFileName in the song's encoding. False after a message ("File
// Name missing", or the write failed and the old file is whole).
bool SaveFile(const Song& song, Program& program);
// Saves under path; on success the song is unmodified and the caller makes path the
// window's file. On failure nothing changes (Modified, PendingFileName) and false returns.
bool SaveSongFileAs(Song& song, Program& program, const QString& path);
// Rewrites "Default.mlv" with this song's page settings, fonts and definitions around the
// template body. The song itself is left as it is.
bool SaveDefaultFile(const Song& song, Program& program);

// "Chords.dat" into the DictionaryWindow (its definitions) and the ChordTypes (its modes),
// and back (modes then definitions). PendingFileName, the writer switches and the shared
// styles are as they were afterwards.
bool LoadDictionary(Program& program);
bool SaveDictionary(Program& program);
