/*
 * Keeps named millisecond totals from a Clock, with entry 0 as the whole against which ReportText
 * gives each entry's share.
 */
#include "platform/TimerCounters.h"

#include "platform/Clock.h"
#include "platform/Messages.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

void TimerCounters::TimerReset()
{
    // Always leaves one unnamed entry at index 0, so added timers start at index 1.
    entries_.clear();
    entries_.append(Entry{});
}

void TimerCounters::TimerAdd(const QString& name)
{
    entries_.append(Entry{name, 0, 0});
}

void TimerCounters::TimerClear()
{
    for (Entry& e : entries_)
        e.Total = 0;
}

void TimerCounters::TimerStart(int k, Clock& clock)
{
    if (k >= 0 && k < entries_.size())
        entries_[k].Start = qint32(clock.NowMs());
}

void TimerCounters::TimerStop(int k, Clock& clock)
{
    // Adds the milliseconds since TimerStart; indexes out of range are ignored.
    if (k >= 0 && k < entries_.size())
        entries_[k].Total += qint32(clock.NowMs()) - entries_[k].Start;
}

QString TimerCounters::ReportText() const
{
    QString text;
    const double whole = entries_.isEmpty() ? 0 : entries_[0].Total;
    for (const Entry& e : entries_) {
        // A whole-paint total of 0 gives shares of 0 rather than a division by zero.
        const double share = whole == 0 ? 0.0 : e.Total / whole;
        // Seconds and percent of entry 0, three decimals each: a total of 1500 against 6000 gives
        // 1.500 and 25.000%.
        text += QString::number(e.Total / 1000.0, 'f', 3) + QStringLiteral("    ");
        text += QString::number(share * 100.0, 'f', 3) + QStringLiteral("%    ");
        text += e.Name + kCrLf;
    }
    return text;
}

void TimerReport(const TimerCounters& counters, Messages& messages)
{
    messages.Show(counters.ReportText());
}
