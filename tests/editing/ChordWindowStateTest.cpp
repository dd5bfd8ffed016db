/*
 * Checks the chord window's state: reading a chord or text label into a ChordWindowState, editing
 * it by clicks and typing, and writing it back as a chord name. A leading apostrophe marks a text
 * label, and text that does not parse opens as a label with a message. ChordName joins root,
 * accidentals and kind, and adds "/bass" only when the bass sounds different from the root.
 * ChordWindowResult gives that name, or the label with its apostrophe. FillOtherTypes gathers
 * chord types offered beyond the basic ones.
 */
#include "editing/ChordWindowState.h"

#include "theory/ChordType.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Sets the bass equal to the root, so turning BassOn on alone still writes no bass.
ChordWindowState Chord(int tone, bool sharp, bool flat, const QString& kind)
{
    ChordWindowState s;
    s.ToneIndex = s.BassIndex = tone;
    s.ToneSharpOn = s.BassSharpOn = sharp;
    s.ToneFlatOn = s.BassFlatOn = flat;
    s.ChordKind = kind;
    return s;
}

} // namespace

TEST(ChordWindow, OpensOnTheTextItIsGiven)
{
    // A "/" splits off a bass only when a note name follows, so "6/9", "/" and "/X" stay the kind.
    // The kind "maj" is not written, so "C/C" comes back as "C". Trailing blanks are dropped,
    // while a leading blank makes " Am" a label.
    struct Case {
        QString Text;
        QString Message;
        bool TextLabel;
        QString Label; // the text label's text
        QString Kind;
        bool BassOn;
        QString Result; // what OK hands back untouched
    } cases[] = {
        // Nothing shown yet: the chord C, no message.
        {"", "", false, "", "maj", false, "C"},
        {"'Intro", "", true, "Intro", "", false, "'Intro"},
        {"'", "", true, "", "", false, "'"},
        {"H7", "Invalid Chord, Assume Text Label", true, "H7", "", false, "'H7"},
        {"Cb7", "", false, "", "7", false, "Cb7"},
        {" Am", "Invalid Tone, assume Text Label", true, " Am", "", false, "' Am"},
        // The "/" splits only where a note name follows.
        {"C6/9", "", false, "", "6/9", false, "C6/9"},
        {"C6/9/E", "", false, "", "6/9", true, "C6/9/E"},
        {"C/", "", false, "", "/", false, "C/"},
        {"C//E", "", false, "", "/", true, "C//E"},
        {"C/X", "", false, "", "/X", false, "C/X"},
        {"F#m7/C#", "", false, "", "m7", true, "F#m7/C#"},
        {"Bbsus4", "", false, "", "sus4", false, "Bbsus4"},
        {"CM7", "", false, "", "M7", false, "CM7"},
        {"C/C", "", false, "", "maj", true, "C"},
        {"Am7 ", "", false, "", "m7", false, "Am7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const ChordWindowOpening open = OpenChordText(c.Text);
        EXPECT_EQ(open.Message, c.Message);
        EXPECT_EQ(open.State.TextLabel, c.TextLabel);
        if (c.TextLabel) {
            EXPECT_EQ(open.State.Text, c.Label);
        } else {
            EXPECT_EQ(open.State.ChordKind, c.Kind);
            EXPECT_EQ(open.State.BassOn, c.BassOn);
        }
        EXPECT_EQ(ChordWindowResult(open.State), c.Result);
    }
}

TEST(ChordWindow, LongAndOddTextsOpenAsTextLabels)
{
    const QString longText(500, QLatin1Char('x'));
    const ChordWindowOpening open = OpenChordText(longText);
    EXPECT_TRUE(open.State.TextLabel);
    EXPECT_EQ(ChordWindowResult(open.State), QLatin1Char('\'') + longText);
    // A 500-character chord type is still a chord.
    const QString longKind = QStringLiteral("C") + QString(499, QLatin1Char('7'));
    EXPECT_EQ(ChordWindowResult(OpenChordText(longKind).State), longKind);
}

TEST(ChordWindow, ChordNameFromTheState)
{
    // Tone indexes count letters from C at 0, so 1 is D and 2 is E.
    ChordWindowState dSharp = Chord(1, true, false, "m7");
    EXPECT_EQ(ChordName(dSharp), "D#m7");
    ChordWindowState cOverE = Chord(0, false, false, "maj");
    cOverE.BassOn = true;
    cOverE.BassIndex = 2;
    EXPECT_EQ(ChordName(cOverE), "C/E");
    ChordWindowState cOverC = Chord(0, false, false, "maj");
    cOverC.BassOn = true;
    EXPECT_EQ(ChordName(cOverC), "C");
    // B# is C: a bass that sounds as the root is not written.
    ChordWindowState cOverBSharp = cOverC;
    cOverBSharp.BassIndex = 6;
    cOverBSharp.BassSharpOn = true;
    EXPECT_EQ(ChordName(cOverBSharp), "C");
    ChordWindowState label;
    label.TextLabel = true;
    label.Text = "Intro";
    EXPECT_EQ(ChordWindowResult(label), "'Intro");
}

TEST(ChordWindow, ChordValOfLettersAndAccidentals)
{
    // Semitones above C for each letter from C to B, as plain, sharp and flat, wrapping mod 12: B
    // sharp is 0 and C flat is 11.
    const int expected[7][3] = {{0, 1, 11}, {2, 3, 1}, {4, 5, 3}, {5, 6, 4}, {7, 8, 6}, {9, 10, 8}, {11, 0, 10}};
    for (int letter = 0; letter < 7; ++letter) {
        EXPECT_EQ(ChordVal(letter, false, false), expected[letter][0]);
        EXPECT_EQ(ChordVal(letter, true, false), expected[letter][1]);
        EXPECT_EQ(ChordVal(letter, false, true), expected[letter][2]);
    }
}

TEST(ChordWindow, ClicksChangeTheState)
{
    // Indexes 0 to 6 pick a letter, 7 toggles the sharp and 8 the flat, each turning the other
    // off. Clicking the sharp again turns it off.
    ChordWindowState s = OpenChordText("C/G").State;
    ClickTone(s, 2); // E
    ClickTone(s, 8); // flat
    ClickTone(s, 7); // sharp: only the sharp stays
    EXPECT_TRUE(s.ToneSharpOn);
    EXPECT_FALSE(s.ToneFlatOn);
    EXPECT_FALSE(s.BassOn); // a root click drops the bass
    EXPECT_EQ(ChordName(s), "E#");
    ClickTone(s, 7);
    EXPECT_EQ(ChordName(s), "E");

    ClickBass(s, 4); // G
    EXPECT_EQ(ChordName(s), "E/G");
    ClickBass(s, 7);
    ClickBass(s, 8);
    EXPECT_EQ(ChordName(s), "E/Gb");
    ClickBass(s, 2); // the root again: no "/"
    EXPECT_EQ(ChordName(s), "E");

    // A first argument of true turns the bass on at the root, B flat, so the name stays "Bbm";
    // false turns it off.
    ChordWindowState t = OpenChordText("Bbm").State;
    TickBass(t, true, true);
    EXPECT_TRUE(t.BassOn);
    EXPECT_EQ(t.BassIndex, 6);
    EXPECT_TRUE(t.BassFlatOn);
    EXPECT_EQ(ChordName(t), "Bbm");
    TickBass(t, false, true);
    EXPECT_FALSE(t.BassOn);
}

TEST(ChordWindow, TypedNames)
{
    // A rejected text, such as lower-case "c" or one with a leading blank, must leave the state
    // exactly as it was.
    struct Case {
        QString Typed;
        bool Taken;
        QString Result;
    } cases[] = {
        {"F#m7/C#", true, "F#m7/C#"}, {"Bbsus4", true, "Bbsus4"}, {"'Intro", true, "'Intro"},
        {"C6/9", true, "C6/9"},       {"H7", false, ""},          {"", false, ""},
        {" Am", false, ""},           {"c", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        ChordWindowState s = OpenChordText("G").State;
        const ChordWindowState before = s;
        EXPECT_EQ(ReadTypedChord(c.Typed, s), c.Taken);
        if (c.Taken)
            EXPECT_EQ(ChordWindowResult(s), c.Result);
        else
            EXPECT_EQ(s, before);
    }
}

TEST(ChordWindow, TypedNamesInSolfege)
{
    // In the "Do" notation, solfege names are read and come back as letter names. Letter names are
    // still accepted, and a label keeps its text.
    struct Case {
        QString Typed;
        bool Taken;
        QString Result;
    } cases[] = {
        {"Sol7", true, "G7"}, {"Lam/Mi", true, "Am/E"}, {"Sib", true, "Bb"},
        {"F#m", true, "F#m"}, {"'Do", true, "'Do"},     {"Xy", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        ChordWindowState s;
        EXPECT_EQ(ReadTypedChord(c.Typed, s, "Do"), c.Taken);
        if (c.Taken) {
            EXPECT_EQ(ChordWindowResult(s), c.Result);
        }
    }
}

TEST(ChordWindow, OtherTypes)
{
    ChordTypeTable types;
    types.AddMode("sus4", "", {0, 5, 7, -1, -1, -1, -1, -1});
    types.AddModeSynonym("4", "sus4");
    types.AddMode("m", "", {0, 3, 7, -1, -1, -1, -1, -1});
    types.AddMode("Add9", "", {0, 4, 7, 14, -1, -1, -1, -1});
    // With the flag set, "6" appears once though C6 and C6/G both give it, and "m" and "M7" are
    // dropped. The table adds its names and the synonym "4". The sort puts digits before capitals
    // before lower case.
    const QList<ChordDef> global = {{"C6", 0, {}}, {"Cm", 0, {}}, {"C6/G", 0, {}}, {"D9", 0, {}}, {"Csus4", 0, {}}};
    const QList<ChordDef> song = {{"C13", 0, {}}, {"CM7", 0, {}}};
    // Sorted; the basic types and repeats go, the first entry stays.
    EXPECT_EQ(FillOtherTypes(types, true, global, song, 0, 0), QStringList({"13", "4", "6", "Add9", "sus4"}));
    // Changing only the last argument to 7 leaves out the "13" from the song's list.
    EXPECT_EQ(FillOtherTypes(types, true, global, song, 0, 7), QStringList({"4", "6", "Add9", "sus4"}));
    // The piano: type names and synonyms only, nothing removed.
    EXPECT_EQ(FillOtherTypes(types, false, global, song, 0, 0), QStringList({"4", "Add9", "m", "sus4"}));
}
