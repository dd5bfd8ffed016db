#pragma once

#include "print/SongMarkup.h"

#include <QList>

class Surface;

// Whether a used chord gets a diagram, by the song's diagram settings: all of them, or all
// but the plain major, minor and seventh chords, with the accidentals and the slash chords
// back in when the song asks for them.
bool PrintsDiagram(const Song& song, const ChordSymbol& chord);

// The diagrams of a song's used chords, in rows at the foot of its pages: beside the text when
// the song asks for that and there is room, else below it. Each page takes the diagrams that
// fit on it; the rest wait for the next.
class DiagramRows {
public:
    DiagramRows(const PrintContext& context, const SongMarkup& markup);

    void Restart() { next_ = 0; }
    bool AllDrawn() const { return next_ >= int(markup_.UsedChords.size()); }
    // Draws on this page the diagrams that fit, the text's right edge and bottom given.
    void Draw(Surface& target, Surface& measure, double textRight, double textBottom);

private:
    PrintContext ctx_;
    const SongMarkup& markup_;
    QList<bool> prints_;
    int next_ = 0; // the next used chord to draw
};
