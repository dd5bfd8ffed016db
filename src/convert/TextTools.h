#pragma once

#include <QString>

class Messages;

// The notepad's tools for turning plain chord sheets into the song notation. Each works on
// the selected part of a text and gives back the whole text with the selection replaced
// and the new selection; the window records its undo state before calling them.
namespace TextTools {

struct TextBox {
    QString Text;
    qsizetype SelStart = 0; // 0-based
    qsizetype SelLength = 0;

    bool operator==(const TextBox&) const = default;
};

// Pairs of chord line and lyric line become single lines with bracketed chords; the caret
// ends after the result.
TextBox ConvertChordLines(const TextBox& box);
// Every character of chars, and every tab, becomes eight blanks; the result is selected.
TextBox FilterChars(const TextBox& box, const QString& chars);
// The same, asking the user for the characters.
TextBox FilterChars(const TextBox& box, Messages& messages);
// The block moves left by its common indent (at most five columns, at least one); the
// result is selected.
TextBox IndentLeft(const TextBox& box);
// The block moves right by five columns; the result is selected.
TextBox IndentRight(const TextBox& box);

// The same tools on the selected text alone; the results end every line with CR LF.
QString ConvertChordLinesText(const QString& selected);
QString FilterCharsText(const QString& selected, const QString& chars);
QString IndentLeftText(const QString& selected);
QString IndentRightText(const QString& selected);

} // namespace TextTools
