#pragma once

#include "theory/ChordDef.h"
#include "theory/ChordSymbol.h"

#include <QList>
#include <QString>
#include <optional>

class ChordType;

// An instrument the diagrams are drawn for: the piano, or a fretted instrument and its tuning.
struct Instrument {
    QString Name;  // "guitar", "ukulele", "baritone-ukulele", ...; "custom" for a tuning of one's own
    QString Title; // as a menu shows it: "Ukulele (G C E A)"
    // The open strings' pitches, string 1 (the first, drawn rightmost) first; pitches count
    // semitones from C two octaves below middle C. Empty for the piano.
    QList<qint16> Open;
    // Strings whose frets start further up the neck (the banjo's short fifth string): played
    // open or not at all.
    QList<int> OpenOnly;
    QString Dictionary; // its own fingering file beside the guitar's "Chords.dat"; empty for none
    // The root must sound lowest, as on a bass or a guitar; a ukulele's or a mandolin's shapes
    // often have another tone below it.
    bool RootLowest = false;

    bool Piano() const { return Open.isEmpty(); }
    int Strings() const { return int(Open.size()); }
    // The guitar in standard tuning, which keeps its own shape rules and dictionary.
    bool StandardGuitar() const;
};

// The instruments offered, the guitar first and the piano last.
const QList<Instrument>& Instruments();
// An instrument by its name or a usual other one ("uke", "banjo", "bass"); none when unknown.
std::optional<Instrument> FindInstrument(const QString& name);
// A tuning of 3 to 8 strings written lowest string first, each a note with its octave
// ("E2 A2 D3 G3 B3 E4", "G4 C4 E4 A4", "Eb2 Ab2 ..."); none, with the reason, when it is not one.
std::optional<Instrument> CustomTuning(const QString& notes, QString* error = nullptr);
// The tuning as CustomTuning reads it, lowest string first.
QString TuningText(const Instrument& instrument);

// A playable fingering of the chord on the instrument, found from its tones alone: only chord
// tones; the root, the third (or the suspended tone) and the seventh sound, with the type's top
// extension when there are strings for it, the fifth left out first; within four frets and
// four fingers (a barre counts one); a slash chord's bass the lowest pitch sounding (pitches,
// not string order: a re-entrant tuning's lowest string is not its lowest note). The frets are
// absolute (BaseFret 0); none only when no position up the neck has one.
std::optional<ChordDef> FindFrettedFingering(const Instrument& instrument, const ChordSymbol& chord,
                                             const ChordType& type);
// The tones a voicing of the chord must sound, most needed first, each a list of intervals
// above the root any one of which will do: the root, the third (or the suspended tone), the
// seventh, the type's top extension; as many as there are strings.
QList<QList<int>> NeededChordTones(const QList<int>& intervals, int strings);
