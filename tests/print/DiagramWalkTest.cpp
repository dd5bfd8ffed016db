// Every root and every chord type of the shipped dictionary: the fingering drawn sounds only
// tones of the chord and sounds its root, and the chord's notes are named back exactly.

#include "PrintTestSupport.h"
#include "TestProgram.h"
#include "theory/ChordIdentify.h"
#include "theory/Fingering.h"
#include "song/SongFile.h"

#include <QFile>
#include <gtest/gtest.h>


namespace {

std::array<bool, 12> PitchClasses(const ChordType& type, int root)
{
    std::array<bool, 12> set{};
    for (int k = 0; k < type.IntervalCount(); ++k)
        if (type.Interval(k) >= 0)
            set[(root + type.Interval(k)) % 12] = true;
    return set;
}

struct WalkFixture : ::testing::Test {
    TestProgram t;
    Program& p = *t.P;
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(MELVANO_SOURCE_DATA_DIR "/Chords.dat"), p.DictionaryFile()));
        ASSERT_TRUE(p.LoadGlobalDictionary());
        ASSERT_GT(p.ChordTypes.Count(), 20);
        ASSERT_GT(p.GlobalDictionary.ChordDefs.size(), 100);
    }
};

TEST_F(WalkFixture, EveryRootAndTypeSoundsItsChord)
{
    QStringList notFound;
    int dictionary = 0, computed = 0;
    for (const ChordType& type : p.ChordTypes.Modes) {
        for (int root = 0; root < 12; ++root) {
            QString shapes[2];
            for (int spelling : {0, 1}) {
                const QString name = NoteName(root, QStringLiteral("C"), spelling) + type.Name;
                const ChordSymbol chord = ParseChord(name);
                ASSERT_TRUE(chord.IsValid()) << name.toStdString();
                const std::array<bool, 12> tones = PitchClasses(type, root);
                const DiagramDecision d = DecideDiagram(FingeringTables{p.ChordTypes, p.GlobalDictionary.ChordDefs, p.ChordNotation, false}, chord);
                if (d.Source == DiagramSource::NotFound) {
                    notFound << name;
                    continue;
                }
                ASSERT_FALSE(d.Notes.isEmpty()) << name.toStdString();
                bool rootSounds = false;
                for (qint16 note : d.Notes) {
                    EXPECT_TRUE(tones[note % 12]) << name.toStdString() << " sounds " << note;
                    rootSounds = rootSounds || note % 12 == root;
                }
                EXPECT_TRUE(rootSounds) << name.toStdString();
                if (d.Source == DiagramSource::Dictionary) {
                    ++dictionary;
                    EXPECT_EQ(d.Notes.first() % 12, root) << name.toStdString() << ": bass on the lowest string";
                } else {
                    ASSERT_EQ(d.Source, DiagramSource::Computed);
                    ++computed;
                    EXPECT_LE(d.Shape.BaseFret, 15);
                }
                // The shape as drawn: the bass bit on a string that plays the root.
                int bassStrings = 0;
                for (int s = 1; s <= 6; ++s)
                    if (d.Shape.Frets[s] >= 0 && (d.Shape.Frets[s] & kBassBit)) {
                        ++bassStrings;
                        EXPECT_EQ((kOpenStrings[s] + (d.Shape.Frets[s] & 15) + d.Shape.BaseFret) % 12, root)
                            << name.toStdString();
                    }
                EXPECT_EQ(bassStrings, 1) << name.toStdString();
                shapes[spelling] = SourceName(d.Source) + QString::number(d.Shape.BaseFret);
                for (int s = 1; s <= 6; ++s)
                    shapes[spelling] += QLatin1Char(' ') + QString::number(d.Shape.Frets[s]);
            }
            // C# and Db are one chord: one fingering, whichever spelling the dictionary uses.
            EXPECT_EQ(shapes[0], shapes[1]) << type.Name.toStdString() << " on " << root;
            // The chord's notes are named back as a chord of exactly those notes.
            int bass = -1;
            const QString named = IdentifyChord(p.ChordTypes, p.ChordNotation, PitchClasses(type, root), bass);
            ASSERT_FALSE(named.isEmpty()) << type.Name.toStdString() << " on " << root;
            const ChordSymbol back = ParseChord(named);
            const ChordType* backType = FindChordType(p.ChordTypes, back.Kind);
            ASSERT_NE(backType, nullptr) << named.toStdString();
            EXPECT_EQ(PitchClasses(*backType, back.Tone), PitchClasses(type, root)) << named.toStdString();
        }
    }
    EXPECT_GT(dictionary, 100);
    EXPECT_GT(computed, 100);
    // Only types with too few tones to reach three strings within four frets may lack a
    // fingering anywhere up the neck.
    for (const QString& name : std::as_const(notFound))
        ADD_FAILURE() << "no fingering for " << name.toStdString();
}

} // namespace
