#include "theory/Fingering.h"

#include "theory/ChordType.h"

#include <algorithm>

namespace {

QList<int> IntervalsOf(const ChordType& type)
{
    QList<int> out;
    for (int k = 0; k < type.IntervalCount() && k < 8; ++k)
        if (type.Interval(k) >= 0)
            out.append(type.Interval(k));
    return out;
}

int PitchClass(int pitch)
{
    return ((pitch % 12) + 12) % 12;
}

QString KindOrMajor(const ChordSymbol& chord)
{
    return chord.Kind.isEmpty() ? QStringLiteral("maj") : chord.Kind;
}

// The definition named exactly so; else one that names the same chord in the other
// spelling (Db for C#, A#m/C# for Bbm/Db): the dictionary holds one spelling per root.
const ChordDef* FindDef(const QList<ChordDef>& defs, const QString& name)
{
    for (const ChordDef& d : defs)
        if (d.Name == name)
            return &d;
    const ChordSymbol wanted = ParseChord(name);
    if (!wanted.IsValid())
        return nullptr;
    for (const ChordDef& d : defs) {
        const ChordSymbol c = ParseChord(d.Name);
        if (c.IsValid() && c.Tone == wanted.Tone && c.Bass == wanted.Bass && c.Kind == wanted.Kind)
            return &d;
    }
    return nullptr;
}

int DefPitch(const ChordDef& def, int string)
{
    return kOpenStrings[string] + def.Frets[string] + std::max<int>(def.BaseFret, 0);
}

// A fingering of the chord without its bass, taken only when string 6, 5 or 4 sounds the bass.
const ChordDef* FindDefSoundingBass(const QList<ChordDef>& defs,
                                    const QString& name, int bass)
{
    const ChordSymbol wanted = ParseChord(name);
    for (const ChordDef& d : defs) {
        const ChordSymbol c = ParseChord(d.Name);
        if (d.Name != name && !(c.IsValid() && c.Tone == wanted.Tone && c.Bass == wanted.Bass &&
                                c.Kind == wanted.Kind))
            continue;
        for (int s = 6; s >= 4; --s)
            if (d.Frets[s] >= 0 && PitchClass(DefPitch(d, s)) == bass)
                return &d;
    }
    return nullptr;
}

GuitarShape ShapeFromDef(const ChordDef& def, const ChordSymbol& chord, bool withoutBass,
                         const QString& notation)
{
    GuitarShape shape;
    shape.Name = ChordToText(chord, notation);
    shape.BaseFret = std::max<qint16>(def.BaseFret, 0);
    shape.Barre = false;
    int bassString = 0;
    for (int s = 6; s >= 1; --s) {
        shape.Frets[s] = def.Frets[s] < 0 ? -1 : std::min<qint16>(def.Frets[s], 15);
        if (!bassString && def.Frets[s] >= 0 && PitchClass(DefPitch(def, s)) == chord.Bass)
            bassString = s;
    }
    if (bassString) {
        // A fingering borrowed from the chord without its bass must not sound anything
        // below a bass on the low strings: C/E from C (x32010) is played x x 2 0 1 0.
        if (withoutBass && bassString >= 4)
            for (int s = 6; s > bassString; --s)
                shape.Frets[s] = -1;
        shape.Frets[bassString] = qint16(shape.Frets[bassString] | kBassBit);
    }
    return shape;
}

GuitarShape NotFoundShapeOf(const ChordSymbol& chord, const QString& notation)
{
    GuitarShape shape;
    shape.Name = ChordToText(chord, notation) + QStringLiteral(" (not found)");
    shape.ShowFretNumbers = false;
    return shape;
}

// The lowest offset 0..3 above base b at which string s sounds the pitch class, or -1.
int OffsetFor(int s, int b, int pitchClass)
{
    for (int off = 0; off <= 3; ++off)
        if (PitchClass(kOpenStrings[s] + b + off) == pitchClass)
            return off;
    return -1;
}

int FrettedCount(const std::array<qint16, 7>& frets)
{
    int n = 0;
    for (int s = 1; s <= 6; ++s)
        if (frets[s] >= 0 && (frets[s] & 15) != 0)
            ++n;
    return n;
}

// One try at base fret b with the bass already placed; false when the position fails.
bool TryPosition(const ChordSymbol& chord, const QList<int>& intervals,
                 int b, std::array<qint16, 7>& frets)
{
    QList<int> uses(intervals.size(), 0);
    for (int s = 1; s <= 6; ++s) {
        if (frets[s] != -1)
            continue;
        int takenK = -1, takenOff = 0;
        for (int k = int(intervals.size()) - 1; k >= 0; --k) {
            const int off = OffsetFor(s, b, PitchClass(chord.Tone + intervals[k]));
            if (off < 0)
                continue;
            const bool better = takenK < 0 || uses[k] < uses[takenK] ||
                                (s <= 2 && uses[k] == uses[takenK] && takenOff > 0 && off == 0);
            if (better) {
                takenK = k;
                takenOff = off;
            }
        }
        if (takenK >= 0) {
            frets[s] = qint16(takenOff);
            ++uses[takenK];
        } else if (s <= 3) {
            return false;
        }
    }
    const int limit = b > 0 ? 3 : 4;
    for (int s : {6, 5}) {
        if (FrettedCount(frets) <= limit)
            break;
        if (frets[s] >= 0 && (frets[s] & 15) != 0 && !(frets[s] & kBassBit))
            frets[s] = -1;
    }
    return FrettedCount(frets) <= limit;
}

} // namespace

GuitarShape NotFoundShape(const ChordSymbol& chord, const QString& notation)
{
    return NotFoundShapeOf(chord, notation);
}

QList<int> ChordIntervals(const ChordType& type)
{
    return IntervalsOf(type);
}

const ChordType* FindChordKind(const ChordTypeTable& types, const ChordSymbol& chord)
{
    return FindChordType(types, KindOrMajor(chord));
}


QString SourceName(DiagramSource source)
{
    switch (source) {
    case DiagramSource::Song: return QStringLiteral("song");
    case DiagramSource::Dictionary: return QStringLiteral("dictionary");
    case DiagramSource::Computed: return QStringLiteral("computed");
    case DiagramSource::Piano: return QStringLiteral("piano");
    case DiagramSource::NotFound: break;
    }
    return QStringLiteral("notfound");
}

const ChordType* FindChordType(const ChordTypeTable& types, const QString& name)
{
    for (const ChordType& m : types.Modes) {
        if (m.Name == name)
            return &m;
        for (const QString& synonym : m.Synonyms())
            if (synonym == name)
                return &m;
    }
    return nullptr;
}

std::optional<GuitarShape> FindGuitarShape(const ChordSymbol& chord, const ChordType& type,
                                           const QString& notation)
{
    if (!chord.IsValid())
        return std::nullopt;
    const QList<int> intervals = IntervalsOf(type);
    int b = 0;
    while (b <= 14) {
        std::array<qint16, 7> frets{0, -1, -1, -1, -1, -1, -1};
        int bassString = 0, bassOff = 0;
        // The base moves up until the bass is reachable on one of the three low strings.
        for (;; ++b) {
            for (int s = 6; s >= 4 && !bassString; --s) {
                const int off = OffsetFor(s, b, chord.Bass);
                if (off >= 0) {
                    bassString = s;
                    bassOff = off;
                }
            }
            if (bassString)
                break;
        }
        frets[bassString] = qint16(bassOff | kBassBit);
        if (TryPosition(chord, intervals, b, frets)) {
            GuitarShape shape;
            shape.Name = ChordToText(chord, notation);
            shape.BaseFret = qint16(b);
            shape.Barre = b > 0;
            shape.Frets = frets;
            return shape;
        }
        ++b;
    }
    return std::nullopt;
}

QList<qint16> ShapeNotes(const GuitarShape& shape)
{
    QList<qint16> notes;
    for (int s = 6; s >= 1; --s)
        if (shape.Frets[s] >= 0)
            notes.append(qint16(kOpenStrings[s] + (shape.Frets[s] & 15) + shape.BaseFret));
    return notes;
}

DiagramDecision DecideDiagram(const FingeringTables& tables, const ChordSymbol& chord,
                              const QList<ChordDef>& songDefs)
{
    DiagramDecision d;
    if (tables.Piano) {
        d.Source = DiagramSource::Piano;
        if (const ChordType* type = FindChordKind(tables.Types, chord); type && chord.IsValid())
            d.Notes = PianoVoicing(chord, *type);
        return d;
    }
    if (!chord.IsValid()) {
        d.Shape = NotFoundShape(chord, tables.Notation);
        return d;
    }
    const QString name = ChordToText(chord, QStringLiteral("C"));
    const bool slash = chord.Bass != chord.Tone;
    ChordSymbol rootOnly = chord;
    rootOnly.Bass = chord.Tone;
    rootOnly.BassSharp = chord.ToneSharp;
    const QString rootName = ChordToText(rootOnly, QStringLiteral("C"));

    const ChordDef* def = nullptr;
    bool withoutBass = false;
    const QList<ChordDef>& globalDefs = tables.Dictionary;
    if ((def = FindDef(songDefs, name))) {
        d.Source = DiagramSource::Song;
    } else if (slash && (def = FindDef(songDefs, rootName))) {
        d.Source = DiagramSource::Song;
        withoutBass = true;
    } else if ((def = FindDef(globalDefs, name))) {
        d.Source = DiagramSource::Dictionary;
    } else if (slash && (def = FindDefSoundingBass(globalDefs, rootName, chord.Bass))) {
        d.Source = DiagramSource::Dictionary;
        withoutBass = true;
    }
    if (def) {
        d.Shape = ShapeFromDef(*def, chord, withoutBass, tables.Notation);
        d.Notes = ShapeNotes(d.Shape);
        return d;
    }
    if (const ChordType* type = FindChordKind(tables.Types, chord)) {
        if (auto shape = FindGuitarShape(chord, *type, tables.Notation)) {
            d.Source = DiagramSource::Computed;
            d.Shape = *shape;
            d.Notes = ShapeNotes(d.Shape);
            return d;
        }
    }
    // No fingering anywhere: the grid still shows the chord's name.
    d.Source = DiagramSource::NotFound;
    d.Shape = NotFoundShape(chord, tables.Notation);
    return d;
}

// The keys marked on the keyboard: the bass, then the chord's tones upward from it.
QList<qint16> PianoVoicing(const ChordSymbol& chord, const ChordType& type)
{
    const int bassPitch = PitchClass(chord.Bass) + 12;
    QList<qint16> notes;
    if (chord.Bass != chord.Tone)
        notes.append(qint16(bassPitch));
    const int root = bassPitch + PitchClass(chord.Tone - chord.Bass);
    for (int interval : IntervalsOf(type)) {
        int pitch = root + interval;
        while (!notes.isEmpty() && pitch < notes.last())
            pitch += 12;
        notes.append(qint16(pitch));
    }
    return notes;
}

