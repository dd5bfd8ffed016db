/*
 * Implements the notepad's editing commands as changes to a NotepadState, which holds a text box
 * (text, selection start and length) and one saved undo snapshot. Most commands first call
 * RecordUndo, which overwrites that snapshot with the current text and caret, and then change the
 * box. Undo restores the snapshot once and clears its flag. Selection edits go through
 * ClampSelection and ReplaceSelection, so a stale selection is bounded to the text before it is
 * read or replaced. Whole-text conversions hand the text to TextTools, SheetToSong and the
 * line-ending helpers, and take their result as the new box.
 */
#include "convert/NotepadCommands.h"
#include "convert/SheetToSong.h"

#include "base/TextLines.h"
#include "platform/TextFileReport.h"
#include "theory/ChordSymbol.h"
#include "theory/SheetConversion.h"

namespace NotepadCommands {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A selection that a stale caret left past the end of the text never reads beyond it.
void ClampSelection(TextTools::TextBox& b)
{
    // The start is clamped first so that the length bound uses it: with a text of 5 characters,
    // start 7 and length 3 become start 5 and length 0.
    b.SelStart = qBound<qsizetype>(0, b.SelStart, b.Text.size());
    b.SelLength = qBound<qsizetype>(0, b.SelLength, b.Text.size() - b.SelStart);
}

// Replaces the selection and leaves the caret after the new text.
void ReplaceSelection(TextTools::TextBox& b, const QString& replacement)
{
    ClampSelection(b);
    b.Text.replace(b.SelStart, b.SelLength, replacement);
    // Inserting "{soc}\r\n" (7 characters) at start 4 leaves the caret at 11.
    b.SelStart += replacement.size();
    b.SelLength = 0;
}

QString Selected(const TextTools::TextBox& b)
{
    return b.Text.mid(b.SelStart, b.SelLength);
}

// Only '\r' and '\n' are kept, so blanks around a selection are dropped while its line breaks
// survive.
QString LineBreaksOf(QStringView text)
{
    QString breaks;
    for (QChar c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            breaks += c;
    return breaks;
}

// The selection's text inside the braces; line breaks around it stay outside, so that a
// line selected with its break (a triple click) does not take the next line into the
// directive.
QString WrapSelection(const QString& selected, const QString& open)
{
    qsizetype first = 0;
    while (first < selected.size() && selected[first].isSpace())
        ++first;
    qsizetype end = selected.size();
    while (end > first && selected[end - 1].isSpace())
        --end;
    // "\r\nVerse one \r\n" with "{t:" gives "\r\n{t:Verse one}\r\n". A selection of blanks and
    // breaks alone gives "{t:}" followed by its breaks.
    if (first == end) // only blanks and breaks: they all follow the directive
        first = end = 0;
    return LineBreaksOf(QStringView(selected).left(first)) + open + selected.mid(first, end - first) +
           QLatin1Char('}') + LineBreaksOf(QStringView(selected).mid(end));
}

} // namespace

void RecordUndo(NotepadState& s)
{
    s.NoteUndoText = s.Box.Text;
    s.NoteUndoCaret = s.Box.SelStart;
    s.NoteUndoAvailable = true;
}

void Undo(NotepadState& s)
{
    if (!s.NoteUndoAvailable)
        return;
    s.Box.Text = s.NoteUndoText;
    s.Box.SelStart = qBound<qsizetype>(0, s.NoteUndoCaret, s.Box.Text.size());
    s.Box.SelLength = 0;
    s.NoteUndoAvailable = false;
}

void ApplyDirective(NotepadState& s, Directive d)
{
    RecordUndo(s);
    ClampSelection(s.Box);
    const QString selected = Selected(s.Box);
    QString text;
    switch (d) {
    case Directive::Title: text = WrapSelection(selected, QStringLiteral("{t:")); break;
    case Directive::SubTitle: text = WrapSelection(selected, QStringLiteral("{st:")); break;
    case Directive::Comment: text = WrapSelection(selected, QStringLiteral("{c:")); break;
    case Directive::CommentItalic: text = WrapSelection(selected, QStringLiteral("{ci:")); break;
    // These markers ignore the selected text and replace it with the marker on a line of its own.
    case Directive::StartOfTab: text = QStringLiteral("{sot}") + kCrLf; break;
    case Directive::EndOfTab: text = QStringLiteral("{eot}") + kCrLf; break;
    case Directive::StartOfChorus: text = QStringLiteral("{soc}") + kCrLf; break;
    case Directive::EndOfChorus: text = QStringLiteral("{eoc}") + kCrLf; break;
    case Directive::StartOfBridge: text = QStringLiteral("{sob}") + kCrLf; break;
    case Directive::EndOfBridge: text = QStringLiteral("{eob}") + kCrLf; break;
    }
    ReplaceSelection(s.Box, text);
}

QString Cut(NotepadState& s)
{
    RecordUndo(s);
    ClampSelection(s.Box);
    const QString taken = Selected(s.Box);
    ReplaceSelection(s.Box, QString());
    return taken;
}

QString Copy(NotepadState& s)
{
    RecordUndo(s);
    ClampSelection(s.Box);
    return Selected(s.Box);
}

void Paste(NotepadState& s, const QString& clipboardText)
{
    RecordUndo(s);
    ReplaceSelection(s.Box, clipboardText);
}

void Delete(NotepadState& s)
{
    ClampSelection(s.Box);
    TextTools::TextBox& b = s.Box;
    // When the caret is at the end with nothing selected, there is nothing to delete, and the undo
    // snapshot is left as it was.
    if (b.SelStart >= b.Text.size())
        return;
    if (b.SelLength == 0) {
        // With no selection, one character is deleted, or both characters of a "\r\n" pair, so
        // that no lone '\r' is left behind.
        const bool crLf = b.Text[b.SelStart] == QLatin1Char('\r') && b.SelStart + 1 < b.Text.size() &&
                          b.Text[b.SelStart + 1] == QLatin1Char('\n');
        b.SelLength = crLf ? 2 : 1;
    }
    RecordUndo(s);
    ReplaceSelection(b, QString());
}

void SelectAll(NotepadState& s)
{
    s.Box.SelStart = 0;
    s.Box.SelLength = s.Box.Text.size();
}

void LfToCrLf(NotepadState& s)
{
    RecordUndo(s);
    s.Box.Text = LineEndsToCrLf(s.Box.Text);
    ClampSelection(s.Box);
}

void DoToC(NotepadState& s, Messages& messages)
{
    RecordUndo(s);
    TextToLetters(s.Box.Text, messages);
    // The conversion may change the text's length, so the old selection is bounded again.
    ClampSelection(s.Box);
}

void ConvertChordLines(NotepadState& s)
{
    RecordUndo(s);
    s.Box = TextTools::ConvertChordLines(s.Box);
}

void ConvertWholeSheet(NotepadState& s)
{
    RecordUndo(s);
    // The whole text is replaced, so the caret goes to the start. The song's "\n" line ends become
    // "\r\n" for the text box.
    s.Box = TextTools::TextBox{LineEndsToCrLf(SheetToSong::Convert(s.Box.Text).SongText), 0, 0};
}

void Filter(NotepadState& s, Messages& messages)
{
    RecordUndo(s);
    s.Box = TextTools::FilterChars(s.Box, messages);
}

void IndentLeft(NotepadState& s)
{
    RecordUndo(s);
    s.Box = TextTools::IndentLeft(s.Box);
}

void IndentRight(NotepadState& s)
{
    RecordUndo(s);
    s.Box = TextTools::IndentRight(s.Box);
}

} // namespace NotepadCommands
