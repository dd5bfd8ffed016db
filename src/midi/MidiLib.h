#pragma once

#include <QtGlobal>

class Program;

// The MIDI output device of the program: opening it at start-up, closing it at exit, and
// the short messages that playback sends. Everything goes to channel 0.
namespace MidiLib {

qint16 MidiDeviceCount(Program& p);
void ListMidiDevices(Program& p);
void MidiOpen(Program& p, int device);
void MidiClose(Program& p);
quint32 MidiPack(quint8 b0, quint8 b1, quint8 b2, quint8 b3);
void MidiSend(Program& p, quint32 message);
void MidiShowError(Program& p, int code);
void LoadInstrumentNames(Program& p);

// Start-up: closes a handle a previous run left open, reads the device and the patches,
// opens the device when there is one and notes the handle in "LastHandle".
void StartUp(Program& p);
// Exit: closes the device and notes "LastHandle" as "0".
void Exit(Program& p);

} // namespace MidiLib
