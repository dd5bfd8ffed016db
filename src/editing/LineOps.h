#pragma once

#include "song/Song.h"

#include <QString>

// The line editing of a song window, over the model alone: the window maps keys and menu
// commands onto these and repaints. Line numbers count from 1; a caret is the number of
// characters before it.
namespace LineOps {

// Lines whose text the keys may change: lyric, comment, start and end of block.
bool IsTextLine(const SongLine& line);
// Lines whose box the user can type in: lyric, comment and start of block (its name).
bool IsEditableKind(int lineType);

// The empty line clipboard: no type, no text, no marks.
SongLine EmptyLineClipboard();

void InsertLine(Song& song, int n, const SongLine& line);
void DeleteLine(Song& song, int n);
// The text and marks before caret c go to first, the rest to second (counted from 0 there).
void SplitLine(Song& song, const SongLine& line, SongLine& first, SongLine& second, int c);
// Inserts one line into the other at the 1-based character position p.
void MergeLines(SongLine& target, const SongLine& inserted, int p);
SongLine CopyToLineClipboard(const SongLine& line, int s, int len);
void PasteLineClipboard(SongLine& line, const SongLine& clipboard, int c);

// Replaces `removed` characters at `start` by `inserted`. Marks after the replaced text
// move by the change in length; marks on removed characters stand over the character that
// follows the replacement. No position falls below 0.
void ReplaceText(SongLine& line, int start, int removed, const QString& inserted);

// Whether joining `moved` onto the end of `target` keeps everything the user sees: a line
// that cannot keep lyric text or chords never receives them.
bool CanJoin(const SongLine& target, const SongLine& moved);

// Where the caret goes after a key.
struct EditResult {
    enum Kind {
        Nothing, // the key did not apply
        InLine,  // the line's text changed in place; repaint later
        Joined,  // two lines became one; repaint now
        Split    // one line became two; repaint now
    };
    Kind What = Nothing;
    int Line = 0;
    int Caret = 0;
};

// Typed text replaces the selection (empty when none) of line n.
EditResult TypeText(Song& song, int n, int selStart, int selLen, const QString& text);
// Backspace at caret c of line n, or over the selection when selLen > 0.
EditResult BackSpace(Song& song, int n, int c, int selStart = 0, int selLen = 0);
// Removes the character at caret c of line n, or joins the next line at the end.
EditResult Delete(Song& song, int n, int c);
// Enter at caret c of line n.
EditResult InsertCR(Song& song, int n, int c);

} // namespace LineOps
