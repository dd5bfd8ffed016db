#pragma once

#include "print/PrintOptions.h"
#include "song/Song.h"
#include "theory/ChordSymbol.h"

#include <QList>
#include <QString>

// A song as a reader meets it, for the exports that are not pages: its titles and
// information line, then its lines in sections, each chord as the print shows it (moved by
// the song's {transpose} lines, in the chosen notation) and the last chorus again where
// {chorus} asks. Directives, comments in "#" lines and the program's settings are gone.

struct SheetChord {
    QString Shown;
    qsizetype Position = 0; // index in the line's text; may be past its end
    bool operator==(const SheetChord&) const = default;
};

struct SheetLine {
    enum class Kind {
        Lyric,   // Text with Chords over it; a blank lyric separates verses
        Comment, // Style says how
        Fixed,   // tablature, grids, ABC and LilyPond: as written, in a fixed-width font
        Title,   // a title or subtitle met inside the song
        SubTitle,
    };
    enum class Look { Plain, Italic, Boxed };
    Kind Type = Kind::Lyric;
    QString Text;
    QList<SheetChord> Chords;
    Look Style = Look::Plain;
    bool operator==(const SheetLine&) const = default;
};

struct SheetSection {
    enum class Kind { None, Verse, Chorus, Bridge, Part, Tab, Grid, Notation, TextBlock };
    Kind Type = Kind::None;
    QString Label; // "Chorus", "Verse 2" ...; empty when the song names none
    QList<SheetLine> Lines;
};

struct SongSheet {
    QString Title, SubTitle, Info, Copyright;
    QList<SheetSection> Sections;
    // The chords whose diagrams the print would draw, in the order they first appear.
    QList<ChordSymbol> DiagramChords;
    // The song as it prints: its fingerings and diagram settings.
    Song Printed;
};

// One sheet for each song of the file ({new_song} starts another).
QList<SongSheet> ReadSongSheets(const PrintContext& context, const Song& song);
