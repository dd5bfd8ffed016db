#pragma once

// What the benchmarks share: a whole program on throw-away services, and a main that runs
// the benchmarks on the offscreen platform.

#include "app/Program.h"
#include "app/StartUp.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Recorded messages, settings in memory, the real clock, no MIDI, a fresh program folder.
struct BenchProgram {
    QTemporaryDir Folder;
    RecordingMessages Messages;
    MemorySettingsStore Settings;
    SystemClock Time;
    NoMidiOutput Midi;
    Program P{{&Messages, &Settings, &Time, &Midi}};

    BenchProgram()
    {
        P.ProgramFolder = Folder.path();
        StartUp::ReadStartUpSettings(P);
    }
};

// Fonts need a GUI application, never a display.
inline int RunBenchmarksOffscreen(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
