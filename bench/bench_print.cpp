// Printing an album: 1,000 songs from the corpus, each printed whole with its diagrams into
// one PDF (fonts embedded), as `melvano-cli pdf` and the album window print. Reports pages
// per second and the peak memory of the process.
#include "BenchSupport.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "app/StartUp.h"
#include "app/Program.h"
#include "app/ProgramPrint.h"
#include "app/AlbumPrint.h"
#include "song/SongFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int kSongs = 1000;

QString CorpusDir()
{
    const QString env = qEnvironmentVariable("MELVANO_CORPUS");
    return env.isEmpty() ? QStringLiteral(MELVANO_CORPUS_DIR "/cho") : env;
}

// The corpus files in name order, repeated until there are kSongs of them.
QStringList AlbumFiles()
{
    const QDir dir(CorpusDir());
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files << dir.filePath(name);
    QStringList album;
    for (int i = 0; !files.isEmpty() && i < kSongs; ++i)
        album << files[i % files.size()];
    return album;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_PrintAlbumToPdf(benchmark::State& state)
{
    const QStringList album = AlbumFiles();
    if (album.isEmpty()) {
        state.SkipWithError("no corpus (set MELVANO_CORPUS to a folder of songs)");
        return;
    }
    BenchProgram bench;
    Program& p = bench.P;
    QTemporaryDir& folder = bench.Folder;
    QFile::copy(QStringLiteral(MELVANO_SOURCE_DATA_DIR "/Chords.dat"), p.DictionaryFile());
    p.LoadGlobalDictionary();

    const QString out = folder.filePath(QStringLiteral("album.pdf"));
    qint64 pages = 0;
    qint64 loadNs = 0;
    for (auto _ : state) {
        PdfPrinter printer(out, QPageSize(QPageSize::A4));
        PrintRun job(PrintContextFor(p), printer);
        for (const QString& path : album) {
            Song song;
            QElapsedTimer load;
            load.start();
            LoadFile(song, path, p.Io());
            loadNs += load.nsecsElapsed();
            job.AddSong(song);
        }
        job.Finish();
        pages += printer.PagesPrinted();
        bench.Messages.Clear();
    }
    state.counters["songs"] = double(album.size());
    state.counters["load_s"] = double(loadNs) / 1e9 / double(state.iterations());
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pdf_MB"] = double(QFileInfo(out).size()) / 1e6;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_PrintAlbumToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same 1,000 songs as a songbook: title page, contents with links, an outline entry per
// song; the book is assembled with qpdf after Qt wrote the pages. Pages per second count the
// whole book, front pages included.
void BM_SongbookToPdf(benchmark::State& state)
{
    const QStringList album = AlbumFiles();
    if (album.isEmpty()) {
        state.SkipWithError("no corpus (set MELVANO_CORPUS to a folder of songs)");
        return;
    }
    BenchProgram bench;
    Program& p = bench.P;
    QFile::copy(QStringLiteral(MELVANO_SOURCE_DATA_DIR "/Chords.dat"), p.DictionaryFile());
    p.LoadGlobalDictionary();
    const QList<AlbumEntry> entries = EntriesForPaths(album);
    const QString out = bench.Folder.filePath(QStringLiteral("book.pdf"));
    SongbookOptions options;
    options.Title = QStringLiteral("One Thousand Songs");
    qint64 pages = 0;
    for (auto _ : state) {
        const SongbookResult r = WriteSongbook(p, entries, options, out);
        if (!r.Written) {
            state.SkipWithError(qPrintable(r.Error));
            return;
        }
        pages += r.Pages;
        bench.Messages.Clear();
    }
    state.counters["songs"] = double(album.size());
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    state.counters["pdf_MB"] = double(QFileInfo(out).size()) / 1e6;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SongbookToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    KeepPageBuffersBetweenPages();
    return RunBenchmarksOffscreen(argc, argv);
}
