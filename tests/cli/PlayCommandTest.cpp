/*
 * Renders chords to WAV files through the play command and measures the sound, comparing it with
 * the pitches the chord command reports for the same diagrams. DiagramPitches reads those pitches
 * from chord's output, and Schedule turns them into the expected start and stop time of each
 * string. ExpectOnsets then checks each start in the rendered sound by the level at that note's
 * frequency. Each test also checks the file length, which is derived from the string count, the
 * delay and the sustain plus one second of tail.
 */
#include "WavSound.h"
#include "TestSupport.h"

#include "midi/Synthesizer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// melvano-cli play, rendered and measured: the notes the chord command says a diagram plays
// must sound at their pitches, each string at its time.

namespace {

// The pitches (semitones above MIDI note 36) that the diagram of each chord plays.
QList<QList<int>> DiagramPitches(const QStringList& chords, const QStringList& options = {})
{
    QStringList args{"chord"};
    args << chords << options;
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.ExitCode, 0) << r.Err.constData();
    QList<QList<int>> all;
    // One list is kept for each output line, so there is one per chord in the order given.
    for (const QString& line : QString::fromUtf8(r.Out).split('\n', Qt::SkipEmptyParts)) {
        QList<int> notes;
        // Only the last tab-separated field of a line is read, as space-separated numbers; a line
        // with no tab is read whole.
        for (const QString& n : line.split('\t').last().split(' ', Qt::SkipEmptyParts))
            notes << n.toInt();
        all << notes;
    }
    return all;
}

// SetUp skips every test of this fixture when no SoundFont can be found.
class PlayCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Synthesizer::FindSoundFont(QString()).isEmpty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    // Names a file inside a folder created fresh for each test, so the checks that no file appears
    // look only at this test's output.
    QString Out(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// Times are in milliseconds from the start of the rendered sound.
struct NoteAt {
    int Pitch; // semitones above MIDI note 36
    double OnMs, OffMs;
};

// The notes of chords played one after the other, each string stepMs after the previous.
QList<NoteAt> Schedule(const QList<QList<int>>& chords, double stepMs, double sustainMs)
{
    // Example: chords {24, 28, 36} then {0, 4}, with step 100 and sustain 200. The first chord
    // gives onsets 0, 100 and 200, and its last note stops at 400. The second chord's notes then
    // start at 400 and 500.
    QList<NoteAt> notes;
    double start = 0;
    for (const QList<int>& chord : chords) {
        for (qsizetype i = 0; i < chord.size(); ++i)
            notes.append({chord[i], start + double(i) * stepMs, start + double(i) * stepMs + sustainMs});
        // The next chord starts when this chord's last string stops. Every note here has the same
        // sustain, so the last one to start is also the last to stop.
        start = notes.last().OffMs;
    }
    return notes;
}

// Each note's own pitch is much stronger just after its onset than just before it, unless an
// earlier note still sounding has it among its first harmonics (A2 carries E4, for one).
void ExpectOnsets(const WavSound& sound, const QList<NoteAt>& notes)
{
    int measured = 0;
    for (const NoteAt& n : notes) {
        const double hz = NoteHz(n.Pitch + 36), t = n.OnMs;
        // The levels compare the 50 ms just before the onset with a 50 ms window starting 5 ms
        // after it.
        const double before = sound.Level(hz, t - 50, t), after = sound.Level(hz, t + 5, t + 55);
        EXPECT_GT(after, 1e-3) << "note " << n.Pitch + 36 << " at " << t << " ms";
        bool masked = false;
        // A note is masked when an earlier note that stopped less than 300 ms before the start of
        // the before window has one of its first five harmonics within half a semitone of this
        // pitch. A masked note only has to be audible.
        for (const NoteAt& m : notes)
            for (int k = 1; k <= 5; ++k)
                masked =
                    masked || (m.OnMs < t && m.OffMs + 300 > t - 50 && Semitones(k * NoteHz(m.Pitch + 36), hz) < 0.5);
        if (masked)
            continue;
        ++measured;
        EXPECT_GT(after, 2 * before) << "note " << n.Pitch + 36 << " at " << t << " ms";
    }
    // At least half the notes must pass the strict comparison, rounded down, so masking cannot
    // hide a broad failure.
    EXPECT_GE(measured, int(notes.size()) / 2);
}

} // namespace

TEST_F(PlayCli, GuitarChordSoundsStringByString)
{
    const QList<int> c = DiagramPitches({"C"}).value(0);
    ASSERT_GE(c.size(), 4);
    const CliResult r = RunCli({"play", "C", "-o", Out("c.wav")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.constData();
    EXPECT_TRUE(r.Out.isEmpty());
    const WavSound sound = ReadWav(ReadBytes(Out("c.wav")));
    ASSERT_EQ(sound.Rate, 44100);
    // Defaults: strings 100 ms apart, each 200 ms long, then a second to die away.
    const double endMs = (c.size() - 1) * 100.0 + 200;
    EXPECT_NEAR(sound.Seconds(), (endMs + 1000) / 1000, 0.001);
    ExpectOnsets(sound, Schedule({c}, 100, 200));
    // Sound must be present in every 50 ms slice until the last string stops, and near silence is
    // required in the last 200 ms of the one-second tail.
    for (double t = 0; t < endMs; t += 50)
        EXPECT_GT(sound.Rms(t, t + 50), 0.005) << "sound at " << t << " ms";
    EXPECT_LT(sound.Rms(endMs + 800, endMs + 1000), 1e-3);
    // The last string sounds alone for its last 100 ms: its pitch is the strongest there.
    const double alone = sound.StrongestHz(endMs - 90, endMs, 80, 1500);
    EXPECT_LT(Semitones(alone, NoteHz(c.last() + 36)), 0.3) << alone << " Hz";
}

TEST_F(PlayCli, ChordsFollowOneAnotherAndOptionsApply)
{
    const QList<QList<int>> notes = DiagramPitches({"G", "Am"});
    ASSERT_EQ(notes.size(), 2);
    // A fast strum from the settings, and the steel-string guitar.
    QTemporaryDir config;
    // The settings come from an INI file in a temporary configuration folder. The schedule below
    // uses that file's 50 ms delay and 300 ms sustain, while the patch is also given on the
    // command line.
    QDir(config.path()).mkpath("MelvanoManager");
    WriteBytes(config.filePath("MelvanoManager/MelvanoManager.ini"),
               "[Midi]\nGuitarDelay=50\nGuitarSustain=300\nGuitarPatch=80\n");
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const CliResult r = RunCli({"play", "G", "Am", "--guitar-patch", "25", "-o", Out("gam.wav")});
    // The variable is restored right after the run, before any assertion can end the test early.
    qputenv("XDG_CONFIG_HOME", old);
    ASSERT_EQ(r.ExitCode, 0) << r.Err.constData();
    const WavSound sound = ReadWav(ReadBytes(Out("gam.wav")));
    // Each chord takes (strings − 1) × 50 + 300 ms, and the second chord starts where the first
    // ends.
    const double firstEnd = (notes[0].size() - 1) * 50.0 + 300;
    const double secondEnd = firstEnd + (notes[1].size() - 1) * 50.0 + 300;
    EXPECT_NEAR(sound.Seconds(), (secondEnd + 1000) / 1000, 0.001);
    ExpectOnsets(sound, Schedule(notes, 50, 300));
}

TEST_F(PlayCli, PianoChordAtThePianoTimes)
{
    const QList<int> c = DiagramPitches({"Cmaj7"}, {"--piano"}).value(0);
    ASSERT_GE(c.size(), 4);
    const CliResult r = RunCli({"play", "--piano", "Cmaj7", "-o", Out("p.wav")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.constData();
    const WavSound sound = ReadWav(ReadBytes(Out("p.wav")));
    // The piano plays with the same 100 ms step as the guitar but holds each note for 300 ms,
    // followed by the same one-second tail.
    EXPECT_NEAR(sound.Seconds(), ((c.size() - 1) * 100.0 + 300 + 1000) / 1000, 0.001);
    ExpectOnsets(sound, Schedule({c}, 100, 300));
}

TEST_F(PlayCli, TheSongsOwnFingeringIsPlayed)
{
    // The song defines its own C with only the top three strings played. The chord command reports
    // 24, 28 and 36, which are MIDI notes 60, 64 and 72.
    WriteBytes(Out("song.mlv"), "{t:High C}\r\n{define: C base-fret 1 frets x x x 5 5 8}\r\n[C]La\r\n");
    const QList<int> c = DiagramPitches({"C"}, {"--song", Out("song.mlv")}).value(0);
    EXPECT_EQ(c, QList<int>({24, 28, 36}));
    const CliResult r = RunCli({"play", "C", "--song", Out("song.mlv"), "--guitar-patch", "25", "-o", Out("c.wav")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.constData();
    const WavSound sound = ReadWav(ReadBytes(Out("c.wav")));
    // Three strings: 2 × 100 + 200 = 400 ms, plus the one-second tail, gives 1.4 s.
    EXPECT_NEAR(sound.Seconds(), 1.4, 0.001);
    ExpectOnsets(sound, Schedule({{24, 28, 36}}, 100, 200));
    // By 305 ms the first two notes have stopped, at 200 and 300 ms, so only note 72 still sounds
    // until 400 ms.
    const double alone = sound.StrongestHz(305, 400, 80, 1500); // the high C rings alone
    EXPECT_LT(Semitones(alone, NoteHz(72)), 0.3) << alone << " Hz";
}

TEST_F(PlayCli, BadInputIsAClearMessageAndNoFile)
{
    const struct {
        QStringList Args;
        int Exit;
        const char* Err;
    } cases[] = {
        {{"play", "C", "Xyz", "-o", "x.wav"}, 1, "Invalid Chord: Xyz"},
        {{"play", "C"}, 2, "-o OUT.wav is needed"},
        {{"play", "-o", "x.wav"}, 2, "No chord"},
        {{"play", "C", "--guitar-patch", "500", "-o", "x.wav"},
         2,
         "--guitar-patch needs an instrument number from 0 to 127"},
        {{"play", "C", "--piano-patch", "-3", "-o", "x.wav"},
         2,
         "--piano-patch needs an instrument number from 0 to 127"},
        {{"play", "C", "--loud", "-o", "x.wav"}, 2, "Unknown option --loud"},
        {{"play", "C", "--song", "nowhere.mlv", "-o", "x.wav"}, 1, "nowhere.mlv"},
    };
    for (const auto& c : cases) {
        QStringList args = c.Args;
        // Each -o value is pointed into the test folder, so the no-file check looks where the
        // command would have written.
        const qsizetype o = args.indexOf("-o");
        if (o >= 0)
            args[o + 1] = Out("x.wav");
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.ExitCode, c.Exit) << qPrintable(args.join(' '));
        EXPECT_TRUE(r.Err.contains(c.Err)) << r.Err.constData();
        EXPECT_FALSE(QFile::exists(Out("x.wav")));
    }
}

TEST_F(PlayCli, MissingSoundFontIsAClearMessage)
{
    QTemporaryDir config;
    QDir(config.path()).mkpath("MelvanoManager");
    // A SoundFont setting that names a missing file must fail with exit code 1 and that exact path
    // in the message, and no WAV file may be left.
    WriteBytes(config.filePath("MelvanoManager/MelvanoManager.ini"), "[Midi]\nSoundFont=/nowhere/gm.sf2\n");
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const CliResult r = RunCli({"play", "C", "-o", Out("c.wav")});
    qputenv("XDG_CONFIG_HOME", old);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("The SoundFont \"/nowhere/gm.sf2\" was not found.\n")) << r.Err.constData();
    EXPECT_FALSE(QFile::exists(Out("c.wav")));
}
