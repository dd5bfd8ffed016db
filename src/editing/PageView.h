#pragma once

#include "song/Song.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPaintDevice;

// How the page of a song window shows each kind of line, and its chord labels. Positions
// are twips from the window's left edge.
namespace PageView {

// The line kind that keeps a directive line the program does not take in.
constexpr int kPreservedDirective = LtDirective;

// The styles the page uses.
enum StyleSlot { SlotTitle, SlotSubTitle, SlotLyric, SlotChord, SlotComment, SlotTablature, SlotControl, SlotCount };
QString SlotName(StyleSlot slot);

struct KindLook {
    bool Known = false; // other kinds keep the left edge and style of the line before
    int Left = 0;
    StyleSlot Style = SlotLyric;
    bool Editable = false;
};

KindLook LookOfKind(int lineType);

// A style as a screen font (sizes in points) and its colour.
QFont StyleFont(const TextStyle& style);
QColor StyleColor(const TextStyle& style);

// How tall a borderless one-line box must be to show all of its text, in pixels of the
// device, and where its baseline then stands. The box centres the font's height (or the
// text's, when taller) and cuts what falls outside; it must take in the text's real ascent
// and descent: fallback fonts included (Devanagari vowel signs stand far above the capitals
// of the style's font) and whatever a glyph reaches below the font's descent (an underscore).
struct BoxFit {
    int Height = 0;
    int Baseline = 0; // from the top of the box
};
BoxFit FitTextBox(const QFont& font, const QString& text, QPaintDevice* device);

struct LabelCaption {
    QString Caption;
    bool IsText = false; // shown in "Comment", never collected into LastChords
};

// A chord in the user's notation; a text label (leading apostrophe, or not a chord) as its
// text without the apostrophe.
LabelCaption CaptionOfMark(const QString& chord, const QString& notation);

} // namespace PageView
