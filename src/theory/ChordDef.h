#pragma once

#include <QString>
#include <array>

// Fretted instruments have at most this many strings.
constexpr int kMaxStrings = 8;
// A fret or a string's value by string number, 1 (the first string, drawn rightmost) up to the
// instrument's count; index 0 is unused.
using StringFrets = std::array<qint16, kMaxStrings + 1>;

// A fingering of a fretted instrument. Frets[n] is string n (1 highest .. 6 lowest on a
// guitar); -1 is a string not played, 0 open.
struct ChordDef {
    QString Name;
    qint16 BaseFret = 0;
    StringFrets Frets{0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Read from a line the song keeps as it was written ("{define: G base-fret 1 frets ...}"):
    // saving writes that line, not this fingering again.
    bool FromLine = false;
    // "copy Am": the diagram is that chord's, found as any chord's is. A definition that gives
    // no guitar fingering copies its own name, so the diagram is found as if it were undefined.
    QString CopyOf = {};
    // "diagram false": the chord prints no diagram.
    bool Hidden = false;
    // How many strings it has, and the instrument it is for ("" for the guitar), as
    // "{define-ukulele: ...}" names it.
    qint8 Strings = 6;
    QString Instrument = {};

    bool operator==(const ChordDef&) const = default;
};
