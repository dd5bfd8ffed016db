#pragma once

#include "song/Song.h"

#include <QString>

// The song as standard ChordPro for other programs: the lyrics and chords as written, the
// sections, comments, metadata and other directives the format knows; fingerings as
// "{define: NAME base-fret N frets ...}"; the program's own settings lines left out, but for
// the diagrams switched off, which becomes "{diagrams: off}". Lines end in LF.
QString SongToChordPro(const Song& song);
