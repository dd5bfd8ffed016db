#include "theory/Fingering.h"

#include "theory/ChordType.h"
#include "theory/Instrument.h"

#include <QHash>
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

// What a definition's name says, read once: a dictionary of hundreds of names is searched
// for every chord it does not hold under the name asked for.
struct NamedChord {
    bool Valid = false;
    int Tone = 0, Bass = 0;
    QString Kind;
};

NamedChord ChordNamed(const QString& name)
{
    thread_local QHash<QString, NamedChord> known;
    const auto it = known.constFind(name);
    if (it != known.cend())
        return *it;
    if (known.size() >= 16384)
        known.clear();
    const ChordSymbol c = ParseChord(name);
    const NamedChord named{c.IsValid(), c.Tone, c.Bass, c.Kind};
    known.insert(name, named);
    return named;
}

bool NamesChord(const QString& name, const ChordSymbol& wanted)
{
    const NamedChord c = ChordNamed(name);
    return c.Valid && c.Tone == wanted.Tone && c.Bass == wanted.Bass && c.Kind == wanted.Kind;
}

// Which of several definitions of one name counts: in a song a later line overrides an
// earlier one; the dictionary lists a chord's common shape first and rarer ones after it.
enum class Pick { Last, First };

// The definition named exactly so; else one that names the same chord in the other
// spelling (Db for C#, A#m/C# for Bbm/Db): the dictionary holds one spelling per root.
const ChordDef* FindDef(const QList<ChordDef>& defs, const QString& name, Pick pick)
{
    const auto find = [&](const auto& matches) -> const ChordDef* {
        if (pick == Pick::Last) {
            for (auto d = defs.crbegin(); d != defs.crend(); ++d)
                if (matches(*d))
                    return &*d;
        } else {
            for (const ChordDef& d : defs)
                if (matches(d))
                    return &d;
        }
        return nullptr;
    };
    if (const ChordDef* exact = find([&](const ChordDef& d) { return d.Name == name; }))
        return exact;
    const ChordSymbol wanted = ParseChord(name);
    if (!wanted.IsValid())
        return nullptr;
    return find([&](const ChordDef& d) { return NamesChord(d.Name, wanted); });
}

// String s's open pitch: the tuning's, or the guitar's when none is given.
int OpenPitch(const QList<qint16>& open, int s)
{
    return open.isEmpty() ? kOpenStrings[std::clamp(s, 1, 6)] : open.value(s - 1);
}

// An open string sounds its open pitch wherever the diagram starts.
int DefPitch(const ChordDef& def, int string, const QList<qint16>& open = {})
{
    const int f = def.Frets[string];
    return OpenPitch(open, string) + (f == 0 ? 0 : f + std::max<int>(def.BaseFret, 0));
}

// The pitch classes that name a chord's type: the third, else the tone standing for it
// (sus2, sus4), else the fifth of a power chord. Empty when the type has none of them.
QList<int> ThirdsOf(const QList<int>& intervals)
{
    for (const QList<int>& wanted : {QList<int>{3, 4}, QList<int>{2, 5}, QList<int>{7}}) {
        QList<int> out;
        for (int i : intervals)
            if (wanted.contains(i))
                out.append(i);
        if (!out.isEmpty())
            return out;
    }
    return {};
}

// Whether the pitches sound the chord's root and the tone that names its type.
bool SoundsRootAndThird(const ChordSymbol& chord, const QList<int>& intervals, const QList<int>& pitches)
{
    bool root = false, third = false;
    const QList<int> thirds = ThirdsOf(intervals);
    for (int p : pitches) {
        const int rel = PitchClass(p - chord.Tone);
        root = root || rel == 0;
        for (int t : thirds)
            third = third || rel == t;
    }
    return root && (third || thirds.isEmpty());
}

QList<int> DefPitches(const ChordDef& def)
{
    QList<int> out;
    for (int s = 6; s >= 1; --s)
        if (def.Frets[s] >= 0)
            out.append(DefPitch(def, s));
    return out;
}

// Frets that fit four fret spaces: a fingering reaching past the fourth space moves its base
// up to its lowest fretted note (open strings stay open).
ChordDef FitGrid(ChordDef def)
{
    def.BaseFret = std::max<qint16>(def.BaseFret, 0);
    int low = 99, high = 0;
    for (int s = 1; s <= def.Strings; ++s)
        if (def.Frets[s] > 0) {
            low = std::min<int>(low, def.Frets[s]);
            high = std::max<int>(high, def.Frets[s]);
        }
    if (high > 4 && high - low < 4) {
        const int shift = low - 1;
        def.BaseFret = qint16(def.BaseFret + shift);
        for (int s = 1; s <= def.Strings; ++s)
            if (def.Frets[s] > 0)
                def.Frets[s] = qint16(def.Frets[s] - shift);
    }
    return def;
}

// A fingering of the chord without its bass, made to sound the bass lowest: the bass added
// on a free string below the shape (A7 x02020 gives A7/E 002020), else the strings below a
// low string that sounds the bass muted. Taken only when the root and the third still sound.
std::optional<ChordDef> WithBassBelow(const ChordDef& plain, const ChordSymbol& chord, const QList<int>& intervals)
{
    int lowest = 0, low = 99, high = 0;
    for (int s = 1; s <= 6; ++s)
        if (plain.Frets[s] >= 0) {
            lowest = s;
            if (plain.Frets[s] > 0) {
                low = std::min<int>(low, plain.Frets[s]);
                high = std::max<int>(high, plain.Frets[s]);
            }
        }
    if (!lowest)
        return std::nullopt;
    const int base = std::max<int>(plain.BaseFret, 0);
    for (int s = lowest + 1; s <= 6; ++s) {
        for (int f = 0; f <= 15; ++f) {
            const bool inReach = f == 0 || (std::max(high, f) - std::min(low, f) < 4);
            if (!inReach || PitchClass(kOpenStrings[s] + (f ? f + base : 0)) != chord.Bass)
                continue;
            ChordDef def = plain;
            def.Frets[s] = qint16(f);
            for (int m = s + 1; m <= 6; ++m)
                def.Frets[m] = -1;
            for (int m = lowest + 1; m < s; ++m)
                def.Frets[m] = -1;
            return def;
        }
    }
    for (int s = std::min(lowest, 6); s >= 4; --s) {
        if (plain.Frets[s] < 0 || PitchClass(DefPitch(plain, s)) != chord.Bass)
            continue;
        ChordDef def = plain;
        for (int m = s + 1; m <= 6; ++m)
            def.Frets[m] = -1;
        if (SoundsRootAndThird(chord, intervals, DefPitches(def)))
            return def;
        return std::nullopt;
    }
    return std::nullopt;
}

bool SameChord(const ChordDef& d, const ChordSymbol& wanted, const QString& name)
{
    return d.Name == name || NamesChord(d.Name, wanted);
}

// The first fingering of the chord without its bass that can sound the bass lowest.
std::optional<ChordDef> FindDefWithBass(const QList<ChordDef>& defs, const QString& rootName, const ChordSymbol& chord,
                                        const QList<int>& intervals)
{
    const ChordSymbol wanted = ParseChord(rootName);
    for (const ChordDef& d : defs)
        if (SameChord(d, wanted, rootName))
            if (auto def = WithBassBelow(FitGrid(d), chord, intervals))
                return def;
    return std::nullopt;
}

GuitarShape ShapeFromDef(const ChordDef& source, const ChordSymbol& chord, const QString& notation,
                         const QList<qint16>& open = {})
{
    const ChordDef def = FitGrid(source);
    GuitarShape shape;
    shape.Name = ChordToText(chord, notation);
    shape.BaseFret = def.BaseFret;
    shape.Barre = false;
    shape.Strings = def.Strings;
    shape.Open = open;
    // The bass is the string that sounds the lowest pitch of the bass's name: on a re-entrant
    // tuning that need not be the lowest string.
    int bassString = 0, bassPitch = 1 << 20;
    for (int s = def.Strings; s >= 1; --s) {
        shape.Frets[s] = def.Frets[s] < 0 ? -1 : std::min<qint16>(def.Frets[s], 15);
        if (def.Frets[s] >= 0 && PitchClass(DefPitch(def, s, open)) == chord.Bass &&
            DefPitch(def, s, open) < bassPitch) {
            bassString = s;
            bassPitch = DefPitch(def, s, open);
        }
    }
    if (bassString)
        shape.Frets[bassString] = qint16(shape.Frets[bassString] | kBassBit);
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

int FrettedCount(const StringFrets& frets)
{
    int n = 0;
    for (int s = 1; s <= 6; ++s)
        if (frets[s] >= 0 && (frets[s] & 15) != 0)
            ++n;
    return n;
}

// One try at base fret b with the bass already placed on the lowest played string; false
// when the position fails or leaves out the root or the third.
bool TryPosition(const ChordSymbol& chord, const QList<int>& intervals, int b, int bassString, StringFrets& frets)
{
    QList<int> uses(intervals.size(), 0);
    for (int s = 1; s < bassString; ++s) {
        if (frets[s] != -1)
            continue;
        int takenK = -1, takenOff = 0;
        for (int k = int(intervals.size()) - 1; k >= 0; --k) {
            const int off = OffsetFor(s, b, PitchClass(chord.Tone + intervals[k]));
            if (off < 0)
                continue;
            const bool better =
                takenK < 0 || uses[k] < uses[takenK] || (s <= 2 && uses[k] == uses[takenK] && takenOff > 0 && off == 0);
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
    if (FrettedCount(frets) > limit)
        return false;
    QList<int> pitches;
    for (int s = 6; s >= 1; --s)
        if (frets[s] >= 0)
            pitches.append(kOpenStrings[s] + b + (frets[s] & 15));
    return SoundsRootAndThird(chord, intervals, pitches);
}

// The best fingering at base b when the first choice leaves out the root or the third: the
// bass on one of the three low strings, every string above it playing a chord tone up to the
// top strings, which may be left out. Most tones, then most strings, then fewest fingers.
std::optional<StringFrets> SearchPosition(const ChordSymbol& chord, const QList<int>& intervals, int b)
{
    QList<int> tones;
    for (int i : intervals)
        tones.append(PitchClass(chord.Tone + i));
    const int limit = b > 0 ? 3 : 4;
    std::optional<StringFrets> best;
    int bestScore = -1;
    for (int bassString = 6; bassString >= 4; --bassString) {
        const int bassOff = OffsetFor(bassString, b, chord.Bass);
        if (bassOff < 0)
            continue;
        // Offsets tried on each string above the bass; the odometer walks all of them.
        std::array<QList<int>, kMaxStrings + 1> options;
        for (int s = 1; s < bassString; ++s)
            for (int off = 0; off <= 3; ++off)
                if (tones.contains(PitchClass(kOpenStrings[s] + b + off)))
                    options[s].append(off);
        for (int top = 1; top <= 3; ++top) { // strings below top all play
            bool possible = true;
            for (int s = top; s < bassString; ++s)
                possible = possible && !options[s].isEmpty();
            if (!possible)
                continue;
            std::array<int, kMaxStrings + 1> pick{};
            for (;;) {
                StringFrets frets{0, -1, -1, -1, -1, -1, -1, -1, -1};
                frets[bassString] = qint16(bassOff | kBassBit);
                QList<int> pitches{kOpenStrings[bassString] + b + bassOff};
                for (int s = top; s < bassString; ++s) {
                    frets[s] = qint16(options[s][pick[s]]);
                    pitches.append(kOpenStrings[s] + b + frets[s]);
                }
                if (FrettedCount(frets) <= limit && SoundsRootAndThird(chord, intervals, pitches)) {
                    QList<int> covered;
                    for (int pitch : pitches)
                        if (!covered.contains(PitchClass(pitch)))
                            covered.append(PitchClass(pitch));
                    const int score = int(covered.size()) * 100 + int(pitches.size()) * 10 + (9 - FrettedCount(frets));
                    if (score > bestScore) {
                        bestScore = score;
                        best = frets;
                    }
                }
                int s = top;
                while (s < bassString && ++pick[s] == int(options[s].size()))
                    pick[s++] = 0;
                if (s == bassString)
                    break;
            }
        }
    }
    return best;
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
    const QString kind = KindOrMajor(chord);
    if (const ChordType* type = FindChordType(types, kind))
        return type;
    // "mi" for minor, as Central European sheets write it (Ami, Emi7): read as "m" when the
    // table does not know the spelling itself. "min" and "mix" are words of their own.
    if (kind.startsWith(QLatin1String("mi")) && !kind.startsWith(QLatin1String("min")) &&
        !kind.startsWith(QLatin1String("mix")))
        return FindChordType(types, QLatin1Char('m') + kind.mid(2));
    return nullptr;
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

namespace {

// How many of the tones the chord needs (root, third, seventh, extension) the notes leave out.
int NeededLeftOut(const ChordSymbol& chord, const QList<int>& intervals, const QList<qint16>& notes)
{
    QList<int> sounding;
    for (qint16 n : notes)
        sounding << PitchClass(n - chord.Tone);
    int missing = 0;
    for (const QList<int>& group : NeededChordTones(intervals, 6))
        missing += std::none_of(group.cbegin(), group.cend(), [&](int i) { return sounding.contains(PitchClass(i)); });
    return missing;
}

// The first rules fill the strings from the top with the tones least used so far, and may leave
// out the seventh or the extension of an extended chord for its fifth or ninth (Cm11 as
// x 3 1 0 3 1, no B flat). Such a chord gets the shape the other instruments' rules find on the
// guitar, which keep the root, the third, the seventh and the extension and drop the fifth first.
GuitarShape KeepingNeededTones(const GuitarShape& shape, const ChordSymbol& chord, const ChordType& type,
                               const QString& notation)
{
    const QList<int> intervals = IntervalsOf(type);
    if (intervals.size() > 6) // a scale, not a chord to voice
        return shape;
    const int missing = NeededLeftOut(chord, intervals, ShapeNotes(shape));
    if (missing == 0)
        return shape;
    static const Instrument guitar = *FindInstrument(QStringLiteral("guitar"));
    const std::optional<ChordDef> other = FindFrettedFingering(guitar, chord, type);
    if (!other)
        return shape;
    const GuitarShape voiced = ShapeFromDef(*other, chord, notation);
    return NeededLeftOut(chord, intervals, ShapeNotes(voiced)) < missing ? voiced : shape;
}

} // namespace

std::optional<GuitarShape> FindGuitarShape(const ChordSymbol& chord, const ChordType& type, const QString& notation)
{
    if (!chord.IsValid())
        return std::nullopt;
    const QList<int> intervals = IntervalsOf(type);
    int b = 0;
    while (b <= 14) {
        StringFrets frets{0, -1, -1, -1, -1, -1, -1, -1, -1};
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
        bool found = TryPosition(chord, intervals, b, bassString, frets);
        if (!found)
            if (auto searched = SearchPosition(chord, intervals, b)) {
                frets = *searched;
                found = true;
            }
        if (found) {
            GuitarShape shape;
            shape.Name = ChordToText(chord, notation);
            shape.BaseFret = qint16(b);
            shape.Barre = b > 0;
            shape.Frets = frets;
            return KeepingNeededTones(shape, chord, type, notation);
        }
        ++b;
    }
    return std::nullopt;
}

QList<qint16> ShapeNotes(const GuitarShape& shape)
{
    QList<qint16> notes;
    for (int s = shape.Strings; s >= 1; --s)
        if (shape.Frets[s] >= 0) {
            // Offset 0 of a computed barre shape is the barre's fret; elsewhere 0 is open.
            const int f = shape.Frets[s] & 15;
            const int pitch = OpenPitch(shape.Open, s) + (f == 0 && !shape.Barre ? 0 : f + shape.BaseFret);
            notes.append(qint16(pitch));
        }
    return notes;
}

namespace {

// Copies of copies stop here: "A copy B" with "B copy A" is no fingering at all.
constexpr int kMaxCopyDepth = 4;

DiagramDecision DecideDiagramAt(const FingeringTables& tables, const ChordSymbol& chord,
                                const QList<ChordDef>& songDefs, int depth);

// A song's definition that copies another chord: that chord's diagram under this one's name.
// A copy of itself (a definition without frets) is found as if undefined.
DiagramDecision CopiedDiagram(const FingeringTables& tables, const ChordSymbol& chord, const ChordDef& def,
                              const QList<ChordDef>& songDefs, int depth)
{
    const bool self = def.CopyOf == def.Name;
    DiagramDecision d =
        DecideDiagramAt(tables, ParseChord(def.CopyOf), self ? QList<ChordDef>() : songDefs, self ? depth : depth + 1);
    if (!self && d.Source == DiagramSource::Dictionary)
        d.Source = DiagramSource::Song;
    d.Shape.Name = ChordToText(chord, tables.Notation);
    return d;
}

// Another instrument's diagram: the song's fingerings for it, then its dictionary, else one
// computed from its tuning.
DiagramDecision DecideFretted(const FingeringTables& tables, const ChordSymbol& chord, int depth)
{
    const Instrument& instrument = *tables.Fretted;
    DiagramDecision d;
    QList<ChordDef> songDefs;
    for (const ChordDef& def : tables.InstrumentDefs)
        if (def.Instrument == instrument.Name && def.Strings == instrument.Strings())
            songDefs << def;
    // The instrument's dictionary is read with its count of strings.
    static const QList<ChordDef> none;
    const QList<ChordDef>& dictionary = tables.InstrumentDictionary ? *tables.InstrumentDictionary : none;
    const QString name = ChordToText(chord, QStringLiteral("C"));
    const ChordDef* def = FindDef(songDefs, name, Pick::Last);
    if (def && !def->CopyOf.isEmpty() && def->CopyOf != def->Name && depth < kMaxCopyDepth) {
        DiagramDecision copied = DecideFretted(tables, ParseChord(def->CopyOf), depth + 1);
        copied.Shape.Name = ChordToText(chord, tables.Notation);
        return copied;
    }
    if (def && def->CopyOf.isEmpty()) {
        d.Source = DiagramSource::Song;
    } else if ((def = FindDef(dictionary, name, Pick::First))) {
        d.Source = DiagramSource::Dictionary;
    }
    std::optional<ChordDef> found = def ? std::optional<ChordDef>(*def) : std::nullopt;
    if (!found) {
        if (const ChordType* type = FindChordKind(tables.Types, chord)) {
            found = FindFrettedFingering(instrument, chord, *type);
            d.Source = DiagramSource::Computed;
        }
    }
    if (!found) {
        d.Source = DiagramSource::NotFound;
        d.Shape = NotFoundShape(chord, tables.Notation);
        d.Shape.Strings = qint8(instrument.Strings());
        d.Shape.Open = instrument.Open;
        return d;
    }
    d.Shape = ShapeFromDef(*found, chord, tables.Notation, instrument.Open);
    d.Notes = ShapeNotes(d.Shape);
    return d;
}

DiagramDecision DecideDiagramAt(const FingeringTables& tables, const ChordSymbol& chord,
                                const QList<ChordDef>& songDefs, int depth)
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
        if (tables.Fretted && !tables.Fretted->StandardGuitar()) {
            d.Shape.Strings = qint8(tables.Fretted->Strings());
            d.Shape.Open = tables.Fretted->Open;
        }
        return d;
    }
    if (tables.Fretted && !tables.Fretted->StandardGuitar())
        return DecideFretted(tables, chord, depth);
    const ChordType* type = FindChordKind(tables.Types, chord);
    const QList<int> intervals = type ? IntervalsOf(*type) : QList<int>{0, 4, 7};
    const bool slash = chord.Bass != chord.Tone;
    // The chord as written, then under its type's main name (Dmin and D- are looked up as Dm).
    QList<ChordSymbol> spellings{chord};
    if (type && type->Name != KindOrMajor(chord)) {
        ChordSymbol main = chord;
        main.Kind = type->Name == QLatin1String("maj") ? QString() : type->Name;
        spellings.append(main);
    }
    auto nameOf = [](ChordSymbol c, bool withBass) {
        if (!withBass) {
            c.Bass = c.Tone;
            c.BassSharp = c.ToneSharp;
        }
        return ChordToText(c, QStringLiteral("C"));
    };
    auto exact = [&](const QList<ChordDef>& defs, Pick pick) -> std::optional<ChordDef> {
        for (const ChordSymbol& c : spellings)
            if (const ChordDef* def = FindDef(defs, nameOf(c, true), pick))
                return *def;
        return std::nullopt;
    };
    auto withBass = [&](const QList<ChordDef>& defs) -> std::optional<ChordDef> {
        if (!slash)
            return std::nullopt;
        for (const ChordSymbol& c : spellings)
            if (auto def = FindDefWithBass(defs, nameOf(c, false), chord, intervals))
                return def;
        return std::nullopt;
    };

    std::optional<ChordDef> def;
    if ((def = exact(songDefs, Pick::Last)) || (def = withBass(songDefs))) {
        if (!def->CopyOf.isEmpty())
            return CopiedDiagram(tables, chord, *def, depth < kMaxCopyDepth ? songDefs : QList<ChordDef>(), depth);
        d.Source = DiagramSource::Song;
    } else if ((def = exact(tables.Dictionary, Pick::First)) || (def = withBass(tables.Dictionary)))
        d.Source = DiagramSource::Dictionary;
    if (def) {
        d.Shape = ShapeFromDef(*def, chord, tables.Notation);
        d.Notes = ShapeNotes(d.Shape);
        return d;
    }
    if (type) {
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

} // namespace

DiagramDecision DecideDiagram(const FingeringTables& tables, const ChordSymbol& chord, const QList<ChordDef>& songDefs)
{
    return DecideDiagramAt(tables, chord, songDefs, 0);
}

bool DiagramHidden(const QList<ChordDef>& songDefs, const ChordSymbol& chord)
{
    const ChordDef* def = FindDef(songDefs, ChordToText(chord, QStringLiteral("C")), Pick::Last);
    return def && def->Hidden;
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
