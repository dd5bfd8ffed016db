/*
 * Works out how song lines look on a page and which lines a page holds: the style slot and left
 * offset of a line kind, fonts and colours of text styles, the height and baseline of a text box,
 * and the captions of chord marks and sections. PageWalk reads the lines from its start, carrying
 * transposition, style and tablature state forward, and hands out lines from the top line until
 * the page's bottom is passed. CollectShownChords then passes the chords of the lines handed out
 * to the song.
 */
#include "editing/PageView.h"

#include "song/SongInfo.h"
#include "theory/ChordSymbol.h"
#include "platform/PainterSurface.h"
#include "song/Directives.h"
#include "song/Song.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace PageView {

// slot must be below SlotCount, since it indexes the table directly.
QString SlotName(StyleSlot slot)
{
    static const char* const names[SlotCount] = {"Title",   "SubTitle",  "Lyric",  "Chord",
                                                 "Comment", "Tablature", "Control"};
    return QString::fromLatin1(names[slot]);
}

// Kinds not listed give the default look, whose Known is false, so PageWalk keeps the left offset
// and style of the line before.
KindLook LookOfKind(int lineType)
{
    switch (lineType) {
    case LtLyric: return {true, 600, SlotLyric, true};
    case LtComment: return {true, 600, SlotComment, true};
    case LtStartBlock: return {true, 200, SlotControl, true};
    case LtNewPage:
    case LtColumnBreak: return {true, 200, SlotComment, false};
    case LtEndBlock:
    case LtStartChorus:
    case LtEndChorus:
    case LtStartBridge:
    case LtEndBridge:
    case LtStartTab:
    case LtEndTab:
    case LtTwoColumnOn:
    case LtTwoColumnOff:
    case kPreservedDirective: return {true, 200, SlotControl, false};
    default: return {};
    }
}

// A size of 0 or less falls back to 1 point, as QFont takes only positive point sizes.
QFont StyleFont(const TextStyle& style)
{
    QFont font(style.Name);
    font.setPointSizeF(style.Size > 0 ? style.Size : 1);
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    return font;
}

QColor StyleColor(const TextStyle& style)
{
    return ColorFromRgb(style.Color);
}

// The ascent and descent are the largest of the font's, the laid-out line's and the ink's. With
// font height 20, ascent 16, descent 4 and ink inside the font, the first height tried, 22, gives
// baseline (22 - 20 + 1) / 2 + 16 = 17, leaving 1 pixel above (17 - 16) and below (21 <= 21). Both
// margins grow with the height, so the loop ends.
BoxFit FitTextBox(const QFont& font, const QString& text, QPaintDevice* device)
{
    const QFontMetrics fm(font, device);
    int ascent = fm.ascent();
    int descent = fm.descent();
    if (!text.isEmpty()) {
        // The line as it is laid out: its height takes in every font the text falls back to.
        QTextLayout layout(text, font, device);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        ascent = std::max(ascent, int(std::ceil(line.ascent())));
        descent = std::max(descent, int(std::ceil(line.descent())));
        // And the ink itself, baseline at 0.
        const QRectF ink = QFontMetricsF(font, device).tightBoundingRect(text);
        if (!ink.isEmpty()) {
            ascent = std::max(ascent, int(std::ceil(-ink.top())));
            descent = std::max(descent, int(std::ceil(ink.bottom())));
        }
    }
    // The box centres this height and puts the font's baseline its ascent below the top
    // of it; the smallest box that keeps every pixel of ink inside, with one to spare.
    const int centred = std::max(fm.boundingRect(text).height(), fm.height());
    BoxFit fit;
    for (fit.Height = fm.height() + 2;; ++fit.Height) {
        fit.Baseline = (fit.Height - centred + 1) / 2 + fm.ascent();
        if (fit.Baseline - ascent >= 1 && fit.Baseline + descent <= fit.Height - 1)
            break;
    }
    return fit;
}

// Text after a leading apostrophe, or a chord that does not parse, is shown as text with IsText
// set, which keeps it out of CollectShownChords.
LabelCaption CaptionOfMark(const QString& chord, const QString& notation)
{
    if (chord.startsWith(QLatin1Char('\'')))
        return {chord.mid(1), true};
    const ChordSymbol symbol = ParseChord(chord);
    if (!symbol.IsValid())
        return {chord, true}; // shown exactly as written
    return {ChordToText(symbol, notation), false};
}

namespace {

DirectiveKind KeptDirectiveKind(const SongLine& line)
{
    if (line.LineType != LtDirective)
        return DirectiveKind::Unknown;
    const std::optional<DirectiveParts> d = SplitDirective(line.Text);
    return d ? FindDirective(d->Name) : DirectiveKind::Unknown;
}

// "{start_of_tab: Intro}", kept as written for its label, and the sections whose lines are
// read as written (a grid, ABC, LilyPond, SVG, a text block) show as tablature does.
bool KeptTabStart(const SongLine& line)
{
    const DirectiveKind kind = KeptDirectiveKind(line);
    return kind == DirectiveKind::StartOfTab || kind == DirectiveKind::StartOfGrid ||
           VerbatimSectionEnd(kind) != DirectiveKind::Unknown;
}

bool KeptTabEnd(const SongLine& line)
{
    const DirectiveKind kind = KeptDirectiveKind(line);
    return kind == DirectiveKind::EndOfGrid || kind == DirectiveKind::EndOfAbc || kind == DirectiveKind::EndOfLy ||
           kind == DirectiveKind::EndOfSvg || kind == DirectiveKind::EndOfTextblock;
}

} // namespace

// Only the verse, chorus, bridge and part directives get a caption, followed by ": " and the
// section's label when there is one; any other line gives an empty string.
QString SectionCaption(const SongLine& line)
{
    if (line.LineType != LtDirective)
        return {};
    const std::optional<DirectiveParts> d = SplitDirective(line.Text);
    if (!d)
        return {};
    static const struct {
        DirectiveKind Kind;
        const char* Caption;
    } sections[] = {
        {DirectiveKind::StartOfVerse, "Start of Verse"},   {DirectiveKind::EndOfVerse, "End of Verse"},
        {DirectiveKind::StartOfChorus, "Start of Chorus"}, {DirectiveKind::EndOfChorus, "End of Chorus"},
        {DirectiveKind::StartOfBridge, "Start of Bridge"}, {DirectiveKind::EndOfBridge, "End of Bridge"},
        {DirectiveKind::StartOfPart, "Start of Part"},     {DirectiveKind::EndOfPart, "End of Part"},
    };
    const DirectiveKind kind = FindDirective(d->Name);
    for (const auto& s : sections) {
        if (s.Kind != kind)
            continue;
        const QString label = SectionLabel(d->Value);
        const QString caption = QString::fromLatin1(s.Caption);
        return label.isEmpty() ? caption : caption + QStringLiteral(": ") + label;
    }
    return {};
}

// lastShown_ starts at the last line, so a walk that never reaches the bottom counts every line as
// shown.
PageWalk::PageWalk(const Song& song, int topLine, double bottom)
    : song_(song), topLine_(topLine), bottom_(bottom), lastShown_(int(song.Lines.size()))
{
}

// y is where the next line would begin. Once a line has been handed out and y is at or past the
// bottom, that line is recorded as the last shown and the walk ends.
std::optional<ShownLine> PageWalk::Next(double y)
{
    const int count = int(song_.Lines.size());
    if (shownAny_) {
        if (bottom_ <= y) {
            lastShown_ = next_ - 1;
            next_ = count + 1;
        }
        // The line after a tab section's start is the first inside it.
        if (tabPending_) {
            tabPending_ = false;
            inTab_ = true;
        }
    }
    // Lines above topLine_ are read too, so the transposition, style and tablature state reaching
    // the first shown line are right; look_ carries them from line to line.
    while (next_ <= count) {
        const int i = next_++;
        const int kind = song_.Lines[i - 1].LineType;
        if (const std::optional<qint16> n = TransposeDirective(song_.Lines[i - 1]))
            look_.Transpose = *n;
        const KindLook look = LookOfKind(kind);
        if (look.Known) {
            look_.Left = look.Left;
            look_.Style = look.Style;
        }
        // A tab start only sets tabPending_: the start line itself is not tablature, and the flag
        // becomes inTab_ once the walk moves past it, in this loop or on the next call.
        if (kind == LtStartTab || KeptTabStart(song_.Lines[i - 1]))
            tabPending_ = true;
        else if (kind == LtEndTab || KeptTabEnd(song_.Lines[i - 1]))
            inTab_ = false;
        if (inTab_)
            look_.Style = SlotTablature;
        if (i >= topLine_) {
            shownAny_ = true;
            look_.Line = i;
            look_.WithChords = kind == LtLyric && !inTab_;
            return look_;
        }
        if (tabPending_) {
            tabPending_ = false;
            inTab_ = true;
        }
    }
    return std::nullopt;
}

// Names are appended once per chord mark, in page order, with text marks skipped; std::as_const
// reads the lines without making the song's QList detach.
void CollectShownChords(Song& song, const QList<ShownLine>& shown, const QString& notation)
{
    QStringList names;
    for (const ShownLine& line : shown) {
        if (!line.WithChords)
            continue;
        const QList<ChordMark>& marks = std::as_const(song.Lines)[line.Line - 1].Chords;
        for (const ChordMark& mark : marks)
            if (!CaptionOfMark(mark.Chord, notation).IsText)
                names.append(mark.Chord);
    }
    song.LastChordsAdd(names);
}

} // namespace PageView
