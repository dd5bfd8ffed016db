#pragma once

// What the benchmarks share: a whole program on throw-away services, and a main that runs
// the benchmarks on the offscreen platform.

#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "app/StartUp.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "song/Song.h"

#include <QFile>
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

// The song printed into a PDF as the print command does; the pages printed.
inline int PrintSongToPdf(BenchProgram& bench, const Song& song, const QString& out)
{
    PdfPrinter printer(out, QPageSize(QPageSize::A4));
    PrintRun job(PrintContextFor(bench.P), printer);
    job.AddSong(song);
    job.Finish();
    return printer.PagesPrinted();
}

// The process's resident memory in megabytes, for a benchmark's counters.
inline double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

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
