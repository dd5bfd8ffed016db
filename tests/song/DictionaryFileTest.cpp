/*
 * Checks the shipped Chords.dat and dictionary loading. Reading the file must raise no messages,
 * and load then save must reproduce its bytes. Keyword fingerings must survive a save, and a
 * non-dictionary file must be rejected with nothing changed. Shipped reads the file into a Song
 * and a ChordTypeTable, and ModeFor looks up chord types in it. The last tests check the chord
 * type names and work out, string by string, the pitch classes each fingering sounds.
 */
#include "SongTestSupport.h"

#include "QtPrinters.h"
#include "song/SongFile.h"
#include "theory/ChordSymbol.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString ShippedDictionary()
{
    return QStringLiteral(MELVANO_SOURCE_DATA_DIR "/Chords.dat");
}

struct Shipped {
    Song Dictionary;
    ChordTypeTable Modes;
    RecordingMessages Msg;

    // ReadSongText fills both the chord definitions and the mode table. A failed open is recorded
    // as a failure, and reading then goes on with what readAll returns.
    Shipped()
    {
        QFile f(ShippedDictionary());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        ReadSongText(Dictionary, QString::fromUtf8(f.readAll()), Modes, Msg);
    }

    // Linear search in table order; returns the first mode whose Answers accepts the kind, or null
    // when none does.
    const ChordType* ModeFor(const QString& kind) const
    {
        for (const ChordType& m : Modes.Modes)
            if (m.Answers(kind))
                return &m;
        return nullptr;
    }
};

// Indexed by string number 1 to 6 and added to a fret before taking the result mod 12.
const StringFrets kOpenStrings{0, 28, 23, 19, 14, 9, 4, 0, 0};

} // namespace

TEST(DictionaryFile, ReadsWithoutComplaintAndWritesBackUnchanged)
{
    Shipped s;
    EXPECT_TRUE(s.Msg.Texts().isEmpty()) << s.Msg.Texts().join('\n').toStdString();
    // The dictionary holds chord definitions only, never lyric lines.
    EXPECT_TRUE(s.Dictionary.Lines.isEmpty());

    SongTestIo t;
    const QString path = t.Path("Chords.dat");
    ASSERT_TRUE(QFile::copy(ShippedDictionary(), path));
    Song dictionary;
    ASSERT_TRUE(LoadDictionary(dictionary, path, t.Io()));
    ASSERT_TRUE(SaveDictionary(dictionary, path, t.Io()));
    // Saving over the copy must reproduce the shipped bytes exactly.
    EXPECT_EQ(ReadBytes(path), ReadBytes(ShippedDictionary()));
}

// A dictionary written by hand or by another program, in the keyword form (base fret 0 for
// the nut, "-" or x for a string not played): no fingering is lost when it is saved.
TEST(DictionaryFile, KeywordFingeringsSurviveASave)
{
    SongTestIo t;
    const QString path = t.Path("Chords.dat");
    WriteBytes(path, "{chord: G base-fret 0 frets 3 2 0 0 0 3}\r\n"
                     "{define: A base-fret 0 frets - 0 2 2 2 0}\r\n"
                     "{chord: Bb base-fret 1 frets x 1 3 3 3 1 fingers 0 1 2 3 4 1}\r\n");
    Song dictionary;
    ASSERT_TRUE(LoadDictionary(dictionary, path, t.Io()));
    EXPECT_EQ(dictionary.ChordDefs.size(), 3);
    ASSERT_TRUE(SaveDictionary(dictionary, path, t.Io()));
    const QByteArray saved = ReadBytes(path);
    // G's frets 3 2 0 0 0 3 with base-fret 0 save as "3 2 0 0 0 3 1". The "-" of A and the x of Bb
    // both save as -1, and each line ends in 1.
    EXPECT_TRUE(saved.contains("{chord: G 3 2 0 0 0 3 1}\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("{chord: A -1 0 2 2 2 0 1}\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("{chord: Bb -1 1 3 3 3 1 1}\r\n")) << saved.constData();
    Song again;
    ASSERT_TRUE(LoadDictionary(again, path, t.Io()));
    EXPECT_EQ(again.ChordDefs.size(), 3);
}

// Bytes that are no dictionary are reported, naming the file, and the dictionary and modes
// in memory stay as they were; an empty file is an empty dictionary.
TEST(DictionaryFile, AFileThatIsNoDictionaryChangesNothing)
{
    QByteArray noise;
    quint32 seed = 12345;
    // A fixed seed and a linear congruential step, keeping the top eight bits of each state as a
    // byte, give the same noise on every run.
    for (int k = 0; k < 2048; ++k) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char(seed >> 24));
    }
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool Dictionary;
    } cases[] = {
        {"random bytes", noise, false},
        {"a picture's header", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"text without a directive", "Remember to tune down\r\nbefore the gig\r\n", false},
        {"a control character among directives", "{chord: C -1 3 2 0 1 0 1}\r\n\x01\r\n", false},
        {"an empty file", "", true},
        {"directives, blank lines and a tab", "\r\n\t{chord: D -1 -1 0 2 3 2 1}\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SongTestIo t;
        const QString path = t.Path("Chords.dat");
        WriteBytes(path, c.Bytes);
        Song dictionary;
        // An existing definition and an extra mode let the test see that a rejected load leaves
        // both untouched.
        dictionary.ChordDefs = {ChordDef{"G", 0, {0, 3, 0, 0, 0, 2, 3}}};
        t.ChordTypes.AddMode("maj", "major triad", {0, 4, 7, -1, -1, -1, -1, -1});
        const ChordTypeTable modesBefore = t.ChordTypes;

        // An empty file and directives with blank lines and a tab count as a dictionary; one
        // control character among directives does not.
        EXPECT_EQ(LoadDictionary(dictionary, path, t.Io()), c.Dictionary);
        if (c.Dictionary) {
            EXPECT_TRUE(t.Msg.Texts().isEmpty()) << t.Msg.Texts().join('\n').toStdString();
            continue;
        }
        // Exactly one message is expected, and it names the path.
        EXPECT_EQ(t.Msg.Texts(), QStringList{NotADictionaryMessage(path)});
        EXPECT_TRUE(t.Msg.Texts()[0].contains(path));
        ASSERT_EQ(dictionary.ChordDefs.size(), 1);
        EXPECT_EQ(dictionary.ChordDefs[0].Name, "G");
        EXPECT_TRUE(dictionary.Lines.isEmpty());
        EXPECT_EQ(t.ChordTypes.Modes, modesBefore.Modes);
        // A rejected file is not rewritten.
        EXPECT_EQ(ReadBytes(path), c.Bytes);
    }
}

TEST(DictionaryFile, ChordTypesComeFirstInOrderAndNamesAreUnambiguous)
{
    Shipped s;
    const QStringList chordTypes{"maj",  "m",     "7",  "maj7", "m7",  "dim", "dim7", "aug",   "m7b5", "sus2",
                                 "sus4", "7sus4", "6",  "m6",   "6/9", "9",   "m9",   "maj9",  "add9", "madd9",
                                 "11",   "m11",   "13", "7b9",  "7#9", "7b5", "7#5",  "mmaj7", "5"};
    // The 29 chord types must come first in this order, with at least twelve more modes for the
    // scales found below.
    ASSERT_GE(s.Modes.Count(), chordTypes.size() + 12);
    for (qsizetype k = 0; k < chordTypes.size(); ++k)
        EXPECT_EQ(s.Modes.Modes[k].Name, chordTypes[k]);
    for (const char* scale : {"ionian", "dorian", "phrygian", "lydian", "mixolydian", "aeolian", "locrian",
                              "harmonic-minor", "melodic-minor", "major-pentatonic", "minor-pentatonic", "minor-blues"})
        EXPECT_NE(s.Modes.Find(scale), nullptr) << scale;
    EXPECT_EQ(s.Modes.Find("ionian")->IntervalCount(), 7);

    // Every name and synonym belongs to one mode only, and survives the chord parser as it
    // stands (a capital "M" would become "maj").
    QSet<QString> seen;
    for (const ChordType& m : s.Modes.Modes) {
        QStringList names = m.Synonyms();
        names.prepend(m.Name);
        for (const QString& name : names) {
            EXPECT_FALSE(seen.contains(name)) << name.toStdString();
            seen.insert(name);
            // Parsing "C" plus the name must give the name back as the kind, so any name the
            // parser would rewrite fails here.
            EXPECT_EQ(ParseChord("C" + name).Kind, name) << name.toStdString();
        }
    }
}

TEST(DictionaryFile, EveryFingeringSoundsItsChord)
{
    Shipped s;
    const QList<ChordDef>& defs = s.Dictionary.ChordDefs;
    // At least 250 definitions are expected.
    EXPECT_GE(defs.size(), 250);
    QSet<QString> covered;
    for (const ChordDef& def : defs) {
        SCOPED_TRACE(def.Name.toStdString());
        const ChordSymbol chord = ParseChord(def.Name);
        ASSERT_TRUE(chord.IsValid());
        const ChordType* mode = s.ModeFor(chord.Kind);
        ASSERT_NE(mode, nullptr);
        QSet<int> tones;
        for (int k = 0; k < mode->IntervalCount(); ++k)
            tones.insert((chord.Tone + mode->Interval(k)) % 12);
        // A slash whose bass equals the root counts as a plain chord.
        const bool slash = def.Name.contains('/') && chord.Bass != chord.Tone;

        QList<int> sounded; // lowest string first
        int lowFret = 99, highFret = 0;
        // Negative frets are muted strings and add nothing. Fret 0 sounds the open string; any
        // other fret adds BaseFret plus fret. E.g. string 5 (value 9) at fret 1 with BaseFret 2
        // gives (9 + 3) % 12 = 0.
        for (int string = 6; string >= 1; --string) {
            const int fret = def.Frets[string];
            if (fret < 0)
                continue;
            // An open string sounds open wherever the diagram starts (Dadd9 x54230 is drawn
            // from the fourth fret with its top string open).
            sounded << (kOpenStrings[string] + (fret == 0 ? 0 : def.BaseFret + fret)) % 12;
            // Frets count from the diagram's start, so nothing may sit beyond its fourth row.
            EXPECT_LE(fret, 4) << "fret " << fret << " below the grid";
            if (fret > 0) {
                lowFret = qMin(lowFret, fret);
                highFret = qMax(highFret, fret);
            }
        }
        ASSERT_GE(sounded.size(), 2);
        for (int pc : sounded)
            EXPECT_TRUE(tones.contains(pc) || (slash && pc == chord.Bass)) << "pitch class " << pc;
        // The lowest string played must sound the bass for a slash chord, otherwise the root.
        EXPECT_EQ(sounded.first(), slash ? chord.Bass : chord.Tone);
        EXPECT_TRUE(sounded.contains(chord.Tone));
        // Only fretted strings set the span, so open strings never widen it; with no fretted
        // string the difference is 0 - 99 and passes.
        EXPECT_LE(highFret - lowFret, 3);
        // Small chords sound every tone but perhaps the fifth.
        if (mode->IntervalCount() <= 4)
            for (int k = 1; k < mode->IntervalCount(); ++k)
                if (mode->Interval(k) != 7) {
                    // For modes of at most four intervals, every interval after the root, except
                    // the fifth (7 semitones), must be sounded.
                    EXPECT_TRUE(sounded.contains((chord.Tone + mode->Interval(k)) % 12))
                        << "interval " << IntervalName(mode->Interval(k)).toStdString();
                }
        // Keys join root and mode name, e.g. "0maj"; slash chords are left out.
        if (!slash)
            covered.insert(QString::number(chord.Tone) + mode->Name);
    }
    // Each of the twelve roots must have a plain fingering for each of these ten kinds.
    for (int root = 0; root < 12; ++root)
        for (const char* kind : {"maj", "m", "7", "maj7", "m7", "sus4", "dim", "aug", "m7b5", "9"})
            EXPECT_TRUE(covered.contains(QString::number(root) + kind)) << root << kind;
    // These slash chords must each have a definition under exactly this name.
    for (const char* name : {"C/G", "D/F#", "G/B", "Am/G"})
        EXPECT_TRUE(std::any_of(defs.begin(), defs.end(), [&](const ChordDef& d) { return d.Name == name; })) << name;
}
