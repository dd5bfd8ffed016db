/*
 * Checks that WaitMs moves a clock forward by at least the time asked and not at all for zero or
 * negative waits, and that waiting on the system clock still runs queued Qt events. Also checks
 * that MeasureTextHeight measures in the font it is given and then restores the surface's own
 * font. TimerCounters keep an unnamed entry at index 0 ahead of those added, and sum each entry's
 * start-to-stop time. Clear zeroes those sums, while Reset removes the added entries.
 */
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/RecordingSurface.h"
#include "platform/TimerCounters.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(Clock, WaitMsWaitsAtLeastTheTimeOnTheClock)
{
    ManualClock clock;
    clock.Set(1000);
    WaitMs(clock, 250);
    EXPECT_GE(clock.NowMs(), 1250);
    const qint64 before = clock.NowMs();
    WaitMs(clock, 0);
    WaitMs(clock, -5);
    EXPECT_EQ(clock.NowMs(), before);
}

TEST(Clock, WaitMsOnTheSystemClockKeepsEventsRunning)
{
    SystemClock clock;
    bool ran = false;
    // The 5 ms single shot can only fire during the 30 ms wait if WaitMs processes events rather
    // than blocking.
    QTimer::singleShot(5, [&ran] { ran = true; });
    const qint64 start = clock.NowMs();
    WaitMs(clock, 30);
    EXPECT_GE(clock.NowMs() - start, 30);
    EXPECT_TRUE(ran);
}

TEST(Surface, MeasureTextHeightRestoresTheSurfaceFont)
{
    RecordingSurface surface;
    surface.SetFontName(QStringLiteral("Arial"));
    surface.SetFontSize(8);
    EXPECT_EQ(MeasureTextHeight(surface, QStringLiteral("Hola"), QStringLiteral("Courier New"), 10),
              qRound(RecordingSurface::LineHeight(10)));
    EXPECT_EQ(surface.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(surface.FontSize(), 8);
}

TEST(TimerCounters, TimerCountersAndTheirReport)
{
    ManualClock clock;
    TimerCounters t;
    t.TimerAdd(QStringLiteral("PrintLine"));
    t.TimerAdd(QStringLiteral("AddChord"));
    // Three entries: the unnamed one at index 0, then the two added.
    ASSERT_EQ(t.Entries().size(), 3);
    EXPECT_TRUE(t.Entries()[0].Name.isEmpty());

    // All totals 0: every entry reads 0.000 and the shares do not divide by zero.
    EXPECT_EQ(t.ReportText(), QStringLiteral("0.000    0.000%    \r\n"
                                             "0.000    0.000%    PrintLine\r\n"
                                             "0.000    0.000%    AddChord\r\n"));

    t.TimerStart(0, clock);
    t.TimerStart(1, clock);
    clock.Advance(500);
    t.TimerStop(1, clock);
    clock.Advance(1500);
    t.TimerStop(0, clock);
    t.TimerStart(1, clock);
    clock.Advance(12);
    // Entry 0 runs for 2000 ms (2.000). Entry 1 runs for 500 + 12 = 512 ms (0.512), and 512 / 2000
    // gives its 25.600% share.
    t.TimerStop(1, clock); // totals add up
    EXPECT_EQ(t.ReportText(), QStringLiteral("2.000    100.000%    \r\n"
                                             "0.512    25.600%    PrintLine\r\n"
                                             "0.000    0.000%    AddChord\r\n"));

    t.TimerClear();
    EXPECT_EQ(t.Entries()[1].Total, 0);
    EXPECT_EQ(t.Entries().size(), 3);
    // Only the unnamed entry remains, so the report sent as a single OK message has one line.
    t.TimerReset();
    EXPECT_EQ(t.Entries().size(), 1);

    RecordingMessages messages;
    TimerReport(t, messages);
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_EQ(messages.All()[0].ButtonSet, Messages::Buttons::OK);
    EXPECT_EQ(messages.All()[0].Text, QStringLiteral("0.000    0.000%    \r\n"));
}
