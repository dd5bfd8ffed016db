// Shapes for every fretted instrument: the ones players use first for the common chords, and
// for every root and chord type the guitar's rules, whatever the tuning.
#include "TestProgram.h"
#include "app/StartUp.h"
#include "song/SongFile.h"
#include "theory/ChordType.h"
#include "theory/Fingering.h"
#include "theory/Instrument.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The frets from the lowest-numbered string's far side, as players write them: "0003".
QString FretText(const ChordDef& def)
{
    // Frets is indexed from 1 to Strings, and this prints from Strings down to 1. If any fret is
    // above 9, the whole shape is wide and every fret after the first gets a blank before it. So
    // with Strings 4 and Frets[4..1] = 10, 12, 0, 0 the text is "10 12 0 0". With no fret above 9
    // the text has no blanks, as "0003".
    QString out;
    bool wide = false;
    for (int s = def.Strings; s >= 1; --s)
        wide = wide || def.Frets[s] > 9;
    for (int s = def.Strings; s >= 1; --s) {
        if (wide && !out.isEmpty())
            out += QLatin1Char(' ');
        // A negative fret marks a string that is not played, and it prints as x.
        out += def.Frets[s] < 0 ? QStringLiteral("x") : QString::number(def.Frets[s]);
    }
    return out;
}

// Before each test, the fixture copies the installed Chords.dat into the test folder and loads the
// copy with the program's Io; a failure in either step stops the test. Shape parses a chord name,
// looks up its kind among the program's chord types and computes a fretted fingering for the given
// instrument.
struct ShippedTypes : ::testing::Test {
    TestProgram t;
    void SetUp() override
    {
        Song shipped;
        const QString copy = t.Path("shipped.dat");
        ASSERT_TRUE(QFile::copy(QDir(StartUp::InstalledDataFolder()).filePath("Chords.dat"), copy));
        ASSERT_TRUE(LoadDictionary(shipped, copy, t.P->Io()));
    }
    std::optional<ChordDef> Shape(const Instrument& instrument, const QString& name) const
    {
        const ChordSymbol chord = ParseChord(name);
        const ChordType* type = FindChordKind(t.P->ChordTypes, chord);
        // A name whose kind the program does not know yields no shape instead of a fingering
        // search.
        return type ? FindFrettedFingering(instrument, chord, *type) : std::nullopt;
    }
};

// Folds any pitch, negative ones included, into 0..11. In C++, % keeps the sign of the dividend,
// so -1 % 12 is -1; adding 12 gives 11. The second % brings results of 12..23 back down, so 14
// gives 2.
int PitchClass(int pitch)
{
    return ((pitch % 12) + 12) % 12;
}

// The shapes players use first for the common chords.
const struct {
    // Instrument is the name passed to FindInstrument. Frets is written the way FretText prints
    // it: highest-numbered string first, x for a string not played.
    const char* Instrument;
    const char* Chord;
    const char* Frets;
} kCommon[] = {
    {"ukulele", "C", "0003"},
    {"ukulele", "G", "0232"},
    {"ukulele", "Am", "2000"},
    {"ukulele", "F", "2010"},
    {"ukulele", "D", "2220"},
    {"ukulele", "A7", "0100"},
    {"ukulele", "Bb", "3211"},
    {"ukulele", "Dm", "2210"},
    {"ukulele", "C7", "0001"},
    {"mandolin", "G", "0023"},
    {"mandolin", "C", "0230"},
    {"mandolin", "D", "2002"},
    {"mandolin", "Em", "0220"},
    {"mandolin", "G7", "0021"},
    {"baritone-ukulele", "C", "2010"},
    {"baritone-ukulele", "G", "0003"},
    {"baritone-ukulele", "D", "0232"},
    {"baritone-ukulele", "Am", "2210"},
    {"baritone-ukulele", "Em", "2000"},
    {"banjo", "G", "00000"},
    {"banjo", "C", "02012"},
    {"banjo", "D", "x0234"},
    {"bass", "G", "3200"},
    {"bass", "C", "x320"},
};

} // namespace

// Custom tunings are note names with octaves, separated by blanks or by commas. TuningText writes
// a tuning back with blanks. FindInstrument finds "Banjo" and "uke" as well as "guitar", and
// returns nothing for a name it does not know.
TEST(Instruments, TuningsReadAndWrite)
{
    const std::optional<Instrument> guitar = CustomTuning(QStringLiteral("E2 A2 D3 G3 B3 E4"));
    ASSERT_TRUE(guitar);
    EXPECT_TRUE(guitar->StandardGuitar());
    EXPECT_TRUE(FindInstrument(QStringLiteral("guitar"))->StandardGuitar());
    EXPECT_EQ(TuningText(*FindInstrument(QStringLiteral("uke"))), QStringLiteral("G4 C4 E4 A4"));
    EXPECT_EQ(FindInstrument(QStringLiteral("Banjo"))->Strings(), 5);
    EXPECT_TRUE(FindInstrument(QStringLiteral("keyboard"))->Piano());
    EXPECT_FALSE(FindInstrument(QStringLiteral("kazoo")));
    const std::optional<Instrument> dropD = CustomTuning(QStringLiteral("D2, A2, D3, G3, B3, E4"));
    ASSERT_TRUE(dropD);
    EXPECT_EQ(TuningText(*dropD), QStringLiteral("D2 A2 D3 G3 B3 E4"));
    EXPECT_FALSE(dropD->StandardGuitar());
    // Open lists the open-string pitches in the order they were written, so its front is the first
    // note, Eb2.
    EXPECT_EQ(CustomTuning(QStringLiteral("Eb2 Ab2 Db3 Gb3 Bb3 Eb4"))->Open.front(), 27);
    QString why;
    // The cases are: two strings, nine strings, an unknown note letter, notes without octaves, and
    // an octave out of range. All of them are refused with a reason.
    for (const char* bad : {"E2 A2", "E2 A2 D3 G3 B3 E4 A4 D5 G5", "E2 H2 D3", "E A D G B E", "E2 A2 D99"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CustomTuning(QString::fromLatin1(bad), &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

// The shapes players reach for first, computed from the tuning alone.
TEST_F(ShippedTypes, CommonChordsGetTheShapesPlayersUseFirst)
{
    // Computed, the ukulele's Fmaj7 is the shape at the nut (its dictionary has 2413).
    auto cases = QList(std::begin(kCommon), std::end(kCommon));
    // The case is added to a copy of the table because the dictionary test below also reads
    // kCommon, and it expects its shapes from the dictionary rather than computed.
    cases.append({"ukulele", "Fmaj7", "5500"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Instrument) + " " + c.Chord);
        // FindInstrument's result is dereferenced without a check, so every instrument name in the
        // table must be one the program knows.
        const std::optional<ChordDef> def = Shape(*FindInstrument(QString::fromLatin1(c.Instrument)), c.Chord);
        ASSERT_TRUE(def);
        EXPECT_EQ(FretText(*def), QString::fromLatin1(c.Frets));
    }
}

// Every root and every shipped type on every instrument, and on tunings of three and seven
// strings: a shape always, of chord tones only, the root and the third sounding, within four
// frets and four fingers, a slash chord's bass lowest in pitch, the root lowest where the
// instrument asks it.
TEST_F(ShippedTypes, EveryChordOnEveryTuningFollowsTheRules)
{
    // Pianos have no frets, so only fretted instruments are collected.
    QList<Instrument> instruments;
    for (const Instrument& i : Instruments())
        if (!i.Piano())
            instruments << i;
    instruments << *CustomTuning(QStringLiteral("G3 D4 A4")) << *CustomTuning(QStringLiteral("B1 E2 A2 D3 G3 B3 E4"));
    static const char* const roots[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    int checked = 0;
    for (const Instrument& instrument : std::as_const(instruments)) {
        // ChordIntervals gives a type's intervals above the root. Types with more than six
        // intervals are skipped below.
        for (const ChordType& type : t.P->ChordTypes.Modes) {
            const QList<int> intervals = ChordIntervals(type);
            if (intervals.size() > 6)
                continue; // the scales are no chords to finger
            for (int root = 0; root < 12; ++root) {
                for (const bool slash : {false, true}) {
                    // The major type is spelled by the root alone, so "C" rather than "Cmaj".
                    // Every other type appends its name, so root 9 with type "m7" gives "Am7".
                    QString name = QString::fromLatin1(roots[root]) + (type.Name == "maj" ? QString() : type.Name);
                    // Over its third, or over the second when it has none.
                    const int bassInterval = intervals.value(1, 7);
                    // If a type's intervals are 0, 4, 7, then bassInterval is 4 and root C gives
                    // "C/E". PitchClass wraps roots near the top, so root B (11) plus 4 is 15,
                    // which folds to roots[3], giving "B/Eb".
                    if (slash)
                        name += QLatin1Char('/') + QString::fromLatin1(roots[PitchClass(root + bassInterval)]);
                    SCOPED_TRACE((instrument.Title + QLatin1Char(' ') + name).toStdString());
                    const ChordSymbol chord = ParseChord(name);
                    ASSERT_TRUE(chord.IsValid());
                    const std::optional<ChordDef> def = FindFrettedFingering(instrument, chord, type);
                    ASSERT_TRUE(def) << "every chord has a shape";
                    ++checked;
                    QList<int> pitches, fretted;
                    // The start is high so that the first sounded string's pitch replaces it.
                    int lowest = 1 << 20;
                    for (int s = 1; s <= instrument.Strings(); ++s) {
                        if (def->Frets[s] < 0)
                            continue;
                        // Open is indexed from 0 while Frets is indexed from 1, hence s - 1. The
                        // fret is added as it is, with no base fret, unlike the dictionary check
                        // below.
                        const int pitch = instrument.Open[s - 1] + def->Frets[s];
                        pitches << pitch;
                        lowest = std::min(lowest, pitch);
                        // Open strings take no finger, so only frets above 0 count toward the span
                        // and finger rules.
                        if (def->Frets[s] > 0)
                            fretted << def->Frets[s];
                        // rel is the tone's distance above the root, in 0..11. An interval above
                        // the octave, such as a ninth stored as 14, matches through rel + 12. A
                        // slash chord's bass may lie outside the chord's own tones.
                        const int rel = PitchClass(pitch - root);
                        EXPECT_TRUE(intervals.contains(rel) || intervals.contains(rel + 12) ||
                                    (slash && rel == PitchClass(bassInterval)))
                            << "string " << s << " plays a tone not in the chord";
                    }
                    QList<int> rels;
                    for (int p : pitches)
                        rels << PitchClass(p - root);
                    EXPECT_TRUE(rels.contains(0)) << "the root sounds";
                    const bool hasThird = intervals.contains(3) || intervals.contains(4);
                    if (hasThird && instrument.Strings() >= 3) {
                        EXPECT_TRUE(rels.contains(3) || rels.contains(4)) << "the third sounds";
                    }
                    if (!fretted.isEmpty()) {
                        // The span is the highest fretted fret minus the lowest: frets 2 to 5 give
                        // 3, which passes, while 2 to 6 fails.
                        const int low = *std::min_element(fretted.begin(), fretted.end());
                        const int high = *std::max_element(fretted.begin(), fretted.end());
                        EXPECT_LE(high - low, 3) << "within four frets";
                        // When two or more strings share the lowest fret, they count as one
                        // barring finger. So frets 1, 1, 1, 3, 3 count as 5 - 3 + 1 = 3 fingers. A
                        // single string at the lowest fret leaves every fretted string a finger of
                        // its own.
                        const int atLow = int(fretted.count(low));
                        EXPECT_LE(atLow >= 2 ? fretted.size() - atLow + 1 : fretted.size(), 4) << "four fingers";
                    }
                    // lowest is the lowest sounded pitch. For a slash chord it must be the named
                    // bass; otherwise it must be the root, but only on instruments that set
                    // RootLowest.
                    if (slash) {
                        EXPECT_EQ(PitchClass(lowest - root), PitchClass(bassInterval)) << "the bass lowest";
                    } else if (instrument.RootLowest) {
                        EXPECT_EQ(PitchClass(lowest - root), 0) << "the root lowest";
                    }
                }
            }
        }
    }
    // Without this floor, an empty list of instruments or types would let the test pass with no
    // chord checked.
    EXPECT_GT(checked, 5000);
}

// Each instrument other than the guitar ships a dictionary of its own, read before any shape is
// computed: every entry has the instrument's strings and plays only its chord's tones, and the
// common chords are the shapes players use first.
TEST_F(ShippedTypes, EachInstrumentShipsItsOwnDictionary)
{
    for (const Instrument& instrument : Instruments()) {
        // Pianos and the guitar in standard tuning are skipped. Every other instrument must name a
        // dictionary of its own.
        if (instrument.Piano() || instrument.StandardGuitar())
            continue;
        SCOPED_TRACE(instrument.Name.toStdString());
        ASSERT_FALSE(instrument.Dictionary.isEmpty());
        // The entries come through the program's InstrumentDictionary, and each instrument is
        // expected to have more than 300 of them.
        const QList<ChordDef>& defs = t.P->InstrumentDictionary(instrument);
        EXPECT_GT(defs.size(), 300);
        for (const ChordDef& def : defs) {
            SCOPED_TRACE(def.Name.toStdString());
            ASSERT_EQ(def.Strings, instrument.Strings());
            const ChordSymbol chord = ParseChord(def.Name);
            const ChordType* type = FindChordKind(t.P->ChordTypes, chord);
            ASSERT_TRUE(type) << "a chord the program knows";
            const QList<int> intervals = ChordIntervals(*type);
            for (int s = 1; s <= def.Strings; ++s) {
                if (def.Frets[s] < 0)
                    continue;
                // Frets other than 0 are offset by BaseFret, so fret 1 with BaseFret 4 is taken as
                // 5. Open strings stay at 0.
                const int fret = def.Frets[s] == 0 ? 0 : def.Frets[s] + def.BaseFret;
                // rel measures the string's pitch above chord.Tone, folded into 0..11.
                const int rel = PitchClass(instrument.Open[s - 1] + fret - chord.Tone);
                EXPECT_TRUE(intervals.contains(rel) || intervals.contains(rel + 12)) << "string " << s;
            }
        }
    }
    // The tables carry the global dictionary and "C" notation. Fretted and InstrumentDictionary
    // are swapped for each case, so every common shape must come from the instrument's own
    // dictionary rather than be computed.
    FingeringTables tables{t.P->ChordTypes, t.P->GlobalDictionary.ChordDefs, QStringLiteral("C"), false};
    for (const auto& c : kCommon) {
        SCOPED_TRACE(std::string(c.Instrument) + " " + c.Chord);
        tables.Fretted = FindInstrument(QString::fromLatin1(c.Instrument));
        tables.InstrumentDictionary = &t.P->InstrumentDictionary(*tables.Fretted);
        const DiagramDecision d = DecideDiagram(tables, ParseChord(QString::fromLatin1(c.Chord)), {});
        EXPECT_EQ(d.Source, DiagramSource::Dictionary);
        QString frets;
        for (int s = d.Shape.Strings; s >= 1; --s)
            frets += d.Shape.Frets[s] < 0 ? QStringLiteral("x") : QString::number(d.Shape.Frets[s] & 15);
        EXPECT_EQ(frets, QString::fromLatin1(c.Frets));
    }
}
