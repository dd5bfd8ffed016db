#pragma once

#include <QtGlobal>

// The millisecond clock behind waiting and the timing counters. Tests replace it so that
// timing is exact and instant.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 NowMs() = 0;
    // Lets pending user-interface events run for at most this long, then returns.
    virtual void RunEventsFor(qint64 ms) = 0;
    // The same up to the moment the reading becomes readingMs: a deadline, so that a pause
    // between reading the clock and waiting does not move it.
    virtual void RunEventsUntil(qint64 readingMs)
    {
        const qint64 left = readingMs - NowMs();
        if (left > 0)
            RunEventsFor(left);
    }
};

// The system's monotonic clock; waits in the event loop so the windows stay responsive.
class SystemClock : public Clock {
public:
    SystemClock();
    qint64 NowMs() override;
    void RunEventsFor(qint64 ms) override;
    void RunEventsUntil(qint64 readingMs) override;

private:
    qint64 startNs_;
};

// A clock that moves only when told to, or when somebody waits on it.
class ManualClock : public Clock {
public:
    qint64 NowMs() override { return now_; }
    void RunEventsFor(qint64 ms) override { now_ += ms > 0 ? ms : 1; }
    void Advance(qint64 ms) { now_ += ms; }
    void Set(qint64 ms) { now_ = ms; }

private:
    qint64 now_ = 0;
};

// Returns when the clock has advanced by at least ms, letting events run meanwhile.
void WaitMs(Clock& clock, qint64 ms);
// Returns when the clock reads at least readingMs, letting events run meanwhile; for
// schedules, whose times must not drift by the moments spent between waits.
void WaitUntilMs(Clock& clock, qint64 readingMs);
