/*
 * Carries out the key and clipboard edits of a song window on its line list, keeping each chord
 * mark over the character it stood on as text is typed, removed, split, joined or pasted.
 * TypeText, BackSpace, Delete and InsertCR build on ReplaceText, MergeLines, SplitLine, InsertLine
 * and DeleteLine, and return where the caret goes. Mark positions are 0-based offsets; line
 * numbers and MergeLines' p count from 1.
 */
#include "editing/LineOps.h"

#include "base/Numbers.h"

#include <algorithm>

namespace LineOps {

namespace {

// Negative offsets become 0 before ClampToInt16, so a shift never puts a mark before the line's
// start.
qint16 ToPosition(qint64 value)
{
    return ClampToInt16(value < 0 ? 0 : value);
}

bool IsLyric(const SongLine& line)
{
    return line.LineType == LtLyric;
}

bool IsEmptyLine(const SongLine& line)
{
    return line.Text.isEmpty() && line.Chords.isEmpty();
}

} // namespace

bool IsTextLine(const SongLine& line)
{
    return line.LineType < 10;
}

// Relies on lyric, comment and start of block being numbered in one run from LtLyric to
// LtStartBlock.
bool IsEditableKind(int lineType)
{
    return lineType >= LtLyric && lineType <= LtStartBlock;
}

SongLine EmptyLineClipboard()
{
    SongLine line;
    line.LineType = 0;
    return line;
}

// n counts from 1 and is clamped: 1 or less inserts first, anything past the end appends.
void InsertLine(Song& song, int n, const SongLine& line)
{
    song.Modified = true;
    song.Lines.insert(std::clamp(n - 1, 0, int(song.Lines.size())), line);
}

void DeleteLine(Song& song, int n)
{
    song.Modified = true;
    if (n >= 1 && n <= song.Lines.size())
        song.Lines.removeAt(n - 1);
}

// Marks before c keep their positions and the rest move back by c: with c = 6 on "Hello world", a
// mark at 6 goes to 0 of second. Line types stay as the caller set them.
void SplitLine(Song& song, const SongLine& line, SongLine& first, SongLine& second, int c)
{
    song.Modified = true;
    first.Text = line.Text.left(c);
    second.Text = line.Text.mid(c);
    first.Chords.clear();
    second.Chords.clear();
    for (const ChordMark& mark : line.Chords) {
        if (mark.Position < c) {
            first.Chords.append(mark);
        } else {
            ChordMark moved = mark;
            moved.Position = ToPosition(mark.Position - c);
            second.Chords.append(moved);
        }
    }
}

// Target marks below p stay, the inserted line's marks move right by p - 1, and target marks from
// p on move by the inserted length. BackSpace and Delete pass the target's length plus 1, which
// appends.
void MergeLines(SongLine& target, const SongLine& inserted, int p)
{
    const int at = std::clamp(p - 1, 0, int(target.Text.size()));
    const qsizetype shift = inserted.Text.size();
    QList<ChordMark> marks;
    marks.reserve(target.Chords.size() + inserted.Chords.size());
    for (const ChordMark& mark : target.Chords)
        if (mark.Position < p)
            marks.append(mark);
    for (ChordMark mark : inserted.Chords) {
        mark.Position = ToPosition(qint64(mark.Position) + p - 1);
        marks.append(mark);
    }
    for (ChordMark mark : target.Chords) {
        if (mark.Position >= p) {
            mark.Position = ToPosition(mark.Position + shift);
            marks.append(mark);
        }
    }
    target.Text = target.Text.left(at) + inserted.Text + target.Text.mid(at);
    target.Chords = marks;
}

// Only a lyric line is cut; any other line goes to the clipboard whole. Marks in [s, s + len) are
// kept, rebased to s; the loop stops at the first mark past the range, taking marks to be in
// position order.
SongLine CopyToLineClipboard(const SongLine& line, int s, int len)
{
    if (!IsLyric(line))
        return line;
    SongLine clip;
    clip.LineType = LtLyric;
    clip.Text = line.Text.mid(s, len);
    for (const ChordMark& mark : line.Chords) {
        if (mark.Position >= s + len)
            break;
        if (mark.Position >= s)
            clip.Chords.append({mark.Chord, ToPosition(mark.Position - s)});
    }
    return clip;
}

// The line's marks from c on move right by the pasted length and the clipboard's marks by c:
// pasting "xy" with a mark at 0 into "ab" at 1, which has a mark at 1, gives "axyb" with marks at
// 1 and 3.
void PasteLineClipboard(SongLine& line, const SongLine& clipboard, int c)
{
    const qsizetype length = clipboard.Text.size();
    c = std::clamp(c, 0, int(line.Text.size()));
    line.Text = line.Text.left(c) + clipboard.Text + line.Text.mid(c);
    for (ChordMark& mark : line.Chords)
        if (mark.Position >= c)
            mark.Position = ToPosition(mark.Position + length);
    for (const ChordMark& mark : clipboard.Chords)
        line.Chords.append({mark.Chord, ToPosition(qint64(mark.Position) + c)});
    // Equal positions keep their order.
    std::stable_sort(line.Chords.begin(), line.Chords.end(),
                     [](const ChordMark& a, const ChordMark& b) { return a.Position < b.Position; });
}

// Replacing 3 characters at 1 of "hello" by "X" gives "hXo" with delta -2: a mark at 4 moves to 2,
// and a mark at 2, on a removed character, also goes to 2, over the "o".
void ReplaceText(SongLine& line, int start, int removed, const QString& inserted)
{
    start = std::clamp(start, 0, int(line.Text.size()));
    removed = std::clamp(removed, 0, int(line.Text.size()) - start);
    const qint64 end = qint64(start) + removed;
    const qint64 delta = inserted.size() - removed;
    for (ChordMark& mark : line.Chords) {
        if (mark.Position >= end)
            mark.Position = ToPosition(mark.Position + delta);
        else if (mark.Position >= start)
            mark.Position = ToPosition(start + inserted.size());
    }
    line.Text.replace(start, removed, inserted);
}

// A lyric target takes any line, and any target takes a line with no text and no marks.
bool CanJoin(const SongLine& target, const SongLine& moved)
{
    if (IsEmptyLine(moved) || IsLyric(target))
        return true;
    // A comment or block name keeps text but no chords; it does not take lyrics.
    const bool keepsText = target.LineType == LtComment || target.LineType == LtStartBlock;
    return keepsText && !IsLyric(moved) && moved.Chords.isEmpty();
}

// Non-editable lines give Nothing without setting Modified; the caret lands after the typed text,
// capped at the line's length.
EditResult TypeText(Song& song, int n, int selStart, int selLen, const QString& text)
{
    SongLine& line = song.LineAt(n);
    if (!IsEditableKind(line.LineType))
        return {};
    song.Modified = true;
    ReplaceText(line, selStart, selLen, text);
    return {EditResult::InLine, n, int(std::min<qsizetype>(selStart + text.size(), line.Text.size()))};
}

// Tries in order: remove the selection, remove the character before the caret, then join onto the
// previous line at its length m, where the caret lands.
EditResult BackSpace(Song& song, int n, int c, int selStart, int selLen)
{
    song.Modified = true;
    SongLine& line = song.LineAt(n);
    if (!IsTextLine(line))
        return {};
    if (!IsEditableKind(line.LineType))
        return {}; // "End of Block" is a caption, not text
    if (selLen > 0) {
        ReplaceText(line, selStart, selLen, QString());
        return {EditResult::InLine, n, selStart};
    }
    c = std::clamp(c, 0, int(line.Text.size()));
    if (c > 0) {
        ReplaceText(line, c - 1, 1, QString());
        return {EditResult::InLine, n, c - 1};
    }
    if (n <= 1)
        return {};
    SongLine& previous = song.LineAt(n - 1);
    if (!CanJoin(previous, line))
        return {};
    const int m = int(previous.Text.size());
    MergeLines(previous, line, m + 1);
    DeleteLine(song, n);
    return {EditResult::Joined, n - 1, m};
}

// Inside the text the character at c goes and later marks move back by one. At the end, a
// following lyric line is appended only when CanJoin allows; on the last line nothing happens.
EditResult Delete(Song& song, int n, int c)
{
    SongLine& line = song.LineAt(n);
    if (!IsTextLine(line))
        return {};
    song.Modified = true;
    const int len = int(line.Text.size());
    if (c < len) {
        if (!IsEditableKind(line.LineType))
            return {};
        for (int j = 0; j < line.Chords.size();) {
            ChordMark& mark = line.Chords[j];
            if (c < mark.Position) {
                --mark.Position;
                ++j;
            } else if (mark.Position == c) {
                line.Chords.removeAt(j); // the mark on the removed character goes with it
            } else {
                ++j;
            }
        }
        line.Text.remove(std::max(c, 0), 1);
        return {EditResult::InLine, n, c};
    }
    if (n >= song.Lines.size())
        return {};
    const SongLine& next = song.LineAt(n + 1);
    if (IsLyric(next)) {
        if (!CanJoin(line, next))
            return {};
        MergeLines(line, next, len + 1);
    }
    // A following comment or marker line is removed outright.
    DeleteLine(song, n + 1);
    return {EditResult::Joined, n, len};
}

EditResult InsertCR(Song& song, int n, int c)
{
    song.Modified = true;
    const SongLine line = song.LineAt(n);
    const int k = line.LineType;
    c = std::clamp(c, 0, int(line.Text.size()));
    // A caption is never cut in two: Enter inside it opens the new line after it.
    if (!IsEditableKind(k) && c > 0)
        c = int(line.Text.size());
    SongLine first, second;
    // With c > 0 the first part keeps the kind and the rest becomes a lyric line; at c = 0 an
    // empty lyric line opens above and the whole line moves down, so Enter at the start of a
    // comment puts a blank lyric line before it.
    first.LineType = c > 0 ? k : LtLyric;
    second.LineType = c > 0 ? LtLyric : k;
    SplitLine(song, line, first, second, c);
    song.LineAt(n) = first;
    InsertLine(song, n + 1, second);
    return {EditResult::Split, n + 1, 0};
}

} // namespace LineOps
