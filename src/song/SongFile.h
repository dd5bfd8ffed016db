#pragma once

#include "song/SongFormat.h"
#include "base/TextFile.h"

#include <QString>
#include <memory>

struct TextFile;
class Messages;
class SettingsStore;

// What loading and saving a song needs from outside: where to report, the stored settings
// (styles and margins of a new song), the mode table the reader adds to, and where the
// default song "Default.mlv" lives.
struct SongIo {
    Messages& Msg;
    SettingsStore& Settings;
    ChordTypeTable& ChordTypes;
    QString DefaultSongFile;
    // Whether a file read keeps its source for saving it back as it was; a print never saves.
    bool ForSaving = true;
    // A song text of this many characters or more is read in outline (see ReadSongOutline),
    // for a print that reads its lines again from the text; 0 never.
    qsizetype OutlineFrom = 0;
};

// The template body of the default song "Default.mlv".
QString DefaultSongTemplate();
// The message shown once, when the default song file has been created.
QString DefaultSongCreatedMessage();
// The message shown when a song's file would be larger than the size that opens.
QString SongTooLargeToSaveMessage();

// Creates one style from the stored "SongFonts" settings, the given values being the defaults
// ("true"/"false" texts for bold and italic), and adds it to the collection.
void CreateFontStyle(TextStyles& styles, SettingsStore& settings, const QString& source, const QString& face,
                     qint16 size, const QString& bold, const QString& italic, quint32 color);
// The state of a song before its text is read: page settings, the nine styles from the
// settings, the margins from the settings with their minimums, no definitions.
void ResetToLoadDefaults(Song& song, SettingsStore& settings);

// The song's styles become the shared ones (the same collection, not a copy), and back.
void FontsToPublic(const Song& song, std::shared_ptr<TextStyles>& shared);
void FontsFromPublic(Song& song, const std::shared_ptr<TextStyles>& shared);

// True when the text has "{t", "{ t", "{s" or "{ s": otherwise the window offers conversion.
bool TextLooksLikeSong(const QString& text);

// Resets the song and reads path, or the default song when path is empty (creating
// "Default.mlv" from the template on first use). False when path could not be read: a
// message has been shown, the song is empty, and the caller must not take that path as
// the song's file, or a later save would overwrite the file with nothing.
bool LoadFile(Song& song, const QString& path, const SongIo& io);
// The same for a file already read (ReadTextFile): its failure was reported by the reader.
bool LoadFile(Song& song, const TextFile& file, const SongIo& io, const QString& path = QString());
// What saving a song writes: a file read as ChordPro (the song keeps its source) comes back as
// it was read, line ends and all, with the user's changes in place; any other in the
// program's own form, every line ending in CR LF.
struct SongFileText {
    QString Text;
    TextEncoding Encoding;
    FinalLineEnd Ending;
    QByteArray Bytes() const;
};
SongFileText SongFileTextOf(const Song& song, const ChordTypeTable& modes, const WriterSwitches& switches = {});

// Writes the song to path in the song's encoding. False after a message ("File Name
// missing", or the write failed and the old file is whole).
bool SaveFile(const Song& song, const QString& path, const SongIo& io, const WriterSwitches& switches = {});
// Saves under path; on success the song is unmodified. On failure Modified stays as it
// was and false returns.
bool SaveSongFileAs(Song& song, const QString& path, const SongIo& io);
// Rewrites the default song with this song's page settings, fonts and definitions around
// the template body. The song itself is left as it is.
bool SaveDefaultFile(const Song& song, const SongIo& io);

// The global dictionary file ("Chords.dat") into a song (its definitions) and the mode
// table (its modes), and back (modes then definitions, no body, no page setup). A file that
// cannot be read, or is no dictionary, is reported and changes neither: false.
bool LoadDictionary(Song& dictionary, const QString& path, const SongIo& io);
// What is shown for a file that holds no dictionary (random bytes, an image, plain text).
QString NotADictionaryMessage(const QString& path);
bool SaveDictionary(const Song& dictionary, const QString& path, const SongIo& io);
