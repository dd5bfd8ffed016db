#pragma once

#include "print/SongMarkup.h"

#include <memory>

class Surface;

// Lays a song out as page markup for the paper of the measuring surface (the printer, so that
// lines break where they will on paper): the titles centred, the information line, chord rows
// spaced over their lyrics, sections, tablature, a chorus again, and the chords used. Margins
// and font sizes too large for the paper are reduced in the copy of the song the markup keeps
// (and said through the messages when the options ask). The surface's font is left as it was.
//
// The markup is a list of typed runs per output line (print/Markup.h): the song's text is never
// read again for instructions, so a "<" in a lyric prints as itself.
//
// Without its lines, the markup holds all the rest (the chords used, the song as printed) for
// a SongLayoutStream to go with.
SongMarkup LayOutSong(const PrintContext& context, Surface& measure, const Song& song, bool withLines = true);

// The same lines a line at a time, as they are asked for, so that a song of any length prints
// in flat memory. Reductions to fit the paper are not reported again. The song must outlive
// the stream.
class SongLayoutStream {
public:
    SongLayoutStream(const PrintContext& context, Surface& measure, const Song& song);
    ~SongLayoutStream();
    // The next line; false after the last.
    bool Next(MarkupLine& line);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
