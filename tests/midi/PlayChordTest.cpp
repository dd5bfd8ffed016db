#include "MidiTestSupport.h"
#include "TestProgram.h"

#include "midi/MidiLib.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <utility>

using namespace MidiLib;

namespace {

// A program with one recording device open, as after start-up.
struct Playing : TestProgram {
    Playing() : TestProgram(1) { MidiOpen(*P, 0); }

    void SetNotes(std::initializer_list<int> notes)
    {
        P->DiagramNotes.fill(-1);
        int i = 1;
        for (int n : notes)
            P->DiagramNotes[i++] = qint16(n);
    }
    QStringList Play()
    {
        PlayChord(*P);
        return Described(Midi.Messages());
    }
};

struct ChordCase {
    const char* Name;
    QString Instrument;
    int Sustain, Delay;
    std::vector<int> Notes;
    QStringList Expected;
};

} // namespace

TEST(PlayChord, EventListsOfTheExamples)
{
    const ChordCase cases[] = {
        // Six strings with the defaults: at 200 ms the first string ends before the third starts.
        {"six strings, defaults", "Guitar", 200, 100, {4, 11, 16, 20, 23, 28},
         {"prog 24 @0", "on 40 @0", "on 47 @100", "off 40 @200", "on 52 @200", "off 47 @300",
          "on 56 @300", "off 52 @400", "on 59 @400", "off 56 @500", "on 64 @500", "off 59 @600",
          "off 64 @700"}},
        {"no strum delay", "Guitar", 200, 0, {12, 16, 19},
         {"prog 24 @0", "on 48 @0", "on 52 @0", "on 55 @0", "off 48 @200", "off 52 @200",
          "off 55 @200"}},
        {"sustain shorter than the step", "Guitar", 50, 100, {12, 16, 19},
         {"prog 24 @0", "on 48 @0", "off 48 @50", "on 52 @100", "off 52 @150", "on 55 @200",
          "off 55 @250"}},
        {"sustain equal to the step", "Guitar", 100, 100, {12, 16},
         {"prog 24 @0", "on 48 @0", "off 48 @100", "on 52 @100", "off 52 @200"}},
        {"all notes -1", "Guitar", 200, 100, {}, {"prog 24 @0"}},
        // Any instrument other than "Guitar" plays with the piano's values.
        {"piano", "Piano", 300, 100, {0, 4, 7},
         {"prog 0 @0", "on 36 @0", "on 40 @100", "on 43 @200", "off 36 @300", "off 40 @400",
          "off 43 @500"}},
        {"unknown instrument", "Banjo", 300, 100, {0}, {"prog 0 @0", "on 36 @0", "off 36 @300"}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Playing t;
        t.P->Instrument = c.Instrument;
        (c.Instrument == "Guitar" ? t.P->GuitarSustain : t.P->PianoSustain) = qint16(c.Sustain);
        (c.Instrument == "Guitar" ? t.P->GuitarDelay : t.P->PianoDelay) = qint16(c.Delay);
        t.P->DiagramNotes.fill(-1);
        for (size_t i = 0; i < c.Notes.size(); ++i)
            t.P->DiagramNotes[i + 1] = qint16(c.Notes[i]);
        EXPECT_EQ(t.Play(), c.Expected);
        EXPECT_EQ(t.P->PlayBusy, 0);
    }
}

TEST(PlayChord, GapsInTheListAreSkippedAndTheListIsTenLong)
{
    Playing t;
    t.P->GuitarDelay = 10;
    t.P->GuitarSustain = 5;
    t.P->DiagramNotes.fill(-1);
    t.P->DiagramNotes[2] = 0;
    t.P->DiagramNotes[5] = 1;
    t.P->DiagramNotes[10] = 2;
    t.P->DiagramNotes[0] = 9; // entry 0 is not part of the list
    EXPECT_EQ(t.Play(), QStringList({"prog 24 @0", "on 36 @0", "off 36 @5", "on 37 @10", "off 37 @15",
                                     "on 38 @20", "off 38 @25"}));
}

TEST(PlayChord, StrayTimingsAreKeptWithinBounds)
{
    struct Case {
        int Sustain, Delay;
        QStringList Expected;
    } cases[] = {
        {0, 0, {"prog 24 @0", "on 36 @0", "off 36 @0", "on 40 @0", "off 40 @0"}},
        {32767, 32767, {"prog 24 @0", "on 36 @0", "on 40 @1000", "off 36 @5000", "off 40 @6000"}},
        // A negative sustain would end each note before it starts and leave it hanging.
        {-200, 100, {"prog 24 @0", "on 36 @0", "off 36 @0", "on 40 @100", "off 40 @100"}},
        {200, -100, {"prog 24 @0", "on 36 @0", "on 40 @0", "off 36 @200", "off 40 @200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sustain);
        Playing t;
        t.P->GuitarSustain = qint16(c.Sustain);
        t.P->GuitarDelay = qint16(c.Delay);
        t.SetNotes({0, 4});
        EXPECT_EQ(t.Play(), c.Expected);
    }
}

TEST(PlayChord, PatchOutsideTheMidiProgramsPlaysTheDefault)
{
    for (auto [patch, expected] : {std::pair{500, "prog 24 @0"}, {-3, "prog 24 @0"}, {127, "prog 127 @0"}}) {
        Playing t;
        t.P->GuitarPatch = qint16(patch);
        t.SetNotes({});
        EXPECT_EQ(t.Play(), QStringList({expected}));
    }
    Playing piano;
    piano.P->PianoPatch = 300;
    PlayNote(*piano.P, 60, true);
    EXPECT_EQ(Described(piano.Midi.Messages()), QStringList({"prog 0 @0", "on 60 @0", "off 60 @300"}));

    Playing direct; // MidiProgram itself never sends a data byte above 127
    MidiProgram(*direct.P, 0, 500);
    MidiProgram(*direct.P, 0, -3);
    EXPECT_EQ(Described(direct.Midi.Messages()), QStringList({"prog 127 @0", "prog 0 @0"}));
}

TEST(PlayChord, NothingIsSentWithoutAnOpenDevice)
{
    TestProgram t(0);
    t.P->DiagramNotes[1] = 0;
    PlayChord(*t.P);
    EXPECT_TRUE(t.Midi.Messages().isEmpty());
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
    EXPECT_EQ(t.P->PlayBusy, 0);
    EXPECT_EQ(t.Time.NowMs(), 0);
}

namespace {
// Notes PlayBusy at every wait, so a test can see that playback holds it up.
class BusyWatchClock : public ManualClock {
public:
    Program* P = nullptr;
    QList<int> Seen;
    void RunEventsFor(qint64 ms) override
    {
        Seen.append(P->PlayBusy);
        ManualClock::RunEventsFor(ms);
    }
};
} // namespace

TEST(PlayChord, PlayBusyIsRaisedWhileWaiting)
{
    RecordingMessages msg;
    MemorySettingsStore settings;
    BusyWatchClock clock;
    RecordingMidiOutput midi(1);
    Program p({&msg, &settings, &clock, &midi});
    clock.P = &p;
    MidiOpen(p, 0);
    p.DiagramNotes.fill(-1);
    p.DiagramNotes[1] = 0;
    p.DiagramNotes[2] = 7;
    PlayChord(p);
    EXPECT_EQ(clock.Seen, QList<int>({1, 1, 1}));
    EXPECT_EQ(p.PlayBusy, 0);
    EXPECT_EQ(clock.NowMs(), 300);
}

namespace {
// The event loop held up inside one wait: a second chord clicked meanwhile plays whole there,
// or a handler simply takes that long.
class HeldUpClock : public ManualClock {
public:
    int HoldAtWait = 1; // counts from 1
    qint64 LateMs = 0;
    std::function<void()> Click;
    const qint16* Busy = nullptr;
    int MostBusy = 0;
    void RunEventsUntil(qint64 readingMs) override
    {
        if (Busy)
            MostBusy = std::max(MostBusy, int(*Busy));
        if (++waits_ == HoldAtWait) {
            if (auto click = std::exchange(Click, nullptr))
                click();
            ManualClock::RunEventsUntil(readingMs);
            Advance(LateMs);
            return;
        }
        ManualClock::RunEventsUntil(readingMs);
    }

private:
    int waits_ = 0;
};

struct HeldUp {
    RecordingMessages Msg;
    MemorySettingsStore Settings;
    HeldUpClock Time;
    RecordingMidiOutput Midi{1};
    Program P{{&Msg, &Settings, &Time, &Midi}};
    HeldUp()
    {
        Midi.SetTimeSource(&Time);
        Time.Busy = &P.PlayBusy;
        MidiOpen(P, 0);
        P.DiagramNotes = {-1, 0, 4, 7, -1, -1, -1, -1, -1, -1, -1};
    }
};
} // namespace

// After a hold-up the rest of the chord keeps its spacing instead of coming out at once, which
// would end strings in the instant they start; a short delay is made up on the next event.
TEST(PlayChord, RestOfTheChordKeepsItsSpacingAfterTheLoopWasHeldUp)
{
    const struct {
        const char* Name;
        qint64 LateMs;
        QStringList Expected;
    } cases[] = {
        {"on time", 0,
         {"prog 24 @0", "on 36 @0", "on 40 @100", "off 36 @200", "on 43 @200", "off 40 @300", "off 43 @400"}},
        {"a little late", 3,
         {"prog 24 @0", "on 36 @0", "on 40 @103", "off 36 @200", "on 43 @200", "off 40 @300", "off 43 @400"}},
        {"held up", 300,
         {"prog 24 @0", "on 36 @0", "on 40 @400", "off 36 @500", "on 43 @500", "off 40 @600", "off 43 @700"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HeldUp t;
        t.Time.LateMs = c.LateMs;
        PlayChord(t.P);
        EXPECT_EQ(Described(t.Midi.Messages()), c.Expected);
    }
}

TEST(PlayChord, SecondChordClickedWhileTheFirstPlays)
{
    HeldUp t;
    t.Time.Click = [&] {
        t.P.DiagramNotes = {-1, 12, 16, 19, -1, -1, -1, -1, -1, -1, -1};
        PlayChord(t.P);
    };
    PlayChord(t.P);
    EXPECT_EQ(t.Time.MostBusy, 2); // both playbacks counted
    EXPECT_EQ(t.P.PlayBusy, 0);
    EXPECT_EQ(Described(t.Midi.Messages()),
              QStringList({"prog 24 @0", "on 36 @0",
                           // the second chord, whole, inside the first one's wait
                           "prog 24 @0", "on 48 @0", "on 52 @100", "off 48 @200", "on 55 @200",
                           "off 52 @300", "off 55 @400",
                           // then the rest of the first, still a strum
                           "on 40 @400", "off 36 @500", "on 43 @500", "off 40 @600", "off 43 @700"}));
}

TEST(PlayChord, ChordMessagesAreWhatPlayChordSends)
{
    Playing t;
    t.SetNotes({4, 11, 16, 20, 23, 28});
    const QList<TimedMessage> planned = ChordMessages(*t.P);
    PlayChord(*t.P);
    ASSERT_EQ(planned.size(), t.Midi.Messages().size());
    for (qsizetype i = 0; i < planned.size(); ++i) {
        EXPECT_EQ(planned[i].TimeMs, t.Midi.Messages()[i].TimeMs);
        EXPECT_EQ(planned[i].Message, t.Midi.Messages()[i].Message);
    }
}

TEST(PlayNote, EachNoteEndsAfterItsInstrumentsSustain)
{
    {
        Playing t; // fretboard, guitar
        t.P->GuitarSustain = 250;
        PlayNote(*t.P, 40, false);
        EXPECT_EQ(Described(t.Midi.Messages()), QStringList({"on 40 @0", "off 40 @250"}));
        EXPECT_EQ(t.P->PlayBusy, 0);
    }
    {
        Playing t; // piano key
        t.P->PianoPatch = 4;
        PlayNote(*t.P, 83, true);
        EXPECT_EQ(Described(t.Midi.Messages()), QStringList({"prog 4 @0", "on 83 @0", "off 83 @300"}));
    }
    {
        Playing t; // out of the MIDI range: nothing rather than a wrong note
        PlayNote(*t.P, 128, false);
        EXPECT_TRUE(t.Midi.Messages().isEmpty());
    }
}

TEST(PlayNote, PianoKeysFollowEachOtherAndEachEnds)
{
    Playing t;
    PlayPianoKeys(*t.P, {48, 83});
    EXPECT_EQ(Described(t.Midi.Messages()),
              QStringList({"prog 0 @0", "on 48 @0", "on 83 @100", "off 48 @300", "off 83 @400"}));

    Playing shortNotes;
    shortNotes.P->PianoSustain = 20;
    PlayPianoKeys(*shortNotes.P, {48, 50, 52});
    EXPECT_EQ(Described(shortNotes.Midi.Messages()),
              QStringList({"prog 0 @0", "on 48 @0", "off 48 @20", "on 50 @100", "off 50 @120",
                           "on 52 @200", "off 52 @220"}));
    EXPECT_EQ(shortNotes.Time.NowMs(), 300); // 100 ms per key, as before
}
