// The program's global dictionary: "Chords.dat" in the program folder, read at start and
// written at exit, never written when it could not be read.
#include "TestProgram.h"

#include "app/StartUp.h"
#include "song/SongFile.h"
#include "theory/ChordType.h"
#include "theory/Fingering.h"
#include "theory/Instrument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

TEST(GlobalDictionary, DictionaryLoadAndSave)
{
    TestProgram t;
    WriteBytes(t.P->DictionaryFile(), "{mode: \"maj major\" \"major triad\" 1 3 5}\r\n"
                                      "{mode: \"m min\" \"minor triad\" 1 3b 5}\r\n"
                                      "{chord: C -1 3 2 0 1 0 1}\r\n");
    auto shared = std::make_shared<TextStyles>();
    t.P->SharedFontStyles = shared;
    ASSERT_TRUE(t.P->LoadGlobalDictionary());
    EXPECT_EQ(t.P->ChordTypes.Count(), 2);
    ASSERT_EQ(t.P->GlobalDictionary.ChordDefs.size(), 1);
    EXPECT_EQ(t.P->GlobalDictionary.ChordDefs[0].Frets[5], 3);
    EXPECT_EQ(t.P->SharedFontStyles, shared); // the dictionary lends no styles

    t.P->ChordTypes.AddMode("7", "dominant seventh", {0, 4, 7, 10, -1, -1, -1, -1});
    t.P->GlobalDictionary.ChordDefs.append(ChordDef{"G", 0, {0, 3, 0, 0, 0, 2, 3}});
    ASSERT_TRUE(t.P->SaveGlobalDictionary());
    EXPECT_EQ(ReadBytes(t.P->DictionaryFile()), "{mode: \"maj major\" \"major triad\" 1 3 5}\r\n"
                                                "{mode: \"m min\" \"minor triad\" 1 3b 5}\r\n"
                                                "{mode: \"7\" \"dominant seventh\" 1 3 5 7b}\r\n"
                                                "{chord: C -1 3 2 0 1 0 1}\r\n"
                                                "{chord: G 3 2 0 0 0 3 1}\r\n");
}

TEST(GlobalDictionary, ADictionaryCanBeAnySongAtAnyPath)
{
    // Loading and saving take their song and path: nothing of the program's changes but the
    // mode table the file adds to.
    TestProgram t;
    const QString path = t.Path("other.dat");
    WriteBytes(path, "{mode: \"sus\" \"suspended\" 1 4 5}\r\n{chord: Dsus -1 -1 0 2 3 3 1}\r\n");
    Song dictionary;
    ASSERT_TRUE(LoadDictionary(dictionary, path, t.P->Io()));
    ASSERT_EQ(dictionary.ChordDefs.size(), 1);
    EXPECT_EQ(t.P->ChordTypes.Count(), 1);
    EXPECT_TRUE(t.P->GlobalDictionary.ChordDefs.isEmpty());
    EXPECT_FALSE(t.P->DictionaryLoaded);
    EXPECT_FALSE(QFileInfo::exists(t.P->DictionaryFile()));

    const QString copy = t.Path("copy.dat");
    ASSERT_TRUE(SaveDictionary(dictionary, copy, t.P->Io()));
    EXPECT_EQ(ReadBytes(copy), ReadBytes(path));
}

TEST(GlobalDictionary, AnUnreadDictionaryIsNeverOverwritten)
{
    TestProgram t;
    QDir().mkpath(t.P->DictionaryFile()); // a folder where the file should be
    EXPECT_FALSE(t.P->LoadGlobalDictionary());
    EXPECT_FALSE(t.P->SaveGlobalDictionary());
    EXPECT_TRUE(QFileInfo(t.P->DictionaryFile()).isDir());
}

TEST(GlobalDictionary, AFileThatIsNoDictionaryLeavesTheShippedOneInMemory)
{
    TestProgram t;
    const QByteArray noise("\x93\x07\xfe\x1b{chord\x00\xc3\x28\x80 junk \x9d\x02", 20);
    WriteBytes(t.P->DictionaryFile(), noise);
    EXPECT_FALSE(t.P->LoadGlobalDictionary());
    EXPECT_EQ(t.Msg.Texts(), QStringList{NotADictionaryMessage(t.P->DictionaryFile())});

    // The chords of the shipped file serve this run; the user's file is never written over.
    TestProgram shipped;
    const QString copy = shipped.Path("shipped.dat");
    ASSERT_TRUE(QFile::copy(QDir(StartUp::InstalledDataFolder()).filePath("Chords.dat"), copy));
    Song expected;
    ASSERT_TRUE(LoadDictionary(expected, copy, shipped.P->Io()));
    EXPECT_EQ(t.P->GlobalDictionary.ChordDefs, expected.ChordDefs);
    EXPECT_EQ(t.P->ChordTypes.Modes, shipped.P->ChordTypes.Modes);
    EXPECT_FALSE(t.P->SaveGlobalDictionary());
    EXPECT_EQ(ReadBytes(t.P->DictionaryFile()), noise);

    // Read again, it leaves the dictionary in memory as it is.
    t.P->GlobalDictionary.ChordDefs.removeLast();
    const QList<ChordDef> held = t.P->GlobalDictionary.ChordDefs;
    EXPECT_FALSE(t.P->LoadGlobalDictionary());
    EXPECT_EQ(t.P->GlobalDictionary.ChordDefs, held);
}

// The shipped chord types, and no fingering to copy: every grid is computed.
struct ShippedTypesNoFingerings : ::testing::Test {
    TestProgram t;
    const QList<ChordDef> none;
    const FingeringTables tables{t.P->ChordTypes, none};
    void SetUp() override
    {
        Song shipped;
        const QString copy = t.Path("shipped.dat");
        ASSERT_TRUE(QFile::copy(QDir(StartUp::InstalledDataFolder()).filePath("Chords.dat"), copy));
        ASSERT_TRUE(LoadDictionary(shipped, copy, t.P->Io()));
    }
};

// Every chord type the program ships, on every root, with no fingering to copy: the computed
// grid plays only the chord's tones, the root lowest, the root and the tone that names the type
// (third, else sus tone, else fifth), the seventh and the extension of a chord that has them,
// within four frets and four fingers (three beside a barre).
TEST_F(ShippedTypesNoFingerings, EveryTypeOnEveryRootSoundsTheChord)
{
    const QStringList basic = {"maj", "m", "7", "m7", "maj7", "dim", "aug", "sus4", "sus2", "6", "m6", "9", "add9"};
    int computed = 0, types = 0;
    for (const ChordType& type : t.P->ChordTypes.Modes) {
        ++types;
        const QList<int> intervals = ChordIntervals(type);
        for (int root = 0; root < 12; ++root) {
            static const char* const names[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
            const QString name = QString::fromLatin1(names[root]) + (type.Name == "maj" ? QString() : type.Name);
            SCOPED_TRACE(name.toStdString());
            const DiagramDecision d = DecideDiagram(tables, ParseChord(name));
            if (d.Source != DiagramSource::Computed) {
                EXPECT_FALSE(basic.contains(type.Name)) << "a basic chord always has a grid";
                continue;
            }
            ++computed;
            ASSERT_FALSE(d.Notes.isEmpty());
            QSet<int> sounding;
            for (qint16 n : d.Notes) {
                const int rel = ((n - root) % 12 + 12) % 12;
                EXPECT_TRUE(intervals.contains(rel) || intervals.contains(rel + 12)) << "a tone not in the chord";
                sounding.insert(rel);
            }
            EXPECT_EQ(((*std::min_element(d.Notes.begin(), d.Notes.end()) - root) % 12 + 12) % 12, 0)
                << "the root lowest";
            EXPECT_TRUE(sounding.contains(0));
            bool named = false;
            for (const QList<int>& wanted : {QList<int>{3, 4}, QList<int>{2, 5}, QList<int>{7}}) {
                bool inType = false;
                for (int i : intervals)
                    inType = inType || wanted.contains(i % 12);
                if (!inType)
                    continue;
                for (int w : wanted)
                    named = named || ((intervals.contains(w) || intervals.contains(w + 12)) && sounding.contains(w));
                break;
            }
            EXPECT_TRUE(named || intervals.size() == 1) << "the tone that names the type";
            // Root, third (or sus), seventh and the naming extension, the fifth let go first.
            if (intervals.size() <= 6)
                for (const QList<int>& group : NeededChordTones(intervals, 6)) {
                    bool sounds = false;
                    for (int i : group)
                        sounds = sounds || sounding.contains(i % 12);
                    EXPECT_TRUE(sounds) << "a needed tone: " << group.first();
                }
            // Four fingers: a barre (two strings or more at the lowest fret, none open or
            // quiet between them) takes one.
            int low = 99, high = 0, fretted = 0;
            for (int s = 1; s <= 6; ++s) {
                const int f = d.Shape.Frets[s] < 0 ? -1 : (d.Shape.Frets[s] & 15);
                if (f > 0) {
                    low = std::min(low, f);
                    high = std::max(high, f);
                    ++fretted;
                }
            }
            if (fretted > 0) {
                EXPECT_LE(high - low, 3) << "within four frets";
            }
            const auto fretOf = [&](int s) { return d.Shape.Frets[s] < 0 ? -1 : (d.Shape.Frets[s] & 15); };
            QList<int> held;
            for (int s = 1; s <= 6; ++s)
                if (fretted > 0 && fretOf(s) == low)
                    held << s;
            bool barre = held.size() >= 2;
            for (int s = held.value(0); barre && s <= held.last(); ++s)
                barre = fretOf(s) >= low;
            const int fingers = d.Shape.Barre ? fretted + 1 : barre ? fretted - int(held.size()) + 1 : fretted;
            EXPECT_LE(fingers, 4) << "fingers";
        }
    }
    EXPECT_GE(types, 40);
    // Every shipped type (the scales are types too) has a grid on every root.
    EXPECT_EQ(computed, types * 12);
}

// Extended chords computed with no dictionary keep their seventh and their extension, in the
// voicings guitarists use (Cm11 had been x 3 1 0 3 1, with no B flat).
TEST_F(ShippedTypesNoFingerings, ExtendedChordsGetTheVoicingsGuitaristsUse)
{
    const struct {
        const char* Chord;
        const char* Frets; // strings 6 to 1, absolute
    } cases[] = {
        {"Cm11", "x 3 3 3 4 3"}, {"C7sus4", "x 3 3 3 1 1"}, {"E9", "0 2 0 1 0 2"},    {"Em9", "0 2 0 0 0 2"},
        {"E6", "0 2 2 1 2 0"},   {"F11", "1 1 1 2 1 1"},    {"Abm11", "4 4 4 4 4 4"}, {"C#7#5", "x 4 3 2 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chord);
        const DiagramDecision d = DecideDiagram(tables, ParseChord(QString::fromLatin1(c.Chord)));
        ASSERT_EQ(d.Source, DiagramSource::Computed);
        QStringList frets;
        for (int s = 6; s >= 1; --s) {
            const int f = d.Shape.Frets[s] & 15;
            frets << (d.Shape.Frets[s] < 0 ? QStringLiteral("x")
                                           : QString::number(f == 0 && !d.Shape.Barre ? 0 : f + d.Shape.BaseFret));
        }
        EXPECT_EQ(frets.join(' '), QString::fromLatin1(c.Frets));
    }
}
