/*
 * Checks how the MIDI player starts up and shuts down against recorded services: which stored
 * handle is closed, which device opens, which patches are read from the "Midi" settings group, and
 * which handle is written back under LastHandle. A failure to open or to send must give exactly
 * one message and leave the player closed. After that, further playing and Exit must stay silent.
 * The file also checks how short messages are packed into a 32-bit word, that device names are cut
 * at their first NUL, and that both name lists are refilled rather than appended to.
 */
#include "MidiTestSupport.h"

#include "midi/MidiPlayer.h"

#include <gtest/gtest.h>

namespace {
// The "(none)" default lets a test tell an absent key from a stored "0".
QString Stored(TestPlayer& t, const char* key)
{
    return t.Settings.Get(QStringLiteral("Midi"), QString::fromLatin1(key), QStringLiteral("(none)"));
}
// Writes into the same group Stored reads, so a test can seed settings before StartUp.
void Store(TestPlayer& t, const char* key, const QString& value)
{
    t.Settings.Save(QStringLiteral("Midi"), QString::fromLatin1(key), value);
}
} // namespace

TEST(MidiStartUp, WithoutDevicesNothingOpensAndNothingIsSaid)
{
    // With zero devices, StartUp does not even close the stale handle 77: Closed stays empty, yet
    // LastHandle is rewritten to "0".
    TestPlayer t(0);
    Store(t, "LastHandle", "77");
    t.Player.StartUp();
    EXPECT_FALSE(t.Player.IsOpen());
    EXPECT_EQ(t.Player.Handle(), 0u);
    EXPECT_EQ(t.Player.PlayBusy(), 0);
    EXPECT_TRUE(t.Midi.Closed().isEmpty());
    EXPECT_TRUE(t.Midi.Opened().isEmpty());
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
    EXPECT_EQ(Stored(t, "LastHandle"), "0");
    // The 128 instrument names are loaded even though no device opened.
    EXPECT_EQ(t.Player.InstrumentNames().size(), 128);

    // Exit on a player that never opened closes nothing and leaves LastHandle at "0".
    t.Player.Exit();
    EXPECT_TRUE(t.Midi.Closed().isEmpty());
    EXPECT_EQ(Stored(t, "LastHandle"), "0");
}

TEST(MidiStartUp, StaleHandleIsClosedFirstAndTheNewOneNoted)
{
    TestPlayer t(2);
    // Seeds a handle from an earlier run plus a device and both patches, so the order can be
    // checked: 77 is closed first, then device 1 is opened.
    Store(t, "LastHandle", "77");
    Store(t, "MidiDev", "1");
    Store(t, "GuitarPatch", "25");
    Store(t, "PianoPatch", "4");
    t.Player.StartUp();
    EXPECT_EQ(t.Midi.Closed(), QList<quint32>({77}));
    EXPECT_EQ(t.Midi.Opened(), QList<int>({1}));
    EXPECT_TRUE(t.Player.IsOpen());
    EXPECT_EQ(t.Player.Device(), 1);
    EXPECT_EQ(t.Player.GuitarPatch(), 25);
    EXPECT_EQ(t.Player.PianoPatch(), 4);
    const quint32 handle = t.Player.Handle();
    EXPECT_NE(handle, 0u);
    // The new handle is stored at once, so a run that dies leaves it for the next StartUp to
    // close.
    EXPECT_EQ(Stored(t, "LastHandle"), QString::number(handle));
    // The stale handle belonged to a dead run: nothing is sent to it.
    EXPECT_TRUE(t.Midi.Messages().isEmpty());

    t.Player.Exit();
    // Exit adds its own handle after 77 and sends exactly one controller 123 message at time 0
    // before closing.
    EXPECT_EQ(t.Midi.Closed(), QList<quint32>({77, handle}));
    EXPECT_EQ(Described(t.Midi.Messages()), QStringList({"cc 123 0 @0"})); // all notes off
    EXPECT_FALSE(t.Player.IsOpen());
    EXPECT_EQ(Stored(t, "LastHandle"), "0");
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
}

TEST(MidiStartUp, SettingsAndTheirBadValues)
{
    struct Case {
        // A null Dev stores nothing, so the defaults show: device 0, guitar patch 24, piano patch
        // 0.
        const char *Dev, *Guitar, *Piano;
        int WantDev, WantGuitar, WantPiano;
    } cases[] = {
        {nullptr, nullptr, nullptr, 0, 24, 0},
        {"-1", "0", "127", -1, 0, 127},
        {"3", "500", "-3", 3, 500, -3}, // kept as stored; playback falls back to the defaults
        {"x", "junk", "", 0, 0, 0},     // text that is no number reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WantDev);
        // Five devices, so that device 3 in the third row exists and its open is recorded.
        TestPlayer t(5);
        if (c.Dev) {
            Store(t, "MidiDev", c.Dev);
            Store(t, "GuitarPatch", c.Guitar);
            Store(t, "PianoPatch", c.Piano);
        }
        t.Player.StartUp();
        EXPECT_EQ(t.Player.Device(), c.WantDev);
        EXPECT_EQ(t.Midi.Opened(), QList<int>({c.WantDev})); // -1 is the mapper
        EXPECT_EQ(t.Player.GuitarPatch(), c.WantGuitar);
        EXPECT_EQ(t.Player.PianoPatch(), c.WantPiano);
    }
}

TEST(MidiStartUp, DeviceThatWillNotOpenIsReportedOnce)
{
    TestPlayer t(1);
    // Every open now fails with code 2, and the player must turn that into the single text checked
    // below.
    t.Midi.FailOpenWith(2);
    t.Player.StartUp();
    EXPECT_EQ(t.Msg.Texts(), QStringList({"Recording device error 2"}));
    EXPECT_FALSE(t.Player.IsOpen());
    // A failed open still records "0", so no handle is left behind for the next start.
    EXPECT_EQ(Stored(t, "LastHandle"), "0");
    t.Player.PlayChord({0, 4, 7}, MidiPlayer::Instrument::Guitar); // silently nothing
    // Playing on the closed player adds no second message.
    EXPECT_EQ(t.Msg.Texts().size(), 1);
}

TEST(MidiSend, FailingDeviceIsReportedOnceAndClosed)
{
    TestPlayer t(1);
    t.Player.StartUp();
    const quint32 handle = t.Player.Handle();
    // From here every send fails with code 7; the first message of the chord triggers both the
    // report and the close.
    t.Midi.FailSendWith(7);
    const QList<qint16> chord{4, 11, 16, 20, 23, 28};
    t.Player.PlayChord(chord, MidiPlayer::Instrument::Guitar);
    EXPECT_EQ(t.Msg.Texts(), QStringList({"Recording device error 7"}));
    EXPECT_FALSE(t.Player.IsOpen());
    // The handle is reset to 0 after closing, and PlayBusy is back at 0 even though playback
    // stopped partway.
    EXPECT_EQ(t.Player.Handle(), 0u);
    EXPECT_EQ(t.Midi.Closed(), QList<quint32>({handle}));
    EXPECT_EQ(t.Player.PlayBusy(), 0);
    // Further playing and Exit on the closed player must neither report again nor close the same
    // handle a second time.
    t.Player.PlayChord(chord, MidiPlayer::Instrument::Guitar);
    t.Player.PlayNote(60, MidiPlayer::Instrument::Piano);
    t.Player.Exit();
    EXPECT_EQ(t.Msg.Texts().size(), 1);
    EXPECT_EQ(t.Midi.Closed().size(), 1);
}

TEST(MidiSend, ShortMessagesArePackedLowByteFirst)
{
    // Status goes in the lowest byte and each later argument one byte higher: 0x90, 60 (0x3C), 127
    // (0x7F) and 0 give 0x007F3C90.
    EXPECT_EQ(MidiPlayer::MidiPack(0x90, 60, 127, 0), 0x007F3C90u);
    EXPECT_EQ(MidiPlayer::MidiPack(1, 2, 3, 4), 0x04030201u);
    TestPlayer t(1);
    // Opens device 0 directly, without StartUp, so only the three messages below are recorded.
    t.Player.MidiOpen(0);
    t.Player.MidiNoteOn(0, 64, 0);
    t.Player.MidiProgram(0, 24);
    t.Player.MidiNoteOn(3, 200, 127); // channel and data stay within their bits
    ASSERT_EQ(t.Midi.Messages().size(), 3);
    EXPECT_EQ(t.Midi.Messages()[0].Message, 0x00004090u);
    // Program change: 0xC0 on channel 0 with 24, which is 0x18, and no third byte.
    EXPECT_EQ(t.Midi.Messages()[1].Message, 0x000018C0u);
    // Channel 3 is ORed into 0x90 to give 0x93, and 200 comes out as 0x48, which is 200 & 0x7F.
    EXPECT_EQ(t.Midi.Messages()[2].Message, 0x007F4893u);
    EXPECT_EQ(t.Midi.Messages()[0].Handle, t.Player.Handle());
}

namespace {
// Names as a system may hand them over: padded after a NUL.
class PaddedNames : public RecordingMidiOutput {
public:
    // Two devices; only DeviceName differs from the plain recording output.
    PaddedNames() : RecordingMidiOutput(2) {}
    QString DeviceName(int device) override
    {
        // The second name is twelve characters long, with two NULs after "Port A", so the player
        // must cut at the first NUL rather than keep the full length.
        return device == 0 ? QStringLiteral("Built-in Synthesizer") : QString::fromLatin1("Port A\0\0junk", 12);
    }
};
} // namespace

TEST(MidiDevices, ListedByNameCutAtTheirFirstNul)
{
    RecordingMessages msg;
    MemorySettingsStore settings;
    ManualClock clock;
    PaddedNames midi;
    // Built by hand instead of through TestPlayer, because the output must be the PaddedNames
    // subclass.
    MidiPlayer player(midi, clock, msg, settings);
    player.ListMidiDevices();
    player.ListMidiDevices(); // filled again, not appended
    EXPECT_EQ(player.MidiDevices(), QStringList({"Built-in Synthesizer", "Port A"}));
    EXPECT_EQ(player.MidiDeviceCount(), 2);
}

TEST(MidiDevices, InstrumentNamesInProgramOrder)
{
    TestPlayer t;
    // Loaded explicitly, because no StartUp runs here and the default TestPlayer has no devices.
    t.Player.LoadInstrumentNames();
    ASSERT_EQ(t.Player.InstrumentNames().size(), 128);
    // Spot checks across the table pin the numbering: index 0 is program 0, and index 127 is the
    // last program.
    EXPECT_EQ(t.Player.InstrumentNames()[0], "Acoustic Grand Piano");
    EXPECT_EQ(t.Player.InstrumentNames()[17], "Percuss. Organ");
    EXPECT_EQ(t.Player.InstrumentNames()[24], "Acoustic Guitar (nylon)");
    EXPECT_EQ(t.Player.InstrumentNames()[81], "Lead 2 (saw tooth)");
    EXPECT_EQ(t.Player.InstrumentNames()[99], "FX 4 (atmo - sphere)");
    EXPECT_EQ(t.Player.InstrumentNames()[127], "Gunshot");
    t.Player.LoadInstrumentNames(); // filled again, not appended
    EXPECT_EQ(t.Player.InstrumentNames().size(), 128);
}
