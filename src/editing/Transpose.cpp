#include "editing/Transpose.h"

#include "platform/Messages.h"
#include "song/Song.h"
#include "theory/ChordSymbol.h"

namespace ChordOps {

void Transpose(Song& song, qint16 n, Messages& messages)
{
    if (n == 0)
        return;
    for (SongLine& line : song.Lines) {
        for (ChordMark& mark : line.Chords) {
            QString text = mark.Chord;
            if (!text.startsWith(QLatin1Char('\''))) {
                ChordSymbol chord = ParseChord(text);
                if (chord.IsValid()) {
                    TransposeChord(chord, n);
                    text = ChordToText(chord, QStringLiteral("C"));
                }
            }
            if (text.isEmpty())
                messages.Show(QStringLiteral("Invalid Chord: "));
            mark.Chord = text;
        }
    }
    song.Modified = true;
}

int ReplaceChords(Song& song, const QString& find, const QString& replacement,
                  const QString& notation, Messages& messages)
{
    const QString letters = ChordToLetters(replacement, notation);
    // A chord typed in letters while solfège is shown converts to nothing; rather than
    // wiping every matching chord, say so and change nothing.
    if (letters.isEmpty() && !replacement.isEmpty()) {
        messages.Show(QStringLiteral("Invalid Chord: ") + replacement);
        return 0;
    }
    int replaced = 0;
    for (SongLine& line : song.Lines) {
        for (ChordMark& mark : line.Chords) {
            if (ShownChord(mark.Chord, notation) == find) {
                mark.Chord = letters;
                ++replaced;
            }
        }
    }
    song.Modified = true;
    return replaced;
}

} // namespace ChordOps
