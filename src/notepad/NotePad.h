#pragma once

#include "notepad/TextTools.h"

#include <QString>

class Messages;

// The notepad's commands over its text box, as pure state changes so that they can be
// tested without a window. The window copies the widget's text and selection into a
// NotePadState, runs a command and copies the result back.
namespace NotePad {

struct NotePadState {
    TextTools::TextBox Box;
    QString NoteUndoText;
    qsizetype NoteUndoCaret = 0;
    bool NoteUndoAvailable = false;
};

enum class Directive { Title, SubTitle, Comment, CommentItalic, StartOfTab, EndOfTab,
                       StartOfChorus, EndOfChorus, StartOfBridge, EndOfBridge };

// One level of undo: the whole text and the caret before the last recorded command.
void RecordUndo(NotePadState& s);
void Undo(NotePadState& s);

void ApplyDirective(NotePadState& s, Directive d);

// Clipboard commands take and give the clipboard's text; the window talks to the system
// clipboard.
QString Cut(NotePadState& s);
QString Copy(NotePadState& s);
void Paste(NotePadState& s, const QString& clipboardText);
void Delete(NotePadState& s);
void SelectAll(NotePadState& s);

void LfToCrLf(NotePadState& s);
void DoToC(NotePadState& s, Messages& messages);
void ConvertChordLines(NotePadState& s);
void Filter(NotePadState& s, Messages& messages);
void IndentLeft(NotePadState& s);
void IndentRight(NotePadState& s);

} // namespace NotePad
