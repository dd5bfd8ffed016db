#pragma once

#include <QString>
#include <QStringList>
#include <utility>

// Lines end at CR, LF or CR LF; text after the last line end is a line only when not empty.
QStringList SplitLines(const QString& text);
// Where each of those lines stands, and how long the line end after it is (0 for a last line
// without one).
struct LineSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;
    qsizetype EndLength = 0;
};
QList<LineSpan> LineSpans(const QString& text);
// The same lines one at a time, from the start: nothing is held for a long text.
class LineSpanCursor {
public:
    explicit LineSpanCursor(const QString& text) : text_(text) {}
    // The next line; false after the last.
    bool Next(LineSpan& span);

private:
    const QString& text_;
    qsizetype start_ = 0;
};
// TABs become blanks up to the next stop; stops every 8 columns.
void ExpandTabs(QString& line);
// Blanks are spaces only, as everywhere in the song text.
QString TrimBlanks(const QString& s);
QString TrimBlanksRight(const QString& s);
// Before the first comma, trimmed; without a comma the whole text, untrimmed.
QString FirstField(const QString& text);
// After the first comma, trimmed; without a comma empty.
QString RestField(const QString& text);
// The folder's name when the path is a folder, else empty.
QString FolderExists(const QString& path);
// A lone LF or CR becomes CR LF; CR LF and LF CR pairs stay.
QString LineEndsToCrLf(const QString& text);

// The character at i and the UTF-16 units it takes (two for a surrogate pair).
std::pair<char32_t, qsizetype> CodePointAt(const QString& text, qsizetype i);
// Columns a character takes in monospaced text: two for East Asian wide characters, none for
// combining marks.
int DisplayWidth(char32_t c);
// The columns of a whole text.
qsizetype DisplayColumns(const QString& text);
