/*
 * Draws one chord's diagram on a Surface, either a guitar grid or a piano keyboard, with its name.
 * DrawChordDiagram gets a DiagramDecision from DecideDiagram, caching it in ctx.DecidedDiagrams
 * when neither the song nor a fretted instrument brings its own definitions, then draws a keyboard
 * or the decision's shape. Both drawing routines take their anchor from the surface's current
 * position and leave the fill solid with colour 0. PrintContext::ForSong fits a context to the
 * instrument the song names, and DiagramSizesFor derives every size from one factor.
 */
#include "print/ChordDiagram.h"

#include "base/Numbers.h"
#include "platform/Surface.h"
#include "song/SongInfo.h"
#include "theory/ChordType.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kDiagramFont = QStringLiteral("Arial");

int PitchClass(int pitch)
{
    // Always 0..11, negative pitches included: -1 % 12 is -1 in C++, +12 gives 11, and the last %
    // 12 keeps 11.
    return ((pitch % 12) + 12) % 12;
}

// Pitch classes 1, 3, 6, 8 and 10 are the five black keys of an octave counted from C.
bool IsBlackKey(int pitch)
{
    switch (PitchClass(pitch)) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
    }
}

// Bold and italic are reset so a diagram never inherits them from text drawn before it. The size
// is scaled for the drawing target through ScaledFontSize.
void SetDiagramFont(const PrintOptions& o, Surface& s, double size)
{
    s.SetFontName(kDiagramFont);
    s.SetFontSize(ScaledFontSize(o, size));
    s.SetFontBold(false);
    s.SetFontItalic(false);
}

// The name font, smaller when a long name ("Esus2/C# (not found)") would run into the
// next diagram's name.
void SetNameFont(const PrintOptions& o, Surface& s, const QString& name)
{
    SetDiagramFont(o, s, o.Diagram.NameFontSize);
    // Diagrams stand 1.2 cell widths apart, so the name gets that less 100. Example: CellWidth
    // 1050 gives room 1160.
    const double room = 1.2 * o.Diagram.CellWidth - 100;
    const double width = s.TextWidth(name);
    if (width > room && width > 0) {
        // The size shrinks in proportion to the overflow, never below 1. Example: width 2320 at
        // size 8 with room 1160 gives floor(8 * 0.5) = 4.
        const double size = std::max(1.0, std::floor(s.FontSize() * room / width));
        s.SetFontSize(size);
    }
}

} // namespace

// The context is returned as is when the options already chose an instrument or the song names
// none that is found. Otherwise a copy gets that instrument, written "Piano" for any piano, and
// the fretted instrument's dictionary, or nullptr when there is none or DictionaryOf is unset.
PrintContext PrintContext::ForSong(const Song& song) const
{
    if (Options.InstrumentChosen)
        return *this;
    const QString named = SongInstrument(song);
    const std::optional<Instrument> instrument = named.isEmpty() ? std::nullopt : FindInstrument(named);
    if (!instrument)
        return *this;
    PrintContext c = *this;
    c.Options.Instrument = instrument->Piano() ? QStringLiteral("Piano") : instrument->Name;
    const std::optional<Instrument> fretted = c.Options.Fretted();
    c.InstrumentDictionary = fretted && DictionaryOf ? DictionaryOf(*fretted) : nullptr;
    return c;
}

// An index outside 0..2 falls back to 1. Example with a factor of 1: grid 800 by 450 and cell 1050
// by 850. A piano grid is 1.5 times the rounded width, 1200, giving a cell 1450 wide.
DiagramSizes DiagramSizesFor(int index, bool piano)
{
    if (index < 0 || index > 2)
        index = 1;
    const double k = kChordSizeFactors[index];
    DiagramSizes d;
    double gridWidth = 800 * k;
    if (piano)
        gridWidth = RoundToInt16(gridWidth) * 1.5;
    d.GridWidth = RoundToInt16(gridWidth);
    d.GridHeight = RoundToInt16(450 * k);
    d.NameFontSize = RoundToInt16(8 * k);
    d.FretFontSize = RoundToInt16(6 * k);
    d.DiagramGapX = RoundToInt16(100 * k);
    d.DiagramGapY = RoundToInt16(300 * k);
    d.CellHeight = qint16(d.GridHeight + 400);
    d.CellWidth = qint16(d.GridWidth + 250);
    return d;
}

void DrawGuitarDiagram(const PrintOptions& o, Surface& s, const GuitarShape& shape)
{
    const DiagramSizes& size = o.Diagram;
    const double x0 = s.CurrentX(), y0 = s.CurrentY();
    // The grid is 0.7 GridWidth wide and 1.4 GridHeight tall, drawn 200 right of and below the
    // anchor. m is half the size of a muted string's cross.
    const int H = RoundToInt16(size.GridHeight * 1.4);
    const int W = RoundToInt16(size.GridWidth * 0.7);
    const double X = x0 + 200, Y = y0 + 200;
    const int m = RoundToInt16(H / 15.0);
    // Strings as far apart as a guitar's; seven or eight share the guitar's width. A grid of
    // fewer strings stands in the middle of the guitar's.
    const int strings = std::clamp<int>(shape.Strings, 1, kMaxStrings);
    // Example with four strings: gap is W/5, the strings span 3W/5, and left sits W/5 in from X.
    const double gap = W / std::max(5.0, strings - 1.0);
    const double left = X + (W - gap * (strings - 1)) / 2, right = left + gap * (strings - 1);
    // The dot radius is at most gap/2.6, so neighbouring dots leave a space between them even on a
    // dense grid.
    const double dot = std::min(W / 15.0, gap / 2.6);

    for (int d = 0; d < strings; ++d)
        s.Line(left + d * gap, Y, left + d * gap, Y + H);
    for (int e = 0; e <= 4; ++e)
        s.Line(left, Y + e * H / 4.0, right, Y + e * H / 4.0);
    s.Line(left, Y + 20, right, Y + 20);
    s.SetCurrentX(x0);
    s.SetCurrentY(y0);

    if (shape.ShowFretNumbers) {
        SetDiagramFont(o, s, size.FretFontSize);
        for (int v = 0; v <= 3; ++v) {
            s.SetCurrentX(X + 1.1 * W);
            s.SetCurrentY(Y + v * H / 4.0 + H / 20.0);
            // Under a barre the first row is labelled BaseFret, otherwise BaseFret + 1. This
            // matches f below, which adds 1 under a barre. Example: BaseFret 3 without a barre
            // labels 4, 5, 6 and 7.
            s.Print(QString::number(shape.BaseFret + v + (shape.Barre ? 0 : 1)), true);
        }
    }
    SetNameFont(o, s, shape.Name);
    s.SetCurrentX(X);
    s.SetCurrentY(Y + 1.1 * H);
    s.Print(shape.Name, true);

    if (shape.Barre)
        s.Line(left, Y + H / 8.0, right, Y + H / 8.0);

    const bool book = o.ChordBookDiagrams;
    for (int string = 1; string <= strings; ++string) {
        // String 1 is drawn at the right end of the grid, and Frets is indexed from 1.
        const double x = left + (strings - string) * gap;
        // A negative value marks a muted string. The low four bits hold the fret, and kBassBit
        // flags the bass note.
        const qint16 value = shape.Frets[string];
        // Outside chord-book style an open string falls through and is drawn as a filled dot at f
        // = 0, which is the same spot above the nut.
        if (book && value >= 0 && (value & 15) == 0 && !shape.Barre) {
            // An open string: a ring above the nut.
            s.SetFillStyle(Surface::FillTransparent);
            s.Circle(x, Y - H / 8.0, dot);
            continue;
        }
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
        s.SetFillStyle((value & kBassBit) && !book ? Surface::FillTransparent : Surface::FillSolid);
        // The dot is centred in fret space f. Example: f = 2 puts it at Y + 3H/8.
        s.Circle(x, Y + f * H / 4.0 - H / 8.0, dot);
    }
    // Restores a solid black fill for whatever is drawn next.
    s.SetFillColor(0);
    s.SetFillStyle(Surface::FillSolid);
}

QList<qint16> DrawPianoDiagram(const PrintContext& ctx, Surface& s, const ChordSymbol& chord)
{
    const PrintOptions& o = ctx.Options;
    const DiagramSizes& size = o.Diagram;
    const double x0 = s.CurrentX(), y0 = s.CurrentY();
    const int gh = size.GridHeight;
    // kw is the width of a white key, seven of them per twelve semitones. W is kept even so W/2 is
    // whole. Example: GridWidth 1400 gives kw = W = 120.
    const int kw = RoundToInt16(size.GridWidth / 20.0 * 12.0 / 7.0);
    const int W = 2 * RoundToInt16(kw / 2.0);
    // Without a type (an invalid chord or an unknown kind), only the name is drawn, with " (not
    // found)" added, and no keyboard.
    const ChordType* type = chord.IsValid() ? FindChordKind(ctx.ChordTypes, chord) : nullptr;

    QString name = ChordToText(chord, o.Notation);
    if (!type)
        name += QStringLiteral(" (not found)");
    SetDiagramFont(o, s, size.NameFontSize);
    s.SetCurrentX(x0 + 200);
    // The name goes below the keyboard, measured in the unshrunk name font.
    s.SetCurrentY(y0 + gh + 1.6 * s.TextHeight(QStringLiteral("ABC")));
    SetNameFont(o, s, name);
    s.Print(name, true);

    QList<qint16> notes;
    if (type) {
        notes = PianoVoicing(chord, *type);
        // The keyboard starts four semitones below 12 plus the bass's pitch class, stepped down
        // onto a white key. It spans at least 21 keys, then is widened to the highest note and
        // onto a white key. Example: bass 0 gives first 8, which is black, so 7; last is 27, which
        // is black, so 28.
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
            // Two adjacent white keys (E–F, B–C) stand W apart, and every other step is W/2. So
            // white keys sit W apart and black keys sit between them. Example: G (7) to G# (8) to
            // A (9) adds up to W.
            if (key > first)
                x += (!IsBlackKey(key - 1) && !IsBlackKey(key)) ? W : W / 2.0;
            centres.append(x);
        }
        const double top = y0 + 200;
        s.SetFillStyle(Surface::FillTransparent);
        // White outlines are drawn first so the filled black keys, 2W/3 wide and 0.6 high, cover
        // them.
        for (int key = first; key <= last; ++key)
            if (!IsBlackKey(key))
                s.Box(centres[key - first] - W / 2.0, top, centres[key - first] + W / 2.0, top + gh);
        s.SetFillStyle(Surface::FillSolid);
        s.SetFillColor(0);
        for (int key = first; key <= last; ++key)
            if (IsBlackKey(key))
                s.Box(centres[key - first] - W / 3.0, top, centres[key - first] + W / 3.0, top + 0.6 * gh);
        for (int n : notes) {
            const bool black = IsBlackKey(n);
            // A mark on a black key is white, or it would not show.
            s.SetFillColor(black ? 0xFFFFFF : 0);
            // A mark on a black key sits within the key's 0.6 height; a mark on a white key sits
            // below the black keys, at 0.9.
            s.Circle(centres[n - first], top + (black ? 0.5 : 0.9) * gh, 0.05 * gh);
        }
    }
    s.SetFillColor(0);
    s.SetFillStyle(Surface::FillSolid);
    s.SetCurrentX(x0);
    s.SetCurrentY(y0);
    return notes;
}

DiagramDecision DrawChordDiagram(const PrintContext& ctx, Surface& s, const ChordSymbol& chord,
                                 const QList<ChordDef>& songDefs, const QList<ChordDef>& instrumentDefs)
{
    DiagramDecision d;
    FingeringTables tables = ctx.Fingerings();
    tables.InstrumentDefs = instrumentDefs;
    // Song definitions, or instrument definitions for a fretted instrument, change the decision,
    // so such chords are never cached.
    const bool ownDefs = !songDefs.isEmpty() || (tables.Fretted && !instrumentDefs.isEmpty());
    if (ctx.DecidedDiagrams && !ownDefs && chord.IsValid()) {
        // The key holds every input the cached decision depends on. The map is reached through a
        // pointer, so each context copied from the same one shares it, even through a const
        // context.
        const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                                .arg(chord.Tone)
                                .arg(int(chord.ToneSharp))
                                .arg(chord.Bass)
                                .arg(int(chord.BassSharp))
                                .arg(chord.Kind, ctx.Options.Notation, ctx.Options.Instrument, ctx.Options.Tuning)
                                .arg(int(ctx.Options.Piano()));
        auto it = ctx.DecidedDiagrams->constFind(key);
        if (it == ctx.DecidedDiagrams->cend())
            it = ctx.DecidedDiagrams->insert(key, DecideDiagram(tables, chord, songDefs));
        d = *it;
    } else {
        d = DecideDiagram(tables, chord, songDefs);
    }
    if (ctx.Options.Piano()) {
        // On a piano the decision's Notes are replaced by the keys actually marked, and its shape
        // is not drawn.
        d.Notes = DrawPianoDiagram(ctx, s, chord);
        return d;
    }
    DrawGuitarDiagram(ctx.Options, s, d.Shape);
    return d;
}

DiagramDecision ComputeGuitarShape(const PrintContext& ctx, Surface& s, const ChordSymbol& chord)
{
    const QString& notation = ctx.Options.Notation;
    const ChordType* type = FindChordKind(ctx.ChordTypes, chord);
    DiagramDecision d;
    // With no kind or no shape, Source keeps its default, Notes stays empty, and the "(not found)"
    // grid is drawn.
    if (std::optional<GuitarShape> shape = type ? FindGuitarShape(chord, *type, notation) : std::nullopt) {
        d.Source = DiagramSource::Computed;
        d.Shape = *shape;
        d.Notes = ShapeNotes(d.Shape);
    } else {
        d.Shape = NotFoundShape(chord, notation);
    }
    DrawGuitarDiagram(ctx.Options, s, d.Shape);
    return d;
}
