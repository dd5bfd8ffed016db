#pragma once

#include <QString>
#include <array>

class ChordTypeTable;

// The chord named by a set of pitch classes, in the notation ("C" or "Do"), or empty. A
// bass of -1 becomes the root found.
QString IdentifyChord(const ChordTypeTable& types, const QString& notation, const std::array<bool, 12>& pitchClasses,
                      int& bass);
