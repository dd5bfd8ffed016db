#pragma once

#include "theory/ChordDef.h"
#include "theory/ChordSymbol.h"
#include "theory/Instrument.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class ChordType;
class ChordTypeTable;

// Which fingering a chord's diagram shows and which notes it plays: the song's definitions,
// then the global dictionary, else one computed from the chord type; or a piano voicing.

// Bit of a string value that marks the string playing the bass.
constexpr qint16 kBassBit = 16;
// The guitar's open strings' pitches, strings 1 (highest) to 6; index 0 is unused. Pitches
// count semitones from C two octaves below middle C (MIDI 36).
constexpr std::array<qint16, 7> kOpenStrings{0, 28, 23, 19, 14, 9, 4};

// A fingering to draw: Frets[1..Strings] (1 the first string) are -1 for a muted string, else
// the fret counted from BaseFret in the low four bits, with kBassBit on the bass string.
struct GuitarShape {
    QString Name;
    qint16 BaseFret = 0;
    StringFrets Frets{0, -1, -1, -1, -1, -1, -1, -1, -1};
    bool Barre = false;
    // A grid drawn for a chord without a fingering shows no fret numbers.
    bool ShowFretNumbers = true;
    qint8 Strings = 6;
    // The open strings' pitches, string 1 first; empty for the guitar's standard tuning.
    QList<qint16> Open;
};

enum class DiagramSource { Song, Dictionary, Computed, NotFound, Piano };
// "song", "dictionary", "computed", "notfound", "piano".
QString SourceName(DiagramSource source);

// What a chord's diagram shows and plays.
struct DiagramDecision {
    DiagramSource Source = DiagramSource::NotFound;
    GuitarShape Shape;   // guitar only
    QList<qint16> Notes; // the pitches it plays, in order
    bool Computed() const { return Source == DiagramSource::Computed || Source == DiagramSource::Piano; }
};

// What a decision reads: the chord types, the global dictionary's fingerings, the notation
// names are shown in, and the instrument.
struct FingeringTables {
    const ChordTypeTable& Types;
    const QList<ChordDef>& Dictionary;
    QString Notation = QStringLiteral("C");
    bool Piano = false;
    // Another fretted instrument than the guitar in standard tuning: its own dictionary, and
    // the song's fingerings for it.
    std::optional<Instrument> Fretted = std::nullopt;
    const QList<ChordDef>* InstrumentDictionary = nullptr; // of the instrument's count of strings
    QList<ChordDef> InstrumentDefs = {};
};

// The type whose name or one of whose synonyms is exactly the text.
const ChordType* FindChordType(const ChordTypeTable& types, const QString& name);
// The chord's type by its kind ("" is "maj").
const ChordType* FindChordKind(const ChordTypeTable& types, const ChordSymbol& chord);
// The type's intervals in order, the empty slots left out.
QList<int> ChordIntervals(const ChordType& type);

// The guitar fingering of the song's definitions, then the global dictionary, else a
// computed one; or the piano keyboard's voicing.
DiagramDecision DecideDiagram(const FingeringTables& tables, const ChordSymbol& chord,
                              const QList<ChordDef>& songDefs = {});
// A song's definition says the chord prints no diagram ("diagram false").
bool DiagramHidden(const QList<ChordDef>& songDefs, const ChordSymbol& chord);
// The computed fingering of a chord type, or nothing up to base fret 14.
std::optional<GuitarShape> FindGuitarShape(const ChordSymbol& chord, const ChordType& type, const QString& notation);
// The grid of a chord without a fingering.
GuitarShape NotFoundShape(const ChordSymbol& chord, const QString& notation);
// The pitches a shape sounds, strings 6 to 1.
QList<qint16> ShapeNotes(const GuitarShape& shape);
// The keys marked on the keyboard: the bass, then the chord's tones upward from it.
QList<qint16> PianoVoicing(const ChordSymbol& chord, const ChordType& type);
