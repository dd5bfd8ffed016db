/*
 * Text operations behind the notepad's chord-sheet tools, as plain string functions (the ones
 * ending in Text) and TextBox wrappers that apply them to a selection. Each wrapper clamps the
 * selection to the text, takes the selected substring, transforms it, and splices the result back
 * with ReplaceSelection. ReplaceSelection either selects the new text or puts the caret after it.
 * The line-based functions expand tabs to eight blanks, split the text with SplitLines and rebuild
 * it with CR LF after every line, so a result that is not empty ends in CR LF.
 */
#include "convert/TextTools.h"

#include "platform/Messages.h"
#include "base/TextLines.h"
#include "platform/TextFileReport.h"
#include "theory/ChordSymbol.h"
#include "theory/SheetConversion.h"

#include <QStringList>

namespace TextTools {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kBlank = QLatin1Char(' ');
const QString kEightBlanks(8, QLatin1Char(' '));
// Columns that IndentRight adds, and the most that IndentLeft removes in one call.
constexpr qsizetype kIndentStep = 5;

// Here a tab is always eight blanks, not blanks up to the next stop.
QString TabsToEightBlanks(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\t'), kEightBlanks);
    return out;
}

// An empty line counts as blank, as does a line of spaces only; the only caller has already
// expanded tabs.
bool IsBlankLine(const QString& line)
{
    for (QChar c : line) {
        if (c != kBlank)
            return false;
    }
    return true;
}

qsizetype LeadingBlanks(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && line[n] == kBlank)
        ++n;
    return n;
}

// The selection cut to the text, so that a stale selection never reads past its end.
TextBox Clamped(const TextBox& box)
{
    TextBox out = box;
    // The start is bounded first, so the length bound can use what is left after it; for example,
    // a text of 10 characters with start 12 and length 5 gives start 10 and length 0.
    out.SelStart = qBound<qsizetype>(0, box.SelStart, box.Text.size());
    out.SelLength = qBound<qsizetype>(0, box.SelLength, box.Text.size() - out.SelStart);
    return out;
}

QString SelectedText(const TextBox& box)
{
    return box.Text.mid(box.SelStart, box.SelLength);
}

TextBox ReplaceSelection(const TextBox& box, const QString& replacement, bool selectResult)
{
    TextBox out = box;
    out.Text.replace(box.SelStart, box.SelLength, replacement);
    // With the result selected, the start stays where it was; otherwise nothing is selected and
    // the caret lands just after the inserted text.
    out.SelLength = selectResult ? replacement.size() : 0;
    if (!selectResult)
        out.SelStart = box.SelStart + replacement.size();
    return out;
}

} // namespace

QString ConvertChordLinesText(const QString& selected)
{
    const QString expanded = TabsToEightBlanks(selected);
    if (expanded.isEmpty())
        return QString();
    const QStringList lines = SplitLines(expanded);
    const qsizetype n = lines.size();
    QString out;
    out.reserve(expanded.size() + expanded.size() / 4);
    qsizetype i = 0;
    // Lines are used in pairs. Blank lines before a pair are copied as bare CR LF, then a line is
    // taken as chords and merged with the line under it. For example, chords, lyric, blank,
    // chords, lyric gives two merged lines with an empty line between them.
    while (i < n) {
        while (i < n - 1 && IsBlankLine(lines[i])) {
            out += kCrLf;
            ++i;
        }
        if (i < n - 1) {
            out += MergeChordLine(lines[i], lines[i + 1]) + kCrLf;
            i += 2;
        } else {
            out += lines[i] + kCrLf;
            ++i;
        }
    }
    return out;
}

QString FilterCharsText(const QString& selected, const QString& chars)
{
    // Tab is always in the set, so tabs become eight blanks even when chars is empty; each match
    // becomes eight blanks, whatever its width.
    const QString set = chars + QLatin1Char('\t');
    QString out;
    out.reserve(selected.size());
    for (QChar c : selected) {
        if (set.contains(c))
            out += kEightBlanks;
        else
            out += c;
    }
    return out;
}

QString IndentLeftText(const QString& selected)
{
    const QString expanded = TabsToEightBlanks(selected);
    if (expanded.isEmpty())
        return QString();
    const QStringList lines = SplitLines(expanded);
    // The shift is the smallest leading indent over all lines, capped at five. For example,
    // indents 8, 3 and 6 give a shift of 3. An empty line has indent 0, so it also pulls the shift
    // down.
    qsizetype shift = kIndentStep;
    for (const QString& line : lines)
        shift = qMin(shift, LeadingBlanks(line));
    // When some line has no indent, the block still moves by one, and every line that starts with
    // a blank loses one.
    if (shift == 0)
        shift = 1;
    QString out;
    out.reserve(expanded.size() + lines.size());
    for (const QString& line : lines) {
        // Only blanks go: a line that starts with text keeps it.
        out += line.mid(qMin(shift, LeadingBlanks(line))) + kCrLf;
    }
    return out;
}

QString IndentRightText(const QString& selected)
{
    const QString expanded = TabsToEightBlanks(selected);
    if (expanded.isEmpty())
        return QString();
    const QString indent(kIndentStep, kBlank);
    QString out;
    out.reserve(expanded.size() + expanded.size() / 4);
    for (const QString& line : SplitLines(expanded))
        out += indent + line + kCrLf;
    return out;
}

TextBox ConvertChordLines(const TextBox& box)
{
    const TextBox in = Clamped(box);
    if (in.SelLength == 0)
        return in;
    return ReplaceSelection(in, ConvertChordLinesText(SelectedText(in)), false);
}

TextBox FilterChars(const TextBox& box, const QString& chars)
{
    // There is no empty-selection check here; an empty selection gives an empty replacement, so
    // only the clamp takes effect.
    const TextBox in = Clamped(box);
    return ReplaceSelection(in, FilterCharsText(SelectedText(in), chars), true);
}

TextBox FilterChars(const TextBox& box, Messages& messages)
{
    const std::optional<QString> answer =
        messages.Input(QStringLiteral("Input Chars to Filter"), QStringLiteral("Filter"));
    // A cancelled or empty answer filters tabs only.
    return FilterChars(box, answer.value_or(QString()));
}

TextBox IndentLeft(const TextBox& box)
{
    const TextBox in = Clamped(box);
    if (in.SelLength == 0)
        return in;
    return ReplaceSelection(in, IndentLeftText(SelectedText(in)), true);
}

TextBox IndentRight(const TextBox& box)
{
    const TextBox in = Clamped(box);
    if (in.SelLength == 0)
        return in;
    return ReplaceSelection(in, IndentRightText(SelectedText(in)), true);
}

} // namespace TextTools
