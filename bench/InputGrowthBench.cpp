// Inputs that once took quadratic time, each at three sizes that double: the time of each step
// must no more than double with it (the fitted complexity is printed as the "_BigO" row).
//  - a sheet whose one line holds the chords, converted as `melvano-cli convert` does;
//  - a song of {define:} lines (distinct names and repeats), read and written back as
//    `melvano-cli format` does;
//  - a "Chords.dat" of fingerings and modes, loaded as every command starts;
//  - a song title that fills pages, printed as `melvano-cli pdf` does.
#include "BenchSupport.h"
#include "convert/SheetToSong.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "app/ProgramPrint.h"
#include "song/SongFile.h"
#include "song/SongFormat.h"

#include <QFile>

namespace {

// Writes the text as UTF-8. If the file cannot be opened or written, it marks the benchmark as
// skipped with an error and returns false, and the caller then returns before its timed loop. The
// QFile closes when it leaves scope, so the file is complete before the caller reads it.
bool WriteFile(benchmark::State& state, const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        state.SkipWithError("cannot write the input");
        return false;
    }
    return true;
}

void BM_ConvertSheetWithOneLineOfChords(benchmark::State& state)
{
    // The chord line repeats "C G Am F " chords / 4 times, so the chord count is rounded down to a
    // multiple of four. For example, 25000 gives 6,250 repeats: 25,000 chords on one line of
    // 56,250 characters.
    const qsizetype chords = state.range(0);
    const QString sheet = QStringLiteral("Title\n\n") + QStringLiteral("C G Am F ").repeated(chords / 4) +
                          QStringLiteral("\nsome lyric line\n");
    RecordingMessages msg;
    MemorySettingsStore settings;
    for (auto _ : state) {
        Song song;
        // A fresh song and mode table each iteration, reset to the load defaults from the
        // in-memory settings, so no iteration starts from the previous one's result.
        ChordTypeTable modes;
        ResetToLoadDefaults(song, settings);
        // The timed path converts the sheet to song text, reads that into the song and writes it
        // back. DoNotOptimize keeps the written size so the write is not optimised away.
        ReadSongText(song, SheetToSong::Convert(sheet).SongText, modes, msg);
        benchmark::DoNotOptimize(WriteSongText(song, modes, WriterSwitches{}).size());
    }
    // The complexity N is the chord count, so the oN fit across the three doubling sizes compares
    // time against chords.
    state.SetComplexityN(chords);
    state.counters["sheet_chars"] = double(sheet.size());
}
BENCHMARK(BM_ConvertSheetWithOneLineOfChords)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_FormatSongWithDefinitions(benchmark::State& state)
{
    // For example, i = 4 gives X0, i = 8 gives X1 and i = 12 gives X1 again, each a name already
    // written at i = 0 or i = 1.
    const int lines = int(state.range(0));
    QString text = QStringLiteral("{title: Definitions}\n");
    for (int i = 0; i < lines; ++i) {
        // One name in four repeats an earlier one.
        const int name = i % 4 ? i : i / 8;
        text += QStringLiteral("{define: X%1 base-fret 1 frets 0 2 2 1 0 0}\n").arg(name);
    }
    // The closing lyric line uses X1, a name that is defined and then redefined above.
    text += QStringLiteral("[C]Hello [X1]world\n");
    RecordingMessages msg;
    for (auto _ : state) {
        Song song;
        ChordTypeTable modes;
        // The text is built once outside the loop. Each iteration parses it into a fresh Song and
        // mode table and then writes it back.
        ReadSongText(song, text, modes, msg);
        benchmark::DoNotOptimize(WriteSongText(song, modes, WriterSwitches{}).size());
    }
    state.SetComplexityN(lines);
}
BENCHMARK(BM_FormatSongWithDefinitions)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_LoadLargeChordDictionary(benchmark::State& state)
{
    // Odd entries are modes and even entries are fingerings, so 25000 gives 12,500 of each. Each
    // line ends in CRLF. For example, i = 1 gives {mode: "t1 u1" "type 1" 1 3 5 7b} and i = 2
    // gives {chord: E7 -1 3 2 0 1 0 3}.
    const int entries = int(state.range(0));
    QString text;
    const char* kinds[] = {"", "m", "7", "maj7", "m7", "x"};
    for (int i = 0; i < entries; ++i) {
        if (i % 2)
            text += QStringLiteral("{mode: \"t%1 u%1\" \"type %1\" 1 3 5 7b}\r\n").arg(i);
        else
            text += QStringLiteral("{chord: %1%2%3 -1 3 2 0 1 0 %4}\r\n")
                        .arg(QChar(u"CDEFGAB"[i % 7]))
                        .arg(QLatin1String(kinds[i % 6]))
                        .arg(i % 6 == 5 ? QString::number(i) : QString())
                        .arg(1 + i % 12);
    }
    BenchProgram bench;
    Program& p = bench.P;
    // The dictionary is written to the program's dictionary file inside the temporary program
    // folder, so the load reads it.
    if (!WriteFile(state, p.DictionaryFile(), text))
        return;
    for (auto _ : state) {
        // Both the dictionary and the chord types are emptied each iteration, so every timed load
        // starts from the same empty state instead of building on the last one.
        p.GlobalDictionary = Song();
        p.ChordTypes.Clear();
        if (!p.LoadGlobalDictionary()) {
            state.SkipWithError("the dictionary did not load");
            return;
        }
        benchmark::DoNotOptimize(p.GlobalDictionary.ChordDefs.size());
    }
    state.SetComplexityN(entries);
    // These counters report what the final load produced.
    state.counters["modes"] = p.ChordTypes.Count();
    state.counters["fingerings"] = double(p.GlobalDictionary.ChordDefs.size());
}
BENCHMARK(BM_LoadLargeChordDictionary)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PrintSongWithLongTitle(benchmark::State& state)
{
    const qsizetype chars = state.range(0);
    BenchProgram bench;
    const QString path = bench.Folder.filePath(QStringLiteral("title.cho"));
    // "Long title word " is 16 characters. For 32768, it is repeated 2,049 times (32,784
    // characters) and cut to exactly 32,768.
    const QString title = QStringLiteral("Long title word ").repeated(chars / 16 + 1).left(chars);
    if (!WriteFile(state, path, QStringLiteral("{title: ") + title + QStringLiteral("}\n[C]Hello world\n")))
        return;
    Song song;
    // A title as short as chars - 1 passes, so 32,767 of 32,768 is accepted. Anything shorter
    // skips the run.
    if (!LoadFile(song, path, bench.P.Io()) || song.SongTitle.size() < chars - 1) {
        state.SkipWithError("the song did not load");
        return;
    }
    const QString out = bench.Folder.filePath(QStringLiteral("title.pdf"));
    int pages = 0;
    // Every iteration prints the same song to the same path; pages keeps the count from the last
    // print.
    for (auto _ : state)
        pages = PrintSongToPdf(bench, song, out);
    state.SetComplexityN(chars);
    state.counters["title_chars"] = double(song.SongTitle.size());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintSongWithLongTitle)
    ->Arg(32768)
    ->Arg(65536)
    ->Arg(131072)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
