// Songs with one enormous line: a 1 MB line without a blank, and a line of 100,000 chords,
// laid out as `melvano-cli markup` does and printed whole into a PDF as `melvano-cli pdf`
// does. Both must stay linear in the length of the line.
#include "BenchSupport.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "print/SongLayout.h"
#include "app/StartUp.h"
#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "song/SongFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Writes "{title: Long}" followed by the line to long.cho and loads it. LoadFile's result is not
// checked; an empty line list is taken as the failure.
bool LoadSongWithLine(benchmark::State& state, BenchProgram& bench, const QByteArray& line, Song& song)
{
    const QString path = bench.Folder.filePath(QStringLiteral("long.cho"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("{title: Long}\n" + line + "\n") < 0) {
        state.SkipWithError("cannot write the song");
        return false;
    }
    // Closing first ensures the written bytes are on disk before LoadFile reads the path.
    file.close();
    LoadFile(song, path, bench.P.Io());
    if (song.Lines.isEmpty()) {
        state.SkipWithError("the song did not load");
        return false;
    }
    return true;
}

void LayOutSongWithLine(benchmark::State& state, const QByteArray& line)
{
    BenchProgram bench;
    Program& p = bench.P;
    QTemporaryDir& folder = bench.Folder;
    Song song;
    if (!LoadSongWithLine(state, bench, line, song))
        return;

    // The printer is created once outside the loop and passed to LayOutSong as its target. Only
    // the layout is timed.
    PdfPrinter printer(folder.filePath(QStringLiteral("unused.pdf")), QPageSize(QPageSize::A4));
    qsizetype markupLines = 0;
    for (auto _ : state) {
        const SongMarkup markup = LayOutSong(PrintContextFor(p), printer, song);
        // Keeps the line count from the final layout for the counter.
        markupLines = markup.Lines.size();
        benchmark::DoNotOptimize(markupLines);
    }
    state.counters["line_chars"] = double(line.size());
    state.counters["markup_lines"] = double(markupLines);
}

void BM_LayOutOneMegabyteLine(benchmark::State& state)
{
    // 1 << 20 is 1,048,576 'x' bytes with no blank to break on.
    LayOutSongWithLine(state, QByteArray(1 << 20, 'x'));
}
// Three iterations are measured on wall-clock time rather than CPU time.
BENCHMARK(BM_LayOutOneMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LayOutHundredThousandChordsOnALine(benchmark::State& state)
{
    // "[C]a [G]b " is 10 bytes with two chords, so 50,000 repeats give 500,000 bytes and 100,000
    // chords.
    LayOutSongWithLine(state, QByteArray("[C]a [G]b ").repeated(50000));
}
BENCHMARK(BM_LayOutHundredThousandChordsOnALine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void PrintSongWithLine(benchmark::State& state, const QByteArray& line)
{
    BenchProgram bench;
    Song song;
    if (!LoadSongWithLine(state, bench, line, song))
        return;
    const QString out = bench.Folder.filePath(QStringLiteral("long.pdf"));
    int pages = 0;
    // Each iteration prints the whole song again to the same file; pages keeps the count from the
    // last print.
    for (auto _ : state)
        pages = PrintSongToPdf(bench, song, out);
    state.counters["line_chars"] = double(line.size());
    state.counters["pages"] = pages;
}

void BM_PrintOneMegabyteLine(benchmark::State& state)
{
    PrintSongWithLine(state, QByteArray(1 << 20, 'x'));
}
BENCHMARK(BM_PrintOneMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PrintHundredThousandChordsOnALine(benchmark::State& state)
{
    PrintSongWithLine(state, QByteArray("[C]a [G]b ").repeated(50000));
}
BENCHMARK(BM_PrintHundredThousandChordsOnALine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
