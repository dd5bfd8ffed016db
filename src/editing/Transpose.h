#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class Messages;
class Song;

// Song-wide changes of chord marks. Text labels ("'Intro", or anything that does not parse
// as a chord) are never transposed.
namespace ChordOps {

// Shifts every chord of the song by n semitones and writes it in letter names. When the
// song names its key ({key: ...}) or targetKey names the key it goes to, the key lines move
// too and each chord is spelled as the new key is written, so that going up and back gives
// the song back; otherwise each chord keeps the sharp or flat spelling of its root and bass.
// Nothing happens for n = 0 unless a target key is named.
void Transpose(Song& song, qint16 n, Messages& messages, const QString& targetKey = QString());

// The song played without its capo: every chord moved up by the capo's frets, so that it
// sounds as it did, and the "{capo}" lines taken out. Returns the frets, 0 when the song has
// no capo (and nothing changes).
int Decapo(Song& song, Messages& messages);

// The capo positions that turn the most of the song's chords into shapes played at the nut:
// for each position from 1 to 7, how many of its different chords, moved down by it, have an
// open-position shape (isOpen says so for a chord name). Best first; a song with a capo has none.
struct CapoChoice {
    int Fret = 0;
    int OpenChords = 0;
    int Chords = 0;
};
QList<CapoChoice> CapoChoices(const Song& song, const std::function<bool(const QString&)>& isOpen);
// Moves the chords down by the capo's frets and writes "{capo: N}" after the titles, so that the
// song sounds as before.
void PutCapo(Song& song, int fret, Messages& messages);

// Replaces every mark shown as find (in the given notation) by the replacement typed in
// that notation, stored in letter names. Returns the number of marks replaced.
int ReplaceChords(Song& song, const QString& find, const QString& replacement, const QString& notation,
                  Messages& messages);

} // namespace ChordOps
