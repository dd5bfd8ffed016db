// Every fingering of the shipped dictionary, and every root and chord type with and without
// each chord tone as its bass: what the diagram draws fits its grid and sounds the chord.

#include "PrintTestSupport.h"
#include "theory/ChordIdentify.h"
#include "theory/Fingering.h"
#include "song/SongFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Marks the pitch class of each used interval, moved onto the root and wrapped at 12; negative
// intervals are skipped. For example, root 9 with intervals 0, 3 and 7 marks 9, 0 and 4.
std::array<bool, 12> PitchClasses(const ChordType& type, int root)
{
    std::array<bool, 12> set{};
    for (int k = 0; k < type.IntervalCount(); ++k)
        if (type.Interval(k) >= 0)
            set[(root + type.Interval(k)) % 12] = true;
    return set;
}

// The tones that name the type, relative to the root: the third, else what stands for it
// (the second or fourth of a suspended chord), else the fifth of a power chord.
QList<int> NamingTones(const ChordType& type)
{
    // The groups are tried in order, and the first group with any match is returned whole. A type
    // with 0, 5 and 7 has no 3 or 4, so it returns {5}. A type with only 0 and 7 returns {7}. An
    // empty result turns off the "no third" check below.
    for (const QList<int>& wanted : {QList<int>{3, 4}, QList<int>{2, 5}, QList<int>{7}}) {
        QList<int> found;
        for (int k = 0; k < type.IntervalCount(); ++k)
            if (wanted.contains(type.Interval(k)))
                found << type.Interval(k);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// What a guitarist checks on a diagram; empty when it is right.
QStringList Faults(const DiagramDecision& d, const ChordType& type, int root, int bass)
{
    QStringList faults;
    const GuitarShape& shape = d.Shape;
    // Under a barre the first fret space is the barre's fret, so one space less is left.
    const int room = shape.Barre ? 3 : 4;
    int low = 99, high = -1;
    QList<int> pitches;
    for (int s = 6; s >= 1; --s) {
        if (shape.Frets[s] < 0)
            continue;
        const int f = shape.Frets[s] & 15;
        if (f > room)
            faults << QStringLiteral("string %1 below the grid").arg(s);
        // Under a barre, fret 0 is the barre's own fret, not an open string.
        const bool open = f == 0 && !shape.Barre;
        // On the barre test's shape with base fret 5, a 0 sounds fret 5 and a 2 sounds fret 7.
        const int fret = open ? 0 : f + shape.BaseFret;
        if (!open) {
            low = std::min(low, fret);
            high = std::max(high, fret);
        }
        // Pitches are gathered from string 6 to string 1, so they can match the decision's notes
        // only if those notes list the strings in the same order.
        pitches << kOpenStrings[s] + fret;
    }
    if (pitches.isEmpty())
        return {QStringLiteral("no string played")};
    QList<int> sounded;
    for (qint16 n : d.Notes)
        sounded << n;
    // The list comparison is exact: every shown string must be sounded, in order, with no extra or
    // missing notes.
    if (sounded != pitches)
        faults << QStringLiteral("plays other notes than it shows");
    const std::array<bool, 12> tones = PitchClasses(type, root);
    bool rootSounds = false, thirdSounds = false;
    const QList<int> naming = NamingTones(type);
    for (int p : pitches) {
        // The bass pitch class is allowed even when it is not a tone of the type.
        if (!tones[p % 12] && p % 12 != bass)
            faults << QStringLiteral("sounds %1, not a chord tone").arg(p);
        rootSounds = rootSounds || p % 12 == root;
        // Adding 12 before the modulo keeps the interval from the root non-negative, since every
        // pitch here is at least the open low string's pitch.
        thirdSounds = thirdSounds || naming.contains((p - root + 12) % 12);
    }
    if (!rootSounds)
        faults << QStringLiteral("no root");
    if (!thirdSounds && !naming.isEmpty())
        faults << QStringLiteral("no third");
    // The caller passes the root as the bass when the chord has no slash, so the lowest sounding
    // note must always be the named bass.
    if (*std::min_element(pitches.begin(), pitches.end()) % 12 != bass)
        faults << QStringLiteral("bass not lowest");
    // Only fretted notes count toward the span. Frets 5 to 9 give 9 - 5 = 4, which exceeds 3 and
    // is reported as spanning 5 frets.
    if (high >= 0 && high - low > 3)
        faults << QStringLiteral("spans %1 frets").arg(high - low + 1);
    return faults;
}

// The low four bits drop kBassBit, so two shapes that differ only in where the bass is marked
// describe alike. The string both labels failures and compares the two spellings of a chord.
QString Describe(const DiagramDecision& d)
{
    QString out = SourceName(d.Source) + QStringLiteral(" base ") + QString::number(d.Shape.BaseFret);
    for (int s = 6; s >= 1; --s)
        out += QLatin1Char(' ') + (d.Shape.Frets[s] < 0 ? QStringLiteral("x") : QString::number(d.Shape.Frets[s] & 15));
    return out;
}

struct WalkFixture : ::testing::Test {
    PrintTables t;
    void SetUp() override
    {
        // These asserts stop the walks from passing with nothing to walk over.
        ASSERT_TRUE(t.LoadShippedDictionary());
        ASSERT_GT(t.ChordTypes.Count(), 20);
        ASSERT_GT(t.GlobalDictionary.ChordDefs.size(), 100);
    }
    FingeringTables Tables(const QList<ChordDef>& dictionary) const
    {
        return FingeringTables{t.ChordTypes, dictionary, t.Options.Notation, false};
    }
};

TEST_F(WalkFixture, EveryDictionaryFingeringSoundsItsChord)
{
    for (const ChordDef& def : std::as_const(t.GlobalDictionary.ChordDefs)) {
        const ChordSymbol chord = ParseChord(def.Name);
        ASSERT_TRUE(chord.IsValid()) << def.Name.toStdString();
        const ChordType* type = FindChordKind(t.ChordTypes, chord);
        ASSERT_NE(type, nullptr) << def.Name.toStdString();
        // With a one-entry dictionary, a Dictionary source shows that this very definition was
        // chosen, not another spelling of it.
        const DiagramDecision d = DecideDiagram(Tables({def}), chord);
        ASSERT_EQ(d.Source, DiagramSource::Dictionary) << def.Name.toStdString();
        for (const QString& fault : Faults(d, *type, chord.Tone, chord.Bass))
            ADD_FAILURE() << def.Name.toStdString() << " (" << Describe(d).toStdString()
                          << "): " << fault.toStdString();
    }
}

TEST_F(WalkFixture, EveryRootTypeAndBassSoundsItsChord)
{
    QStringList notFound;
    int dictionary = 0, computed = 0;
    for (const ChordType& type : t.ChordTypes.Modes) {
        for (int root = 0; root < 12; ++root) {
            // The list starts with -1 for "no slash", then adds each distinct non-root tone as a
            // bass. For example, intervals 0, 4 and 7 on root 0 give -1, 4 and 7.
            QList<int> basses{-1};
            for (int k = 0; k < type.IntervalCount(); ++k)
                if (type.Interval(k) > 0 && !basses.contains((root + type.Interval(k)) % 12))
                    basses << (root + type.Interval(k)) % 12;
            for (int bass : basses) {
                QString shapes[2];
                // The two spellings name the same pitch classes, for example a sharp and a flat,
                // and must lead to one fingering.
                for (int spelling : {0, 1}) {
                    QString name = NoteName(root, QStringLiteral("C"), spelling) + type.Name;
                    if (bass >= 0)
                        name += QLatin1Char('/') + NoteName(bass, QStringLiteral("C"), spelling);
                    const ChordSymbol chord = ParseChord(name);
                    ASSERT_TRUE(chord.IsValid()) << name.toStdString();
                    const DiagramDecision d = DecideDiagram(Tables(t.GlobalDictionary.ChordDefs), chord);
                    // Chords with no fingering are collected and reported together at the end, so
                    // the walk keeps going.
                    if (d.Source == DiagramSource::NotFound) {
                        notFound << name;
                        continue;
                    }
                    ++(d.Source == DiagramSource::Dictionary ? dictionary : computed);
                    for (const QString& fault : Faults(d, type, root, bass < 0 ? root : bass))
                        ADD_FAILURE() << name.toStdString() << " (" << Describe(d).toStdString()
                                      << "): " << fault.toStdString();
                    // Exactly one played string must carry the bass mark, whatever the source.
                    int bassStrings = 0;
                    for (int s = 1; s <= 6; ++s)
                        bassStrings += d.Shape.Frets[s] >= 0 && (d.Shape.Frets[s] & kBassBit);
                    EXPECT_EQ(bassStrings, 1) << name.toStdString();
                    shapes[spelling] = Describe(d);
                }
                // C# and Db are one chord: one fingering, whichever spelling the dictionary uses.
                EXPECT_EQ(shapes[0], shapes[1]) << type.Name.toStdString() << " on " << root << " over " << bass;
            }
            // The chord's notes are named back as a chord of exactly those notes.
            int bass = -1;
            // The check compares pitch-class sets, not names, so any name that means the same
            // notes passes.
            const QString named = IdentifyChord(t.ChordTypes, t.Options.Notation, PitchClasses(type, root), bass);
            ASSERT_FALSE(named.isEmpty()) << type.Name.toStdString() << " on " << root;
            const ChordSymbol back = ParseChord(named);
            const ChordType* backType = FindChordType(t.ChordTypes, back.Kind);
            ASSERT_NE(backType, nullptr) << named.toStdString();
            EXPECT_EQ(PitchClasses(*backType, back.Tone), PitchClasses(type, root)) << named.toStdString();
        }
    }
    // The lower bounds make sure both the dictionary path and the computed path were really
    // exercised.
    EXPECT_GT(dictionary, 300);
    EXPECT_GT(computed, 1000);
    for (const QString& name : std::as_const(notFound))
        ADD_FAILURE() << "no fingering for " << name.toStdString();
}

} // namespace
