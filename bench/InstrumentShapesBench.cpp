// Every chord of an instrument's tuning computed from the tuning alone: 12 roots times every
// shipped chord type (the scales left out), for the instruments offered and for tunings of
// one's own of six and eight strings. One iteration is the whole set of one tuning.
#include "BenchSupport.h"
#include "song/SongFile.h"
#include "theory/ChordType.h"
#include "theory/Fingering.h"
#include "theory/Instrument.h"

#include <QDir>

namespace {

const char* const kTunings[] = {"ukulele", "mandolin",          "banjo",
                                "bass",    "D2 A2 D3 G3 B3 E4", "F#1 B1 E2 A2 D3 G3 B3 E4"};

void BM_EveryChordOfATuning(benchmark::State& state)
{
    BenchProgram bench;
    Song shipped;
    if (!LoadDictionary(shipped, QDir(StartUp::InstalledDataFolder()).filePath(QStringLiteral("Chords.dat")),
                        bench.P.Io())) {
        state.SkipWithError("no shipped dictionary");
        return;
    }
    const QString name = QString::fromLatin1(kTunings[state.range(0)]);
    const std::optional<Instrument> instrument =
        name.contains(QLatin1Char(' ')) ? CustomTuning(name) : FindInstrument(name);
    QList<std::pair<ChordSymbol, const ChordType*>> chords;
    static const char* const roots[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    for (const ChordType& type : bench.P.ChordTypes.Modes) {
        if (ChordIntervals(type).size() > 6)
            continue;
        for (const char* root : roots)
            chords.append(
                {ParseChord(QString::fromLatin1(root) + (type.Name == QLatin1String("maj") ? QString() : type.Name)),
                 &type});
    }
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& [chord, type] : chords)
            found += FindFrettedFingering(*instrument, chord, *type).has_value();
    }
    state.SetLabel(instrument->Title.toStdString());
    state.counters["chords"] = double(chords.size());
    state.counters["with a shape"] = found;
    state.counters["per chord"] = benchmark::Counter(
        double(chords.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EveryChordOfATuning)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
