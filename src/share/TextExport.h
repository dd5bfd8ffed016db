#pragma once

#include "print/PrintOptions.h"
#include "share/SongSheet.h"
#include "song/Song.h"

#include <QString>

// A song as plain text for a message: each chord on the line above its syllable, counted in
// the columns of a fixed-width font (East Asian wide characters two, combining marks none),
// sections headed, no directives. Lines end in LF.
QString SongToText(const PrintContext& context, const Song& song);

// A lyric line as its chord row and its lyric. Where chords stand too close for their names,
// blanks go into the lyric before the later chord's syllable, so that each keeps its place.
struct TextRows {
    QString Chords;
    QString Lyric;
};
TextRows ChordAndLyricRows(const QString& text, const QList<SheetChord>& chords);
