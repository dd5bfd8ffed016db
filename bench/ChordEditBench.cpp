// Song-wide chord changes on a long song: transposing 10,000 lines up and back, and the
// undo snapshot taken before each change, stay far below a second.
#include "editing/Transpose.h"
#include "editing/UndoHistory.h"
#include "platform/Messages.h"
#include "song/Song.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

Song LongSong()
{
    Song song;
    const char* chords[] = {"C", "G7", "Am7/G", "F#m", "Bb", "E7/G#", "Dsus4", "'Intro"};
    for (int i = 0; i < 10000; ++i) {
        SongLine line;
        line.Text = QStringLiteral("Some lyric words here and more at the end");
        for (int k = 0; k < 4; ++k)
            line.Chords.append(ChordMark{QString::fromLatin1(chords[(i + 3 * k) % 8]), qint16(k * 10)});
        song.Lines.append(line);
    }
    return song;
}

void BM_TransposeUpAndBack(benchmark::State& state)
{
    Song song = LongSong();
    RecordingMessages messages;
    const qint16 n = qint16(state.range(0));
    for (auto _ : state) {
        ChordOps::Transpose(song, n, messages);
        ChordOps::Transpose(song, qint16(-n), messages);
        benchmark::DoNotOptimize(song.Lines.first().Chords.first().Chord);
    }
    state.counters["lines"] = double(song.Lines.size());
}
BENCHMARK(BM_TransposeUpAndBack)->Arg(12)->Arg(-12)->Arg(5)->Unit(benchmark::kMillisecond);

// A snapshot shares the lines until the song changes; the change then copies them once.
void BM_SnapshotThenChange(benchmark::State& state)
{
    Song song = LongSong();
    RecordingMessages messages;
    UndoHistory history;
    for (auto _ : state) {
        SongSnapshot before;
        before.Lines = song.Lines;
        history.Take(before);
        song.Lines[0].Text += QLatin1Char('x');
        benchmark::DoNotOptimize(song.Lines.size());
    }
}
BENCHMARK(BM_SnapshotThenChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
