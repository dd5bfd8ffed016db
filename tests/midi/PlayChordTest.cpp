/*
 * Checks the timed MIDI events that chord and note playback produce, read back as "kind note @ms"
 * lines from a recording output whose clock moves only when the player waits. A chord sends a
 * program change, then strums its strings one delay apart and ends each string after its sustain,
 * with note-ons and note-offs interleaved in time order. The tests cover skipped strings, clamped
 * timings and patches, and PlayBusy during waits. They also cover a clock held up inside a wait,
 * where a second chord can play whole and the rest of the first chord must keep its spacing.
 * ChordMessages must plan exactly what PlayChord then sends.
 */
#include "MidiTestSupport.h"

#include "midi/MidiPlayer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <utility>

using Instrument = MidiPlayer::Instrument;

namespace {

// A player with one recording device open, as after start-up.
struct Playing : TestPlayer {
    // Opens device 0 directly instead of calling StartUp, so no settings are read and the player
    // keeps its default timings and patches.
    Playing() : TestPlayer(1) { Player.MidiOpen(0); }

    // Only the guitar's pair is set; the piano keeps the defaults of a fresh PlaybackTimings.
    void SetTimings(int guitarSustain, int guitarDelay)
    {
        PlaybackTimings t;
        t.GuitarSustain = qint16(guitarSustain);
        t.GuitarDelay = qint16(guitarDelay);
        Player.SetTimings(t);
    }
    // Returns every message recorded so far, so on a fresh Playing the result is this chord alone.
    QStringList Play(const QList<qint16>& pitches, Instrument instrument = Instrument::Guitar)
    {
        Player.PlayChord(pitches, instrument);
        return Described(Midi.Messages());
    }
};

// Sustain and Delay go into the guitar's or the piano's timings, depending on what InstrumentNamed
// makes of Instrument.
struct ChordCase {
    const char* Name;
    QString Instrument;
    int Sustain, Delay;
    std::vector<qint16> Notes;
    QStringList Expected;
};

} // namespace

TEST(PlayChord, EventListsOfTheExamples)
{
    // Pitches are offsets from MIDI note 36: pitch 4 sounds as 40 and pitch 28 as 64. With delay
    // 100 and sustain 200, string i starts at 100·i and ends at 100·i+200, so the sixth string
    // ends at 500+200 = 700. An empty list still sends the program change.
    const ChordCase cases[] = {
        // Six strings with the defaults: at 200 ms the first string ends before the third starts.
        {"six strings, defaults",
         "Guitar",
         200,
         100,
         {4, 11, 16, 20, 23, 28},
         {"prog 24 @0", "on 40 @0", "on 47 @100", "off 40 @200", "on 52 @200", "off 47 @300", "on 56 @300",
          "off 52 @400", "on 59 @400", "off 56 @500", "on 64 @500", "off 59 @600", "off 64 @700"}},
        {"no strum delay",
         "Guitar",
         200,
         0,
         {12, 16, 19},
         {"prog 24 @0", "on 48 @0", "on 52 @0", "on 55 @0", "off 48 @200", "off 52 @200", "off 55 @200"}},
        {"sustain shorter than the step",
         "Guitar",
         50,
         100,
         {12, 16, 19},
         {"prog 24 @0", "on 48 @0", "off 48 @50", "on 52 @100", "off 52 @150", "on 55 @200", "off 55 @250"}},
        {"sustain equal to the step",
         "Guitar",
         100,
         100,
         {12, 16},
         {"prog 24 @0", "on 48 @0", "off 48 @100", "on 52 @100", "off 52 @200"}},
        {"all notes -1", "Guitar", 200, 100, {}, {"prog 24 @0"}},
        // The piano plays with its own values; every fretted instrument with the guitar's.
        {"piano",
         "Piano",
         300,
         100,
         {0, 4, 7},
         {"prog 0 @0", "on 36 @0", "on 40 @100", "on 43 @200", "off 36 @300", "off 40 @400", "off 43 @500"}},
        {"a fretted instrument", "banjo", 300, 100, {0}, {"prog 24 @0", "on 36 @0", "off 36 @300"}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Playing t;
        // The ternaries below write the case's sustain and delay into the guitar's fields for
        // Guitar and into the piano's for anything else.
        const Instrument instrument = MidiPlayer::InstrumentNamed(c.Instrument);
        PlaybackTimings timings;
        (instrument == Instrument::Guitar ? timings.GuitarSustain : timings.PianoSustain) = qint16(c.Sustain);
        (instrument == Instrument::Guitar ? timings.GuitarDelay : timings.PianoDelay) = qint16(c.Delay);
        t.Player.SetTimings(timings);
        EXPECT_EQ(t.Play(QList<qint16>(c.Notes.begin(), c.Notes.end()), instrument), c.Expected);
        // Each playback lowers PlayBusy back to 0 before returning.
        EXPECT_EQ(t.Player.PlayBusy(), 0);
    }
}

// A pitch of -1 sends nothing and takes no strum step, so pitches 0, 1 and 2 start at 0, 10 and 20
// ms. Only the first ten entries are read, so the eleventh, 9, is never sent.
TEST(PlayChord, GapsInTheListAreSkippedAndTheListIsTenLong)
{
    Playing t;
    t.SetTimings(5, 10);
    // The eleventh pitch is beyond what a diagram holds.
    EXPECT_EQ(
        t.Play({-1, 0, -1, -1, 1, -1, -1, -1, -1, 2, 9}),
        QStringList({"prog 24 @0", "on 36 @0", "off 36 @5", "on 37 @10", "off 37 @15", "on 38 @20", "off 38 @25"}));
}

TEST(PlayChord, StrayTimingsAreKeptWithinBounds)
{
    // The rows show the bounds: 0 and 0 start and end every note at once, and the largest qint16
    // values are capped at a 5000 ms sustain and a 1000 ms delay. A negative sustain or delay
    // counts as 0.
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
        t.SetTimings(c.Sustain, c.Delay);
        EXPECT_EQ(t.Play({0, 4}), c.Expected);
    }
}

TEST(PlayChord, PatchOutsideTheMidiProgramsPlaysTheDefault)
{
    // Patches above 127 or below 0 fall back to the guitar's default program 24, while 127, the
    // highest program, is sent unchanged.
    for (auto [patch, expected] : {std::pair{500, "prog 24 @0"}, {-3, "prog 24 @0"}, {127, "prog 127 @0"}}) {
        Playing t;
        t.Player.SetGuitarPatch(qint16(patch));
        EXPECT_EQ(t.Play({}), QStringList({expected}));
    }
    // The piano falls back as well: patch 300 gives its default program 0, and the note ends after
    // the default piano sustain of 300 ms.
    Playing piano;
    piano.Player.SetPianoPatch(300);
    piano.Player.PlayNote(60, Instrument::Piano);
    EXPECT_EQ(Described(piano.Midi.Messages()), QStringList({"prog 0 @0", "on 60 @0", "off 60 @300"}));

    Playing direct; // MidiProgram itself never sends a data byte above 127
    // Without the player's fallback, MidiProgram limits the value to the data range: 500 goes out
    // as 127 and -3 as 0.
    direct.Player.MidiProgram(0, 500);
    direct.Player.MidiProgram(0, -3);
    EXPECT_EQ(Described(direct.Midi.Messages()), QStringList({"prog 127 @0", "prog 0 @0"}));
}

TEST(PlayChord, NothingIsSentWithoutAnOpenDevice)
{
    // With no device open, nothing is sent and nothing is reported, and the clock never moves
    // because no wait happens.
    TestPlayer t(0);
    t.Player.PlayChord({0}, Instrument::Guitar);
    EXPECT_TRUE(t.Midi.Messages().isEmpty());
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
    EXPECT_EQ(t.Player.PlayBusy(), 0);
    EXPECT_EQ(t.Time.NowMs(), 0);
}

namespace {
// Notes PlayBusy at every wait, so a test can see that playback holds it up.
class BusyWatchClock : public ManualClock {
public:
    // Set after the player is built, because the player needs the clock at construction.
    const MidiPlayer* Player = nullptr;
    QList<int> Seen;
    // Samples PlayBusy before the wait runs, so each entry shows the count during that wait.
    void RunEventsFor(qint64 ms) override
    {
        Seen.append(Player->PlayBusy());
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
    MidiPlayer player(midi, clock, msg, settings);
    clock.Player = &player;
    player.MidiOpen(0);
    player.PlayChord({0, 7}, Instrument::Guitar);
    // A two-string chord with the defaults waits three times, until 100, 200 and 300 ms (second
    // start, then the two ends), and PlayBusy is 1 in each wait.
    EXPECT_EQ(clock.Seen, QList<int>({1, 1, 1}));
    EXPECT_EQ(player.PlayBusy(), 0);
    EXPECT_EQ(clock.NowMs(), 300);
}

namespace {
// The event loop held up inside one wait: a second chord clicked meanwhile plays whole there,
// or a handler simply takes that long.
class HeldUpClock : public ManualClock {
public:
    // The first wait is number 1, matching the pre-increment of waits_ below.
    int HoldAtWait = 1; // counts from 1
    // Extra time the clock is pushed on after the held wait ends, as if the loop returned late.
    qint64 LateMs = 0;
    std::function<void()> Click;
    const MidiPlayer* Player = nullptr;
    int MostBusy = 0;
    // Records the highest PlayBusy seen at any wait. On the chosen wait it runs Click, finishes
    // the wait as usual and then advances LateMs more.
    void RunEventsUntil(qint64 readingMs) override
    {
        if (Player)
            MostBusy = std::max(MostBusy, int(Player->PlayBusy()));
        // waits_ counts every wait, including those of a chord played from inside Click.
        if (++waits_ == HoldAtWait) {
            // std::exchange empties Click before calling it, so the waits of the nested chord
            // cannot fire it a second time.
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
    MidiPlayer Player{Midi, Time, Msg, Settings};
    // Three strings with the default timings: note-ons at 0, 100 and 200 ms and note-offs at 200,
    // 300 and 400 ms.
    const QList<qint16> Chord{0, 4, 7};
    HeldUp()
    {
        // The output stamps each message with this clock's time, so a late wait shows in the
        // recorded times.
        Midi.SetTimeSource(&Time);
        Time.Player = &Player;
        Player.MidiOpen(0);
    }
    void PlayChord() { Player.PlayChord(Chord, Instrument::Guitar); }
};
} // namespace

// After a hold-up the rest of the chord keeps its spacing instead of coming out at once, which
// would end strings in the instant they start; a short delay is made up on the next event.
TEST(PlayChord, RestOfTheChordKeepsItsSpacingAfterTheLoopWasHeldUp)
{
    // The held wait is the first one, before the second string at 100 ms. When 3 ms late, the
    // second string goes out at 103 but the third still at 200. When 300 ms late, everything from
    // the second string on shifts by 300 and keeps its 100 ms steps.
    const struct {
        const char* Name;
        qint64 LateMs;
        QStringList Expected;
    } cases[] = {
        {"on time",
         0,
         {"prog 24 @0", "on 36 @0", "on 40 @100", "off 36 @200", "on 43 @200", "off 40 @300", "off 43 @400"}},
        {"a little late",
         3,
         {"prog 24 @0", "on 36 @0", "on 40 @103", "off 36 @200", "on 43 @200", "off 40 @300", "off 43 @400"}},
        {"held up",
         300,
         {"prog 24 @0", "on 36 @0", "on 40 @400", "off 36 @500", "on 43 @500", "off 40 @600", "off 43 @700"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HeldUp t;
        t.Time.LateMs = c.LateMs;
        t.PlayChord();
        EXPECT_EQ(Described(t.Midi.Messages()), c.Expected);
    }
}

TEST(PlayChord, SecondChordClickedWhileTheFirstPlays)
{
    HeldUp t;
    t.Time.Click = [&] { t.Player.PlayChord({12, 16, 19}, Instrument::Guitar); };
    t.PlayChord();
    EXPECT_EQ(t.Time.MostBusy, 2); // both playbacks counted
    EXPECT_EQ(t.Player.PlayBusy(), 0);
    // The first chord's on 36 comes before the hold. The nested chord starts at 0 because the
    // clock has not moved yet, and it runs to 400, which is where the first chord resumes.
    EXPECT_EQ(
        Described(t.Midi.Messages()),
        QStringList({"prog 24 @0", "on 36 @0",
                     // the second chord, whole, inside the first one's wait
                     "prog 24 @0", "on 48 @0", "on 52 @100", "off 48 @200", "on 55 @200", "off 52 @300", "off 55 @400",
                     // then the rest of the first, still a strum
                     "on 40 @400", "off 36 @500", "on 43 @500", "off 40 @600", "off 43 @700"}));
}

TEST(PlayChord, ChordMessagesAreWhatPlayChordSends)
{
    for (Instrument instrument : {Instrument::Guitar, Instrument::Piano}) {
        Playing t;
        // A piano patch other than the default, so the planned program change of the piano is
        // really compared.
        t.Player.SetPianoPatch(5);
        const QList<qint16> chord{4, 11, 16, 20, 23, 28};
        // Planned on the same player just before playing; if ChordMessages sent anything itself,
        // the recorded list would be longer and the size check would fail.
        const QList<TimedMessage> planned = t.Player.ChordMessages(chord, instrument);
        t.Player.PlayChord(chord, instrument);
        ASSERT_EQ(planned.size(), t.Midi.Messages().size());
        for (qsizetype i = 0; i < planned.size(); ++i) {
            EXPECT_EQ(planned[i].TimeMs, t.Midi.Messages()[i].TimeMs);
            EXPECT_EQ(planned[i].Message, t.Midi.Messages()[i].Message);
        }
    }
}

// A single fretboard note on the guitar sends no program change, while a piano key sends the
// piano's.
TEST(PlayNote, EachNoteEndsAfterItsInstrumentsSustain)
{
    {
        Playing t; // fretboard, guitar
        t.SetTimings(250, 100);
        t.Player.PlayNote(40, Instrument::Guitar);
        EXPECT_EQ(Described(t.Midi.Messages()), QStringList({"on 40 @0", "off 40 @250"}));
        EXPECT_EQ(t.Player.PlayBusy(), 0);
    }
    {
        Playing t; // piano key
        t.Player.SetPianoPatch(4);
        t.Player.PlayNote(83, Instrument::Piano);
        EXPECT_EQ(Described(t.Midi.Messages()), QStringList({"prog 4 @0", "on 83 @0", "off 83 @300"}));
    }
    {
        Playing t; // out of the MIDI range: nothing rather than a wrong note
        t.Player.PlayNote(128, Instrument::Guitar);
        EXPECT_TRUE(t.Midi.Messages().isEmpty());
    }
}

TEST(PlayNote, PianoKeysFollowEachOtherAndEachEnds)
{
    Playing t;
    // Keys start 100 ms apart, and each ends 300 ms after its start, the default piano sustain.
    t.Player.PlayPianoKeys({48, 83});
    EXPECT_EQ(Described(t.Midi.Messages()),
              QStringList({"prog 0 @0", "on 48 @0", "on 83 @100", "off 48 @300", "off 83 @400"}));

    Playing shortNotes;
    PlaybackTimings timings;
    timings.PianoSustain = 20;
    shortNotes.Player.SetTimings(timings);
    // With a 20 ms sustain each key still waits its full 100 ms step; the step does not shrink
    // with the sustain.
    shortNotes.Player.PlayPianoKeys({48, 50, 52});
    EXPECT_EQ(Described(shortNotes.Midi.Messages()), QStringList({"prog 0 @0", "on 48 @0", "off 48 @20", "on 50 @100",
                                                                  "off 50 @120", "on 52 @200", "off 52 @220"}));
    EXPECT_EQ(shortNotes.Time.NowMs(), 300); // 100 ms per key, as before
}
