// How close to its schedule PlayChord sends each message on the real clock, while the event
// loop is kept busy repainting a page of text (as a song window does during playback).

#include "BenchSupport.h"
#include "midi/MidiPlayer.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

double RealMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The real clock, telling when its readings begin and which reading playback started from:
// a message at time T is due when the reading becomes that start + T.
class GridClock : public SystemClock {
public:
    GridClock() : EpochMs(RealMs()) {}
    qint64 NowMs() override
    {
        const qint64 reading = SystemClock::NowMs();
        if (FirstReading < 0)
            FirstReading = reading;
        return reading;
    }
    const double EpochMs;
    qint64 FirstReading = -1;
};

// Notes the real time of every message sent.
class StampingOutput : public MidiOutput {
public:
    std::vector<double> Stamps;
    int DeviceCount() override { return 1; }
    QString DeviceName(int) override { return QStringLiteral("stamps"); }
    int Open(int, quint32* handle) override
    {
        *handle = 1;
        return 0;
    }
    int Close(quint32) override { return 0; }
    int SendShort(quint32, quint32) override
    {
        Stamps.push_back(RealMs());
        return 0;
    }
    QString ErrorText(int) override { return QString(); }
};

// A page of lyrics painted the way a song window repaints: every 20 ms, a few ms each.
class Repainter {
public:
    Repainter() : page_(1200, 1600, QImage::Format_ARGB32_Premultiplied)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Paint(); });
        timer_.start(20);
    }
    double PaintMs() const { return count_ ? totalMs_ / count_ : 0; }

private:
    void Paint()
    {
        const double start = RealMs();
        page_.fill(Qt::white);
        QPainter painter(&page_);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        for (int line = 0; line < 60; ++line) {
            painter.drawText(40, 30 + line * 25,
                             QStringLiteral("[C]Write your [F]lyrics here and [G7]play them %1").arg(line));
            painter.drawLine(40, 35 + line * 25, 1100, 35 + line * 25);
        }
        totalMs_ += RealMs() - start;
        ++count_;
    }

    QImage page_;
    QTimer timer_;
    double totalMs_ = 0;
    int count_ = 0;
};

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void PlayChordOnTheRealClock(benchmark::State& state)
{
    RecordingMessages messages;
    MemorySettingsStore settings;
    GridClock clock;
    StampingOutput output;
    MidiPlayer player(output, clock, messages, settings);
    player.MidiOpen(0);
    PlaybackTimings timings;
    timings.GuitarSustain = qint16(state.range(0));
    timings.GuitarDelay = qint16(state.range(1));
    player.SetTimings(timings);
    const QList<qint16> pitches{4, 11, 16, 20, 23, 28};
    const auto guitar = MidiPlayer::Instrument::Guitar;
    const QList<TimedMessage> plan = player.ChordMessages(pitches, guitar);
    Repainter repainter;
    std::vector<double> errors;
    for (auto _ : state) {
        output.Stamps.clear();
        clock.FirstReading = -1;
        player.PlayChord(pitches, guitar);
        const double start = clock.EpochMs + double(clock.FirstReading);
        for (size_t i = 0; i < output.Stamps.size(); ++i)
            errors.push_back(std::abs(output.Stamps[i] - (start + double(plan[qsizetype(i)].TimeMs))));
        // A pause between chords, as between clicks, with the repaints still going.
        clock.RunEventsFor(37);
    }
    state.counters["messages"] = double(errors.size());
    state.counters["median_error_ms"] = Percentile(errors, 0.5);
    state.counters["p99_error_ms"] = Percentile(errors, 0.99);
    state.counters["max_error_ms"] = Percentile(errors, 1.0);
    state.counters["repaint_ms"] = repainter.PaintMs();
}

} // namespace

// Sustain and strum delay: the defaults, and a fast strum.
BENCHMARK(PlayChordOnTheRealClock)
    ->Args({200, 100})
    ->Args({60, 25})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
