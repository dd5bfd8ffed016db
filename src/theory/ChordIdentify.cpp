/*
 * Names a pitch-class set by trying each table mode at every root 0..11 in order, returning the
 * first exact match plus "/bass" when the bass differs.
 */
#include "theory/ChordIdentify.h"

#include "theory/ChordSymbol.h"
#include "theory/ChordType.h"
#include "theory/Fingering.h"

QString IdentifyChord(const ChordTypeTable& types, const QString& notation, const std::array<bool, 12>& pitchClasses,
                      int& bass)
{
    for (const ChordType& m : types.Modes) {
        const QList<int> intervals = ChordIntervals(m);
        for (int r = 0; r < 12; ++r) {
            std::array<bool, 12> set{};
            for (int interval : intervals)
                set[(r + interval) % 12] = true;
            // Equality is exact, so extra or missing tones reject; the first match wins, which
            // lets table order decide between C6 and Am7.
            if (set != pitchClasses)
                continue;
            if (bass < 0)
                bass = r;
            QString name = NoteName(r, notation, 0) + m.Name;
            if (bass != r)
                name += QLatin1Char('/') + NoteName(((bass % 12) + 12) % 12, notation, 0);
            return name;
        }
    }
    return QString();
}
