/*
 * Pins down the shell's small text, clock, folder, measuring and timing helpers, mostly with
 * tables of cases that print their input on failure. Clock tests use a ManualClock, set by Set and
 * moved by Advance or by the helper under test. One test uses the SystemClock to show that waiting
 * still runs queued events. The timer test traces one start and stop sequence through to the
 * report text.
 */
#include "TestSupport.h"

#include "platform/RecordingSurface.h"
#include "shell/Utiles.h"

#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Utiles;

TEST(Utiles, SplitLinesFollowsTheLineEndRules)
{
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two line ends
        {"a\r\n\r\n", {"a", ""}},   // one empty line, no empty last line
        {"\r\n", {""}},
        {"a\n\n\nb", {"a", "", "", "b"}},
    };
    // Latin-1 decoding keeps each byte as one character, so CR and LF reach SplitLines unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

// Worked: in "ab\tx" the tab is at column 2, so six spaces bring x to column 8; in "abcdefgh\tx"
// it is already at column 8, so a full eight spaces follow.
TEST(Utiles, ExpandTabsStopsEveryEightColumns)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\tx", "        x"},
        {"ab\tx", "ab      x"},
        {"abcdefg\tx", "abcdefg x"},
        {"abcdefgh\tx", "abcdefgh        x"},
        {"\t\t", "                "},
        {"no tabs", "no tabs"},
        {"\xC3\xA9\tx", "\xC3\xA9       x"},         // a letter outside ASCII is one column
        {"\xF0\x9F\x8E\xB8\tx", "\xF0\x9F\x8E\xB8       x"}, // so is one beyond 16 bits
    };
    for (const Case& c : cases) {
        QString line = QString::fromUtf8(c.in);
        // ExpandTabs edits the string in place, so the result is read back from line.
        ExpandTabs(line);
        EXPECT_EQ(line, QString::fromUtf8(c.out)) << c.in;
    }
}

// With a comma, each side loses its surrounding spaces and the rest keeps any later commas. With
// no comma, the whole text comes back untouched as the first field, and the rest is empty.
TEST(Utiles, CommaFields)
{
    struct Case {
        const char* text;
        const char* first;
        const char* rest;
    } cases[] = {
        {"Arial", "Arial", ""},
        {" Arial , 8", "Arial", "8"},
        {" untrimmed ", " untrimmed ", ""},
        {"a,b,c", "a", "b,c"},
        {",x", "", "x"},
        {"", "", ""},
        {"\v a\v , \xC2\xA0" "b\f", "\v a\v", "\xC2\xA0" "b\f"}, // blanks are spaces only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstField(QString::fromUtf8(c.text)), QString::fromUtf8(c.first)) << c.text;
        EXPECT_EQ(RestField(QString::fromUtf8(c.text)), QString::fromUtf8(c.rest)) << c.text;
    }
}

TEST(Utiles, MinAndMax)
{
    EXPECT_EQ(MinOf(-32768, 32767), -32768);
    EXPECT_EQ(MaxOf(-32768, 32767), 32767);
    EXPECT_EQ(MinOf(5, 5), 5);
}

// Unlike SplitLines, which counts LF CR as two line ends, this leaves an LF CR pair as it is. In
// "a\r\n\nb" only the lone second LF gains a CR.
TEST(Utiles, LineEndsToCrLfTurnsLoneEndsOnly)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\n\rb"},
        {"\n\n", "\r\n\r\n"},
        {"a\r\n\nb", "a\r\n\r\nb"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineEndsToCrLf(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(Utiles, WaitMsWaitsAtLeastTheTimeOnTheClock)
{
    ManualClock clock;
    clock.Set(1000);
    // WaitMs moves the manual clock itself; the check is >= so stopping past the target still
    // passes.
    WaitMs(clock, 250);
    EXPECT_GE(clock.NowMs(), 1250);
    const qint64 before = clock.NowMs();
    // Zero and negative waits return without moving the clock.
    WaitMs(clock, 0);
    WaitMs(clock, -5);
    EXPECT_EQ(clock.NowMs(), before);
}

TEST(Utiles, WaitMsOnTheSystemClockKeepsEventsRunning)
{
    SystemClock clock;
    bool ran = false;
    // The 5 ms timer can fire only if WaitMs processes events during its 30 ms wait.
    QTimer::singleShot(5, [&ran] { ran = true; });
    const qint64 start = clock.NowMs();
    WaitMs(clock, 30);
    EXPECT_GE(clock.NowMs() - start, 30);
    EXPECT_TRUE(ran);
}

TEST(Utiles, FolderExistsNamesFoldersOnly)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Songs"));
    WriteBytes(dir.filePath(QStringLiteral("file.txt")), "x");
    // A folder yields its last path component; a file, a missing path or an empty path yields an
    // empty string.
    EXPECT_EQ(FolderExists(dir.filePath(QStringLiteral("Songs"))), QStringLiteral("Songs"));
    EXPECT_EQ(FolderExists(dir.filePath(QStringLiteral("file.txt"))), QString());
    EXPECT_EQ(FolderExists(dir.filePath(QStringLiteral("missing"))), QString());
    EXPECT_EQ(FolderExists(QString()), QString());
    EXPECT_FALSE(FolderExists(QStringLiteral("/")).isEmpty());
}

TEST(Utiles, MeasureTextHeightRestoresTheSurfaceFont)
{
    RecordingSurface surface;
    surface.SetFontName(QStringLiteral("Arial"));
    surface.SetFontSize(8);
    // The result equals the recording surface's line height at size 10, rounded, so the requested
    // size was used rather than the surface's 8.
    EXPECT_EQ(MeasureTextHeight(surface, QStringLiteral("Hola"), QStringLiteral("Courier New"), 10),
              qRound(RecordingSurface::LineHeight(10)));
    EXPECT_EQ(surface.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(surface.FontSize(), 8);
}

TEST(Utiles, TimerCountersAndTheirReport)
{
    ManualClock clock;
    TimerCounters t;
    t.TimerAdd(QStringLiteral("PrintLine"));
    t.TimerAdd(QStringLiteral("AddChord"));
    // Two TimerAdd calls give three entries, because an unnamed entry already sits at index 0.
    ASSERT_EQ(t.Entries().size(), 3);
    EXPECT_TRUE(t.Entries()[0].Name.isEmpty());

    // All totals 0: every entry reads 0.000 and the shares do not divide by zero.
    EXPECT_EQ(t.ReportText(), QStringLiteral("0.000    0.000%    \r\n"
                                             "0.000    0.000%    PrintLine\r\n"
                                             "0.000    0.000%    AddChord\r\n"));

    // Entry 0 runs 2000 ms. Entry 1 runs 500 ms, then 12 ms more, for 512 ms in all. The report
    // shows seconds to three places, and 512 of entry 0's 2000 ms gives 25.600%.
    t.TimerStart(0, clock);
    t.TimerStart(1, clock);
    clock.Advance(500);
    t.TimerStop(1, clock);
    clock.Advance(1500);
    t.TimerStop(0, clock);
    t.TimerStart(1, clock);
    clock.Advance(12);
    t.TimerStop(1, clock); // totals add up
    EXPECT_EQ(t.ReportText(), QStringLiteral("2.000    100.000%    \r\n"
                                             "0.512    25.600%    PrintLine\r\n"
                                             "0.000    0.000%    AddChord\r\n"));

    // TimerClear zeroes totals but keeps the entries; TimerReset then leaves only the unnamed one.
    t.TimerClear();
    EXPECT_EQ(t.Entries()[1].Total, 0);
    EXPECT_EQ(t.Entries().size(), 3);
    t.TimerReset();
    EXPECT_EQ(t.Entries().size(), 1);

    RecordingMessages messages;
    // The report arrives as a single message with an OK button.
    TimerReport(t, messages);
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_EQ(messages.All()[0].ButtonSet, Messages::Buttons::OK);
    EXPECT_EQ(messages.All()[0].Text, QStringLiteral("0.000    0.000%    \r\n"));
}
