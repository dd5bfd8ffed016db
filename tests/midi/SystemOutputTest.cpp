/*
 * Runs the real system MIDI output, the sequencer port list and the synthesizer, so each test
 * first checks what the machine has and skips where it does not match. Without a sequencer or an
 * audio output, the tests expect zero devices, fixed error codes and texts, and a player that
 * starts, plays and exits without a message. With the "file" driver of FluidSynth, they check that
 * the built-in synthesizer is device 0 and also the mapper. They also check that a chord ends up
 * as audible samples in fluidsynth.wav, and that a missing or damaged SoundFont gives one clear
 * message.
 */
#include "MidiTestSupport.h"
#include "TestSupport.h"

#include "midi/MidiPlayer.h"
#include "midi/SequencerPorts.h"
#include "midi/SystemMidiOutput.h"
#include "midi/Synthesizer.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

// These run the real FluidSynth and RtMidi. The development machines have neither an audio
// output nor a sequencer; where they exist the tests that need their absence are skipped.

namespace {
bool HasSequencer()
{
    // Whether the ALSA sequencer device node exists decides if the tests that need its absence
    // apply.
    return QFileInfo::exists(QStringLiteral("/dev/snd/seq"));
}
bool HasAudio()
{
    // Audio counts as present when FindAudioDriver picks a driver from the default list.
    return !Synthesizer::FindAudioDriver(Synthesizer::DefaultAudioDrivers()).isEmpty();
}
QString GmSoundFont()
{
    return Synthesizer::FindSoundFont(QString());
}
} // namespace

TEST(SequencerPorts, NoSequencerMeansNoPortsAndNoException)
{
    if (HasSequencer())
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    // Building the port list without a sequencer must not throw; the failure is kept in Problem
    // instead.
    SequencerPorts ports;
    EXPECT_EQ(ports.PortCount(), 0);
    EXPECT_EQ(ports.PortName(0), QString());
    EXPECT_TRUE(ports.Problem().startsWith("The MIDI sequencer cannot be reached: ")) << qPrintable(ports.Problem());
    QString error;
    // Open gives null and fills the error with the same prefix.
    EXPECT_EQ(ports.Open(0, &error), nullptr);
    EXPECT_TRUE(error.startsWith("The MIDI sequencer cannot be reached: ")) << qPrintable(error);
}

TEST(SequencerPorts, MessageLengthsOnTheWire)
{
    // Note-on and controller messages take three bytes on the wire, and program change and channel
    // pressure (0xD5) take two. The real-time status 0xF8 gets 0.
    EXPECT_EQ(ShortMessageLength(MidiPlayer::MidiPack(0x90, 60, 127, 0)), 3);
    EXPECT_EQ(ShortMessageLength(MidiPlayer::MidiPack(0xB0, 123, 0, 0)), 3);
    EXPECT_EQ(ShortMessageLength(MidiPlayer::MidiPack(0xC0, 24, 0, 0)), 2);
    EXPECT_EQ(ShortMessageLength(MidiPlayer::MidiPack(0xD5, 24, 0, 0)), 2);
    EXPECT_EQ(ShortMessageLength(MidiPlayer::MidiPack(0xF8, 0, 0, 0)), 0);
}

TEST(SystemMidiOutput, MachineWithoutAudioOrSequencerHasNoDevices)
{
    if (HasSequencer() || HasAudio())
        GTEST_SKIP() << "this machine has a MIDI output";
    SystemMidiOutput out;
    EXPECT_EQ(out.DeviceCount(), 0);
    quint32 handle = 0;
    // Devices -1, 0 and 5 are all refused with kBadDevice, and each refusal has a text.
    for (int device : {-1, 0, 5}) {
        const int code = out.Open(device, &handle);
        EXPECT_EQ(code, SystemMidiOutput::kBadDevice);
        EXPECT_FALSE(out.ErrorText(code).isEmpty());
    }
    EXPECT_EQ(out.ErrorText(out.Open(3, &handle)),
              "There is no MIDI output device number 3; choose another one in Options.");
    EXPECT_EQ(out.Close(4711), SystemMidiOutput::kBadHandle); // a handle of an earlier run
    // Sending to an unknown handle gives the same code as closing it.
    EXPECT_EQ(out.SendShort(4711, 0x90), SystemMidiOutput::kBadHandle);
}

TEST(SystemMidiOutput, StartUpAndExitWithoutAudio)
{
    if (HasSequencer() || HasAudio())
        GTEST_SKIP() << "this machine has a MIDI output";
    RecordingMessages msg;
    MemorySettingsStore settings;
    ManualClock clock;
    SystemMidiOutput midi;
    MidiPlayer player(midi, clock, msg, settings);
    // A stale handle and a device number are stored, yet with no devices StartUp opens nothing,
    // reports nothing and rewrites LastHandle to "0".
    settings.Save("Midi", "LastHandle", "12");
    settings.Save("Midi", "MidiDev", "4");
    player.StartUp();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_TRUE(msg.Texts().isEmpty());
    EXPECT_EQ(settings.Get("Midi", "LastHandle", ""), "0");
    // Playing on the unopened player stays silent.
    player.PlayChord({0}, MidiPlayer::Instrument::Guitar);
    player.PlayNote(60, MidiPlayer::Instrument::Piano);
    EXPECT_TRUE(msg.Texts().isEmpty());
    player.Exit();
    EXPECT_EQ(settings.Get("Midi", "LastHandle", ""), "0");
}

// FluidSynth's "file" driver stands in for a sound card: the synthesizer plays in real time
// through a real driver thread, into fluidsynth.wav in the current folder.
class LiveSynth : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here stops the test body, but TearDown still runs; old_ is still empty then, so
        // the current folder is left as it was.
        if (GmSoundFont().isEmpty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        ASSERT_TRUE(dir_.isValid());
        old_ = QDir::currentPath();
        // The file driver writes into the current folder, so its output lands in the temporary
        // folder that the test reads from.
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override
    {
        if (!old_.isEmpty())
            QDir::setCurrent(old_);
    }
    QTemporaryDir dir_;
    QString old_;
};

TEST_F(LiveSynth, SynthesizerIsTheFirstDeviceAndTheMapperWithoutPorts)
{
    if (HasSequencer())
        GTEST_SKIP() << "this machine has MIDI ports";
    // Only the "file" driver is offered, so no sound card is needed.
    SystemMidiOutput out(QString(), QStringList{"file"});
    ASSERT_EQ(out.DeviceCount(), 1);
    EXPECT_EQ(out.DeviceName(0), "Built-in Synthesizer");
    quint32 handle = 0;
    // Opening -1, the mapper, must succeed; if it fails, the kNoSynth text is printed to help
    // diagnose.
    ASSERT_EQ(out.Open(-1, &handle), 0) << qPrintable(out.ErrorText(SystemMidiOutput::kNoSynth));
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(out.Close(handle), 0);
    // A second close of the same handle finds no such handle.
    EXPECT_EQ(out.Close(handle), SystemMidiOutput::kBadHandle);
}

TEST_F(LiveSynth, PlayChordSoundsThroughTheDriver)
{
    if (HasSequencer())
        GTEST_SKIP() << "this machine has MIDI ports";
    RecordingMessages msg;
    MemorySettingsStore settings;
    SystemClock clock;
    SystemMidiOutput midi(QString(), QStringList{"file"});
    {
        MidiPlayer player(midi, clock, msg, settings);
        player.StartUp();
        ASSERT_TRUE(player.IsOpen()) << qPrintable(msg.Texts().join("; "));
        player.PlayChord({12, 16, 19}, MidiPlayer::Instrument::Guitar);
        QThread::msleep(300); // let the driver write the release
        player.Exit();
        EXPECT_TRUE(msg.Texts().isEmpty());
    }
    const WavSound sound = ReadWav(ReadBytes(dir_.filePath("fluidsynth.wav")));
    ASSERT_GT(sound.Seconds(), 0.3);
    double loudest = 0;
    // Scans the whole file in 20 ms windows and keeps the loudest RMS, which must exceed 0.01
    // somewhere.
    for (double ms = 0; ms < sound.Seconds() * 1000; ms += 20)
        loudest = std::max(loudest, sound.Rms(ms, ms + 20));
    EXPECT_GT(loudest, 0.01);
}

TEST_F(LiveSynth, MissingOrDamagedSoundFontIsAClearMessage)
{
    WriteBytes(dir_.filePath("junk.sf2"), QByteArray(5000, 'x'));
    // The first 200000 bytes of a real SoundFont: a file that starts right but is cut short.
    WriteBytes(dir_.filePath("cut.sf2"), ReadBytes(GmSoundFont()).left(200000));
    const struct {
        QString Path;
        QString Text;
    } cases[] = {
        {dir_.filePath("none.sf2"), QString("The SoundFont \"%1\" was not found.").arg(dir_.filePath("none.sf2"))},
        {dir_.filePath("junk.sf2"), QString("The SoundFont \"%1\" cannot be loaded: it is damaged or is not a "
                                            "SoundFont file.")
                                        .arg(dir_.filePath("junk.sf2"))},
        {dir_.filePath("cut.sf2"), QString("The SoundFont \"%1\" cannot be loaded: it is damaged or is not a "
                                           "SoundFont file.")
                                       .arg(dir_.filePath("cut.sf2"))},
    };
    for (const auto& c : cases) {
        RecordingMessages msg;
        MemorySettingsStore settings;
        ManualClock clock;
        // A fresh output and player for each case, so each case expects exactly one message.
        SystemMidiOutput midi(c.Path, QStringList{"file"});
        MidiPlayer player(midi, clock, msg, settings);
        player.StartUp();
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(msg.Texts(), QStringList({c.Text}));
        // A failed load leaves LastHandle at "0".
        EXPECT_EQ(settings.Get("Midi", "LastHandle", ""), "0");
    }
}
