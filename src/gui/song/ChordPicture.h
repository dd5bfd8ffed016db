#pragma once

#include "theory/Fingering.h"

#include <QImage>
#include <QList>
#include <QString>

class Program;
class Song;
struct PrintContext;
struct ChordSymbol;

// A chord's diagram as a picture, drawn as on paper in the medium size, with what it plays.
struct ChordPicture {
    QImage Image;
    DiagramDecision Decision;
};
// The song, when there is one, gives its instrument and its fingerings for other instruments.
ChordPicture DrawChordPicture(Program& program, const ChordSymbol& chord, const QList<ChordDef>& songDefs,
                              const Song* song = nullptr);
// The same with the instrument and tables of a print context.
ChordPicture DrawChordPicture(PrintContext ctx, const ChordSymbol& chord, const QList<ChordDef>& songDefs,
                              const QList<ChordDef>& instrumentDefs);

// Where the fingering came from, in a few words for the user.
QString FingeringSourceText(DiagramSource source);

// Plays what a diagram plays on the program's MIDI output: keys with the piano, a fretted
// instrument's shape with the guitar.
// Nothing sounds when there is no output.
void PlayDiagram(Program& program, const DiagramDecision& decision);
