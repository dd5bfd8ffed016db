#pragma once

#include "print/PrintOptions.h"
#include "theory/ChordSymbol.h"
#include "theory/Fingering.h"

#include <QList>

class Surface;

// Chord diagrams: a guitar grid or a small piano keyboard for one chord, drawn on any
// surface with its top-left corner at the current position.

// The diagram the song's definitions and the dictionary give the chord; returns what it
// shows and plays.
DiagramDecision DrawChordDiagram(const PrintContext& ctx, Surface& s, const ChordSymbol& chord,
                                 const QList<ChordDef>& songDefs = {}, const QList<ChordDef>& instrumentDefs = {});
void DrawGuitarDiagram(const PrintOptions& o, Surface& s, const GuitarShape& shape);
// Finds a fingering and draws it, or the "(not found)" grid.
DiagramDecision ComputeGuitarShape(const PrintContext& ctx, Surface& s, const ChordSymbol& chord);
// Draws a keyboard with the chord's keys marked; returns the marked pitches.
QList<qint16> DrawPianoDiagram(const PrintContext& ctx, Surface& s, const ChordSymbol& chord);
