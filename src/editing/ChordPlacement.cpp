/*
 * Song edits and geometry for chord marks on lyric lines. InsertChord and DropChord keep each
 * line's marks sorted by position, set the song's Modified flag and return the mark's 1-based
 * number so the caller can follow it. DropPosition turns a dragged label's left edge into the
 * character index that DropChord expects. PageLabelMarks walks the song from its first line so
 * that the tablature state is known at topLine. PopupChords and PopupPlacement feed the
 * recent-chords popup, and DirectiveItems and InsertDirective supply the Insert menu's lines.
 */
#include "editing/ChordPlacement.h"

#include "editing/LineOps.h"
#include "theory/ChordSymbol.h"

#include <algorithm>
#include <cmath>

namespace ChordPlacement {

namespace {

// Neighbouring pairs swap while the second stands strictly before the first: equal
// positions keep their order.
int SortMarks(QList<ChordMark>& marks, int followed)
{
    // A bubble sort: it repeats full passes until a pass makes no swap, so a single moved mark is
    // carried step by step to its place.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int k = 0; k + 1 < marks.size(); ++k) {
            if (marks[k + 1].Position < marks[k].Position) {
                marks.swapItemsAt(k, k + 1);
                // The tracked index follows its mark through each swap, so the caller learns where
                // the moved mark ended up.
                if (followed == k)
                    followed = k + 1;
                else if (followed == k + 1)
                    followed = k;
                swapped = true;
            }
        }
    }
    return followed;
}

} // namespace

int InsertChord(Song& song, int n, int c, const QString& text)
{
    SongLine& line = song.LineAt(n);
    // Positions are stored as qint16, so the caret is clamped to 0..32767 before the cast.
    c = std::clamp(c, 0, 32767);
    int j = 0;
    // Scanning past every mark at or before c puts the new mark after the marks already at c. For
    // example, marks at 2, 5 and 5 with c = 5 give index 3, and the function returns 4.
    while (j < line.Chords.size() && line.Chords[j].Position <= c)
        ++j;
    line.Chords.insert(j, ChordMark{text, qint16(c)});
    song.LastChordsAdd(text);
    song.Modified = true;
    return j + 1;
}

int DropPosition(int textLength, const std::function<double(int)>& widthOf, double boxLeft, double labelLeft)
{
    // Widths grow with j, so the first boundary that reaches the label is found by halving.
    int lo = 0;
    int hi = textLength + kDropBlanks;
    // If even the text plus all the blanks falls short of the label, the drop goes to the end of
    // the blanks. Each width plus boxLeft is rounded to the nearest whole twip before the
    // comparison.
    if (std::nearbyint(widthOf(hi) + boxLeft) < labelLeft)
        return hi;
    // The answer always lies in lo..hi. For example, with widths 0, 100, 200, 300, boxLeft 50 and
    // the label at 260, j = 2 reaches 250 and falls short, and j = 3 reaches 350, so the result is
    // 3.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (std::nearbyint(widthOf(mid) + boxLeft) >= labelLeft)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int DropChord(Song& song, int n, int m, int j)
{
    SongLine& line = song.LineAt(n);
    j = std::clamp(j, 0, 32767);
    // m is the mark's number from 1. The old position is kept for the trimming step below.
    const int from = line.Chords[m - 1].Position;
    line.Chords[m - 1].Position = qint16(j);
    // Dropping past the end pads the lyric with blanks, so that position j exists in the text.
    if (line.Text.size() < j)
        line.Text += QString(j - line.Text.size(), QLatin1Char(' '));
    // A chord that stood on blanks past the lyric takes them along when it moves back:
    // the line keeps only the blanks some chord still needs.
    qsizetype lyricEnd = line.Text.size();
    while (lyricEnd > 0 && line.Text[lyricEnd - 1] == QLatin1Char(' '))
        --lyricEnd;
    // Trimming happens only when the mark came from beyond the last non-blank character, and the
    // marks already hold the new position. For example, a lyric "la" padded to 10 for a mark at 10
    // whose mark moves to 1 gives lyricEnd 2 and keep 2, so the text goes back to "la".
    if (from > lyricEnd) {
        qsizetype keep = lyricEnd;
        for (const ChordMark& mark : std::as_const(line.Chords))
            keep = std::max<qsizetype>(keep, mark.Position);
        if (line.Text.size() > keep)
            line.Text.truncate(keep);
    }
    song.Modified = true;
    // SortMarks works on 0-based indexes; adding 1 gives the mark's number.
    return SortMarks(line.Chords, m - 1) + 1;
}

QList<LabelMark> PageLabelMarks(const Song& song, int topLine, int lastLine)
{
    QList<LabelMark> marks;
    bool inTab = false;
    // A lastLine beyond the song is cut to its line count. Lines before topLine are still walked,
    // so that a page starting inside a tablature section skips its lyrics.
    const int last = std::min(lastLine, int(song.Lines.size()));
    for (int i = 1; i <= last; ++i) {
        const SongLine& line = song.LineAt(i);
        if (line.LineType == LtEndTab)
            inTab = false;
        if (i >= topLine && line.LineType == LtLyric && !inTab)
            for (int m = 1; m <= line.Chords.size(); ++m)
                marks.append({i, m});
        if (line.LineType == LtStartTab)
            inTab = true;
    }
    return marks;
}

QStringList PopupChords(const QStringList& lastChords)
{
    QStringList chords;
    const int last = int(lastChords.size());
    // Reads backwards from the newest chord and stops after 15 entries or at the oldest, so an
    // empty list gives none. For example, 20 recent chords give entries 20 down to 6.
    for (int i = last; i >= std::max(1, last - (kPopupChords - 1)); --i)
        chords << lastChords[i - 1];
    return chords;
}

QRect PopupPlacement(int mouseX, int mouseY, int labelCount, const QRect& screen, int labelWidth)
{
    // The margin stands on both sides of the wider of the two label widths. The labels stack 240
    // apart below the first one, at 480.
    const int width = kPopupLabelLeft * 2 + std::max(labelWidth, int(kPopupLabelWidth));
    const int height = labelCount > 0 ? kPopupLabelTop + kPopupLabelStep * (labelCount - 1) + kPopupLabelHeight + 200
                                      : kPopupLabelTop + 200;
    // The popup moves up or left just far enough to fit. For example, a screen whose bottom() is
    // 9999, a height of 1000 and a mouse y of 9000 give a top of 8500.
    int top = std::min(mouseY, screen.bottom() + 1 - height - 500);
    int left = std::min(mouseX, screen.right() + 1 - width);
    // A screen too small for the whole popup shows its top, where the button is.
    top = std::max(top, screen.top());
    left = std::max(left, screen.left());
    return QRect(left, top, width, height);
}

const QList<DirectiveItem>& DirectiveItems()
{
    // Built once, on the first call, and returned by reference. Text is what the inserted line
    // holds; the comment's text is empty.
    static const QList<DirectiveItem> items = {
        {QStringLiteral("mnuIComment"), QStringLiteral("&Comment"), LtComment, QString()}, // "(comment)" is a hint
        {QStringLiteral("mnuISOC"), QStringLiteral("St&art of Chorus"), LtStartChorus,
         QStringLiteral("Start of Chorus")},
        {QStringLiteral("mnuIEOC"), QStringLiteral("&End of Chorus"), LtEndChorus, QStringLiteral("End of Chorus")},
        {QStringLiteral("mnuISOT"), QStringLiteral("&Start of Tablature"), LtStartTab, QStringLiteral("Start of Tab")},
        {QStringLiteral("mnuIEOT"), QStringLiteral("En&d of Tablature"), LtEndTab, QStringLiteral("End of Tab")},
        {QStringLiteral("mnuISOB"), QStringLiteral("Start of &Bridge"), LtStartBridge,
         QStringLiteral("Start of Bridge")},
        {QStringLiteral("mnuIEOB"), QStringLiteral("End of Br&idge"), LtEndBridge, QStringLiteral("End of Bridge")},
        {QStringLiteral("mnuISOBlk"), QStringLiteral("Start of Bl&ock (custom)"), LtStartBlock,
         QStringLiteral("(block name)")},
        {QStringLiteral("mnuIEOBlk"), QStringLiteral("End of B&lock"), LtEndBlock, QStringLiteral("End of Block")},
        {QStringLiteral("mnuITCOn"), QStringLiteral("T&wo Column On"), LtTwoColumnOn, QStringLiteral("Two Column On")},
        {QStringLiteral("mnuITCOff"), QStringLiteral("Two Column O&ff"), LtTwoColumnOff,
         QStringLiteral("Two Column Off")},
        {QStringLiteral("mnuIColumnBreak"), QStringLiteral("Col&umn Break"), LtColumnBreak,
         QStringLiteral("Column Break")},
        {QStringLiteral("mnuINewPage"), QStringLiteral("&New Page"), LtNewPage, QStringLiteral("New Page")},
    };
    return items;
}

void InsertDirective(Song& song, int n, const DirectiveItem& item)
{
    SongLine line;
    line.LineType = quint8(item.LineType);
    line.Text = item.Text;
    // n is clamped to 1..line count + 1, and the largest value places the new line after the last
    // one.
    LineOps::InsertLine(song, std::clamp(n, 1, int(song.Lines.size()) + 1), line);
    song.Modified = true;
}

} // namespace ChordPlacement
