/*
 * Moves option values between the program, its MIDI player, the song and the settings store for an
 * options dialog. ReadOptions copies the current state into an OptionsValues, turning MIDI times
 * into slider steps. ApplyOptions writes an edited OptionsValues back, saving each program setting
 * right after setting it, and reports the outcome in OptionsApplied. It calls
 * ForgetSettingsProblems first and ReportSettingsProblem last, so SettingsSaved reflects only the
 * saves made by this call. Instrument names pass through InstrumentSetting in both directions.
 */
#include "app/Options.h"
#include "theory/Instrument.h"

#include "app/Program.h"
#include "midi/MidiPlayer.h"
#include "platform/SettingsStore.h"
#include "song/Song.h"
#include "song/SongFile.h"

#include <algorithm>
#include <cmath>

namespace {

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

int Steps(int value, int unit, int maxSteps)
{
    // Rounds to the nearest whole unit, halves away from zero, then clamps: 250 with unit 100
    // gives 3, and -40 gives 0.
    return std::clamp(int(std::lround(double(value) / unit)), 0, maxSteps);
}

} // namespace

QString InstrumentSetting(const QString& name, const QString& tuning)
{
    if (name.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
        return CustomTuning(tuning) ? QStringLiteral("custom") : QStringLiteral("Guitar");
    const std::optional<Instrument> known = FindInstrument(name);
    if (!known || known->Name == QLatin1String("guitar"))
        return QStringLiteral("Guitar");
    // Every piano-type instrument is stored under the single name Piano; other known instruments
    // keep their own Name.
    return known->Piano() ? QStringLiteral("Piano") : known->Name;
}

OptionsValues ReadOptions(Program& p, const Song& song)
{
    OptionsValues v;
    // Any notation other than "Do" is treated as "C".
    v.Notation = p.ChordNotation == QLatin1String("Do") ? QStringLiteral("Do") : QStringLiteral("C");
    v.Instrument = InstrumentSetting(p.Instrument, p.Tuning);
    v.Tuning = p.Tuning;
    v.CapoChords = p.CapoChords;
    v.ChordsOnly = p.ChordsOnly;
    // When both flags are set, chords-only wins, so the dialog never shows both.
    v.LyricsOnly = p.LyricsOnly && !p.ChordsOnly;
    v.ChorusLabelOnly = p.ChorusLabelOnly;
    v.ChordBookDiagrams = p.ChordBookDiagrams;

    const MidiPlayer& midi = p.Player();
    v.MidiDevice = midi.Device();
    v.GuitarPatch = midi.GuitarPatch();
    v.PianoPatch = midi.PianoPatch();
    const PlaybackTimings& t = midi.Timings();
    // Sustain is counted in steps of 100 and delay in steps of 10, the same units ApplyOptions
    // multiplies back by: a sustain of 1240 reads as step 12 and is saved again as 1200.
    v.GuitarSustain = Steps(t.GuitarSustain, 100, kSustainSteps);
    v.PianoSustain = Steps(t.PianoSustain, 100, kSustainSteps);
    v.GuitarDelay = Steps(t.GuitarDelay, 10, kDelaySteps);
    v.PianoDelay = Steps(t.PianoDelay, 10, kDelaySteps);

    v.ChordSize = std::clamp<int>(song.ChordSize, 0, 2);
    // Any nonzero position reads as 1.
    v.ChordPosition = song.ChordPosition == 0 ? 0 : 1;
    v.PrintChords = song.PrintChordsFlag;
    v.PrintMajor = song.PrintMajorFlag;
    v.PrintMinor = song.PrintMinorFlag;
    v.PrintSeventh = song.PrintSeventhFlag;
    v.PrintAccidentals = song.PrintAccidentalsFlag;
    v.PrintBassNotRoot = song.PrintBassNotRootFlag;
    if (song.Styles)
        v.Fonts = *song.Styles;
    return v;
}

OptionsApplied ApplyOptions(Program& p, Song& song, const OptionsValues& v)
{
    OptionsApplied done;
    SettingsStore& s = p.Settings();
    const QString pub = QStringLiteral("Public");
    const QString midiSection = QStringLiteral("Midi");
    p.ForgetSettingsProblems();

    // 1. Fonts: the song's styles (shared with the program while its window is active)
    // take the edited copies.
    if (!song.Styles)
        song.Styles = std::make_shared<TextStyles>();
    // Styles are matched by Source. A song style with no edited counterpart stays as it was, and
    // an edited style with no match is not added.
    for (TextStyle& style : song.Styles->Items)
        if (const TextStyle* edited = v.Fonts.Find(style.Source))
            style = *edited;

    // 2-4. Notation, instrument, output.
    p.ChordNotation = v.Notation == QLatin1String("Do") ? QStringLiteral("Do") : QStringLiteral("C");
    s.Save(pub, QStringLiteral("Modo Acordes"), p.ChordNotation);
    p.Instrument = InstrumentSetting(v.Instrument, v.Tuning);
    s.Save(pub, QStringLiteral("Instrument"), p.Instrument);
    // The tuning is set and saved only for a custom instrument; otherwise the previous Tuning
    // stays.
    if (p.Instrument == QLatin1String("custom")) {
        p.Tuning = v.Tuning.simplified();
        s.Save(pub, QStringLiteral("Tuning"), p.Tuning);
    }
    p.CapoChords = v.CapoChords;
    s.Save(pub, QStringLiteral("CapoChords"), p.CapoChords);
    p.LyricsOnly = v.LyricsOnly;
    p.ChordsOnly = v.ChordsOnly;
    s.Save(pub, QStringLiteral("LyricsOnly"), TrueFalse(p.LyricsOnly));
    s.Save(pub, QStringLiteral("ChordsOnly"), TrueFalse(p.ChordsOnly));
    p.ChorusLabelOnly = v.ChorusLabelOnly;
    s.Save(pub, QStringLiteral("ChorusLabelOnly"), TrueFalse(p.ChorusLabelOnly));
    p.ChordBookDiagrams = v.ChordBookDiagrams;
    s.Save(pub, QStringLiteral("ChordBookDiagrams"), TrueFalse(p.ChordBookDiagrams));

    // 5. MIDI, only with an open output.
    MidiPlayer& midi = p.Player();
    // With no open output, no MIDI value is set or saved, even when the dialog changed it.
    if (midi.IsOpen()) {
        // The output is closed and reopened on the new number only when the device number differs.
        if (v.MidiDevice != midi.Device()) {
            midi.MidiClose();
            midi.SetDevice(qint16(v.MidiDevice));
            midi.MidiOpen(v.MidiDevice);
            done.MidiReopened = true;
        }
        s.Save(midiSection, QStringLiteral("MidiDev"), QString::number(v.MidiDevice));
        // Patches are clamped to the 0..127 MIDI program range, and the saved values are read back
        // from the player.
        midi.SetGuitarPatch(qint16(std::clamp(v.GuitarPatch, 0, 127)));
        midi.SetPianoPatch(qint16(std::clamp(v.PianoPatch, 0, 127)));
        s.Save(midiSection, QStringLiteral("GuitarPatch"), QString::number(midi.GuitarPatch()));
        s.Save(midiSection, QStringLiteral("PianoPatch"), QString::number(midi.PianoPatch()));
        PlaybackTimings t;
        // Steps turn back into times here: step 7 becomes 700 for sustain and 70 for delay.
        t.GuitarSustain = qint16(std::clamp(v.GuitarSustain, 0, kSustainSteps) * 100);
        t.PianoSustain = qint16(std::clamp(v.PianoSustain, 0, kSustainSteps) * 100);
        t.GuitarDelay = qint16(std::clamp(v.GuitarDelay, 0, kDelaySteps) * 10);
        t.PianoDelay = qint16(std::clamp(v.PianoDelay, 0, kDelaySteps) * 10);
        midi.SetTimings(t);
        s.Save(midiSection, QStringLiteral("GuitarSustain"), QString::number(t.GuitarSustain));
        s.Save(midiSection, QStringLiteral("PianoSustain"), QString::number(t.PianoSustain));
        s.Save(midiSection, QStringLiteral("GuitarDelay"), QString::number(t.GuitarDelay));
        s.Save(midiSection, QStringLiteral("PianoDelay"), QString::number(t.PianoDelay));
    }

    // 6. The song's diagrams.
    song.ChordSize = qint16(std::clamp(v.ChordSize, 0, 2));
    song.ChordPosition = qint16(v.ChordPosition == 0 ? 0 : 1);
    song.PrintChordsFlag = v.PrintChords;
    song.PrintMajorFlag = v.PrintMajor;
    song.PrintMinorFlag = v.PrintMinor;
    song.PrintSeventhFlag = v.PrintSeventh;
    song.PrintAccidentalsFlag = v.PrintAccidentals;
    song.PrintBassNotRootFlag = v.PrintBassNotRoot;

    // 7. New songs inherit the song's setup when the user asks for it.
    if (v.UseForNewSongs)
        done.DefaultSaved = SaveDefaultFile(song, p.Io());
    done.SettingsSaved = p.ReportSettingsProblem();
    return done;
}

QString FontDescription(const TextStyle& style)
{
    QString text = style.Name + QStringLiteral(",  ") + QString::number(style.Size);
    if (style.Bold)
        text += QStringLiteral(", Bold");
    if (style.Italic)
        text += QStringLiteral(", Italic");
    return text;
}
