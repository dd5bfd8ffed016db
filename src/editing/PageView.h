#pragma once

#include "song/Song.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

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

// A section's start or end kept as a ChordPro directive ("{sov}", "{start_of_verse: Verse 2}",
// "{soc: Refrain}") shows as the program's own sections do: "Start of Verse: Verse 2". Empty
// for any other line.
QString SectionCaption(const SongLine& line);

// One line as the page shows it: its look, and whether its chords stand over it as labels
// (lyrics outside a tablature section; a tablature line shows its text as written).
struct ShownLine {
    int Line = 0; // from 1
    int Left = 600;
    StyleSlot Style = SlotLyric;
    bool WithChords = false;
    qint16 Transpose = 0; // the semitones "{transpose: N}" above the line moves its chords by
};

// Walks a song's lines as the page shows them from its top line down. Lines of a kind the
// page does not know keep the look of the line before; the lines between a tab section's
// start and end take the tablature style. The window gives where its text stands after
// each line, and the walk ends after the first line that reaches the bottom.
class PageWalk {
public:
    PageWalk(const Song& song, int topLine, double bottom);

    // The next line to show, or none when the page is full or the song has no more.
    std::optional<ShownLine> Next(double y);
    // The last line shown; the line count when the song ended first.
    int LastShown() const { return lastShown_; }
    // The look of the last line walked (the page's current style).
    StyleSlot Style() const { return look_.Style; }

private:
    const Song& song_;
    int topLine_;
    double bottom_;
    int next_ = 1; // the next line to walk
    bool shownAny_ = false;
    bool inTab_ = false;
    bool tabPending_ = false; // a tab section starts after the line shown last
    ShownLine look_;
    int lastShown_ = 0;
};

// The chords of the shown lines the user may want again: each mark over a lyric shown with
// its chords, text labels left out, into the song's recent chords in page order.
void CollectShownChords(Song& song, const QList<ShownLine>& shown, const QString& notation);

} // namespace PageView
