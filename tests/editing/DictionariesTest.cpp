/*
 * Checks the dictionary editors: the fingering list and editor, the chord-type list and editor,
 * the chord grid and the piano. Fingerings are ChordDefs whose Frets count strings from index 1,
 * the highest, with -1 for muted and 0 for open; fretted strings sit above BaseFret. The list
 * helpers take and return selected rows from 0, with -1 for none. The editors read a ChordDef or
 * ChordType into editable state, check it and write it back. Other helpers turn frets or pressed
 * keys into notes and a chord name in the C or Do notation.
 */
#include "editing/Dictionaries.h"
#include "theory/Instrument.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Intervals are in semitones; unused slots of the eight are -1.
ChordTypeTable Types()
{
    ChordTypeTable t;
    t.AddMode(QStringLiteral("maj"), QStringLiteral("Major"), {0, 4, 7, -1, -1, -1, -1, -1});
    t.AddMode(QStringLiteral("m"), QStringLiteral("Minor"), {0, 3, 7, -1, -1, -1, -1, -1});
    t.AddMode(QStringLiteral("maj7"), QStringLiteral("Major seventh"), {0, 4, 7, 11, -1, -1, -1, -1});
    t.AddMode(QStringLiteral("m7"), QStringLiteral("Minor seventh"), {0, 3, 7, 10, -1, -1, -1, -1});
    return t;
}

ChordDef Def(const QString& name, int base, std::array<int, 7> frets)
{
    ChordDef d;
    d.Name = name;
    d.BaseFret = qint16(base);
    for (int s = 0; s < 7; ++s)
        d.Frets[s] = qint16(frets[s]);
    return d;
}

QStringList Names(const QList<ChordDef>& defs)
{
    QStringList names;
    for (const ChordDef& d : defs)
        names << d.Name;
    return names;
}

} // namespace

TEST(FingeringList, InsertGoesAfterTheSelectionAndDeleteKeepsTheRow)
{
    QList<ChordDef> defs;
    // Into an empty list: the first line.
    EXPECT_EQ(InsertFingering(defs, -1, Def("A", 0, {})), 0);
    // With a row selected the new entry goes right after it, so C lands between A and B. With none
    // it goes first, giving D A C B.
    EXPECT_EQ(InsertFingering(defs, 0, Def("B", 0, {})), 1);
    EXPECT_EQ(InsertFingering(defs, 0, Def("C", 0, {})), 1);
    // Nothing selected: first.
    EXPECT_EQ(InsertFingering(defs, -1, Def("D", 0, {})), 0);
    EXPECT_EQ(Names(defs), QStringList({"D", "A", "C", "B"}));

    // The same row, then the new last one, then none.
    EXPECT_EQ(DeleteFingering(defs, 1), 1);
    // Deleting returns the row to select next: the same row while one remains there, else the new
    // last row, and -1 once the list is empty.
    EXPECT_EQ(Names(defs), QStringList({"D", "C", "B"}));
    EXPECT_EQ(DeleteFingering(defs, 2), 1);
    EXPECT_EQ(Names(defs), QStringList({"D", "C"}));
    EXPECT_EQ(DeleteFingering(defs, 0), 0);
    EXPECT_EQ(DeleteFingering(defs, 0), -1);
    EXPECT_TRUE(defs.isEmpty());
    // Nothing selected, nothing goes.
    defs << Def("E", 0, {});
    EXPECT_EQ(DeleteFingering(defs, -1), -1);
    EXPECT_EQ(defs.size(), 1);
}

TEST(FingeringList, ShapesOfOneNameShowTheirFrets)
{
    // Frets[1] is the highest string; the list writes the lowest first, as chord books do.
    // The barre G on the third fret: base fret 2, the barre one fret up from it.
    const QList<ChordDef> defs = {Def("G", 0, {0, 3, 0, 0, 0, 2, 3}), Def("Am", 0, {0, 0, 1, 2, 2, 0, -1}),
                                  Def("G", 2, {0, 1, 1, 2, 3, 3, 1}), Def("G7", 0, {0, 1, 0, 0, 0, 2, 3})};
    // Only names that occur more than once show their frets, lowest string first. The open G reads
    // Frets[6] down to Frets[1] as 3 2 0 0 0 3, and the barre names fret 3, one above its base
    // fret 2.
    EXPECT_EQ(FingeringLines(defs, "C"), QStringList({"G   (3 2 0 0 0 3)", "Am", "G   (fret 3: 1 3 3 2 1 1)", "G7"}));
    EXPECT_EQ(FingeringLines(defs, "Do")[0], "Sol   (3 2 0 0 0 3)");
    // A muted string, -1, is written as x.
    EXPECT_EQ(FingeringFrets(defs[1]), "x 0 2 2 1 0");
    // The same name and frets is the same entry; another base fret is not.
    EXPECT_EQ(FindSameFingering(defs, Def("G", 2, {0, 1, 1, 2, 3, 3, 1})), 2);
    EXPECT_EQ(FindSameFingering(defs, Def("G", 5, {0, 1, 1, 2, 3, 3, 1})), -1);
    EXPECT_EQ(FindSameFingering(defs, Def("Gmaj", 0, {0, 3, 0, 0, 0, 2, 3})), -1);
}

TEST(FingeringList, LinesShowTheNameInTheNotation)
{
    EXPECT_EQ(FingeringLine(Def("Am7/G", 0, {}), "C"), "Am7/G");
    EXPECT_EQ(FingeringLine(Def("G7", 0, {}), "Do"), "Sol7");
    // Not a chord: shown as it is.
    EXPECT_EQ(FingeringLine(Def("H7x", 0, {}), "Do"), "H7x");
    const ChordDef fresh = NewFingering();
    EXPECT_EQ(fresh.Name, "C");
    EXPECT_EQ(fresh.BaseFret, 0);
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(fresh.Frets[s], 0);
}

TEST(FingeringEditor, StrToChordReadsNameBassAndFrets)
{
    // StrToChord accepts lower-case letters, writes them back in capitals, and splits "C6/9" at
    // the "/" so "9" fails as a bass. A bad root falls back to C and keeps the kind, so "H7" comes
    // back as "C7". A bad bass falls back to the root, which is then not written. The root message
    // comes before the bass message.
    struct Case {
        QString Name;
        int Tone;
        bool Sharp, Flat;
        QString Kind;
        bool BassOn;
        int Bass;
        QStringList Messages;
        QString Back; // the name Close writes back untouched
    } cases[] = {
        {"Am7/G", 5, false, false, "m7", true, 4, {}, "Am7/G"},
        {"C", 0, false, false, "maj", false, 0, {}, "C"},
        {"f#m", 3, true, false, "m", false, 3, {}, "F#m"},
        {"Bb7", 6, false, true, "7", false, 6, {}, "Bb7"},
        {"", 0, false, false, "maj", false, 0, {"Invalid Tone, assume C "}, "C"},
        {"H7", 0, false, false, "7", false, 0, {"Invalid Tone, assume C "}, "C7"},
        {"D/x", 1, false, false, "maj", true, 1, {"Invalid Bass Tone, assume Tonic"}, "D"},
        {"X/Q", 0, false, false, "maj", true, 0, {"Invalid Tone, assume C ", "Invalid Bass Tone, assume Tonic"}, "C"},
        {"C6/9", 0, false, false, "6", true, 0, {"Invalid Bass Tone, assume Tonic"}, "C6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // Base fret 3 and the frets, including the muted second string, must pass through to the
        // result unchanged.
        const FingeringOpening o = StrToChord(Def(c.Name, 3, {0, 3, -1, 0, 0, 2, 3}));
        EXPECT_EQ(o.State.Chord.ToneIndex, c.Tone);
        EXPECT_EQ(o.State.Chord.ToneSharpOn, c.Sharp);
        EXPECT_EQ(o.State.Chord.ToneFlatOn, c.Flat);
        EXPECT_EQ(o.State.Chord.ChordKind, c.Kind);
        EXPECT_EQ(o.State.Chord.BassOn, c.BassOn);
        EXPECT_EQ(o.State.Chord.BassIndex, c.Bass);
        EXPECT_EQ(o.Messages, c.Messages);
        EXPECT_EQ(o.State.BaseFret, 3);
        const ChordDef back = FingeringResult(o.State);
        EXPECT_EQ(back.Name, c.Back);
        EXPECT_EQ(back.BaseFret, 3);
        EXPECT_EQ(back.Frets[2], -1);
        EXPECT_EQ(back.Frets[6], 3);
    }
    // A base fret of -1 opens at the nut.
    EXPECT_EQ(StrToChord(Def("C", -1, {})).State.BaseFret, 0);
}

TEST(FingeringEditor, SummaryNamesBaseFretAndStrings)
{
    // Frets are listed from String1, the highest, each right-aligned in two places and followed by
    // a blank, so 3 reads " 3 " and -1 reads "-1 ".
    EXPECT_EQ(FingeringSummary(Def("G", 0, {0, 3, 0, 0, 0, 2, 3})), "Fret: 0   String1 .. String6: 3  0  0  0  2  3 ");
    EXPECT_EQ(FingeringSummary(Def("Bm", 7, {0, 0, 1, 2, 2, 0, -1})),
              "Fret: 7   String1 .. String6: 0  1  2  2  0 -1 ");
}

TEST(FingeringEditor, ClickFindsStringAndColumn)
{
    // Cells are 32 by 16: x / 32 + 1 gives the column and y / 16 + 1 the string, so (100, 50) is
    // column 4, string 4. An x from 416 (column 14), a y from 96 (string 7) or any negative value
    // misses.
    struct Case {
        int X, Y;
        bool Hit;
        int String, Column;
    } cases[] = {
        {0, 0, true, 1, 1},     {31, 15, true, 1, 1},   {32, 16, true, 2, 2},
        {415, 95, true, 6, 13}, {416, 10, false, 0, 0}, {10, 96, false, 0, 0},
        {-1, 10, false, 0, 0},  {10, -3, false, 0, 0},  {100, 50, true, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        const auto click = FretAt(c.X, c.Y, 32, 16);
        ASSERT_EQ(click.has_value(), c.Hit);
        if (c.Hit) {
            EXPECT_EQ(click->String, c.String);
            EXPECT_EQ(click->Column, c.Column);
        }
    }
}

TEST(FingeringEditor, OpenStringsSoundOpenAtAnyBaseFret)
{
    // String 6 (E, 4 above note 36): open, then fret 1 above base fret 5.
    EXPECT_EQ(FretNote(false, 0, 6, 1), 40);
    EXPECT_EQ(FretNote(false, 5, 6, 1), 40);
    // Column 1 is the open string at any base fret. Column 2 at base fret 5 is 40 + 5 + 1 = 46. A
    // first argument of true starts from 48 instead of 36.
    EXPECT_EQ(FretNote(false, 5, 6, 2), 46);
    EXPECT_EQ(FretNote(true, 5, 1, 1), 48 + 28);
    EXPECT_EQ(FretNote(true, 0, 1, 4), 48 + 31);

    // Pitches come lowest string first, counted from note 0, with the muted sixth string left out.
    // Strings 5 to 1 at frets 3 2 0 1 0 give 9+3, 14+2, 19, 23+1 and 28. At base fret 2 the
    // fretted ones rise by 2, while the open strings stay at 19 and 28.
    EXPECT_EQ(FingeringPitches({0, 0, 1, 0, 2, 3, -1}, 0), QList<qint16>({12, 16, 19, 24, 28}));
    EXPECT_EQ(FingeringPitches({0, 0, 1, 0, 2, 3, -1}, 2), QList<qint16>({14, 18, 19, 26, 28}));
    EXPECT_TRUE(FingeringPitches({0, -1, -1, -1, -1, -1, -1}, 3).isEmpty());
}

TEST(FingeringEditor, FindChordNamesTheFingeredNotes)
{
    const ChordTypeTable types = Types();
    struct Case {
        EditorFrets Frets;
        int Base;
        QString Found, Live;
    } cases[] = {
        // x 3 2 0 1 0, strings 6 to 1.
        {{0, 0, 1, 0, 2, 3, -1}, 0, "Cmaj", "Cmaj"},
        // E G B with the G lowest: Find Chord gives the root, the live name the bass.
        {{0, 0, 0, 0, 2, 2, 0}, 0, "Em", "Em"},
        {{0, -1, 0, 0, 2, -1, 3}, 0, "Em", "Em/G"},
        // Base fret 2: E and B stay open, the G string's first fret is Bb: no type. Open
        // strings moved up with the base fret would make F#maj.
        {{0, 0, 0, 1, -1, -1, -1}, 2, "", ""},
        // x 1 3 3 3 1 at base fret 4: D A D F# A.
        {{0, 1, 3, 3, 3, 1, -1}, 4, "Dmaj", "Dmaj"},
        {{0, -1, -1, -1, -1, -1, -1}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Found.toStdString());
        // The open C shape gives C E G C E, named Cmaj. FindFingeredChord names the chord alone,
        // while NameFingeredChord adds the lowest note as bass when it is not the root.
        EXPECT_EQ(FindFingeredChord(types, "C", c.Frets, c.Base), c.Found);
        EXPECT_EQ(NameFingeredChord(types, "C", c.Frets, c.Base), c.Live);
    }
}

// Another instrument: its count of strings and its tuning. The ukulele is re-entrant: in its C
// (0 0 0 3) the fourth string's G is not the lowest note, the third string's C is.
TEST(FingeringEditor, OtherInstrumentsKeepTheirStringsAndTuning)
{
    const ChordTypeTable types = Types();
    const QList<qint16> ukulele = FindInstrument(QStringLiteral("ukulele"))->Open;
    ChordDef def = NewFingering(4, QStringLiteral("ukulele"));
    def.Frets[1] = 3;
    EXPECT_EQ(FingeringSummary(def), "Fret: 0   String1 .. String4: 3  0  0  0 ");
    EXPECT_EQ(FingeringFrets(def), "0 0 0 3");

    const FingeringOpening o = StrToChord(def, ukulele);
    EXPECT_EQ(o.State.Strings(), 4);
    // Pitches run from the fourth string to the first without sorting, which puts 31 before 24.
    // The first string's open 33, fretted at 3, gives 36.
    EXPECT_EQ(FingeringPitches(o.State.Frets, 0, ukulele), QList<qint16>({31, 24, 28, 36}));
    EXPECT_EQ(NameFingeredChord(types, "C", o.State.Frets, 0, ukulele), "Cmaj");
    EXPECT_EQ(FretNote(false, 0, 4, 1, ukulele), 36 + 31);
    EXPECT_EQ(FretNote(false, 2, 1, 2, ukulele), 36 + 33 + 3);
    const ChordDef back = FingeringResult(o.State);
    EXPECT_EQ(back.Strings, 4);
    EXPECT_EQ(back.Instrument, "ukulele");
    EXPECT_EQ(back.Frets, def.Frets);

    // Clicks below the fourth string miss.
    EXPECT_EQ(FretAt(10, 3 * 16 + 2, 32, 16, 4)->String, 4);
    EXPECT_FALSE(FretAt(10, 4 * 16 + 2, 32, 16, 4));
    EXPECT_EQ(FretAt(10, 7 * 16 + 2, 32, 16, 8)->String, 8);
}

TEST(ChordTypesList, InsertAndDeleteFollowTheSelection)
{
    ChordTypeTable t = Types();
    ChordType x;
    x.Create("x", "X", {0, -1, -1, -1, -1, -1, -1, -1});
    // After the selection; after the first without one.
    EXPECT_EQ(InsertChordType(t, 2, x), 3);
    EXPECT_EQ(t.Modes[3].Name, "x");
    x.Name = "y";
    // Unlike fingerings, a new chord type with nothing selected goes after the first row, at index
    // 1.
    EXPECT_EQ(InsertChordType(t, -1, x), 1);
    EXPECT_EQ(t.Modes[1].Name, "y");
    // After both inserts the order is maj, y, m, maj7, x, m7. A row reads as the description, a
    // dash and the name in parentheses.
    EXPECT_EQ(ChordTypeLine(t.Modes[2]), "Minor-(m)");

    ChordTypeTable empty;
    EXPECT_EQ(InsertChordType(empty, -1, x), 0);
    EXPECT_EQ(DeleteChordType(empty, 0), -1);
    EXPECT_EQ(empty.Count(), 0);

    const int last = t.Count() - 1;
    // Deleting the last row selects the one before it; deleting row 0 keeps row 0, which is now
    // "y".
    EXPECT_EQ(DeleteChordType(t, last), last - 1);
    EXPECT_EQ(DeleteChordType(t, 0), 0);
    EXPECT_EQ(t.Modes[0].Name, "y");
}

TEST(ChordTypeEditor, ChecksNameDescriptionAndIntervals)
{
    const ChordTypeTable t = Types();
    const QString invalid = "Invalid Mode Main Alias, Try Again";
    const QString noDesc = "Must input Description, Try Again";
    const QString dup = "Main Alias Duplicate, try again";
    // Names are trimmed and must not be empty or hold a blank, ":" or a double quote; they are
    // checked before the description. A name equal to an existing one in any letter case is a
    // duplicate. The exception is the type being edited in its exact spelling: while editing
    // "maj7", "maj7" passes but "Maj7" does not.
    struct Case {
        QString Name, Description;
        bool New;
        QString Current, Message;
    } cases[] = {
        {"  sus4 ", "Suspended", true, "", ""},
        {"", "Suspended", true, "", invalid},
        {"su s4", "Suspended", true, "", invalid},
        {"sus:4", "Suspended", true, "", invalid},
        {"sus\"4", "Suspended", true, "", invalid},
        {"sus4", "   ", true, "", noDesc},
        // The name is checked before the description.
        {"a b", "", true, "", invalid},
        {"MAJ7", "Major seventh", true, "", dup},
        {"maj7", "Major seventh", false, "maj7", ""},
        {"Maj7", "Major seventh", false, "maj7", dup},
        {"M7", "Major seventh", false, "maj7", dup},
        {"dom7", "Major seventh", false, "maj7", ""},
        {"m", "Major seventh", false, "maj7", dup},
        {"sus4", "Sus \"4\"", true, "", "The description cannot hold \" { or }, Try Again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        ChordTypeFields f;
        f.Name = c.Name;
        f.Description = c.Description;
        f.On[0] = true;
        ChordType out;
        EXPECT_EQ(AcceptChordType(t, c.New, c.Current, f, out), c.Message);
        if (c.Message.isEmpty()) {
            EXPECT_EQ(out.Name, c.Name.trimmed());
        }
    }
}

TEST(ChordTypeEditor, StoresAtMostEightIntervalsAndTheSynonyms)
{
    ChordTypeFields f;
    f.Name = "triad";
    f.Description = "Triad";
    // On[k] toggles the interval k semitones up. The ones that are on are stored in rising order
    // with -1 after them, and FieldsOf gives back the same toggles.
    f.On[0] = f.On[4] = f.On[7] = true;
    f.Synonyms = QStringList{"tri", "t"};
    ChordType out;
    ASSERT_EQ(AcceptChordType(ChordTypeTable(), true, "", f, out), "");
    EXPECT_EQ(out.IntervalCount(), 3);
    EXPECT_EQ(QList<int>({out.Interval(0), out.Interval(1), out.Interval(2), out.Interval(3), out.Interval(7)}),
              QList<int>({0, 4, 7, -1, -1}));
    EXPECT_EQ(out.Synonyms(), f.Synonyms);
    EXPECT_EQ(FieldsOf(out).On, f.On);

    // With every toggle on, only the first eight, 0 to 7, are kept, though captions run at least
    // to 22.
    f.On.fill(true);
    ASSERT_EQ(AcceptChordType(ChordTypeTable(), true, "", f, out), "");
    EXPECT_EQ(out.IntervalCount(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(out.Interval(k), k);

    // Synonyms follow the name rules: they are trimmed, and rejected when blank or holding a blank
    // or ":".
    EXPECT_EQ(ValidSynonym("  add9 "), std::optional<QString>("add9"));
    EXPECT_EQ(ValidSynonym("   "), std::nullopt);
    EXPECT_EQ(ValidSynonym("add 9"), std::nullopt);
    EXPECT_EQ(ValidSynonym("a:b"), std::nullopt);
    EXPECT_EQ(IntervalToggleCaption(1), "1# / 2b");
    EXPECT_EQ(IntervalToggleCaption(22), "13# /14b");
}

TEST(ChordGrid, CellsMapToEntries)
{
    // From the results: columns start at x 100, 1300 and 2500, rows at y 100 and 1900, and entries
    // count from 1 across each row, with 0 for no entry.
    GridGeometry g{
        1000, 1500, 200, 300, 3700, 3800,
    };
    EXPECT_EQ(g.Columns(), 3);
    EXPECT_EQ(g.Rows(), 2);
    struct Case {
        int X, Y, FirstRow, Count, Entry;
    } cases[] = {
        {100, 100, 0, 12, 1},
        {1299, 100, 0, 12, 1},
        {1300, 100, 0, 12, 2},
        {2500, 1900, 0, 12, 6},
        {2500, 1900, 1, 12, 9},
        // Left of or above the margin, right of the last column, below the last row.
        {99, 500, 0, 12, 0},
        {500, 50, 0, 12, 0},
        {3700, 100, 0, 12, 0},
        {100, 3700, 0, 12, 0},
        // Below the last chord.
        {2500, 1900, 0, 5, 0},
        {1300, 1900, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " row " << c.FirstRow);
        // Point (2500, 1900) is row 1, column 2 of the view, so it is entry 1·3 + 2 + 1 = 6, or 9
        // when the view starts one row down.
        EXPECT_EQ(GridEntryAt(g, c.X, c.Y, c.FirstRow, c.Count), c.Entry);
    }
    // GridCellOrigin takes the row, then the column.
    EXPECT_EQ(GridCellOrigin(g, 1, 2), std::make_pair(2500, 1900));
    // Twelve entries fill four rows of three and two rows show, so the view can start at row 2 at
    // most. Six entries fit, so it stays 0.
    EXPECT_EQ(GridLastFirstRow(g, 12), 2);
    EXPECT_EQ(GridLastFirstRow(g, 6), 0);

    const QList<ChordSymbol> scale = ScaleChords("m7");
    ASSERT_EQ(scale.size(), 12);
    QStringList names;
    for (const ChordSymbol& c : scale)
        names << ChordToText(c, "C");
    EXPECT_EQ(names.first(), "Cm7");
    EXPECT_EQ(names[1], "C#m7");
    EXPECT_EQ(names.last(), "Bm7");
}

TEST(Piano, NamesThePressedKeys)
{
    const ChordTypeTable t = Types();
    auto press = [](std::initializer_list<int> keys) {
        std::array<bool, kPianoKeys> down{};
        for (int k : keys)
            down[k] = true;
        return down;
    };
    // Keys count semitones from C. {4, 7, 12} is E G C, named with the lowest key as bass, and {9,
    // 12, 16, 31} is A C E G.
    EXPECT_EQ(PianoChordName(t, "C", press({0, 4, 7})), "Cmaj");
    EXPECT_EQ(PianoChordName(t, "C", press({4, 7, 12})), "Cmaj/E");
    EXPECT_EQ(PianoChordName(t, "Do", press({9, 12, 16, 31})), "Lam7");
    EXPECT_EQ(PianoChordName(t, "C", press({5})), "Chord not found");
    EXPECT_EQ(PianoChordName(t, "C", press({})), "Chord not found");

    EXPECT_EQ(PianoKeyNote(0), 48);
    EXPECT_EQ(PianoKeyNote(35), 83);
    QList<int> black;
    // In the octave from key 24, black keys fall on 1, 3, 6, 8 and 10.
    for (int k = 0; k < 12; ++k)
        if (IsBlackKey(k + 24))
            black << k;
    EXPECT_EQ(black, QList<int>({1, 3, 6, 8, 10}));
    // White keys are counted on their own, seven to the octave, so 13 and 20 are both B. Solfege
    // labels are padded to three characters.
    EXPECT_EQ(WhiteKeyLabel(0, "C"), "C");
    EXPECT_EQ(WhiteKeyLabel(13, "C"), "B");
    EXPECT_EQ(WhiteKeyLabel(4, "Do"), "Sol");
    EXPECT_EQ(WhiteKeyLabel(20, "Do"), "Si ");
    EXPECT_EQ(WhiteKeyLabel(7, "Do"), "Do ");
}
