/*
 * Drives a MidiOutput for playback. StartUp reads the stored device and patches, opens the device
 * and records its handle under "LastHandle"; Exit closes it and stores "0". Chord, note and
 * piano-key playback become NoteEvent lists built by BuildChordEvents. PlayEvents then waits on
 * the Clock until each event's time and sends it as a note-on to channel 0. Every send goes
 * through MidiSend, which does nothing while isOpen_ is false and closes the device on its first
 * failure, so callers test isOpen_ rather than results. ChordMessages builds the same chord as
 * timed messages for offline rendering.
 */
#include "midi/MidiPlayer.h"

#include "platform/SettingValues.h"

#include "base/Numbers.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"

#include <algorithm>

namespace {
// A patch setting outside the MIDI programs plays the instrument's default.
int PatchToPlay(int patch, int fallback)
{
    // Keeps 0..127; anything else, such as -1 or 128, falls back to the instrument's default.
    return patch >= 0 && patch <= 127 ? patch : fallback;
}
} // namespace

// The comparison ignores case, so "piano" and "PIANO" give Piano; every other name, including an
// empty one, gives Guitar.
MidiPlayer::Instrument MidiPlayer::InstrumentNamed(const QString& name)
{
    // Every fretted instrument sounds with the guitar's patch.
    return name.compare(QLatin1String("Piano"), Qt::CaseInsensitive) == 0 ? Instrument::Piano : Instrument::Guitar;
}

MidiPlayer::MidiPlayer(MidiOutput& output, Clock& clock, Messages& messages, SettingsStore& settings)
    : output_(output), clock_(clock), messages_(messages), settings_(settings)
{
}

qint16 MidiPlayer::MidiDeviceCount()
{
    // Clamps into qint16: a negative count gives 0, and a count above 32767 gives 32767.
    return qint16(qBound(0, output_.DeviceCount(), 32767));
}

void MidiPlayer::ListMidiDevices()
{
    // The list is rebuilt from scratch on each call, so an index in midiDevices_ is the device
    // number.
    midiDevices_.clear();
    const int count = MidiDeviceCount();
    for (int i = 0; i < count; ++i) {
        QString name = output_.DeviceName(i);
        // Each name is cut at its first NUL character, so a name padded with NULs keeps only its
        // text.
        const qsizetype nul = name.indexOf(QChar(0));
        if (nul >= 0)
            name.truncate(nul);
        midiDevices_.append(name);
    }
}

void MidiPlayer::MidiOpen(int device)
{
    // On failure the error is shown, and handle_ and isOpen_ keep their earlier values; the local
    // handle is copied in only after a zero result.
    quint32 handle = 0;
    const int code = output_.Open(device, &handle);
    if (code != 0) {
        MidiShowError(code);
        return;
    }
    handle_ = handle;
    isOpen_ = true;
}

void MidiPlayer::MidiClose()
{
    // The all-notes-off controller (123) goes out only while the device is open, but Close is
    // called and the handle dropped either way. StartUp relies on this to close a handle left from
    // an earlier run.
    if (isOpen_)
        output_.SendShort(handle_, MidiPack(0xB0, 123, 0, 0)); // all notes off, channel 0
    output_.Close(handle_);
    isOpen_ = false;
    handle_ = 0;
}

quint32 MidiPlayer::MidiPack(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    // Lowest byte first: MidiPack(0x90, 60, 127, 0) gives 0x007F3C90, with the status in the low
    // byte where Synthesizer::Send and SequencerPorts::Port::Send read it.
    return quint32(b0) | (quint32(b1) << 8) | (quint32(b2) << 16) | (quint32(b3) << 24);
}

void MidiPlayer::MidiSend(quint32 message)
{
    if (!isOpen_)
        return;
    const int code = output_.SendShort(handle_, message);
    // Zero and negative codes count as success. Only a positive code is shown, and it closes the
    // device without the all-notes-off that MidiClose sends.
    if (code <= 0)
        return;
    MidiShowError(code);
    output_.Close(handle_);
    isOpen_ = false;
    handle_ = 0;
}

void MidiPlayer::MidiNoteOn(quint8 channel, quint8 note, quint8 velocity)
{
    // The channel keeps only its low four bits, and note and velocity their low seven, so channel
    // 17 becomes 1 and note 200 becomes 72.
    MidiSend(MidiPack(quint8(0x90 + (channel & 0x0F)), note & 0x7F, velocity & 0x7F, 0));
}

void MidiPlayer::MidiProgram(quint8 channel, qint16 program)
{
    // A program out of range is clamped, not rejected: 200 sends 127 and -5 sends 0.
    MidiSend(MidiPack(quint8(0xC0 + (channel & 0x0F)), quint8(qBound(0, int(program), 127)), 0, 0));
}

void MidiPlayer::MidiShowError(int code)
{
    messages_.Show(output_.ErrorText(code));
}

QStringList MidiPlayer::GeneralMidiNames()
{
    // clang-format off
    static const char* const names[128] = {
        "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honkytonk Piano",
        "Rhodes Piano", "Chorus Piano", "Harpsichord", "Clavinet", "Celesta", "Glockenspiel",
        "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
        "Hammond Organ", "Percuss. Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion",
        "Harmonica", "Tango Accordion", "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)",
        "Electric Guitar (jazz)", "Electric Guitar (clean)", "Electric Guitar (muted)",
        "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics", "Acoustic Bass",
        "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass", "Slap Bass 1",
        "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello", "Contra Bass",
        "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani", "String Ensemble 1",
        "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs",
        "Synth Voice", "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
        "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2", "Soprano Sax",
        "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
        "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shaku", "Whistle", "Ocarina",
        "Lead 1 (square)", "Lead 2 (saw tooth)", "Lead 3 (calliope lead)", "Lead 4 (chiff lead)",
        "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
        "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (poly synth)", "Pad 4 (choir)", "Pad 5 (bowed)",
        "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)", "FX 1 (rain)", "FX 2 (sound track)",
        "FX 3 (crystal)", "FX 4 (atmo - sphere)", "FX 5 (bright)", "FX 6 (goblins)",
        "FX 7 (echoes)", "FX 8 (sci-fi)", "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba",
        "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell", "Agogo", "Steel Drums", "Wood block",
        "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal", "Guitar Fret Noise",
        "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
        "Gunshot"};
    // clang-format on
    QStringList list;
    // The list index is the program number, so index 24, the default guitar patch, is "Acoustic
    // Guitar (nylon)", and index 0, the default piano patch, is "Acoustic Grand Piano".
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

void MidiPlayer::LoadInstrumentNames()
{
    instrumentNames_ = GeneralMidiNames();
}

QList<MidiPlayer::NoteEvent> MidiPlayer::BuildChordEvents(const QList<int>& midiNotes, int sustainMs, int stepMs)
{
    QList<NoteEvent> events;
    qint64 t = 0;
    for (int note : midiNotes) {
        // An empty note list gives no events. With notes {40, 45}, sustain 200 and step 100, the
        // events are on 40 at 0, on 45 at 100, off 40 at 200 and off 45 at 300. With sustain 100,
        // off 40 and on 45 both fall at 100.
        events.append({note, 127, t});
        events.append({note, 0, t + sustainMs});
        t += stepMs;
    }
    // Stable, like the neighbour-exchanging sort that moves an event only past a strictly
    // later one: at equal times a note-off made earlier still comes first.
    std::stable_sort(events.begin(), events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.TimeMs < b.TimeMs; });
    return events;
}

int MidiPlayer::GuitarPatchToPlay() const
{
    return PatchToPlay(guitarPatch_, 24);
}

int MidiPlayer::PianoPatchToPlay() const
{
    return PatchToPlay(pianoPatch_, 0);
}

MidiPlayer::ChordTiming MidiPlayer::CurrentChordTiming(Instrument instrument) const
{
    const bool guitar = instrument == Instrument::Guitar;
    ChordTiming t;
    // A negative setting becomes 0, so a note ends at the moment it starts, or all notes start
    // together; large values stop at 5000 and 1000 ms.
    t.SustainMs = qBound(0, int(guitar ? timings_.GuitarSustain : timings_.PianoSustain), kMaxSustainMs);
    t.StepMs = qBound(0, int(guitar ? timings_.GuitarDelay : timings_.PianoDelay), kMaxDelayMs);
    t.Patch = guitar ? GuitarPatchToPlay() : PianoPatchToPlay();
    return t;
}

QList<int> MidiPlayer::DiagramMidiNotes(const QList<qint16>& pitches)
{
    QList<int> notes;
    // Only the first ten entries are looked at, and a skipped entry still counts toward the ten.
    // Pitch 0 gives note 36; a pitch above 91 would pass 127 and is dropped, as is any negative
    // pitch.
    for (qsizetype i = 0; i < pitches.size() && i < kMaxChordNotes; ++i) {
        const int note = pitches[i] + kNoteBase;
        if (pitches[i] >= 0 && note <= 127)
            notes.append(note);
    }
    return notes;
}

QList<TimedMessage> MidiPlayer::ChordMessages(const QList<qint16>& pitches, Instrument instrument) const
{
    const ChordTiming timing = CurrentChordTiming(instrument);
    // The program change is at time 0, ahead of the first note-on that BuildChordEvents also puts
    // at 0. Note-offs go out as note-ons with velocity 0, the same way PlayEvents sends them.
    QList<TimedMessage> messages{{0, MidiPack(0xC0, quint8(timing.Patch), 0, 0)}};
    for (const NoteEvent& e : BuildChordEvents(DiagramMidiNotes(pitches), timing.SustainMs, timing.StepMs))
        messages.append({e.TimeMs, MidiPack(0x90, quint8(e.Note), quint8(e.Velocity), 0)});
    return messages;
}

// Sends the events on their schedule. Each wait runs to the event's own time from the start
// (WaitMs with a deadline), so that late wake-ups do not add up over a chord. When the event
// loop was held up for longer (another chord played inside a wait, a dialog), the rest
// moves later instead of coming out at once, which would end notes the instant they start.
void MidiPlayer::PlayEvents(const QList<NoteEvent>& events, qint64 endMs)
{
    // start is not const because lateness above kMaxLateMs is added to it. Example: an event due
    // at 200 that wakes at 260 is 60 ms late, so the event planned for 300 is now awaited at 360.
    qint64 start = clock_.NowMs();
    for (const NoteEvent& e : events) {
        WaitUntilMs(clock_, start + e.TimeMs);
        const qint64 lateMs = clock_.NowMs() - (start + e.TimeMs);
        if (lateMs > kMaxLateMs)
            start += lateMs;
        // Checked after each wait and before the send, so once MidiSend has closed a failed
        // device, the remaining events and the final wait are skipped.
        if (!isOpen_)
            return; // the device failed or was closed meanwhile
        MidiNoteOn(0, quint8(e.Note), quint8(e.Velocity));
    }
    // endMs counts from the possibly shifted start, which lets a caller keep playback going for a
    // fixed time past the events.
    if (endMs > 0)
        WaitUntilMs(clock_, start + endMs);
}

void MidiPlayer::PlayChord(const QList<qint16>& pitches, Instrument instrument)
{
    const ChordTiming timing = CurrentChordTiming(instrument);
    // playBusy_ is a counter, not a flag, so a chord played inside another one's wait keeps it
    // above 0 until both have finished.
    ++playBusy_;
    if (isOpen_) {
        MidiProgram(0, qint16(timing.Patch));
        PlayEvents(BuildChordEvents(DiagramMidiNotes(pitches), timing.SustainMs, timing.StepMs));
    }
    --playBusy_;
}

void MidiPlayer::PlayNote(int midiNote, Instrument instrument)
{
    if (!isOpen_ || midiNote < 0 || midiNote > 127)
        return;
    const bool piano = instrument == Instrument::Piano;
    const int sustain = qBound(0, int(piano ? timings_.PianoSustain : timings_.GuitarSustain), kMaxSustainMs);
    ++playBusy_;
    // A guitar note sends no program change, so it sounds with whatever program channel 0 last
    // received.
    if (piano)
        MidiProgram(0, qint16(PianoPatchToPlay()));
    PlayEvents({{midiNote, 127, 0}, {midiNote, 0, sustain}});
    --playBusy_;
}

void MidiPlayer::PlayPianoKeys(const QList<int>& midiNotes)
{
    if (!isOpen_)
        return;
    // Keys out of range are dropped here because BuildChordEvents takes notes exactly as given.
    QList<int> notes;
    for (int note : midiNotes)
        if (note >= 0 && note <= 127)
            notes.append(note);
    const int sustain = qBound(0, int(timings_.PianoSustain), kMaxSustainMs);
    ++playBusy_;
    MidiProgram(0, qint16(PianoPatchToPlay()));
    // The keys still take their 100 ms each when the notes are shorter than that.
    PlayEvents(BuildChordEvents(notes, sustain, kPianoKeyStepMs), qint64(notes.size()) * kPianoKeyStepMs);
    --playBusy_;
}

void MidiPlayer::ReadMidiSettings()
{
    const QString midi = QStringLiteral("Midi");
    // The defaults (device 0, patches 24 and 0) match the member initializers.
    device_ = IntegerSetting(settings_, midi, QStringLiteral("MidiDev"), 0);
    guitarPatch_ = IntegerSetting(settings_, midi, QStringLiteral("GuitarPatch"), 24);
    pianoPatch_ = IntegerSetting(settings_, midi, QStringLiteral("PianoPatch"), 0);
}

void MidiPlayer::StartUp()
{
    const QString midi = QStringLiteral("Midi");
    playBusy_ = 0;
    handle_ = quint32(NumberToInt32(settings_.Get(midi, QStringLiteral("LastHandle"), QStringLiteral("0"))));
    const qint16 count = MidiDeviceCount();
    // With no devices, the stored handle is dropped rather than closed.
    if (count == 0)
        handle_ = 0;
    // isOpen_ is still false here, so MidiClose only asks the output to close the stored handle
    // and then clears it; no all-notes-off is sent.
    if (handle_ != 0)
        MidiClose();
    ReadMidiSettings();
    if (count > 0)
        MidiOpen(device_);
    // After a failed open, LastHandle is stored as 0.
    if (!isOpen_)
        handle_ = 0;
    settings_.Save(midi, QStringLiteral("LastHandle"), QString::number(handle_));
    LoadInstrumentNames();
}

void MidiPlayer::Exit()
{
    if (isOpen_)
        MidiClose();
    // Written even when no device was open, so the next StartUp reads 0 and closes nothing.
    settings_.Save(QStringLiteral("Midi"), QStringLiteral("LastHandle"), QStringLiteral("0"));
}
