#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

namespace {
qint64 MonotonicNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SystemClock::SystemClock() : startNs_(MonotonicNs())
{
}

qint64 SystemClock::NowMs()
{
    return (MonotonicNs() - startNs_) / 1000000;
}

void SystemClock::RunEventsFor(qint64 ms)
{
    if (ms > 0)
        RunEventsUntil(NowMs() + ms);
}

void SystemClock::RunEventsUntil(qint64 readingMs)
{
    // Wake when the reading becomes readingMs, not some whole number of milliseconds after a
    // moment inside the current one: waits then land on schedule instead of up to 1 ms off.
    const qint64 targetNs = startNs_ + readingMs * 1000000;
    if (targetNs <= MonotonicNs())
        return;
    if (QCoreApplication::instance()) {
        // A precise timer wakes the loop shortly before the target; events that arrive
        // meanwhile are handled. The last stretch is slept, so that a repaint started just
        // before the target cannot make the wake-up late.
        constexpr qint64 kGuardMs = 5;
        const qint64 wholeMs = (targetNs - MonotonicNs()) / 1000000 - kGuardMs;
        if (wholeMs > 0) {
            QEventLoop loop;
            QTimer::singleShot(std::chrono::milliseconds(wholeMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    // Sleep to a millisecond before the target and spin the rest: waking from a sleep can
    // take longer than that on a busy machine, the spin costs at most 1 ms of processor.
    constexpr qint64 kSpinNs = 1000000;
    const qint64 restNs = targetNs - MonotonicNs() - kSpinNs;
    if (restNs > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(restNs));
    while (MonotonicNs() < targetNs) {
    }
}

void WaitMs(Clock& clock, qint64 ms)
{
    WaitUntilMs(clock, clock.NowMs() + ms);
}

void WaitUntilMs(Clock& clock, qint64 readingMs)
{
    while (clock.NowMs() < readingMs)
        clock.RunEventsUntil(readingMs);
}
