#pragma once

#include "print/Markup.h"
#include "print/PrintOptions.h"
#include "song/Song.h"
#include "theory/ChordSymbol.h"

#include <QList>
#include <QString>

class Surface;

// A song laid out for one paper: the markup lines the renderer executes, the chords whose
// diagrams go at the page foot, and the song as it prints (margins and font sizes fitted to
// the paper, its styles, fingerings and diagram settings).
struct SongMarkup {
    Song Printed;
    QList<MarkupLine> Lines;
    QList<ChordSymbol> UsedChords; // in the order they first appear
    QString Title, SubTitle;       // for the footer
    QString Copyright;             // under the footer of the last page
    DiagramSizes Diagram;
};

// A named style of the song ("Lyric", "Chord" ...); the default style when the song has none.
const TextStyle& StyleOf(const Song& song, const QString& name);
// The runs that select a whole named style, and their tag form "<FN:Arial><FC:0><FS:12></B></I>".
MarkupLine StyleRuns(const Song& song, const QString& styleName);
QString StyleTag(const Song& song, const QString& styleName);
// Sets the surface's font and colour to a named style, unscaled.
void ApplyStyle(Surface& surface, const Song& song, const QString& styleName);
