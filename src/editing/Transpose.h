#pragma once

#include <QString>
#include <QtGlobal>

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

// Replaces every mark shown as find (in the given notation) by the replacement typed in
// that notation, stored in letter names. Returns the number of marks replaced.
int ReplaceChords(Song& song, const QString& find, const QString& replacement, const QString& notation,
                  Messages& messages);

} // namespace ChordOps
