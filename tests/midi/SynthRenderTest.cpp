/*
 * Renders timed MIDI messages offline through a SoundFont into WAV bytes, then checks where sound
 * appears, how loud it is and at what pitch. The tests skip when no General MIDI SoundFont is
 * found. A missing SoundFont file must give empty output and a message naming the path.
 */
#include "MidiTestSupport.h"
#include "TestSupport.h"

#include "midi/MidiPlayer.h"
#include "midi/Synthesizer.h"

#include <gtest/gtest.h>

namespace {
// A program change at 0 ms for the patch, then one note-on per event; a velocity of 0 ends the
// note.
QList<TimedMessage> Notes(int patch, const QList<MidiPlayer::NoteEvent>& events)
{
    QList<TimedMessage> m{{0, MidiPlayer::MidiPack(0xC0, quint8(patch), 0, 0)}};
    for (const auto& e : events)
        m.append({e.TimeMs, MidiPlayer::MidiPack(0x90, quint8(e.Note), quint8(e.Velocity), 0)});
    return m;
}
} // namespace

TEST(SynthRender, NotesSoundWhereTheyAreAtTheirPitch)
{
    const QString sf = Synthesizer::FindSoundFont(QString());
    if (sf.isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    // Two single steel-guitar notes with a silence between them.
    const auto events = Notes(25, {{57, 127, 200}, {57, 0, 600}, {64, 127, 1400}, {64, 0, 1800}});
    QString error;
    // The 2.8 s length checked below is the last event at 1800 ms plus the 1000 passed here.
    const QByteArray wav = RenderWav(sf, events, 1000, &error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    const WavSound sound = ReadWav(wav);
    ASSERT_EQ(sound.Rate, 44100);
    EXPECT_NEAR(sound.Seconds(), 2.8, 0.001);

    EXPECT_LT(sound.Rms(0, 190), 1e-4);     // nothing before the first note
    EXPECT_GT(sound.Rms(210, 400), 0.01);   // the first note
    EXPECT_LT(sound.Rms(1300, 1390), 1e-3); // it has died away before the second
    EXPECT_GT(sound.Rms(1410, 1600), 0.01); // the second note
    EXPECT_LT(sound.Rms(2600, 2800), 1e-3); // the tail fades out
    // The strongest frequency between 80 and 1500 Hz in each note's window must lie within 0.3
    // semitone of the pitch of note 57 and of note 64.
    EXPECT_LT(Semitones(sound.StrongestHz(250, 450, 80, 1500), NoteHz(57)), 0.3);
    EXPECT_LT(Semitones(sound.StrongestHz(1450, 1650, 80, 1500), NoteHz(64)), 0.3);
}

TEST(SynthRender, MissingSoundFontGivesNoSoundButAMessage)
{
    QString error;
    EXPECT_TRUE(RenderWav("/nonexistent/x.sf2", {{0, MidiPlayer::MidiPack(0x90, 60, 127, 0)}}, 100, &error).isEmpty());
    EXPECT_EQ(error, "The SoundFont \"/nonexistent/x.sf2\" was not found.");
}
