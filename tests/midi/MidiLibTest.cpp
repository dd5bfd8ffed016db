/*
 * Drives MidiLib against a TestProgram whose number argument sets how many devices its recording
 * MIDI output offers, with settings kept in memory and messages recorded rather than shown.
 * StartUp reads the "Midi" settings group, closes any handle left from an earlier run, opens the
 * chosen device and stores the new handle. Exit sends all-notes-off, closes the handle and stores
 * "0". A failed open or send is reported once and leaves the program closed, so later calls do
 * nothing.
 */
#include "MidiTestSupport.h"
#include "TestProgram.h"

#include "midi/MidiLib.h"

#include <gtest/gtest.h>

using namespace MidiLib;

namespace {
// The "(none)" default lets a key that was never written be told apart from one stored as "0".
QString Stored(TestProgram& t, const char* key)
{
    return t.Settings.Get(QStringLiteral("Midi"), QString::fromLatin1(key), QStringLiteral("(none)"));
}
void Store(TestProgram& t, const char* key, const QString& value)
{
    t.Settings.Save(QStringLiteral("Midi"), QString::fromLatin1(key), value);
}
} // namespace

TEST(MidiStartUp, WithoutDevicesNothingOpensAndNothingIsSaid)
{
    // With no devices, StartUp still clears PlayBusy (3 here), stores "0" over the stale 77
    // without closing it, and loads all 128 instrument names.
    TestProgram t(0);
    Store(t, "LastHandle", "77");
    t.P->PlayBusy = 3;
    StartUp(*t.P);
    EXPECT_FALSE(t.P->MidiIsOpen);
    EXPECT_EQ(t.P->MidiHandle, 0u);
    EXPECT_EQ(t.P->PlayBusy, 0);
    EXPECT_TRUE(t.Midi.Closed().isEmpty());
    EXPECT_TRUE(t.Midi.Opened().isEmpty());
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
    EXPECT_EQ(Stored(t, "LastHandle"), "0");
    EXPECT_EQ(t.P->InstrumentNames.size(), 128);

    Exit(*t.P);
    EXPECT_TRUE(t.Midi.Closed().isEmpty());
    EXPECT_EQ(Stored(t, "LastHandle"), "0");
}

TEST(MidiStartUp, StaleHandleIsClosedFirstAndTheNewOneNoted)
{
    // Two devices, so the stored device 1 exists and is opened; the stale 77 is closed before that
    // open.
    TestProgram t(2);
    Store(t, "LastHandle", "77");
    Store(t, "MidiDev", "1");
    Store(t, "GuitarPatch", "25");
    Store(t, "PianoPatch", "4");
    StartUp(*t.P);
    EXPECT_EQ(t.Midi.Closed(), QList<quint32>({77}));
    EXPECT_EQ(t.Midi.Opened(), QList<int>({1}));
    EXPECT_TRUE(t.P->MidiIsOpen);
    EXPECT_EQ(t.P->MidiDevice, 1);
    EXPECT_EQ(t.P->GuitarPatch, 25);
    EXPECT_EQ(t.P->PianoPatch, 4);
    const quint32 handle = t.P->MidiHandle;
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(Stored(t, "LastHandle"), QString::number(handle));
    // The stale handle belonged to a dead run: nothing is sent to it.
    EXPECT_TRUE(t.Midi.Messages().isEmpty());

    Exit(*t.P);
    // The live handle is closed after 77, and the one all-notes-off message goes to it.
    EXPECT_EQ(t.Midi.Closed(), QList<quint32>({77, handle}));
    EXPECT_EQ(Described(t.Midi.Messages()), QStringList({"cc 123 0 @0"})); // all notes off
    EXPECT_FALSE(t.P->MidiIsOpen);
    EXPECT_EQ(Stored(t, "LastHandle"), "0");
    EXPECT_TRUE(t.Msg.Texts().isEmpty());
}

TEST(MidiStartUp, SettingsAndTheirBadValues)
{
    struct Case {
        const char *Dev, *Guitar, *Piano;
        int WantDev, WantGuitar, WantPiano;
    } cases[] = {
        {nullptr, nullptr, nullptr, 0, 24, 0},
        {"-1", "0", "127", -1, 0, 127},
        {"3", "500", "-3", 3, 500, -3}, // kept as stored; playback falls back to the defaults
        {"x", "junk", "", 0, 0, 0}, // text that is no number reads as 0
    };
    for (const Case& c : cases) {
        // Each case wants a different device, so the device number is enough to tell a failing
        // case.
        SCOPED_TRACE(c.WantDev);
        // Five devices, so stored device 3 is in range and is opened.
        TestProgram t(5);
        if (c.Dev) {
            Store(t, "MidiDev", c.Dev);
            Store(t, "GuitarPatch", c.Guitar);
            Store(t, "PianoPatch", c.Piano);
        }
        StartUp(*t.P);
        EXPECT_EQ(t.P->MidiDevice, c.WantDev);
        EXPECT_EQ(t.Midi.Opened(), QList<int>({c.WantDev})); // -1 is the mapper
        EXPECT_EQ(t.P->GuitarPatch, c.WantGuitar);
        EXPECT_EQ(t.P->PianoPatch, c.WantPiano);
    }
}

TEST(MidiStartUp, DeviceThatWillNotOpenIsReportedOnce)
{
    TestProgram t(1);
    // The open fails with code 2, which becomes the one message; the PlayChord below must not add
    // a second.
    t.Midi.FailOpenWith(2);
    StartUp(*t.P);
    EXPECT_EQ(t.Msg.Texts(), QStringList({"Recording device error 2"}));
    EXPECT_FALSE(t.P->MidiIsOpen);
    EXPECT_EQ(Stored(t, "LastHandle"), "0");
    PlayChord(*t.P); // silently nothing
    EXPECT_EQ(t.Msg.Texts().size(), 1);
}

TEST(MidiSend, FailingDeviceIsReportedOnceAndClosed)
{
    TestProgram t(1);
    StartUp(*t.P);
    const quint32 handle = t.P->MidiHandle;
    t.Midi.FailSendWith(7);
    // Gives PlayChord notes to send, so it reaches the failing send.
    t.P->DiagramNotes = {-1, 4, 11, 16, 20, 23, 28, -1, -1, -1, -1};
    PlayChord(*t.P);
    EXPECT_EQ(t.Msg.Texts(), QStringList({"Recording device error 7"}));
    EXPECT_FALSE(t.P->MidiIsOpen);
    EXPECT_EQ(t.P->MidiHandle, 0u);
    EXPECT_EQ(t.Midi.Closed(), QList<quint32>({handle}));
    EXPECT_EQ(t.P->PlayBusy, 0);
    // With the device closed, these calls and Exit neither report again nor close the handle a
    // second time.
    PlayChord(*t.P);
    PlayNote(*t.P, 60, true);
    Exit(*t.P);
    EXPECT_EQ(t.Msg.Texts().size(), 1);
    EXPECT_EQ(t.Midi.Closed().size(), 1);
}

TEST(MidiSend, ShortMessagesArePackedLowByteFirst)
{
    // The status byte goes lowest: 0x90, note 60 (0x3C) and velocity 127 (0x7F) give 0x007F3C90.
    EXPECT_EQ(MidiPack(0x90, 60, 127, 0), 0x007F3C90u);
    EXPECT_EQ(MidiPack(1, 2, 3, 4), 0x04030201u);
    TestProgram t(1);
    // Opening directly rather than through StartUp leaves exactly the three messages below in the
    // record.
    MidiOpen(*t.P, 0);
    MidiNoteOn(*t.P, 0, 64, 0);
    MidiProgram(*t.P, 0, 24);
    // Channel 3 joins the status as 0x93, and note 200 keeps its low seven bits, 200 - 128 = 72 =
    // 0x48, so the packed value is 0x007F4893.
    MidiNoteOn(*t.P, 3, 200, 127); // channel and data stay within their bits
    ASSERT_EQ(t.Midi.Messages().size(), 3);
    EXPECT_EQ(t.Midi.Messages()[0].Message, 0x00004090u);
    EXPECT_EQ(t.Midi.Messages()[1].Message, 0x000018C0u);
    EXPECT_EQ(t.Midi.Messages()[2].Message, 0x007F4893u);
    EXPECT_EQ(t.Midi.Messages()[0].Handle, t.P->MidiHandle);
}

namespace {
// Names as a system may hand them over: padded after a NUL.
class PaddedNames : public RecordingMidiOutput {
public:
    PaddedNames() : RecordingMidiOutput(2) {}
    QString DeviceName(int device) override
    {
        // The explicit length of 12 keeps both NULs and the trailing "junk"; ListMidiDevices must
        // cut the name down to "Port A".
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
    // The program is built directly from its four parts so that PaddedNames can stand in as the
    // MIDI output. The preset "stale" entry shows that the list is replaced, not appended to.
    Program p({&msg, &settings, &clock, &midi});
    p.MidiDevices = {"stale"};
    ListMidiDevices(p);
    EXPECT_EQ(p.MidiDevices, QStringList({"Built-in Synthesizer", "Port A"}));
    EXPECT_EQ(MidiDeviceCount(p), 2);
}

TEST(MidiDevices, InstrumentNamesInProgramOrder)
{
    TestProgram t;
    LoadInstrumentNames(*t.P);
    ASSERT_EQ(t.P->InstrumentNames.size(), 128);
    EXPECT_EQ(t.P->InstrumentNames[0], "Acoustic Grand Piano");
    EXPECT_EQ(t.P->InstrumentNames[17], "Percuss. Organ");
    EXPECT_EQ(t.P->InstrumentNames[24], "Acoustic Guitar (nylon)");
    EXPECT_EQ(t.P->InstrumentNames[81], "Lead 2 (saw tooth)");
    EXPECT_EQ(t.P->InstrumentNames[99], "FX 4 (atmo - sphere)");
    EXPECT_EQ(t.P->InstrumentNames[127], "Gunshot");
    LoadInstrumentNames(*t.P); // filled again, not appended
    EXPECT_EQ(t.P->InstrumentNames.size(), 128);
}
