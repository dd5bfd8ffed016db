// The song library at the size a collection reaches: 10,000 songs indexed the first time, again
// with nothing changed, and 200 searches of one to three words. The songs are those of
// MELVANO_LIBRARY_SONGS when it names a folder (the shared dense generator's, for one), else
// 10,000 generated here of the same shape: about 40 lines and 60 chords each. The counter "MB"
// is the process's resident memory.
#include "BenchSupport.h"
#include "library/SongLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The vocabulary for generated titles, lyrics and search queries, split on single spaces.
const QStringList kWords =
    QStringLiteral("river night home light road heart wind rain fire stone morning silver golden shadow "
                   "dream city mountain sea train window summer winter autumn spring song voice long way "
                   "back again dancing falling walking singing over under through across beside away "
                   "tomorrow yesterday forever never always only still")
        .split(QLatin1Char(' '));
// Nine chord names used for each song's key and for its inline chords.
const QStringList kChords = {QStringLiteral("C"),  QStringLiteral("G"),    QStringLiteral("Am"),
                             QStringLiteral("F"),  QStringLiteral("D7"),   QStringLiteral("Em7"),
                             QStringLiteral("Bb"), QStringLiteral("F#m7"), QStringLiteral("Cmaj7")};

// Uses MELVANO_LIBRARY_SONGS as given when it names an existing folder. Otherwise it generates
// songs into a temporary folder that lives as long as the Collection does.
struct Collection {
    QTemporaryDir Dir;
    QString Songs;
    Collection()
    {
        Songs = qEnvironmentVariable("MELVANO_LIBRARY_SONGS");
        if (!Songs.isEmpty() && QDir(Songs).exists())
            return;
        Songs = Dir.filePath(QStringLiteral("songs"));
        QDir().mkpath(Songs);
        // The fixed seed makes the generated collection the same from run to run.
        QRandomGenerator rng(42);
        auto word = [&] { return kWords[rng.bounded(int(kWords.size()))]; };
        for (int i = 1; i <= 10000; ++i) {
            // The artist number is i % 37, giving 37 distinct artists, and the key is kChords[i %
            // 9].
            QString text = QStringLiteral("{title: %1 %2 No. %3}\n{artist: Test Author %4}\n{key: %5}\n")
                               .arg(word(), word())
                               .arg(i)
                               .arg(i % 37)
                               .arg(kChords[i % kChords.size()]);
            // Forty lines of seven words. Words 0, 3 and 6 carry a bracketed chord, which gives
            // three chords per line and 120 per song.
            for (int l = 0; l < 40; ++l) {
                QStringList line;
                for (int w = 0; w < 7; ++w)
                    line << (w % 3 == 0
                                 ? QLatin1Char('[') + kChords[rng.bounded(int(kChords.size()))] + QLatin1Char(']')
                                 : QString()) +
                                word();
                text += line.join(QLatin1Char(' ')) + QLatin1Char('\n');
            }
            // The number is zero-padded to five digits (song00001.cho to song10000.cho), so name
            // order matches generation order.
            QFile f(QDir(Songs).filePath(QStringLiteral("song%1.cho").arg(i, 5, 10, QLatin1Char('0'))));
            // A file that cannot be opened is left out without any error.
            if (f.open(QIODevice::WriteOnly))
                f.write(text.toUtf8());
        }
    }
};

Collection& Songs()
{
    // The function-local static builds the collection on first use only and shares it across all
    // three benchmarks and their repetitions, outside every timed loop.
    static Collection collection;
    return collection;
}

void BM_LibraryFirstIndex(benchmark::State& state)
{
    BenchProgram bench;
    Collection& c = Songs();
    for (auto _ : state) {
        // A new temporary database each iteration makes every Refresh a first index; the "songs"
        // counter is the number added.
        QTemporaryDir db;
        SongLibrary library(SongLibrary::PathIn(db.path()), bench.P.ChordTypes);
        const SongLibrary::Update u = library.Refresh({c.Songs});
        state.counters["songs"] = u.Added;
    }
    state.counters["MB"] = ResidentMegabytes();
}

void BM_LibraryReindexUnchanged(benchmark::State& state)
{
    BenchProgram bench;
    Collection& c = Songs();
    // This untimed Refresh fills the database, so each timed Refresh finds every file unchanged.
    QTemporaryDir db;
    SongLibrary library(SongLibrary::PathIn(db.path()), bench.P.ChordTypes);
    library.Refresh({c.Songs});
    for (auto _ : state) {
        const SongLibrary::Update u = library.Refresh({c.Songs});
        state.counters["unchanged"] = u.Unchanged;
    }
    state.counters["MB"] = ResidentMegabytes();
}

void BM_LibrarySearch(benchmark::State& state)
{
    BenchProgram bench;
    Collection& c = Songs();
    QTemporaryDir db;
    SongLibrary library(SongLibrary::PathIn(db.path()), bench.P.ChordTypes);
    library.Refresh({c.Songs});
    QRandomGenerator rng(7);
    QStringList queries;
    // 200 queries, each of one to three words, where every word is the first 3 to 5 letters of a
    // vocabulary word (for example "riv nigh"). Seed 7 keeps them fixed.
    for (int q = 0; q < 200; ++q) {
        QStringList words;
        for (int w = 0, n = 1 + int(rng.bounded(3)); w < n; ++w)
            words << kWords[rng.bounded(int(kWords.size()))].left(3 + int(rng.bounded(3)));
        queries << words.join(QLatin1Char(' '));
    }
    int k = 0;
    qint64 found = 0;
    std::vector<qint64> times;
    QElapsedTimer clock;
    // Each iteration runs one query, cycling through the 200. The separate timer records every
    // query so the median and maximum can be reported alongside the mean.
    for (auto _ : state) {
        clock.start();
        found += library.Search(queries[k++ % queries.size()], 200).size();
        times.push_back(clock.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
    // After sorting, 200 timings give the median at index 100.
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2] / 1e6;
    state.counters["max_ms"] = times.empty() ? 0 : times.back() / 1e6;
    state.counters["MB"] = ResidentMegabytes();
}

} // namespace

BENCHMARK(BM_LibraryFirstIndex)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LibraryReindexUnchanged)->Iterations(3)->Unit(benchmark::kMillisecond);
// With 200 iterations, each repetition runs every query once; each repetition calls the function
// again, so k restarts at 0.
BENCHMARK(BM_LibrarySearch)->Iterations(200)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
