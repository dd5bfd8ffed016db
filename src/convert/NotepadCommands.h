#pragma once

#include "convert/TextTools.h"

#include <QString>

class Messages;

// The notepad's commands over its text box, as pure state changes so that they can be
// tested without a window. The window copies the widget's text and selection into a
// NotepadState, runs a command and copies the result back.
namespace NotepadCommands {

struct NotepadState {
    TextTools::TextBox Box;
    QString NoteUndoText;
    qsizetype NoteUndoCaret = 0;
    bool NoteUndoAvailable = false;
};

enum class Directive {
    Title,
    SubTitle,
    Comment,
    CommentItalic,
    StartOfTab,
    EndOfTab,
    StartOfChorus,
    EndOfChorus,
    StartOfBridge,
    EndOfBridge
};

// One level of undo: the whole text and the caret before the last recorded command.
void RecordUndo(NotepadState& s);
void Undo(NotepadState& s);

void ApplyDirective(NotepadState& s, Directive d);

// Clipboard commands take and give the clipboard's text; the window talks to the system
// clipboard.
QString Cut(NotepadState& s);
QString Copy(NotepadState& s);
void Paste(NotepadState& s, const QString& clipboardText);
void Delete(NotepadState& s);
void SelectAll(NotepadState& s);

void LfToCrLf(NotepadState& s);
void DoToC(NotepadState& s, Messages& messages);
void ConvertChordLines(NotepadState& s);
// The whole text, read as a chords-over-lyrics sheet, becomes song text.
void ConvertWholeSheet(NotepadState& s);
void Filter(NotepadState& s, Messages& messages);
void IndentLeft(NotepadState& s);
void IndentRight(NotepadState& s);

} // namespace NotepadCommands
