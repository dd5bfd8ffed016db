/*
 * Splits text into lines at CR, LF or CR LF, and offers small helpers over song text: tab
 * expansion to 8-column stops, trimming of spaces only, comma fields, line ends made CR LF, and
 * monospaced column counts. LineSpanCursor walks the text by offsets, LineSpans collects its
 * spans, and SplitLines copies each span out. The column functions step through code points with
 * CodePointAt, so a surrogate pair is measured once.
 */
#include "base/TextLines.h"

#include <QFileInfo>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

// Scans from start_ to the first CR or LF; a CR directly followed by LF is one line end of two
// units. For "a\r\nb" the first span is {0,1,2} and start_ becomes 3, then {3,1,0}. The cursor
// holds a reference, so the text must outlive it.
bool LineSpanCursor::Next(LineSpan& span)
{
    const qsizetype n = text_.size();
    // An empty text gives no line at all, and a text ending in a line end stops here instead of
    // giving an empty last line.
    if (start_ >= n)
        return false;
    for (qsizetype i = start_; i < n; ++i) {
        const QChar c = text_[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        const bool pair = c == QLatin1Char('\r') && i + 1 < n && text_[i + 1] == QLatin1Char('\n');
        span = {start_, i - start_, pair ? 2 : 1};
        start_ = i + span.EndLength;
        return true;
    }
    span = {start_, n - start_, 0};
    start_ = n;
    return true;
}

QList<LineSpan> LineSpans(const QString& text)
{
    QList<LineSpan> spans;
    // The LF count plus one is only a guess: lone CRs make more lines than that, and CR LF pairs
    // add none.
    spans.reserve(text.count(QLatin1Char('\n')) + 1);
    LineSpanCursor lines(text);
    for (LineSpan span; lines.Next(span);)
        spans.append(span);
    return spans;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    for (const LineSpan& s : LineSpans(text))
        lines.append(text.mid(s.Start, s.Length));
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
            // Blanks up to the next stop: at column 3 a TAB adds 5 blanks to reach 8, and at
            // column 8 it adds a full 8.
            const qsizetype blanks = 8 - column % 8;
            out.append(QString(blanks, QLatin1Char(' ')));
            column += blanks;
        } else {
            out.append(c);
            // Only the high half of a surrogate pair adds a column, so the pair counts as one.
            if (!c.isLowSurrogate())
                ++column;
        }
    }
    line = out;
}

QString TrimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    // When nothing is trimmed, the same string is returned rather than a copy of it.
    return b == 0 && e == s.size() ? s : s.mid(b, e - b);
}

QString TrimBlanksRight(const QString& s)
{
    qsizetype last = s.size();
    while (last > 0 && s[last - 1] == QLatin1Char(' '))
        --last;
    return s.left(last);
}

QString FirstField(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? text : TrimBlanks(text.left(comma));
}

QString RestField(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : TrimBlanks(text.mid(comma + 1));
}

QString FolderExists(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (!info.isDir())
        return QString();
    const QString name = info.fileName();
    // The root of a file system has no name, so its absolute path is returned instead.
    return name.isEmpty() ? info.absoluteFilePath() : name;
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
        // Both CR LF and LF CR are one line end and are kept as found. For example "a\nb" becomes
        // "a\r\nb", while "a\n\rb" stays.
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

std::pair<char32_t, qsizetype> CodePointAt(const QString& text, qsizetype i)
{
    // A high surrogate with no low one after it is returned alone, as its own unit value.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[i], text[i + 1]), 2};
    return {text[i].unicode(), 1};
}

int DisplayWidth(char32_t c)
{
    if (c < 0x300) // no marks and nothing wide before the combining diacritics
        return 1;
    const auto category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
        return 0;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                      (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

qsizetype DisplayColumns(const QString& text)
{
    qsizetype columns = 0;
    for (qsizetype i = 0; i < text.size();) {
        // Stepping by the units taken, so a surrogate pair is measured once and a combining mark
        // adds nothing.
        const auto [c, units] = CodePointAt(text, i);
        columns += DisplayWidth(c);
        i += units;
    }
    return columns;
}
