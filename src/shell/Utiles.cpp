/*
 * Shell helpers: reading and writing text files with their encoding, splitting and normalising
 * lines, parsing comma fields, waiting on a Clock, measuring text on a Surface, and timing
 * counters. ReadTextFile and WriteTextFile report failures through Messages and signal them in
 * their results. Every written file goes through QSaveFile and ends in CR LF. TimerCounters keeps
 * entry 0 as the total that the other entries are shown as shares of.
 */
#include "shell/Utiles.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Surface.h"
#include "shell/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Utiles {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

TextFile ReadTextFile(const QString& path, Messages& messages)
{
    TextFile result;
    const QFileInfo info(path);
    // A folder, an oversized file or a failed open shows a message and returns the result without
    // setting Ok.
    if (info.isDir()) {
        messages.Show(QStringLiteral("%1 is a folder, not a file.").arg(path), Messages::Buttons::OK,
                      Messages::Icon::Exclamation);
        return result;
    }
    if (!info.exists()) {
        // A missing file reads as empty and is left behind, empty, for the next save.
        QFile created(path);
        // A failure to create the file is not reported; the read still succeeds with empty text.
        if (created.open(QIODevice::WriteOnly))
            created.close();
        result.Ok = true;
        return result;
    }
    if (info.size() > kMaxTextFileBytes) {
        messages.Show(QStringLiteral("The file is too large to open."));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        messages.Show(QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()),
                      Messages::Buttons::OK, Messages::Icon::Exclamation);
        return result;
    }
    // The size is checked before reading and again on the bytes read, one byte over the limit, so
    // a file that grew after the first check is still refused.
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (bytes.size() > kMaxTextFileBytes) {
        messages.Show(QStringLiteral("The file is too large to open."));
        return result;
    }
    // DecodeText also reports the encoding it found, which is kept with the text for a later save
    // to pass back.
    DecodedText decoded = DecodeText(bytes);
    result.Ok = true;
    result.Text = std::move(decoded.Text);
    result.Encoding = decoded.Encoding;
    return result;
}

QByteArray TextFileBytes(const QString& text, TextEncoding encoding)
{
    // Only text that already ends in CR LF is encoded as is; anything else, including an empty
    // text or one ending in a bare LF, gets CR LF appended.
    if (text.endsWith(kCrLf))
        return EncodeText(text, encoding);
    return EncodeText(text + kCrLf, encoding);
}

bool WriteTextFile(const QString& path, const QString& text, TextEncoding encoding,
                   Messages& messages)
{
    // QSaveFile writes to a temporary file that commit puts in place. A short write or a failed
    // commit fails the whole save, and cancelWriting discards the temporary file so the old file
    // stays.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = TextFileBytes(text, encoding);
        ok = file.write(bytes) == bytes.size();
        ok = ok && file.commit();
    }
    if (!ok) {
        messages.Show(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()),
                      Messages::Buttons::OK, Messages::Icon::Exclamation);
        file.cancelWriting();
    }
    return ok;
}

// CR, LF and CR LF each end a line, and a terminator at the very end adds no empty last line. So
// "a\r\n" gives ["a"], "a\n\nb" gives ["a", "", "b"], and an empty text gives no lines.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

void ExpandTabs(QString& line)
{
    if (!line.contains(QLatin1Char('\t')))
        return;
    QString out;
    out.reserve(line.size() + 16);
    qsizetype column = 0; // in characters: a surrogate pair is one column
    for (QChar c : line) {
        if (c == QLatin1Char('\t')) {
            // Tab stops fall every 8 columns: in "ab\tc" the tab becomes 6 blanks, putting c at
            // column 8.
            const qsizetype blanks = 8 - column % 8;
            out.append(QString(blanks, QLatin1Char(' ')));
            column += blanks;
        } else {
            out.append(c);
            if (!c.isLowSurrogate())
                ++column;
        }
    }
    line = out;
}

namespace {

// Fields are trimmed of blanks (spaces) only, as every other part of the song text.
QString TrimSpaces(const QString& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s[first] == QLatin1Char(' '))
        ++first;
    while (last > first && s[last - 1] == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}

} // namespace

QString FirstField(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Without a comma the whole text comes back untrimmed; with one, the part before the comma is
    // trimmed of spaces. "C, 3 2 0" gives "C" here and "3 2 0" from RestField.
    return comma < 0 ? text : TrimSpaces(text.left(comma));
}

QString RestField(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // No comma means there is no rest, and the result is an empty string.
    return comma < 0 ? QString() : TrimSpaces(text.mid(comma + 1));
}

void WaitMs(Clock& clock, qint64 ms)
{
    WaitUntilMs(clock, clock.NowMs() + ms);
}

void WaitUntilMs(Clock& clock, qint64 readingMs)
{
    // RunEventsUntil is called again until the clock reaches the target, so the wait does not end
    // early if that call returns sooner.
    while (clock.NowMs() < readingMs)
        clock.RunEventsUntil(readingMs);
}

QString FolderExists(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (!info.isDir())
        return QString();
    const QString name = info.fileName();
    // A path whose file name is empty, such as a root folder, is shown as its whole absolute path.
    return name.isEmpty() ? info.absoluteFilePath() : name;
}

qint16 MeasureTextHeight(Surface& surface, const QString& sample, const QString& face,
                         double size)
{
    const QString oldFace = surface.FontName();
    const double oldSize = surface.FontSize();
    // The surface's font is changed only for this measurement and restored afterwards.
    surface.SetFontName(face);
    surface.SetFontSize(size);
    const double height = surface.TextHeight(sample);
    surface.SetFontName(oldFace);
    surface.SetFontSize(oldSize);
    // The height is rounded and clamped to the qint16 range before the cast.
    return qint16(qBound(-32768.0, double(qRound(height)), 32767.0));
}

QString LineEndsToCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool cr = c == QLatin1Char('\r'), lf = c == QLatin1Char('\n');
        if (!cr && !lf) {
            out.append(c);
            continue;
        }
        const QChar partner = cr ? QLatin1Char('\n') : QLatin1Char('\r');
        // A CR LF or LF CR pair is copied as it stands; a lone CR or LF becomes CR LF.
        if (i + 1 < n && text[i + 1] == partner) {
            out.append(c);
            out.append(partner);
            ++i;
        } else {
            out.append(kCrLf);
        }
    }
    return out;
}

void TimerCounters::TimerReset()
{
    entries_.clear();
    // After a reset, entry 0 is the only entry. It holds the whole total that ReportText divides
    // by, and TimerAdd appends named entries after it.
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
        // Each row gives the total in seconds to three places, its share of entry 0 in percent,
        // and the name, ending in CR LF. Entry 0 itself shows 100% whenever its total is not 0.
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

} // namespace Utiles
