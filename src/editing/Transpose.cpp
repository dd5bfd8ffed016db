#include "editing/Transpose.h"

#include "platform/Messages.h"
#include "song/Song.h"
#include "song/SongInfo.h"
#include "theory/ChordSymbol.h"

namespace ChordOps {

namespace {

// The key a {key} line names, when it names one.
std::optional<MusicalKey> KeyLine(const SongLine& line, DirectiveParts* parts = nullptr)
{
    if (line.LineType != LtDirective)
        return std::nullopt;
    const std::optional<DirectiveParts> d = SplitDirective(line.Text);
    if (!d || d->Name != QLatin1String("key"))
        return std::nullopt;
    if (parts)
        *parts = *d;
    return ParseKey(d->Value);
}

} // namespace

void Transpose(Song& song, qint16 n, Messages& messages, const QString& targetKey)
{
    const std::optional<MusicalKey> target = ParseKey(targetKey);
    if (n == 0 && !target)
        return;
    // The key that spells the lines before the first key line: that key's, or the target.
    std::optional<MusicalKey> spelling = target;
    for (const SongLine& line : song.Lines) {
        if (spelling)
            break;
        if (const std::optional<MusicalKey> key = KeyLine(line))
            spelling = key->Transposed(n);
    }
    for (SongLine& line : song.Lines) {
        DirectiveParts parts;
        if (const std::optional<MusicalKey> key = KeyLine(line, &parts)) {
            MusicalKey moved = key->Transposed(n);
            // A named target spells the key line as the target does.
            if (target && target->Tonic == moved.Tonic && target->Minor == moved.Minor)
                moved = *target;
            if (!target)
                spelling = moved;
            line.Text.replace(parts.ValueStart, parts.Value.size(), moved.Name());
            continue;
        }
        for (ChordMark& mark : line.Chords) {
            QString text = mark.Chord;
            if (!text.startsWith(QLatin1Char('\''))) {
                ChordSymbol chord = ParseChord(text);
                if (chord.IsValid()) {
                    TransposeChord(chord, n);
                    if (spelling) {
                        chord.ToneSharp = !spelling->SpellsFlat(chord.Tone);
                        chord.BassSharp = !spelling->SpellsFlat(chord.Bass);
                    }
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

int ReplaceChords(Song& song, const QString& find, const QString& replacement, const QString& notation,
                  Messages& messages)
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
