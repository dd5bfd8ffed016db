#pragma once

#include "midi/TimedMessage.h"

#include <QList>
#include <QtGlobal>

class Program;

// The MIDI output device of the program: opening it at start-up, closing it at exit, and
// the short messages that playback sends. Everything goes to channel 0.
namespace MidiLib {

// Played note numbers count semitones above this MIDI note.
constexpr int kNoteBase = 36;
// Playback never takes longer than these per note, whatever the settings say, so that a
// stray setting cannot keep the program busy for minutes.
constexpr int kMaxSustainMs = 5000;
constexpr int kMaxDelayMs = 1000;
// An event up to this late leaves the times of the next ones as they were; a later one
// moves the rest of the piece with it.
constexpr int kMaxLateMs = 20;
// The piano keyboard's "Play Chord" strikes its keys this far apart.
constexpr int kPianoKeyStepMs = 100;

qint16 MidiDeviceCount(Program& p);
void ListMidiDevices(Program& p);
void MidiOpen(Program& p, int device);
// Silences whatever still sounds ("all notes off") and closes the device.
void MidiClose(Program& p);
quint32 MidiPack(quint8 b0, quint8 b1, quint8 b2, quint8 b3);
// Sends to the open device; nothing when none is open. A device that fails is reported
// once and closed, so that playback goes on silently instead of failing on every note.
void MidiSend(Program& p, quint32 message);
void MidiNoteOn(Program& p, quint8 channel, quint8 note, quint8 velocity);
// The program number is kept inside 0..127.
void MidiProgram(Program& p, quint8 channel, qint16 program);
void MidiShowError(Program& p, int code);
void LoadInstrumentNames(Program& p);

// One note event of a chord: MIDI note, velocity (0 ends the note), time in milliseconds.
struct NoteEvent {
    int Note = 0;
    int Velocity = 0;
    qint64 TimeMs = 0;
    bool operator==(const NoteEvent&) const = default;
};

// Note-ons at 0, step, 2 x step ...; each note-off sustain later; ordered by time, events
// of equal time in the order they were made.
QList<NoteEvent> BuildChordEvents(const QList<int>& midiNotes, int sustainMs, int stepMs);

// Sustain, step and program of the current instrument ("Guitar", else the piano's).
struct ChordTiming {
    int SustainMs = 0;
    int StepMs = 0;
    int Patch = 0;
};
ChordTiming CurrentChordTiming(const Program& p);
// The MIDI notes of DiagramNotes 1..10, skipping the empty (-1) entries.
QList<int> DiagramMidiNotes(const Program& p);
// What PlayChord sends, with the times it sends them: the program change, then the notes.
QList<TimedMessage> ChordMessages(const Program& p);

// Plays DiagramNotes with the current instrument; waits with WaitMs.
void PlayChord(Program& p);
// One note from a fretboard or piano-key click: the piano first selects PianoPatch; the
// note ends after the instrument's sustain.
void PlayNote(Program& p, int midiNote, bool piano);
// The piano keyboard's "Play Chord": the keys one after the other, each ending after
// PianoSustain.
void PlayPianoKeys(Program& p, const QList<int>& midiNotes);

// "MidiDev", "GuitarPatch" and "PianoPatch", as stored. A patch outside 0..127 plays the
// instrument's default (24, 0).
void ReadMidiSettings(Program& p);
// Start-up: closes a handle a previous run left open, reads the device and the patches,
// opens the device when there is one and notes the handle in "LastHandle".
void StartUp(Program& p);
// Exit: closes the device and notes "LastHandle" as "0".
void Exit(Program& p);

} // namespace MidiLib
