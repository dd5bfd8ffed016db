#include "editing/Transpose.h"

#include "platform/Messages.h"
#include "song/Song.h"
#include "song/Directives.h"
#include "song/SongInfo.h"
#include "theory/ChordGrid.h"
#include "theory/ChordSymbol.h"

#include <algorithm>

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
    if (const std::optional<MusicalKey> key = ParseKey(d->Value))
        return key;
    // A key in solfège ({key: Do}, {key: Lam}).
    return ParseKey(WholeSolfegeToLetters(d->Value));
}

// The key's name as its line wrote it: in solfège when the line did.
QString KeyName(const MusicalKey& key, const QString& written)
{
    if (ParseKey(written))
        return key.Name();
    return ChordToText(ParseChord(key.Name()), QStringLiteral("Do"));
}

// Where a chord grid starts (1) or ends (-1); 0 for any other line.
int GridEdge(const SongLine& line)
{
    if (line.LineType != LtDirective)
        return 0;
    const std::optional<DirectiveParts> d = SplitDirective(line.Text);
    const DirectiveKind kind = d ? FindDirective(d->Name) : DirectiveKind::Unknown;
    return kind == DirectiveKind::StartOfGrid ? 1 : kind == DirectiveKind::EndOfGrid ? -1 : 0;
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
    bool inGrid = false;
    for (SongLine& line : song.Lines) {
        if (const int edge = GridEdge(line)) {
            inGrid = edge > 0;
            continue;
        }
        const FlatSpelling spell = [&spelling](int pitch) {
            return spelling ? std::optional<bool>(spelling->SpellsFlat(pitch)) : std::nullopt;
        };
        // A grid's chords are its text.
        if (inGrid) {
            line.Text = TransposedGridLine(line.Text, n, spell);
            continue;
        }
        DirectiveParts parts;
        if (const std::optional<MusicalKey> key = KeyLine(line, &parts)) {
            MusicalKey moved = key->Transposed(n);
            // A named target spells the key line as the target does.
            if (target && target->Tonic == moved.Tonic && target->Minor == moved.Minor)
                moved = *target;
            if (!target)
                spelling = moved;
            line.Text.replace(parts.ValueStart, parts.Value.size(), KeyName(moved, parts.Value));
            continue;
        }
        for (ChordMark& mark : line.Chords) {
            const QString text = TransposedChordText(mark.Chord, n, spell);
            if (text.isEmpty())
                messages.Show(QStringLiteral("Invalid Chord: "));
            mark.Chord = text;
        }
    }
    song.Modified = true;
}

int Decapo(Song& song, Messages& messages)
{
    const int capo = SongCapo(song);
    if (capo == 0)
        return 0;
    Transpose(song, qint16(capo), messages);
    song.Lines.erase(std::remove_if(song.Lines.begin(), song.Lines.end(),
                                    [](const SongLine& line) {
                                        if (line.LineType != LtDirective)
                                            return false;
                                        const std::optional<DirectiveParts> d = SplitDirective(line.Text);
                                        return d && FindDirective(d->Name) == DirectiveKind::Capo;
                                    }),
                     song.Lines.end());
    song.Modified = true;
    return capo;
}

QList<CapoChoice> CapoChoices(const Song& song, const std::function<bool(const QString&)>& isOpen)
{
    if (SongCapo(song) != 0)
        return {};
    QStringList chords;
    for (const SongLine& line : song.Lines)
        for (const ChordMark& mark : line.Chords)
            if (ParseChord(mark.Chord).IsValid() && !chords.contains(mark.Chord))
                chords << mark.Chord;
    QList<CapoChoice> choices;
    if (chords.isEmpty())
        return choices;
    for (int fret = 1; fret <= 7; ++fret) {
        CapoChoice c{fret, 0, int(chords.size())};
        for (const QString& chord : std::as_const(chords))
            c.OpenChords += isOpen(TransposedChordText(chord, -fret)) ? 1 : 0;
        choices << c;
    }
    // Most open shapes first; of equal ones the lower capo.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const CapoChoice& a, const CapoChoice& b) { return a.OpenChords > b.OpenChords; });
    return choices;
}

void PutCapo(Song& song, int fret, Messages& messages)
{
    Transpose(song, qint16(-fret), messages);
    SongLine line;
    line.LineType = LtDirective;
    line.Text = QStringLiteral("{capo: %1}").arg(fret);
    song.Lines.insert(0, line);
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
