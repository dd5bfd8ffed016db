#pragma once

#include "song/Song.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

// Putting chords on the lyrics and taking them off: the chord inserted at the caret, the
// drop of a dragged label, which mark each label of the page stands for, the recent-chords
// popup and the directive lines of the Insert menu.
namespace ChordPlacement {

// Adds a mark at caret c of line n, after the marks that stand exactly there; the chord
// joins the recent chords. Returns the mark's number (from 1).
int InsertChord(Song& song, int n, int c, const QString& text);

// The character boundary a dragged label snaps to: the smallest j for which the first j
// characters of the text, followed by blanks, reach the label's left edge. widthOf(j) is
// the width of those j characters in twips; boxLeft is where the text starts. The answer
// lies in 0..text length + 100: past the blanks the drop stops at their end.
int DropPosition(int textLength, const std::function<double(int)>& widthOf, double boxLeft, double labelLeft);
constexpr int kDropBlanks = 100;

// Moves mark m of line n to position j: a lyric lengthens with blanks up to j only, and the
// marks stay in order. Returns the mark's new number.
int DropChord(Song& song, int n, int m, int j);

// Which mark (line and mark number, from 1) each chord label of a page stands for, in the
// order the page creates them from line topLine through lastLine: the marks of lyric lines
// outside tablature sections.
struct LabelMark {
    int Line = 0;
    int Mark = 0;
    bool operator==(const LabelMark&) const = default;
};
QList<LabelMark> PageLabelMarks(const Song& song, int topLine, int lastLine);

// The chords the popup offers: the 15 newest, newest first.
constexpr int kPopupChords = 15;
QStringList PopupChords(const QStringList& lastChords);

// The popup's place and size in twips: at the mouse, and moved so that it stays on the
// screen (its bottom at least 500 above the screen's).
constexpr int kPopupLabelTop = 480;
constexpr int kPopupLabelStep = 240;
constexpr int kPopupLabelLeft = 240;
constexpr int kPopupLabelWidth = 1095;
constexpr int kPopupLabelHeight = 255;
constexpr int kPopupButtonTop = 120;
// A font wider than the labels were drawn for widens the popup (labelWidth).
QRect PopupPlacement(int mouseX, int mouseY, int labelCount, const QRect& screen, int labelWidth = kPopupLabelWidth);

// The Insert menu's directive lines, in menu order.
struct DirectiveItem {
    QString Name; // the menu item's object name
    QString Caption;
    int LineType = 0;
    QString Text;
};
const QList<DirectiveItem>& DirectiveItems();
// Inserts the item's line above line n.
void InsertDirective(Song& song, int n, const DirectiveItem& item);

} // namespace ChordPlacement
