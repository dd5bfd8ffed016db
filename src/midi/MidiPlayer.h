#pragma once

#include "midi/TimedMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Clock;
class Messages;
class MidiOutput;
class SettingsStore;

// Sustain and strum step of each instrument in milliseconds, as read at start-up.
struct PlaybackTimings {
    qint16 PianoSustain = 300;
    qint16 GuitarSustain = 200;
    qint16 PianoDelay = 100;
    qint16 GuitarDelay = 100;
};

// The MIDI output device of the program: opening it at start-up, closing it at exit, and
// the short messages that playback sends. Everything goes to channel 0.
class MidiPlayer {
public:
    enum class Instrument { Guitar, Piano };
    // "Guitar" is the guitar; any other name plays with the piano's values.
    static Instrument InstrumentNamed(const QString& name);

    // Played note numbers count semitones above this MIDI note.
    static constexpr int kNoteBase = 36;
    // A diagram leaves at most this many notes to play.
    static constexpr int kMaxChordNotes = 10;
    // Playback never takes longer than these per note, whatever the settings say, so that a
    // stray setting cannot keep the program busy for minutes.
    static constexpr int kMaxSustainMs = 5000;
    static constexpr int kMaxDelayMs = 1000;
    // An event up to this late leaves the times of the next ones as they were; a later one
    // moves the rest of the piece with it.
    static constexpr int kMaxLateMs = 20;
    // The piano keyboard's "Play Chord" strikes its keys this far apart.
    static constexpr int kPianoKeyStepMs = 100;

    // One note event of a chord: MIDI note, velocity (0 ends the note), time in milliseconds.
    struct NoteEvent {
        int Note = 0;
        int Velocity = 0;
        qint64 TimeMs = 0;
        bool operator==(const NoteEvent&) const = default;
    };

    // Sustain, step and program of one instrument.
    struct ChordTiming {
        int SustainMs = 0;
        int StepMs = 0;
        int Patch = 0;
    };

    static quint32 MidiPack(quint8 b0, quint8 b1, quint8 b2, quint8 b3);
    // Note-ons at 0, step, 2 x step ...; each note-off sustain later; ordered by time, events
    // of equal time in the order they were made.
    static QList<NoteEvent> BuildChordEvents(const QList<int>& midiNotes, int sustainMs, int stepMs);
    // The MIDI notes of a diagram's pitches (the first ten), skipping the empty (-1) ones.
    static QList<int> DiagramMidiNotes(const QList<qint16>& pitches);
    // The 128 General MIDI program names.
    static QStringList GeneralMidiNames();

    MidiPlayer(MidiOutput& output, Clock& clock, Messages& messages, SettingsStore& settings);
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    bool IsOpen() const { return isOpen_; }
    quint32 Handle() const { return handle_; }
    qint16 Device() const { return device_; }
    // The device number the options chose; MidiOpen opens it.
    void SetDevice(qint16 device) { device_ = device; }
    qint16 GuitarPatch() const { return guitarPatch_; }
    qint16 PianoPatch() const { return pianoPatch_; }
    void SetGuitarPatch(qint16 patch) { guitarPatch_ = patch; }
    void SetPianoPatch(qint16 patch) { pianoPatch_ = patch; }
    // Above 0 while a chord or note plays: a song window refuses to close meanwhile.
    qint16 PlayBusy() const { return playBusy_; }
    const PlaybackTimings& Timings() const { return timings_; }
    void SetTimings(const PlaybackTimings& timings) { timings_ = timings; }
    const QStringList& InstrumentNames() const { return instrumentNames_; }
    const QStringList& MidiDevices() const { return midiDevices_; }

    qint16 MidiDeviceCount();
    void ListMidiDevices();
    void MidiOpen(int device);
    // Silences whatever still sounds ("all notes off") and closes the device.
    void MidiClose();
    // Sends to the open device; nothing when none is open. A device that fails is reported
    // once and closed, so that playback goes on silently instead of failing on every note.
    void MidiSend(quint32 message);
    void MidiNoteOn(quint8 channel, quint8 note, quint8 velocity);
    // The program number is kept inside 0..127.
    void MidiProgram(quint8 channel, qint16 program);
    void MidiShowError(int code);
    void LoadInstrumentNames();

    ChordTiming CurrentChordTiming(Instrument instrument) const;
    // What PlayChord sends, with the times it sends them: the program change, then the notes.
    QList<TimedMessage> ChordMessages(const QList<qint16>& pitches, Instrument instrument) const;

    // Plays a diagram's pitches with the instrument's patch and timing; waits on the clock.
    void PlayChord(const QList<qint16>& pitches, Instrument instrument);
    // One note from a fretboard or piano-key click: the piano first selects its patch; the
    // note ends after the instrument's sustain.
    void PlayNote(int midiNote, Instrument instrument);
    // The piano keyboard's "Play Chord": the keys one after the other, each ending after
    // the piano's sustain.
    void PlayPianoKeys(const QList<int>& midiNotes);

    // "MidiDev", "GuitarPatch" and "PianoPatch", as stored. A patch outside 0..127 plays the
    // instrument's default (24, 0).
    void ReadMidiSettings();
    // Start-up: closes a handle a previous run left open, reads the device and the patches,
    // opens the device when there is one and notes the handle in "LastHandle".
    void StartUp();
    // Exit: closes the device and notes "LastHandle" as "0".
    void Exit();

private:
    void PlayEvents(const QList<NoteEvent>& events, qint64 endMs = 0);
    int GuitarPatchToPlay() const;
    int PianoPatchToPlay() const;

    MidiOutput& output_;
    Clock& clock_;
    Messages& messages_;
    SettingsStore& settings_;

    PlaybackTimings timings_;
    quint32 handle_ = 0;
    bool isOpen_ = false;
    qint16 device_ = 0;
    qint16 guitarPatch_ = 24;
    qint16 pianoPatch_ = 0;
    qint16 playBusy_ = 0;
    QStringList instrumentNames_;
    QStringList midiDevices_;
};
