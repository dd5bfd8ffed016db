#pragma once

#include <QList>
#include <QString>

class Clock;
class Messages;

// Named millisecond counters; entry 0 has no name and measures a whole page paint.
class TimerCounters {
public:
    struct Entry {
        QString Name;
        qint32 Start = 0;
        qint32 Total = 0;
    };

    TimerCounters() { TimerReset(); }
    void TimerReset();
    void TimerAdd(const QString& name);
    void TimerClear();
    void TimerStart(int k, Clock& clock);
    void TimerStop(int k, Clock& clock);
    // The text of the report, one line per entry.
    QString ReportText() const;
    const QList<Entry>& Entries() const { return entries_; }

private:
    QList<Entry> entries_;
};

void TimerReport(const TimerCounters& counters, Messages& messages);
