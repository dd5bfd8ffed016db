#pragma once

#include <QString>
#include <QtGlobal>

class Messages;
class Song;

// Song-wide changes of chord marks. Text labels ("'Intro", or anything that does not parse
// as a chord) are never transposed.
namespace ChordOps {

// Shifts every chord of the song by n semitones and writes it in letter names, keeping
// the sharp or flat spelling of its root and bass. Nothing happens for n = 0.
void Transpose(Song& song, qint16 n, Messages& messages);

// Replaces every mark shown as find (in the given notation) by the replacement typed in
// that notation, stored in letter names. Returns the number of marks replaced.
int ReplaceChords(Song& song, const QString& find, const QString& replacement,
                  const QString& notation, Messages& messages);

} // namespace ChordOps
