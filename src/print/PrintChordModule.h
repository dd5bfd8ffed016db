#pragma once

#include "theory/ChordSymbol.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class ChordType;
class Program;
class Song;
class Surface;

// Chord diagrams: a guitar grid or a small piano keyboard for one chord, drawn on any
// surface. Drawing one also leaves its notes in DiagramNotes for playback.
namespace PrintChordModule {

// Bit of a string value that marks the string playing the bass.
constexpr qint16 kBassBit = 16;

// A fingering to draw: Frets[1..6] (1 highest string) are -1 for a muted string, else the
// fret counted from BaseFret in the low four bits, with kBassBit on the bass string.
struct GuitarShape {
    QString Name;
    qint16 BaseFret = 0;
    std::array<qint16, 7> Frets{0, -1, -1, -1, -1, -1, -1};
    bool Barre = false;
    // A grid drawn for a chord without a fingering shows no fret numbers.
    bool ShowFretNumbers = true;
};

enum class DiagramSource { Song, Dictionary, Computed, NotFound, Piano };
// "song", "dictionary", "computed", "notfound", "piano".
QString SourceName(DiagramSource source);

// What DrawChordDiagram draws for a chord, decided without drawing anything.
struct DiagramDecision {
    DiagramSource Source = DiagramSource::NotFound;
    GuitarShape Shape;  // guitar only
    QList<qint16> Notes; // the pitches left in DiagramNotes, in order
    bool Computed() const
    {
        return Source == DiagramSource::Computed || Source == DiagramSource::Piano;
    }
};

// Sets Program::Diagram for a size index (0 small, 1 medium, 2 large); other values count
// as medium.
void SetDiagramSize(Program& p, int index);

// The mode of the mode table whose name or one of whose synonyms is exactly the text.
const ChordType* FindChordType(const Program& p, const QString& name);

// The chord named by a set of pitch classes, or empty. A bass of -1 becomes the root found.
QString IdentifyChord(const Program& p, const std::array<bool, 12>& pitchClasses, int& bass);

// The guitar fingering of the song's definitions, then the global dictionary, else a
// computed one; or the piano keyboard. activeSong may be null.
DiagramDecision DecideDiagram(const Program& p, const ChordSymbol& chord,
                              const Song* activeSong);
// The computed fingering of a chord type, or nothing up to base fret 14.
std::optional<GuitarShape> FindGuitarShape(const Program& p, const ChordSymbol& chord,
                                           const ChordType& type);
// The pitches a shape sounds, strings 6 to 1.
QList<qint16> ShapeNotes(const Program& p, const GuitarShape& shape);

// One diagram with its top-left corner at the surface's current position; fills
// DiagramNotes and DiagramComputed.
void DrawChordDiagram(Program& p, Surface& s, const ChordSymbol& chord, const Song* activeSong);
void DrawGuitarDiagram(const Program& p, Surface& s, const GuitarShape& shape);
// Finds a fingering and draws it, or the "(not found)" grid; fills DiagramNotes.
void ComputeGuitarShape(Program& p, Surface& s, const ChordSymbol& chord);
// Draws a keyboard with the chord's keys marked; returns the marked pitches.
QList<qint16> DrawPianoDiagram(const Program& p, Surface& s, const ChordSymbol& chord);

} // namespace PrintChordModule
