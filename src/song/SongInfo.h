#pragma once

#include <QList>
#include <QString>
#include <optional>

class Song;
struct SongLine;

// A musical key as songs name it: "G", "Bb", "F#m", "Ebmin".
struct MusicalKey {
    int Tonic = 0; // pitch class 0..11
    bool Minor = false;
    QString MinorSuffix; // as written ("m", "min", "minor"), kept on transposing

    // Flats in F Bb Eb Ab Db Gb and their relative minors, sharps in every other key.
    bool UsesFlats() const;
    // Whether a note of this pitch class is written flat in this key: the notes of the key
    // as its signature, the borrowed ones as players write them (Bb, Eb, Ab and Db in C,
    // the raised seventh G# in A minor).
    bool SpellsFlat(int pitchClass) const;
    // The key shifted by n semitones and spelled as that key is written.
    MusicalKey Transposed(int n) const;
    QString Name() const;
};

std::optional<MusicalKey> ParseKey(const QString& text);
// A key as a musician types it on the command line ("gm", "bb", "g minor", "G major") in the
// spelling ParseKey reads ("Gm", "Bb", "G minor", "G"); nothing when it is no key.
std::optional<QString> TypedKey(const QString& text);

// A directive line taken apart: "{name: value}", "{name value}". The name is lower case;
// nothing when the line is not a directive.
struct DirectiveParts {
    QString Name;
    QString Value;
    qsizetype ValueStart = 0; // where the value stands in the line, for rewriting it
};
std::optional<DirectiveParts> SplitDirective(const QString& line);

// What a new song's template holds in place of its title and subtitle: hints for the empty
// boxes, never a song's text.
constexpr QLatin1String kTitleHint("(title)");
constexpr QLatin1String kSubTitleHint("(subtitle)");

// The title a song file gives itself in its first 64 KB ({title}, {t}), trimmed; empty when
// it names none or cannot be read. Reads no further, so that a list of many songs is quick.
QString SongFileTitle(const QString& path);

// The metadata directives of the song (artist, key, capo, tempo ...) as one line for the
// song window and the print: "Artist · Key G · Capo 2 · 96 bpm". Values that do not make
// sense (a capo of 500, a tempo of "fast") are shown as written.
QString SongInfoLine(const Song& song);
// The size the information line is shown in, for the subtitle's size: smaller, never tiny.
double InfoLineSize(double subtitleSize);

// The label of a section directive's value: the value as written, or, in the attribute form
// of ChordPro 6 ({start_of_chorus: label="Refrain"}, {start_of_grid: shape="1+4x2+4"}), its
// label attribute alone (empty when it has none).
QString SectionLabel(const QString& value);

// The semitones a "{transpose: N}" line moves the chords after it by as they are shown (0 for
// "{transpose}"), or nothing when the line is no such directive.
std::optional<qint16> TransposeDirective(const SongLine& line);
// The frets of the song's capo (its first "{capo: N}", 1 to 24), 0 for none.
int SongCapo(const Song& song);
// The instrument the song names for its diagrams (its first "{instrument: ukulele}"), as
// written; empty for none.
QString SongInstrument(const Song& song);
// The value of the song's first {copyright}, empty when none.
QString SongCopyright(const Song& song);

// The songs of a file that holds several ({new_song} / {ns} lines): each takes the settings
// and fingerings of the whole, its own lines, and the title and subtitle its own {title}
// and {subtitle} lines name. A file without such a line is one song, as it is.
QList<Song> SplitAtNewSong(const Song& song);
