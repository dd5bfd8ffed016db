// The stage's frame while it auto-scrolls: a 200-line song with chords and its diagrams,
// drawn whole (both pages, the diagram panel, the corner and the progress line) at 1920 x 1080
// and at 1024 x 768, as the display's timer asks for one every 16 ms. The counter "MB" is what
// the stage holds beyond the program, from the process's resident memory.
#include "BenchSupport.h"
#include "gui/stage/StageWindow.h"
#include "song/SongFormat.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <memory>

namespace {

Song TwoHundredLines(Program& p)
{
    QString text = QStringLiteral("{t:Benchmark}\n{st:A song of two hundred lines}\n{key: G}\n");
    for (int i = 1; i <= 200; ++i) {
        if (i % 8 == 1)
            text += i % 24 == 17 ? QStringLiteral("{soc}\n") : QStringLiteral("{c: Verse %1}\n").arg(i / 8 + 1);
        text += QStringLiteral("[G]Line %1 of the [Em]song with some [C]words to [D7]sing and [Am7]more\n").arg(i);
        if (i % 24 == 0)
            text += QStringLiteral("{eoc}\n");
    }
    Song song;
    RecordingMessages quiet;
    ReadSongText(song, text, p.ChordTypes, quiet);
    return song;
}

void BM_StageFrame(benchmark::State& state)
{
    BenchProgram bench;
    bench.P.LoadGlobalDictionary();
    const QSize size(int(state.range(0)), int(state.range(1)));
    const double before = ResidentMegabytes();
    {
        StageWindow stage(bench.P, {StageSong{QStringLiteral("Benchmark"), TwoHundredLines(bench.P), AlbumEntry()}}, 0,
                          nullptr);
        stage.resize(size);
        QImage frame(size, QImage::Format_RGB32);
        QKeyEvent start(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier);
        QApplication::sendEvent(&stage, &start);
        for (auto _ : state) {
            stage.ScrollBy(16);
            QPainter painter(&frame);
            stage.render(&painter);
        }
        state.counters["MB"] = ResidentMegabytes() - before;
        state.counters["lines"] = double(stage.Sheet()->Lines().size());
        state.counters["diagrams"] = stage.Sheet()->Diagrams();
    }
}

} // namespace

BENCHMARK(BM_StageFrame)
    ->Args({1920, 1080})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
