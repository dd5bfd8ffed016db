// Chord diagrams: sizes, where a fingering comes from, the computed fingering, the grid and
// the keyboard as drawn, the notes left for playback, chord types and chord naming.

#include "PrintTestSupport.h"
#include "print/ChordDiagram.h"
#include "print/DiagramRows.h"
#include "theory/ChordIdentify.h"

#include <gtest/gtest.h>

namespace {

using Op = RecordingSurface::Op;
using OpKind = RecordingSurface::OpKind;

ChordDef Def(const char* name, std::array<int, 6> strings6to1, int baseFret = 0)
{
    ChordDef d;
    d.Name = QString::fromLatin1(name);
    d.BaseFret = qint16(baseFret);
    for (int i = 0; i < 6; ++i)
        d.Frets[6 - i] = qint16(strings6to1[i]);
    return d;
}

// Strings 6 to 1 as the command line shows them.
QString Strings(const GuitarShape& shape)
{
    QStringList out;
    for (int s = 6; s >= 1; --s)
        out << QString::number(shape.Frets[s] < 0 ? -1 : (shape.Frets[s] & 15));
    return out.join(' ');
}

QString Notes(const QList<qint16>& notes)
{
    QStringList out;
    for (qint16 n : notes)
        out << QString::number(n);
    return out.join(' ');
}

struct DiagramFixture : ::testing::Test {
    PrintTables t;
    Song song = MakeSong({});
    DiagramFixture()
    {
        AddBasicModes(t.ChordTypes);
        t.GlobalDictionary.ChordDefs = {Def("C", {-1, 3, 2, 0, 1, 0}), Def("G", {3, 2, 0, 0, 0, 3}),
                                        Def("Am", {-1, 0, 2, 2, 1, 0}), Def("F", {1, 3, 3, 2, 1, 1}),
                                        Def("Bb", {-1, 1, 3, 3, 3, 1})};
    }
    // The program's settings as a print run gets them, with medium diagrams.
    PrintContext Ctx()
    {
        PrintContext ctx = t.Context();
        ctx.Options.Diagram = DiagramSizesFor(1, ctx.Options.Piano());
        return ctx;
    }
    DiagramDecision Decide(const char* chord)
    {
        return DecideDiagram(Ctx().Fingerings(), ParseChord(QString::fromLatin1(chord)), song.ChordDefs);
    }
    DiagramDecision Draw(Surface& s, const char* chord)
    {
        return DrawChordDiagram(Ctx(), s, ParseChord(QString::fromLatin1(chord)), song.ChordDefs);
    }
};

TEST_F(DiagramFixture, SizesPerIndexAndInstrument)
{
    struct Case {
        int Index;
        const char* Instrument;
        DiagramSizes Expected;
    } cases[] = {
        {0, "Guitar", {640, 360, 6, 5, 80, 240, 760, 890}},     {1, "Guitar", {800, 450, 8, 6, 100, 300, 850, 1050}},
        {2, "Guitar", {1040, 585, 10, 8, 130, 390, 985, 1290}}, {2, "Piano", {1560, 585, 10, 8, 130, 390, 985, 1810}},
        {7, "Guitar", {800, 450, 8, 6, 100, 300, 850, 1050}}, // a damaged size reads as medium
    };
    for (const Case& c : cases) {
        const DiagramSizes d = DiagramSizesFor(c.Index, QLatin1String(c.Instrument) == "Piano");
        const DiagramSizes& e = c.Expected;
        EXPECT_EQ(std::tuple(d.GridWidth, d.GridHeight, d.NameFontSize, d.FretFontSize, d.DiagramGapX, d.DiagramGapY,
                             d.CellHeight, d.CellWidth),
                  std::tuple(e.GridWidth, e.GridHeight, e.NameFontSize, e.FretFontSize, e.DiagramGapX, e.DiagramGapY,
                             e.CellHeight, e.CellWidth))
            << c.Index << c.Instrument;
    }
}

TEST_F(DiagramFixture, WhereTheFingeringComesFrom)
{
    song.ChordDefs = {Def("G", {3, 2, 0, 0, 3, 3}), Def("D", {-1, -1, 0, 2, 3, 2}), Def("E", {0, 2, 2, 1, 0, 0}),
                      Def("E", {-1, -1, 2, 1, 0, 0})};
    // "copy": another chord's diagram, the song's own first; without frets, as if undefined.
    auto copy = [](const char* name, const char* of) {
        ChordDef def;
        def.Name = QString::fromLatin1(name);
        def.CopyOf = QString::fromLatin1(of);
        def.FromLine = true;
        return def;
    };
    song.ChordDefs << copy("Am/E", "Am") << copy("G6", "G") << copy("Bb", "Bb") << copy("G7", "C7") << copy("C7", "G7");
    struct Case {
        const char* Chord;
        DiagramSource Source;
        int Base;
        const char* Strings;
        const char* Notes;
    } cases[] = {
        {"G", DiagramSource::Song, 0, "3 2 0 0 3 3", "7 11 14 19 26 31"},
        // Defined twice: the last definition counts.
        {"E", DiagramSource::Song, 0, "-1 -1 2 1 0 0", nullptr},
        // The song's D for D/F#: F# goes on the free low string, under the shape.
        {"D/F#", DiagramSource::Song, 0, "2 -1 0 2 3 2", "6 14 21 26 30"},
        {"C", DiagramSource::Dictionary, 0, "-1 3 2 0 1 0", "12 16 19 24 28"},
        // C/E from C: the open low E goes under the shape, which keeps its root.
        {"C/E", DiagramSource::Dictionary, 0, "0 3 2 0 1 0", "4 12 16 19 24 28"},
        // F/C from F: string 5 sounds C; the F below it is muted, root and third stay.
        {"F/C", DiagramSource::Dictionary, 0, "-1 3 3 2 1 1", "12 17 21 24 29"},
        // Am/C: C on string 5, fret 3? No: Am is x02210, string 5 plays A: no C on 6, 5 or 4.
        {"Am/C", DiagramSource::Computed, 0, nullptr, nullptr},
        // The dictionary holds one spelling: A# finds Bb, A#/F finds it too (F under it).
        {"A#", DiagramSource::Dictionary, 0, "-1 1 3 3 3 1", "10 17 22 26 29"},
        {"A#/F", DiagramSource::Dictionary, 0, "1 1 3 3 3 1", "5 10 17 22 26 29"},
        // Written with a synonym of the type, the chord finds the dictionary's Am.
        {"Amin", DiagramSource::Dictionary, 0, "-1 0 2 2 1 0", "9 16 21 24 28"},
        {"A-", DiagramSource::Dictionary, 0, "-1 0 2 2 1 0", "9 16 21 24 28"},
        {"Xx", DiagramSource::NotFound, 0, "-1 -1 -1 -1 -1 -1", ""},
        {"Cxyz", DiagramSource::NotFound, 0, "-1 -1 -1 -1 -1 -1", ""},
        {"C", DiagramSource::Dictionary, 0, "-1 3 2 0 1 0", "12 16 19 24 28"},
        {"Am/E", DiagramSource::Song, 0, "-1 0 2 2 1 0", "9 16 21 24 28"},
        {"G6", DiagramSource::Song, 0, "3 2 0 0 3 3", "7 11 14 19 26 31"},
        {"Bb", DiagramSource::Dictionary, 0, "-1 1 3 3 3 1", nullptr},
        // Copies of each other end in a diagram found without the song's definitions.
        {"G7", DiagramSource::Computed, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const DiagramDecision d = Decide(c.Chord);
        EXPECT_EQ(d.Source, c.Source) << c.Chord;
        EXPECT_EQ(d.Shape.BaseFret, c.Base) << c.Chord;
        if (c.Strings) {
            EXPECT_EQ(Strings(d.Shape), c.Strings) << c.Chord;
        }
        if (c.Notes) {
            EXPECT_EQ(Notes(d.Notes), c.Notes) << c.Chord;
        }
    }
    EXPECT_EQ(Decide("Cxyz").Shape.Name, "Cxyz (not found)");
    EXPECT_EQ(Decide("Am/E").Shape.Name, "Am/E");
}

// "diagram false" leaves the chord out of the diagrams, under any of its spellings.
// The dictionary lists a chord's common shape first; a song's later definition overrides
// its earlier one.
TEST_F(DiagramFixture, TheDictionarysFirstShapeAndTheSongsLastDefinitionCount)
{
    t.GlobalDictionary.ChordDefs.prepend(Def("D", {-1, -1, 0, 2, 3, 2}));
    t.GlobalDictionary.ChordDefs << Def("C", {-1, -1, 10, 12, 13, 12}, 0) << Def("D", {-1, 5, 7, 7, 7, 5});
    EXPECT_EQ(Strings(Decide("C").Shape), "-1 3 2 0 1 0");
    EXPECT_EQ(Strings(Decide("D").Shape), "-1 -1 0 2 3 2");
    song.ChordDefs = {Def("C", {-1, 3, 2, 0, 1, 0}), Def("C", {-1, 3, 5, 5, 5, 3})};
    EXPECT_EQ(Decide("C").Source, DiagramSource::Song);
    EXPECT_EQ(Strings(Decide("C").Shape), "-1 1 3 3 3 1"); // drawn from base fret 2
    EXPECT_EQ(Decide("C").Shape.BaseFret, 2);
}

// "mi" for minor, as Central European sheets write it, finds the minor chord's fingering.
TEST_F(DiagramFixture, MiIsMinor)
{
    const DiagramDecision ami = Decide("Ami");
    EXPECT_EQ(ami.Source, DiagramSource::Dictionary);
    EXPECT_EQ(Strings(ami.Shape), Strings(Decide("Am").Shape));
    EXPECT_EQ(Notes(ami.Notes), Notes(Decide("Am").Notes));
    // "min" is itself a spelling of minor; "mix" is no minor.
    EXPECT_EQ(Strings(Decide("Amin").Shape), Strings(Decide("Am").Shape));
    EXPECT_EQ(Decide("Amix").Source, DiagramSource::NotFound);
}

TEST_F(DiagramFixture, AHiddenDefinitionPrintsNoDiagram)
{
    ChordDef hidden = Def("A#", {-1, 1, 3, 3, 3, 1});
    hidden.Hidden = true;
    song.ChordDefs = {hidden};
    EXPECT_FALSE(PrintsDiagram(song, ParseChord("A#")));
    EXPECT_FALSE(PrintsDiagram(song, ParseChord("Bb")));
    EXPECT_TRUE(PrintsDiagram(song, ParseChord("C")));
}

TEST_F(DiagramFixture, AJobDecidesOnceButASongsOwnFingeringStillWins)
{
    PrintContext job = Ctx();
    job.DecidedDiagrams = std::make_shared<QHash<QString, DiagramDecision>>();
    const QList<ChordDef> none, own{Def("G", {3, 2, 0, 0, 3, 3})};
    RecordingSurface s(20000, 20000);
    const struct {
        const QList<ChordDef>* SongDefs;
        const char* Chord;
        DiagramSource Source;
        const char* Strings;
    } steps[] = {
        {&none, "G", DiagramSource::Dictionary, "3 2 0 0 0 3"},
        {&own, "G", DiagramSource::Song, "3 2 0 0 3 3"},
        {&none, "G", DiagramSource::Dictionary, "3 2 0 0 0 3"},
        {&none, "G/B", DiagramSource::Dictionary, nullptr}, // not the plain G's decision
        {&none, "Am", DiagramSource::Dictionary, "-1 0 2 2 1 0"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Chord);
        const ChordSymbol chord = ParseChord(QString::fromLatin1(step.Chord));
        const DiagramDecision d = DrawChordDiagram(job, s, chord, *step.SongDefs);
        EXPECT_EQ(d.Source, step.Source);
        if (step.Strings) {
            EXPECT_EQ(Strings(d.Shape), step.Strings);
        }
        const DiagramDecision fresh = DecideDiagram(job.Fingerings(), chord, *step.SongDefs);
        EXPECT_EQ(Strings(d.Shape), Strings(fresh.Shape));
        EXPECT_EQ(d.Notes, fresh.Notes);
    }
    EXPECT_EQ(job.DecidedDiagrams->size(), 3) << "G, G/B and Am; the song's own G is not kept";
}

TEST_F(DiagramFixture, BassBitOnTheLowestStringSoundingTheBass)
{
    const DiagramDecision c = Decide("C");
    EXPECT_EQ(c.Shape.Frets[5], 3 | kBassBit);
    EXPECT_EQ(c.Shape.Frets[2], 1);
    const DiagramDecision ce = Decide("C/E");
    EXPECT_EQ(ce.Shape.Frets[6], 0 | kBassBit);
    EXPECT_EQ(ce.Shape.Frets[5], 3);
}

TEST_F(DiagramFixture, ComputedFingerings)
{
    t.GlobalDictionary.ChordDefs.clear();
    struct Case {
        const char* Chord;
        int Base;
        const char* Strings;
        int BassString;
    } cases[] = {
        {"C", 0, "-1 3 2 0 1 0", 5}, // nothing under the bass
        {"E", 0, "0 2 2 1 0 0", 6},
        {"Am", 0, "-1 0 2 2 1 0", 5},
        {"C#", 1, "-1 3 2 0 1 0", 5}, // C# is not on strings 6-4 at the nut
    };
    for (const Case& c : cases) {
        const DiagramDecision d = Decide(c.Chord);
        ASSERT_EQ(d.Source, DiagramSource::Computed) << c.Chord;
        EXPECT_EQ(d.Shape.BaseFret, c.Base) << c.Chord;
        EXPECT_EQ(Strings(d.Shape), c.Strings) << c.Chord;
        EXPECT_TRUE(d.Shape.Frets[c.BassString] & kBassBit) << c.Chord;
        EXPECT_EQ(d.Shape.Barre, c.Base > 0) << c.Chord;
    }
}

TEST_F(DiagramFixture, DictionaryGridAsDrawn)
{
    RecordingSurface s;
    s.SetCurrentX(1000);
    s.SetCurrentY(2000);
    const DiagramDecision drawn = Draw(s, "C");
    const double X = 1200, Y = 2200, H = 630, W = 560;
    QList<Op> lines, circles, texts;
    for (const Op& op : s.Ops())
        (op.Kind == OpKind::Line ? lines : op.Kind == OpKind::Circle ? circles : texts).append(op);
    // Six strings, five frets, the doubled nut, and one X for the muted string 6.
    ASSERT_EQ(lines.size(), 6 + 5 + 1 + 2);
    EXPECT_EQ(lines[0].X1, X);
    EXPECT_EQ(lines[5].X1, X + W);
    EXPECT_EQ(lines[10].Y1, Y + H);
    EXPECT_EQ(lines[11].Y1, Y + 20);
    // Fret numbers 1 to 4 beside the grid, then the name under it.
    ASSERT_EQ(texts.size(), 5);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(texts[v].Text, QString::number(v + 1));
        EXPECT_EQ(texts[v].X1, X + 1.1 * W);
        EXPECT_EQ(texts[v].Y1, Y + v * H / 4 + H / 20);
    }
    EXPECT_EQ(texts[4].Text, "C");
    EXPECT_EQ(texts[4].Y1, Y + 1.1 * H);
    // Five circles: open strings above the nut, the bass (string 5) hollow.
    ASSERT_EQ(circles.size(), 5);
    for (const Op& c : circles) {
        const int string = 6 - qRound((c.X1 - X) / (W / 5));
        const int fret = qRound((c.Y1 - Y + H / 8) / (H / 4));
        const int expected[] = {0, 1, 0, 2, 3, 0};
        EXPECT_EQ(fret, expected[string - 1]) << string;
        EXPECT_EQ(c.FillStyle == 1, string == 5) << string;
        EXPECT_EQ(c.X2, W / 15);
    }
    EXPECT_EQ(Notes(drawn.Notes), "12 16 19 24 28");
    EXPECT_FALSE(drawn.Computed());
}

// The chord-book style: rings above the nut for open strings, crosses for muted ones, and
// every fretted note (the bass too) a plain dot.
TEST_F(DiagramFixture, ChordBookGridAsDrawn)
{
    GuitarShape shape;
    shape.Name = QStringLiteral("C");
    shape.Frets = {0, 0, 1, 0, 2, qint16(3 | kBassBit), -1};
    PrintOptions o = Ctx().Options;
    o.ChordBookDiagrams = true;
    RecordingSurface s;
    DrawGuitarDiagram(o, s, shape);
    const double X = 200, Y = 200, H = 630, W = 560;
    QStringList marks;
    for (const Op& op : s.Ops())
        if (op.Kind == OpKind::Circle) {
            const int string = 6 - qRound((op.X1 - X) / (W / 5));
            const int fret = qRound((op.Y1 - Y + H / 8) / (H / 4));
            marks << QStringLiteral("%1:%2%3").arg(string).arg(fret).arg(op.FillStyle == 1 ? "o" : "*");
        }
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, QStringList({"1:0o", "2:1*", "3:0o", "4:2*", "5:3*"}));
    int crossLines = 0;
    for (const Op& op : s.Ops())
        crossLines += op.Kind == OpKind::Line && op.Y1 < Y && op.Y2 < Y;
    EXPECT_EQ(crossLines, 2); // string 6's x
    // The usual style rings the bass and draws open strings as dots.
    RecordingSurface usual;
    DrawGuitarDiagram(Ctx().Options, usual, shape);
    int hollow = 0;
    for (const Op& op : usual.Ops())
        hollow += op.Kind == OpKind::Circle && op.FillStyle == 1;
    EXPECT_EQ(hollow, 1);
}

TEST_F(DiagramFixture, BarreGridAsDrawn)
{
    GuitarShape shape;
    shape.Name = QStringLiteral("F#");
    shape.BaseFret = 5;
    shape.Barre = true;
    shape.Frets = {0, 0, 0, 1, 2, 2, qint16(0 | kBassBit)};
    RecordingSurface s;
    DrawGuitarDiagram(Ctx().Options, s, shape);
    const double X = 200, Y = 200, H = 630;
    QStringList numbers;
    bool barre = false;
    for (const Op& op : s.Ops()) {
        if (op.Kind == OpKind::Text && op.FontSize == 6)
            numbers << op.Text;
        if (op.Kind == OpKind::Line && op.Y1 == Y + H / 8 && op.Y2 == op.Y1 && op.X1 == X)
            barre = true;
        // Nothing sits above the nut: barred strings are on the barre's fret.
        if (op.Kind == OpKind::Circle) {
            EXPECT_GT(op.Y1, Y) << op.X1;
        }
    }
    EXPECT_EQ(numbers, QStringList({"5", "6", "7", "8"}));
    EXPECT_TRUE(barre);
}

TEST_F(DiagramFixture, NotFoundGridAndKeyboard)
{
    RecordingSurface s;
    const DiagramDecision grid = Draw(s, "Cxyz");
    int crosses = 0, circles = 0;
    QStringList texts;
    for (const Op& op : s.Ops()) {
        crosses += op.Kind == OpKind::Line && op.X1 != op.X2 && op.Y1 != op.Y2;
        circles += op.Kind == OpKind::Circle;
        if (op.Kind == OpKind::Text)
            texts << op.Text;
    }
    EXPECT_EQ(crosses, 12);
    EXPECT_EQ(circles, 0);
    EXPECT_EQ(texts, QStringList{QStringLiteral("Cxyz (not found)")});
    EXPECT_TRUE(grid.Notes.isEmpty());

    t.Options.Instrument = QStringLiteral("Piano");
    RecordingSurface piano;
    const DiagramDecision keys = Draw(piano, "Cxyz");
    ASSERT_EQ(piano.Ops().size(), 1);
    EXPECT_EQ(piano.Ops()[0].Text, "Cxyz (not found)");
    EXPECT_TRUE(keys.Computed());
    EXPECT_TRUE(keys.Notes.isEmpty());
}

// A type no base fret up to 14 can finger (here one with no tones at all) still shows its
// name on an all-muted grid, and leaves nothing to play.
TEST_F(DiagramFixture, NoFingeringUpTheNeckDrawsTheNotFoundGrid)
{
    t.ChordTypes.AddMode(QStringLiteral("none"), QString(), {-1, -1, -1, -1, -1, -1, -1, -1});
    const DiagramDecision d = Decide("Cnone");
    EXPECT_EQ(d.Source, DiagramSource::NotFound);
    EXPECT_EQ(d.Shape.Name, "Cnone (not found)");
    EXPECT_TRUE(d.Notes.isEmpty());
    for (auto draw :
         {+[](const PrintContext&ctx, Surface&s, const ChordSymbol&c) { return DrawChordDiagram(ctx, s, c); },
          +[](const PrintContext&ctx, Surface&s, const ChordSymbol&c) { return ComputeGuitarShape(ctx, s, c); }}) {
        RecordingSurface s;
        const DiagramDecision drawn = draw(Ctx(), s, ParseChord(QStringLiteral("Cnone")));
        EXPECT_EQ(s.TextOps(QStringLiteral("Cnone (not found)")).size(), 1);
        EXPECT_TRUE(drawn.Notes.isEmpty());
        EXPECT_FALSE(drawn.Computed());
    }
}

TEST_F(DiagramFixture, PianoKeyboard)
{
    t.Options.Instrument = QStringLiteral("Piano");
    struct Case {
        const char* Chord;
        const char* Notes;
        int WhiteKeys, BlackKeys;
    } cases[] = {
        {"C", "12 16 19", 13, 9},      // G (below C by five) to E: 22 keys
        {"C/E", "16 24 28 31", 13, 9}, // the bass E, then C E G above it
        {"Am7", "21 24 28 31", 13, 9},
    };
    for (const Case& c : cases) {
        RecordingSurface s;
        s.SetCurrentX(500);
        s.SetCurrentY(700);
        const QList<qint16> notes = Draw(s, c.Chord).Notes;
        int white = 0, black = 0, marks = 0;
        for (const Op& op : s.Ops()) {
            if (op.Kind == OpKind::Box)
                (op.FillStyle == 0 ? black : white)++;
            marks += op.Kind == OpKind::Circle;
        }
        EXPECT_EQ(Notes(notes), c.Notes) << c.Chord;
        EXPECT_EQ(marks, notes.size()) << c.Chord;
        EXPECT_EQ(white, c.WhiteKeys) << c.Chord;
        EXPECT_EQ(black, c.BlackKeys) << c.Chord;
        EXPECT_EQ(s.CurrentX(), 500);
        EXPECT_EQ(s.CurrentY(), 700);
        EXPECT_EQ(Decide(c.Chord).Source, DiagramSource::Piano);
        EXPECT_EQ(Notes(Decide(c.Chord).Notes), c.Notes);
    }
    // The first key: four semitones below the bass, or five when that key is black.
    RecordingSurface s;
    Draw(s, "C");
    const int W = 2 * qRound(qRound(1200 / 20.0 * 12 / 7) / 2.0);
    for (const Op& op : s.Ops())
        if (op.Kind == OpKind::Box) {
            EXPECT_EQ(op.X1, 200 - W / 2.0) << "G is the first key, centred at 200";
            break;
        }
}

TEST_F(DiagramFixture, ChordTypes)
{
    EXPECT_EQ(FindChordType(t.ChordTypes, QStringLiteral("m"))->Name, "m");
    EXPECT_EQ(FindChordType(t.ChordTypes, QStringLiteral("min"))->Name, "m");
    EXPECT_EQ(FindChordType(t.ChordTypes, QStringLiteral("-"))->Name, "m");
    EXPECT_EQ(FindChordType(t.ChordTypes, QStringLiteral("M")), nullptr) << "names compare exactly";
    EXPECT_EQ(FindChordType(t.ChordTypes, QStringLiteral("Min")), nullptr);
}

TEST_F(DiagramFixture, IdentifyChord)
{
    auto set = [](std::initializer_list<int> pcs) {
        std::array<bool, 12> s{};
        for (int pc : pcs)
            s[pc] = true;
        return s;
    };
    struct Case {
        std::array<bool, 12> Set;
        int Bass;
        const char* Notation;
        const char* Name;
        int BassAfter;
    } cases[] = {
        {set({0, 4, 7}), -1, "C", "Cmaj", 0},   {set({0, 4, 7}), 4, "C", "Cmaj/E", 4},
        {set({9, 0, 4, 7}), -1, "C", "Am7", 9}, {set({1, 5, 8}), -1, "Do", "Do#maj", 1},
        {set({0, 1, 2}), -1, "C", "", -1},
    };
    for (const Case& c : cases) {
        t.Options.Notation = QString::fromLatin1(c.Notation);
        int bass = c.Bass;
        EXPECT_EQ(IdentifyChord(t.ChordTypes, t.Options.Notation, c.Set, bass), QString::fromLatin1(c.Name));
        EXPECT_EQ(bass, c.BassAfter);
    }
}

} // namespace
