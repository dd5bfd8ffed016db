#pragma once

#include <QString>
#include <array>

// A guitar fingering. Frets[n] is string n (1 highest .. 6 lowest); index 0 is unused.
// -1 is a string not played, 0 open.
struct ChordDef {
    QString Name;
    qint16 BaseFret = 0;
    std::array<qint16, 7> Frets{0, 0, 0, 0, 0, 0, 0};
    // Read from a line the song keeps as it was written ("{define: G base-fret 1 frets ...}"):
    // saving writes that line, not this fingering again.
    bool FromLine = false;
    // "copy Am": the diagram is that chord's, found as any chord's is. A definition that gives
    // no guitar fingering copies its own name, so the diagram is found as if it were undefined.
    QString CopyOf = {};
    // "diagram false": the chord prints no diagram.
    bool Hidden = false;

    bool operator==(const ChordDef&) const = default;
};
