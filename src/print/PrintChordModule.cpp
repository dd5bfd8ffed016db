/*
 * Decides and draws chord diagrams for guitar and piano. For guitar, DecideDiagram looks for a
 * fingering first in the song's definitions, then in the global dictionary, and otherwise takes
 * one computed by FindGuitarShape. That search raises a base fret until a low string reaches the
 * bass, then fills the other strings from the chord type's intervals. When nothing is found, a
 * not-found shape still shows the chord's name. Piano diagrams mark a voicing built upward from
 * the bass. The drawing entry points draw at the surface's current position and record the sounded
 * notes and whether they were computed in the Program's DiagramNotes and DiagramComputed.
 */
#include "print/PrintChordModule.h"

#include "platform/Surface.h"
#include "print/FontScale.h"
#include "base/Numbers.h"
#include "app/Program.h"
#include "theory/ChordType.h"
#include "song/Song.h"

#include <algorithm>
#include <cmath>

namespace PrintChordModule {

namespace {

const QString kDiagramFont = QStringLiteral("Arial");

// Only the first eight intervals are read and negative ones are skipped; the rest keep the type's
// order.
QList<int> Intervals(const ChordType& type)
{
    QList<int> out;
    for (int k = 0; k < type.IntervalCount() && k < 8; ++k)
        if (type.Interval(k) >= 0)
            out.append(type.Interval(k));
    return out;
}

// Adding 12 before the second modulo keeps negative pitches within 0..11, so -1 gives 11.
int PitchClass(int pitch)
{
    return ((pitch % 12) + 12) % 12;
}

bool IsBlackKey(int pitch)
{
    switch (PitchClass(pitch)) {
    case 1: case 3: case 6: case 8: case 10: return true;
    default: return false;
    }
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
    // The second pass compares the parsed tone, bass and kind, so two spellings that parse to the
    // same values match; a name that does not parse matches nothing beyond the exact pass.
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

// A negative base fret counts as 0. For example, open string 40, fret 2 and base 0 give 42.
int DefPitch(const Program& p, const ChordDef& def, int string)
{
    return p.OpenStrings[string] + def.Frets[string] + std::max<int>(def.BaseFret, 0);
}

// A fingering of the chord without its bass, taken only when string 6, 5 or 4 sounds the bass.
const ChordDef* FindDefSoundingBass(const Program& p, const QList<ChordDef>& defs,
                                    const QString& name, int bass)
{
    // An exact name and a respelling are accepted in one pass. A definition that sounds the bass
    // on none of strings 6, 5 or 4 is passed over, and the search goes on to later definitions.
    const ChordSymbol wanted = ParseChord(name);
    for (const ChordDef& d : defs) {
        const ChordSymbol c = ParseChord(d.Name);
        if (d.Name != name && !(c.IsValid() && c.Tone == wanted.Tone && c.Bass == wanted.Bass &&
                                c.Kind == wanted.Kind))
            continue;
        for (int s = 6; s >= 4; --s)
            if (d.Frets[s] >= 0 && PitchClass(DefPitch(p, d, s)) == bass)
                return &d;
    }
    return nullptr;
}

GuitarShape ShapeFromDef(const Program& p, const ChordDef& def, const ChordSymbol& chord,
                         bool withoutBass)
{
    GuitarShape shape;
    shape.Name = ChordToText(chord, p.ChordNotation);
    shape.BaseFret = std::max<qint16>(def.BaseFret, 0);
    shape.Barre = false;
    int bassString = 0;
    for (int s = 6; s >= 1; --s) {
        // Frets are capped at 15 so that they stay within the low four bits read back with & 15,
        // and a muted string stays -1. The first string from 6 down that sounds the bass's pitch
        // class becomes the bass string.
        shape.Frets[s] = def.Frets[s] < 0 ? -1 : std::min<qint16>(def.Frets[s], 15);
        if (!bassString && def.Frets[s] >= 0 && PitchClass(DefPitch(p, def, s)) == chord.Bass)
            bassString = s;
    }
    if (bassString) {
        // A fingering borrowed from the chord without its bass must not sound anything
        // below a bass on the low strings: C/E from C (x32010) is played x x 2 0 1 0.
        if (withoutBass && bassString >= 4)
            for (int s = 6; s > bassString; --s)
                shape.Frets[s] = -1;
        // The bass flag rides on the fret value; DrawGuitarDiagram draws that string's dot hollow.
        shape.Frets[bassString] = qint16(shape.Frets[bassString] | kBassBit);
    }
    return shape;
}

GuitarShape NotFoundShape(const Program& p, const ChordSymbol& chord)
{
    GuitarShape shape;
    // Frets keep GuitarShape's defaults, and fret numbers are hidden because there is no position
    // to number.
    shape.Name = ChordToText(chord, p.ChordNotation) + QStringLiteral(" (not found)");
    shape.ShowFretNumbers = false;
    return shape;
}

// The lowest offset 0..3 above base b at which string s sounds the pitch class, or -1.
int OffsetFor(const Program& p, int s, int b, int pitchClass)
{
    for (int off = 0; off <= 3; ++off)
        if (PitchClass(p.OpenStrings[s] + b + off) == pitchClass)
            return off;
    return -1;
}

// Only strings pressed down count: open strings (offset 0) and muted ones do not, and the bass
// flag is masked off by & 15.
int FrettedCount(const std::array<qint16, 7>& frets)
{
    int n = 0;
    for (int s = 1; s <= 6; ++s)
        if (frets[s] >= 0 && (frets[s] & 15) != 0)
            ++n;
    return n;
}

// One try at base fret b with the bass already placed; false when the position fails.
bool TryPosition(const Program& p, const ChordSymbol& chord, const QList<int>& intervals,
                 int b, std::array<qint16, 7>& frets)
{
    // uses counts how many strings each interval has taken, so each free string prefers the tone
    // that is sounded least so far.
    QList<int> uses(intervals.size(), 0);
    for (int s = 1; s <= 6; ++s) {
        if (frets[s] != -1)
            continue;
        int takenK = -1, takenOff = 0;
        // Intervals are tried from the last down, and a later one replaces the one taken only when
        // it is used less. On strings 1 and 2 it also replaces it when used equally and playable
        // open where the taken one needed a fret.
        for (int k = int(intervals.size()) - 1; k >= 0; --k) {
            const int off = OffsetFor(p, s, b, PitchClass(chord.Tone + intervals[k]));
            if (off < 0)
                continue;
            const bool better = takenK < 0 || uses[k] < uses[takenK] ||
                                (s <= 2 && uses[k] == uses[takenK] && takenOff > 0 && off == 0);
            if (better) {
                takenK = k;
                takenOff = off;
            }
        }
        // A string from 4 to 6 that reaches no tone stays muted, but strings 1 to 3 must each
        // sound a tone or the position fails.
        if (takenK >= 0) {
            frets[s] = qint16(takenOff);
            ++uses[takenK];
        } else if (s <= 3) {
            return false;
        }
    }
    // At most four strings may be fretted at the nut and three above it. Extra fretted notes are
    // muted on string 6 and then on string 5, never on the bass string, and the position fails if
    // too many remain.
    const int limit = b > 0 ? 3 : 4;
    for (int s : {6, 5}) {
        if (FrettedCount(frets) <= limit)
            break;
        if (frets[s] >= 0 && (frets[s] & 15) != 0 && !(frets[s] & kBassBit))
            frets[s] = -1;
    }
    return FrettedCount(frets) <= limit;
}

// The keys marked on the keyboard: the bass, then the chord's tones upward from it.
QList<qint16> PianoVoicing(const ChordSymbol& chord, const ChordType& type)
{
    // The bass sits in 12..23 and the root at or above it; each interval is raised by octaves
    // until it is not below the last note, so the list rises. For example, Tone 0, Bass 4 and
    // intervals 0, 4, 7 give 16, 24, 28, 31.
    const int bassPitch = PitchClass(chord.Bass) + 12;
    QList<qint16> notes;
    if (chord.Bass != chord.Tone)
        notes.append(qint16(bassPitch));
    const int root = bassPitch + PitchClass(chord.Tone - chord.Bass);
    for (int interval : Intervals(type)) {
        int pitch = root + interval;
        while (!notes.isEmpty() && pitch < notes.last())
            pitch += 12;
        notes.append(qint16(pitch));
    }
    return notes;
}

void SetDiagramFont(const Program& p, Surface& s, double size)
{
    // Bold and italic are cleared so that a style left by earlier text does not carry into the
    // diagram.
    s.SetFontName(kDiagramFont);
    s.SetFontSize(ScaledFontSize(p, size));
    s.SetFontBold(false);
    s.SetFontItalic(false);
}

// The name font, smaller when a long name ("Esus2/C# (not found)") would run into the
// next diagram's name.
void SetNameFont(const Program& p, Surface& s, const QString& name)
{
    SetDiagramFont(p, s, p.Diagram.NameFontSize);
    // Room is 1.2 cell widths less 100 units, and a wider name shrinks in proportion, rounded down
    // and never below 1 point. For example, with a cell 1050 wide the room is 1160, so a name 2320
    // wide at 8 points drops to 4 points.
    const double room = 1.2 * p.Diagram.CellWidth - 100;
    const double width = s.TextWidth(name);
    if (width > room && width > 0) {
        const double size = std::max(1.0, std::floor(s.FontSize() * room / width));
        s.SetFontSize(size);
    }
}

} // namespace

QString SourceName(DiagramSource source)
{
    // NotFound, and any value outside the listed ones, falls through to "notfound".
    switch (source) {
    case DiagramSource::Song: return QStringLiteral("song");
    case DiagramSource::Dictionary: return QStringLiteral("dictionary");
    case DiagramSource::Computed: return QStringLiteral("computed");
    case DiagramSource::Piano: return QStringLiteral("piano");
    case DiagramSource::NotFound: break;
    }
    return QStringLiteral("notfound");
}

void SetDiagramSize(Program& p, int index)
{
    // An index outside 0..2 uses the middle factor, index 1. With a factor of 1 the grid is 800 by
    // 450 and a cell is 1050 by 850. For piano the grid width is rounded and then widened by half,
    // giving 1200.
    if (index < 0 || index > 2)
        index = 1;
    const double k = p.ChordSizeFactors[index];
    DiagramSizes& d = p.Diagram;
    double gridWidth = 800 * k;
    if (p.Instrument == QLatin1String("Piano"))
        gridWidth = RoundToInt16(gridWidth) * 1.5;
    d.GridWidth = RoundToInt16(gridWidth);
    d.GridHeight = RoundToInt16(450 * k);
    d.NameFontSize = RoundToInt16(8 * k);
    d.FretFontSize = RoundToInt16(6 * k);
    d.DiagramGapX = RoundToInt16(100 * k);
    d.DiagramGapY = RoundToInt16(300 * k);
    d.CellHeight = qint16(d.GridHeight + 400);
    d.CellWidth = qint16(d.GridWidth + 250);
}

const ChordType* FindChordType(const Program& p, const QString& name)
{
    // Modes are searched in order, each by its name before its synonyms, so the first mode that
    // knows the name wins.
    for (const ChordType& m : p.ChordTypes.Modes) {
        if (m.Name == name)
            return &m;
        for (const QString& synonym : m.Synonyms())
            if (synonym == name)
                return &m;
    }
    return nullptr;
}

QString IdentifyChord(const Program& p, const std::array<bool, 12>& pitchClasses, int& bass)
{
    // Every mode is tried at each of the 12 roots, and the first whose pitch-class set equals the
    // given one exactly names the chord; the result is empty when none matches. A negative bass is
    // set to that root through the reference, and any other bass that differs from the root is
    // added after a slash.
    for (const ChordType& m : p.ChordTypes.Modes) {
        const QList<int> intervals = Intervals(m);
        for (int r = 0; r < 12; ++r) {
            std::array<bool, 12> set{};
            for (int interval : intervals)
                set[PitchClass(r + interval)] = true;
            if (set != pitchClasses)
                continue;
            if (bass < 0)
                bass = r;
            QString name = NoteName(r, p.ChordNotation, 0) + m.Name;
            if (bass != r)
                name += QLatin1Char('/') + NoteName(PitchClass(bass), p.ChordNotation, 0);
            return name;
        }
    }
    return QString();
}

std::optional<GuitarShape> FindGuitarShape(const Program& p, const ChordSymbol& chord,
                                           const ChordType& type)
{
    if (!chord.IsValid())
        return std::nullopt;
    const QList<int> intervals = Intervals(type);
    // b starts at the nut, and each failed position tries the next base fret until the outer bound
    // of 14.
    int b = 0;
    while (b <= 14) {
        // Index 0 is unused; -1 marks a string that TryPosition has yet to fill or leave muted.
        std::array<qint16, 7> frets{0, -1, -1, -1, -1, -1, -1};
        int bassString = 0, bassOff = 0;
        // The base moves up until the bass is reachable on one of the three low strings.
        for (;; ++b) {
            // Strings are tried from 6 up to 4, and the first that reaches the bass within offsets
            // 0..3 holds it.
            for (int s = 6; s >= 4 && !bassString; --s) {
                const int off = OffsetFor(p, s, b, chord.Bass);
                if (off >= 0) {
                    bassString = s;
                    bassOff = off;
                }
            }
            if (bassString)
                break;
        }
        frets[bassString] = qint16(bassOff | kBassBit);
        if (TryPosition(p, chord, intervals, b, frets)) {
            GuitarShape shape;
            shape.Name = ChordToText(chord, p.ChordNotation);
            shape.BaseFret = qint16(b);
            // Any base fret above the nut is drawn as a barre.
            shape.Barre = b > 0;
            shape.Frets = frets;
            return shape;
        }
        ++b;
    }
    return std::nullopt;
}

QList<qint16> ShapeNotes(const Program& p, const GuitarShape& shape)
{
    QList<qint16> notes;
    // The pitches of the sounded strings, from string 6 to 1, with the bass flag masked off.
    for (int s = 6; s >= 1; --s)
        if (shape.Frets[s] >= 0)
            notes.append(qint16(p.OpenStrings[s] + (shape.Frets[s] & 15) + shape.BaseFret));
    return notes;
}

DiagramDecision DecideDiagram(const Program& p, const ChordSymbol& chord, const Song* activeSong)
{
    DiagramDecision d;
    // For piano only the voicing is decided; Shape keeps its defaults, and a type that is not
    // found leaves Notes empty.
    if (p.Instrument == QLatin1String("Piano")) {
        d.Source = DiagramSource::Piano;
        if (const ChordType* type = FindChordType(p, KindOrMajor(chord)); type && chord.IsValid())
            d.Notes = PianoVoicing(chord, *type);
        return d;
    }
    if (!chord.IsValid()) {
        d.Shape = NotFoundShape(p, chord);
        return d;
    }
    // Lookup names are written with the fixed notation argument "C" rather than p.ChordNotation,
    // so matching does not change with the notation chosen for display.
    const QString name = ChordToText(chord, QStringLiteral("C"));
    const bool slash = chord.Bass != chord.Tone;
    // rootOnly is the same chord with its bass moved onto the root; a slash chord uses it to
    // borrow that chord's fingering.
    ChordSymbol rootOnly = chord;
    rootOnly.Bass = chord.Tone;
    rootOnly.BassSharp = chord.ToneSharp;
    const QString rootName = ChordToText(rootOnly, QStringLiteral("C"));

    const ChordDef* def = nullptr;
    bool withoutBass = false;
    const QList<ChordDef> none;
    const QList<ChordDef>& songDefs = activeSong ? activeSong->ChordDefs : none;
    const QList<ChordDef>& globalDefs = p.GlobalDictionary.ChordDefs;
    // The song's definitions come before the dictionary's, and an exact name comes before a
    // borrowed one. Only a borrowed fingering from the dictionary must sound the bass on strings 6
    // to 4; one from the song need not.
    if ((def = FindDef(songDefs, name))) {
        d.Source = DiagramSource::Song;
    } else if (slash && (def = FindDef(songDefs, rootName))) {
        d.Source = DiagramSource::Song;
        withoutBass = true;
    } else if ((def = FindDef(globalDefs, name))) {
        d.Source = DiagramSource::Dictionary;
    } else if (slash && (def = FindDefSoundingBass(p, globalDefs, rootName, chord.Bass))) {
        d.Source = DiagramSource::Dictionary;
        withoutBass = true;
    }
    if (def) {
        // withoutBass makes ShapeFromDef mute the strings below a bass that lies on strings 6 to
        // 4.
        d.Shape = ShapeFromDef(p, *def, chord, withoutBass);
        d.Notes = ShapeNotes(p, d.Shape);
        return d;
    }
    if (const ChordType* type = FindChordType(p, KindOrMajor(chord))) {
        if (auto shape = FindGuitarShape(p, chord, *type)) {
            d.Source = DiagramSource::Computed;
            d.Shape = *shape;
            d.Notes = ShapeNotes(p, d.Shape);
            return d;
        }
    }
    // No fingering anywhere: the grid still shows the chord's name.
    d.Source = DiagramSource::NotFound;
    d.Shape = NotFoundShape(p, chord);
    return d;
}

void DrawGuitarDiagram(const Program& p, Surface& s, const GuitarShape& shape)
{
    const DiagramSizes& size = p.Diagram;
    const double x0 = s.CurrentX(), y0 = s.CurrentY();
    const int H = RoundToInt16(size.GridHeight * 1.4);
    const int W = RoundToInt16(size.GridWidth * 0.7);
    const double X = x0 + 200, Y = y0 + 200;
    // m is half the size of the cross over a muted string, a fifteenth of the grid's height.
    const int m = RoundToInt16(H / 15.0);

    for (int d = 0; d <= 5; ++d)
        s.Line(X + d * W / 5.0, Y, X + d * W / 5.0, Y + H);
    for (int e = 0; e <= 4; ++e)
        s.Line(X, Y + e * H / 4.0, X + W, Y + e * H / 4.0);
    s.Line(X, Y + 20, X + W, Y + 20);
    s.SetCurrentX(x0);
    s.SetCurrentY(y0);

    if (shape.ShowFretNumbers) {
        SetDiagramFont(p, s, size.FretFontSize);
        // The four rows are numbered from BaseFret+1 without a barre and from BaseFret with one;
        // for example, base 3 with a barre gives 3, 4, 5, 6.
        for (int v = 0; v <= 3; ++v) {
            s.SetCurrentX(X + 1.1 * W);
            s.SetCurrentY(Y + v * H / 4.0 + H / 20.0);
            s.Print(QString::number(shape.BaseFret + v + (shape.Barre ? 0 : 1)), true);
        }
    }
    SetNameFont(p, s, shape.Name);
    s.SetCurrentX(X);
    s.SetCurrentY(Y + 1.1 * H);
    s.Print(shape.Name, true);

    if (shape.Barre)
        s.Line(X, Y + H / 8.0, X + W, Y + H / 8.0);

    for (int string = 1; string <= 6; ++string) {
        const double x = X + (6 - string) * W / 5.0;
        const qint16 value = shape.Frets[string];
        if (value < 0) {
            const double cy = Y - H / 8.0;
            s.Line(x - m, cy - m, x + m, cy + m);
            s.Line(x - m, cy + m, x + m, cy - m);
            continue;
        }
        // Under a barre every played string sits at least on the barre's fret; none of them
        // is an open string.
        const int f = (value & 15) + (shape.Barre ? 1 : 0);
        s.SetFillColor(0);
        s.SetFillStyle((value & kBassBit) ? Surface::FillTransparent : Surface::FillSolid);
        s.Circle(x, Y + f * H / 4.0 - H / 8.0, W / 15.0);
    }
    // Fill colour and style go back to solid black so that later drawing on the surface is not
    // left hollow.
    s.SetFillColor(0);
    s.SetFillStyle(Surface::FillSolid);
}

QList<qint16> DrawPianoDiagram(const Program& p, Surface& s, const ChordSymbol& chord)
{
    const DiagramSizes& size = p.Diagram;
    const double x0 = s.CurrentX(), y0 = s.CurrentY();
    const int gh = size.GridHeight;
    const int kw = RoundToInt16(size.GridWidth / 20.0 * 12.0 / 7.0);
    // W, the width of a white key, is rounded to an even number so that W/2 is whole.
    const int W = 2 * RoundToInt16(kw / 2.0);
    const ChordType* type = chord.IsValid() ? FindChordType(p, KindOrMajor(chord)) : nullptr;

    QString name = ChordToText(chord, p.ChordNotation);
    if (!type)
        name += QStringLiteral(" (not found)");
    SetDiagramFont(p, s, size.NameFontSize);
    s.SetCurrentX(x0 + 200);
    // The name goes under the keyboard, 1.6 text heights below the keys' foot.
    s.SetCurrentY(y0 + gh + 1.6 * s.TextHeight(QStringLiteral("ABC")));
    SetNameFont(p, s, name);
    s.Print(name, true);

    QList<qint16> notes;
    if (type) {
        notes = PianoVoicing(chord, *type);
        // The keyboard starts four semitones below the bass in 12..23, moved down onto a white
        // key, and spans at least 20 semitones. It is widened to the highest marked note and then
        // up to a white key; for example, bass class 0 gives keys 7 to 28.
        int first = PitchClass(chord.Bass) + 12 - 4;
        if (IsBlackKey(first))
            --first;
        int last = first + 20;
        for (int n : notes)
            last = std::max(last, n);
        while (IsBlackKey(last))
            ++last;

        QList<double> centres;
        double x = x0 + 200;
        for (int key = first; key <= last; ++key) {
            // Neighbouring white keys are a full width apart, while a step to or from a black key
            // is half a width, so each black key's centre falls on the border between two whites.
            if (key > first)
                x += (!IsBlackKey(key - 1) && !IsBlackKey(key)) ? W : W / 2.0;
            centres.append(x);
        }
        const double top = y0 + 200;
        s.SetFillStyle(Surface::FillTransparent);
        // White keys are drawn first and black ones over them, each black key two thirds of a
        // white key's width and 0.6 of its height.
        for (int key = first; key <= last; ++key)
            if (!IsBlackKey(key))
                s.Box(centres[key - first] - W / 2.0, top, centres[key - first] + W / 2.0, top + gh);
        s.SetFillStyle(Surface::FillSolid);
        s.SetFillColor(0);
        for (int key = first; key <= last; ++key)
            if (IsBlackKey(key))
                s.Box(centres[key - first] - W / 3.0, top, centres[key - first] + W / 3.0,
                      top + 0.6 * gh);
        for (int n : notes) {
            const bool black = IsBlackKey(n);
            // A mark on a black key is white, or it would not show.
            s.SetFillColor(black ? 0xFFFFFF : 0);
            // Marks sit lower on white keys, below where the black keys end.
            s.Circle(centres[n - first], top + (black ? 0.5 : 0.9) * gh, 0.05 * gh);
        }
    }
    s.SetFillColor(0);
    s.SetFillStyle(Surface::FillSolid);
    s.SetCurrentX(x0);
    s.SetCurrentY(y0);
    // Returns the voicing, empty when the chord's type is not found, and leaves the position where
    // drawing began.
    return notes;
}

namespace {
void LeaveNotes(Program& p, const QList<qint16>& notes)
{
    // Slots 1 to 10 take up to ten notes; slot 0 and any unused slot stay -1.
    p.DiagramNotes.fill(-1);
    for (int i = 0; i < notes.size() && i < 10; ++i)
        p.DiagramNotes[i + 1] = notes[i];
}
} // namespace

void DrawChordDiagram(Program& p, Surface& s, const ChordSymbol& chord, const Song* activeSong)
{
    p.DiagramNotes.fill(-1);
    // Piano goes straight to DrawPianoDiagram rather than DecideDiagram, and is always marked
    // computed, even when no voicing was found.
    if (p.Instrument == QLatin1String("Piano")) {
        LeaveNotes(p, DrawPianoDiagram(p, s, chord));
        p.DiagramComputed = true;
        return;
    }
    const DiagramDecision d = DecideDiagram(p, chord, activeSong);
    DrawGuitarDiagram(p, s, d.Shape);
    LeaveNotes(p, d.Notes);
    p.DiagramComputed = d.Computed();
}

void ComputeGuitarShape(Program& p, Surface& s, const ChordSymbol& chord)
{
    // Song and dictionary definitions are skipped and the shape is always computed; when that
    // fails, the not-found grid is drawn and DiagramNotes stays all -1.
    p.DiagramNotes.fill(-1);
    const ChordType* type = FindChordType(p, KindOrMajor(chord));
    std::optional<GuitarShape> shape = type ? FindGuitarShape(p, chord, *type) : std::nullopt;
    if (!shape) {
        DrawGuitarDiagram(p, s, NotFoundShape(p, chord));
        p.DiagramComputed = false;
        return;
    }
    DrawGuitarDiagram(p, s, *shape);
    LeaveNotes(p, ShapeNotes(p, *shape));
    p.DiagramComputed = true;
}

} // namespace PrintChordModule
