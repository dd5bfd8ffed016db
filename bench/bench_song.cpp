// Reading and writing a large song: both must stay linear in the text.
#include "platform/Messages.h"
#include "song/SongFormat.h"

#include <benchmark/benchmark.h>

namespace {

// About 5 MB: 100,000 lyric lines with four chords each, with a directive every 20 lines.
QString LargeSong()
{
    QString text = QStringLiteral("{t:Large}\r\n{st:generated}\r\n{define: G 1 3 2 0 0 0 3}\r\n");
    const char* chords[] = {"C", "G7", "Am", "F", "Dm7", "E7/G#", "Bb", "'Intro"};
    for (int i = 0; i < 100000; ++i) {
        if (i % 20 == 0)
            text += (i / 20) % 2 ? QStringLiteral("{eoc}\r\n") : QStringLiteral("{soc}\r\n");
        text += QStringLiteral("[%1]Some lyric [%2]words here [%3]and more [%4]end\r\n")
                    .arg(chords[i % 8], chords[(i + 1) % 8], chords[(i + 3) % 8], chords[(i + 5) % 8]);
    }
    return text;
}

const QString& Text()
{
    static const QString text = LargeSong();
    return text;
}

void BM_ReadSong(benchmark::State& state)
{
    RecordingMessages msg;
    for (auto _ : state) {
        Song song;
        ChordTypeTable modes;
        ReadSongText(song, Text(), modes, msg);
        benchmark::DoNotOptimize(song.Lines.size());
    }
    state.SetBytesProcessed(state.iterations() * Text().size());
    state.counters["MB"] = double(Text().size()) / 1e6;
}

void BM_WriteSong(benchmark::State& state)
{
    RecordingMessages msg;
    Song song;
    ChordTypeTable modes;
    ReadSongText(song, Text(), modes, msg);
    qsizetype size = 0;
    for (auto _ : state) {
        const QString out = WriteSongText(song, modes, WriterSwitches{});
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

BENCHMARK(BM_ReadSong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSong)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
