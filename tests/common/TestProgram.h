#pragma once

#include "SongTestSupport.h"
#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <memory>

// A whole program for one test: recorded messages, settings in memory, a clock that moves
// only when waited on, a recording MIDI output and a fresh program folder.
struct TestProgram {
    explicit TestProgram(int midiDevices = 0);

    RecordingMessages Msg;
    MemorySettingsStore Settings;
    ManualClock Time;
    RecordingMidiOutput Midi;
    QTemporaryDir Folder;
    std::unique_ptr<Program> P;

    QString Path(const QString& name) const { return Folder.filePath(name); }
};
