/*
 * Drives the program's MIDI output through the Program object. StartUp reads the settings, closes
 * a handle that a previous run recorded as "LastHandle", opens the configured device and loads the
 * instrument names; Exit closes the device and resets "LastHandle". Chord and note playback build
 * time-ordered NoteEvent lists from the diagram or the clicked keys, then PlayEvents sends them as
 * note-on messages through MidiSend, waiting on the program's clock. The shared state lives in
 * Program: MidiIsOpen and MidiHandle, which MidiSend clears when a send fails, so that playback
 * stops at the next event; and PlayBusy, raised and lowered around each play. ChordMessages
 * returns the messages PlayChord would send, with their times, without sending them.
 */
#include "midi/MidiLib.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "platform/SettingValues.h"
#include "base/Numbers.h"
#include "app/Program.h"
#include "base/TextFile.h"
#include "platform/Clock.h"

#include <algorithm>

namespace MidiLib {

qint16 MidiDeviceCount(Program& p)
{
    // Clamps the driver's count into qint16 range, so a negative count reads as 0 and one above
    // 32767 reads as 32767.
    return qint16(qBound(0, p.Midi().DeviceCount(), 32767));
}

void ListMidiDevices(Program& p)
{
    p.MidiDevices.clear();
    const int count = MidiDeviceCount(p);
    for (int i = 0; i < count; ++i) {
        QString name = p.Midi().DeviceName(i);
        // A name may carry a NUL followed by trailing bytes; everything from the first NUL is cut,
        // so "Synth\0xx" becomes "Synth".
        const qsizetype nul = name.indexOf(QChar(0));
        if (nul >= 0)
            name.truncate(nul);
        p.MidiDevices.append(name);
    }
}

void MidiOpen(Program& p, int device)
{
    quint32 handle = 0;
    // A nonzero code is reported and leaves MidiIsOpen and MidiHandle as they were.
    const int code = p.Midi().Open(device, &handle);
    if (code != 0) {
        MidiShowError(p, code);
        return;
    }
    p.MidiHandle = handle;
    p.MidiIsOpen = true;
}

void MidiClose(Program& p)
{
    if (p.MidiIsOpen)
        p.Midi().SendShort(p.MidiHandle, MidiPack(0xB0, 123, 0, 0)); // all notes off, channel 0
    p.Midi().Close(p.MidiHandle);
    p.MidiIsOpen = false;
    p.MidiHandle = 0;
}

quint32 MidiPack(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    // Packs the bytes low byte first: MidiPack(0x90, 60, 127, 0) gives 0x007F3C90.
    return quint32(b0) | (quint32(b1) << 8) | (quint32(b2) << 16) | (quint32(b3) << 24);
}

void MidiSend(Program& p, quint32 message)
{
    if (!p.MidiIsOpen)
        return;
    const int code = p.Midi().SendShort(p.MidiHandle, message);
    // Only a positive code counts as a failure; zero or negative codes are ignored.
    if (code <= 0)
        return;
    MidiShowError(p, code);
    p.Midi().Close(p.MidiHandle);
    p.MidiIsOpen = false;
    p.MidiHandle = 0;
}

void MidiNoteOn(Program& p, quint8 channel, quint8 note, quint8 velocity)
{
    // The channel is masked to four bits and the note and velocity to seven, so out-of-range
    // values wrap instead of spilling into the status byte: channel 17 plays on channel 1.
    MidiSend(p, MidiPack(quint8(0x90 + (channel & 0x0F)), note & 0x7F, velocity & 0x7F, 0));
}

void MidiProgram(Program& p, quint8 channel, qint16 program)
{
    // Program values are clamped, not wrapped: -5 becomes 0 and 300 becomes 127.
    MidiSend(p, MidiPack(quint8(0xC0 + (channel & 0x0F)), quint8(qBound(0, int(program), 127)), 0, 0));
}

void MidiShowError(Program& p, int code)
{
    p.Msg().Show(p.Midi().ErrorText(code));
}

void LoadInstrumentNames(Program& p)
{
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
    // The list is replaced each time, so calling this twice still leaves 128 names, indexed by
    // program number.
    p.InstrumentNames.clear();
    for (const char* name : names)
        p.InstrumentNames.append(QString::fromLatin1(name));
}

QList<NoteEvent> BuildChordEvents(const QList<int>& midiNotes, int sustainMs, int stepMs)
{
    QList<NoteEvent> events;
    qint64 t = 0;
    for (int note : midiNotes) {
        // Each note adds a pair. For notes {40, 44} with sustain 300 and step 100, the sorted
        // result is on40@0, on44@100, off40@300, off44@400.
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

namespace {
// A patch setting outside the MIDI programs plays the instrument's default.
int PatchToPlay(int patch, int fallback)
{
    // A patch of -1 or 200 gives the fallback: 24 for the guitar and 0 for the piano.
    return patch >= 0 && patch <= 127 ? patch : fallback;
}
int GuitarPatchToPlay(const Program& p)
{
    return PatchToPlay(p.GuitarPatch, 24);
}
int PianoPatchToPlay(const Program& p)
{
    return PatchToPlay(p.PianoPatch, 0);
}
} // namespace

ChordTiming CurrentChordTiming(const Program& p)
{
    // Any instrument other than exactly "Guitar" uses the piano's settings.
    const bool guitar = p.Instrument == QLatin1String("Guitar");
    ChordTiming t;
    // Negative settings give 0, and large ones stop at kMaxSustainMs and kMaxDelayMs.
    t.SustainMs = qBound(0, int(guitar ? p.GuitarSustain : p.PianoSustain), kMaxSustainMs);
    t.StepMs = qBound(0, int(guitar ? p.GuitarDelay : p.PianoDelay), kMaxDelayMs);
    t.Patch = guitar ? GuitarPatchToPlay(p) : PianoPatchToPlay(p);
    return t;
}

QList<int> DiagramMidiNotes(const Program& p)
{
    QList<int> notes;
    // Entries 1..10 are read, and entry 0 is not. Negative entries are skipped, and so is any note
    // above 127 after adding kNoteBase: entry 5 gives 41, while entry 92 would give 128 and is
    // dropped.
    for (int i = 1; i <= 10; ++i) {
        const int note = p.DiagramNotes[i] + kNoteBase;
        if (p.DiagramNotes[i] >= 0 && note <= 127)
            notes.append(note);
    }
    return notes;
}

QList<TimedMessage> ChordMessages(const Program& p)
{
    const ChordTiming timing = CurrentChordTiming(p);
    // The program change comes at time 0, before every note. Note-offs go out as note-ons with
    // velocity 0, as in PlayChord.
    QList<TimedMessage> messages{{0, MidiPack(0xC0, quint8(timing.Patch), 0, 0)}};
    for (const NoteEvent& e : BuildChordEvents(DiagramMidiNotes(p), timing.SustainMs, timing.StepMs))
        messages.append({e.TimeMs, MidiPack(0x90, quint8(e.Note), quint8(e.Velocity), 0)});
    return messages;
}

namespace {

// Sends the events on their schedule. Each wait runs to the event's own time from the start
// (WaitMs with a deadline), so that late wake-ups do not add up over a chord. When the event
// loop was held up for longer (another chord played inside a wait, a dialog), the rest
// moves later instead of coming out at once, which would end notes the instant they start.
void PlayEvents(Program& p, const QList<NoteEvent>& events, qint64 endMs = 0)
{
    Clock& clock = p.Time();
    // start is not const because events that run late push it forward.
    qint64 start = clock.NowMs();
    for (const NoteEvent& e : events) {
        WaitUntilMs(clock, start + e.TimeMs);
        const qint64 lateMs = clock.NowMs() - (start + e.TimeMs);
        // An event due at 300 ms that wakes at 350 is 50 ms late, more than kMaxLateMs, so start
        // moves by 50 and the next event, due at 400, waits until 450. A 10 ms delay leaves start
        // unchanged.
        if (lateMs > kMaxLateMs)
            start += lateMs;
        // Checked after each wait, since a send could have closed the device earlier or during the
        // wait.
        if (!p.MidiIsOpen)
            return; // the device failed or was closed meanwhile
        MidiNoteOn(p, 0, quint8(e.Note), quint8(e.Velocity));
    }
    // endMs holds the play open past the last event, measured from the possibly shifted start.
    if (endMs > 0)
        WaitUntilMs(clock, start + endMs);
}

} // namespace

void PlayChord(Program& p)
{
    const ChordTiming timing = CurrentChordTiming(p);
    // PlayBusy is raised before anything is sent and lowered afterwards, even when no device is
    // open.
    ++p.PlayBusy;
    if (p.MidiIsOpen) {
        MidiProgram(p, 0, qint16(timing.Patch));
        PlayEvents(p, BuildChordEvents(DiagramMidiNotes(p), timing.SustainMs, timing.StepMs));
    }
    --p.PlayBusy;
}

void PlayNote(Program& p, int midiNote, bool piano)
{
    // Out-of-range notes are ignored, not clamped. The guitar path sends no program change, so it
    // plays whatever program channel 0 has.
    if (!p.MidiIsOpen || midiNote < 0 || midiNote > 127)
        return;
    // The sustain follows the piano flag, not p.Instrument.
    const int sustain = qBound(0, int(piano ? p.PianoSustain : p.GuitarSustain), kMaxSustainMs);
    ++p.PlayBusy;
    if (piano)
        MidiProgram(p, 0, qint16(PianoPatchToPlay(p)));
    PlayEvents(p, {{midiNote, 127, 0}, {midiNote, 0, sustain}});
    --p.PlayBusy;
}

void PlayPianoKeys(Program& p, const QList<int>& midiNotes)
{
    if (!p.MidiIsOpen)
        return;
    QList<int> notes;
    // Out-of-range keys are dropped before the timing is built, so they leave no gap.
    for (int note : midiNotes)
        if (note >= 0 && note <= 127)
            notes.append(note);
    const int sustain = qBound(0, int(p.PianoSustain), kMaxSustainMs);
    ++p.PlayBusy;
    MidiProgram(p, 0, qint16(PianoPatchToPlay(p)));
    // The keys still take their 100 ms each when the notes are shorter than that.
    PlayEvents(p, BuildChordEvents(notes, sustain, kPianoKeyStepMs), qint64(notes.size()) * kPianoKeyStepMs);
    --p.PlayBusy;
}

void ReadMidiSettings(Program& p)
{
    SettingsStore& s = p.Settings();
    const QString midi = QStringLiteral("Midi");
    // The patches are stored as read; PatchToPlay applies the range when playing.
    p.MidiDevice = IntegerSetting(s, midi, QStringLiteral("MidiDev"), 0);
    p.GuitarPatch = IntegerSetting(s, midi, QStringLiteral("GuitarPatch"), 24);
    p.PianoPatch = IntegerSetting(s, midi, QStringLiteral("PianoPatch"), 0);
}

void StartUp(Program& p)
{
    SettingsStore& s = p.Settings();
    const QString midi = QStringLiteral("Midi");
    p.PlayBusy = 0;
    // Reads back the handle a run that never reached Exit left recorded.
    p.MidiHandle = quint32(NumberToInt32(s.Get(midi, QStringLiteral("LastHandle"), QStringLiteral("0"))));
    const qint16 count = MidiDeviceCount(p);
    // With no devices, the recorded handle is not closed.
    if (count == 0)
        p.MidiHandle = 0;
    if (p.MidiHandle != 0)
        MidiClose(p);
    ReadMidiSettings(p);
    if (count > 0)
        MidiOpen(p, p.MidiDevice);
    // A failed open keeps the handle at 0, so "LastHandle" records none.
    if (!p.MidiIsOpen)
        p.MidiHandle = 0;
    // The saved handle lets the next StartUp close it if this run ends without Exit.
    s.Save(midi, QStringLiteral("LastHandle"), QString::number(p.MidiHandle));
    LoadInstrumentNames(p);
}

void Exit(Program& p)
{
    if (p.MidiIsOpen)
        MidiClose(p);
    // "0" tells the next StartUp there is nothing to close.
    p.Settings().Save(QStringLiteral("Midi"), QStringLiteral("LastHandle"), QStringLiteral("0"));
}

} // namespace MidiLib
