// Laying out songs with one enormous line, as `melvano-cli markup` does: a 1 MB line without a
// blank, and a line of 100,000 chords. Both must stay linear in the length of the line.
#include "BenchSupport.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "print/PdfPrinter.h"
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

void LayOutSongWithLine(benchmark::State& state, const QByteArray& line)
{
    BenchProgram bench;
    Program& p = bench.P;
    QTemporaryDir& folder = bench.Folder;

    const QString path = folder.filePath(QStringLiteral("long.cho"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("{title: Long}\n" + line + "\n") < 0) {
        state.SkipWithError("cannot write the song");
        return;
    }
    file.close();
    Song song;
    LoadFile(song, path, p.Io());
    if (song.Lines.isEmpty()) {
        state.SkipWithError("the song did not load");
        return;
    }

    PdfPrinter printer(folder.filePath(QStringLiteral("unused.pdf")), QPageSize(QPageSize::A4));
    qsizetype markupLines = 0;
    for (auto _ : state) {
        SongLayout layout(PrintContextFor(p));
        layout.BuildSongMarkup(printer, song);
        markupLines = layout.MarkupLines.size();
        benchmark::DoNotOptimize(markupLines);
    }
    state.counters["line_chars"] = double(line.size());
    state.counters["markup_lines"] = double(markupLines);
}

void BM_LayOutOneMegabyteLine(benchmark::State& state)
{
    LayOutSongWithLine(state, QByteArray(1 << 20, 'x'));
}
BENCHMARK(BM_LayOutOneMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LayOutHundredThousandChordsOnALine(benchmark::State& state)
{
    LayOutSongWithLine(state, QByteArray("[C]a [G]b ").repeated(50000));
}
BENCHMARK(BM_LayOutHundredThousandChordsOnALine)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
