#pragma once

#include "song/Song.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Clock;
class Messages;
class Surface;

namespace Utiles {

// Files larger than this are not read at all; no song comes near it.
constexpr qint64 kMaxTextFileBytes = 8 * 1024 * 1024;

struct TextFile {
    bool Ok = false; // false: a message has been shown and Text is empty
    QString Text;
    TextEncoding Encoding = TextEncoding::Utf8;
};

// Reads a whole file. A file that does not exist is created empty. A folder, a file that
// cannot be read or one larger than kMaxTextFileBytes is reported and reads as nothing.
TextFile ReadTextFile(const QString& path, Messages& messages);
// Writes text and one final CR LF (added only when the text does not end with one),
// atomically: a failed write leaves the old file whole, is reported, and returns false.
bool WriteTextFile(const QString& path, const QString& text, TextEncoding encoding,
                   Messages& messages);

// The bytes WriteTextFile writes for the text.
QByteArray TextFileBytes(const QString& text, TextEncoding encoding);

// Lines end at CR, LF or CR LF; text after the last line end is a line only when not empty.
QStringList SplitLines(const QString& text);
// TABs become blanks up to the next stop; stops every 8 columns.
void ExpandTabs(QString& line);
inline qint16 MinOf(qint16 a, qint16 b) { return a < b ? a : b; }
inline qint16 MaxOf(qint16 a, qint16 b) { return a > b ? a : b; }
// Before the first comma, trimmed; without a comma the whole text, untrimmed.
QString FirstField(const QString& text);
// After the first comma, trimmed; without a comma empty.
QString RestField(const QString& text);
// Returns when the clock has advanced by at least ms, letting events run meanwhile.
void WaitMs(Clock& clock, qint64 ms);
// Returns when the clock reads at least readingMs, letting events run meanwhile; for
// schedules, whose times must not drift by the moments spent between waits.
void WaitUntilMs(Clock& clock, qint64 readingMs);
// The folder's name when the path is a folder, else empty.
QString FolderExists(const QString& path);
qint16 MeasureTextHeight(Surface& surface, const QString& sample, const QString& face,
                         double size);
// A lone LF or CR becomes CR LF; CR LF and LF CR pairs stay.
QString LineEndsToCrLf(const QString& text);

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

} // namespace Utiles
