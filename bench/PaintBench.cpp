// The song window's PaintPage on a 1280 x 1024 window: a short song, a long one scrolled to
// its middle, with and without rendering the widgets into an image.
#include "gui/song/SongWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "app/StartUp.h"
#include "app/Program.h"
#include "song/SongFile.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Builds the whole program with console messages and opens a SongWindow on a generated song. The
// window is owned through the unique_ptr.
struct PaintFixture {
    ConsoleMessages Msg;
    MemorySettingsStore Settings;
    SystemClock Time;
    NoMidiOutput Midi;
    Program P{{&Msg, &Settings, &Time, &Midi}};
    std::unique_ptr<SongWindow> Window;

    explicit PaintFixture(int lines)
    {
        StartUp::ReadStartUpSettings(P);
        QString text = QStringLiteral("{t:Benchmark}\n{st:A song of many lines}\n");
        for (int i = 1; i <= lines; ++i) {
            if (i % 20 == 1)
                text += QStringLiteral("{c:Verse %1}\n").arg(i / 20 + 1);
            text += QStringLiteral("[Am]Line %1 of the [F]song with some [C]words to [G7]sing\n").arg(i);
        }
        Window = std::make_unique<SongWindow>(P, nullptr);
        // The model is reset to the load defaults before the text is read into it.
        ResetToLoadDefaults(Window->Model(), Settings);
        ReadSongText(Window->Model(), text, P.ChordTypes, Msg);
        Window->SetWindowNumber(1);
        Window->resize(1280, 1024);
        Window->show();
        QApplication::processEvents();
        Window->ResizePage();
    }
};

// Repaints at two neighbouring positions in turn, as scrolling does: every box changes.
void Scroll(benchmark::State& state, bool render)
{
    const int lines = int(state.range(0));
    PaintFixture f(lines);
    // A short song from its top, so that both fill the window.
    const int middle = lines <= 100 ? 1 : lines / 2;
    QImage image(1280, 1024, QImage::Format_ARGB32_Premultiplied);
    int k = 0;
    for (auto _ : state) {
        // k++ & 1 alternates between middle and middle + 1, so consecutive paints never show the
        // same lines.
        f.Window->State().TopLine = middle + (k++ & 1);
        f.Window->PaintPage();
        if (render) {
            // A new painter each iteration; it ends when it leaves scope, before the next paint.
            QPainter painter(&image);
            f.Window->render(&painter);
        }
    }
    // These counters report the window's state after the final paint.
    state.counters["boxes"] = f.Window->BoxesUsed();
    state.counters["labels"] = f.Window->LabelsUsed();
}

void BM_PaintPage(benchmark::State& state)
{
    Scroll(state, false);
}

void BM_PaintPageAndRender(benchmark::State& state)
{
    Scroll(state, true);
}

} // namespace

BENCHMARK(BM_PaintPage)->Arg(50)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintPageAndRender)
    ->Arg(50)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // This uses QApplication rather than the shared helper's QGuiApplication because SongWindow is
    // a widget. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
