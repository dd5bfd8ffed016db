#include "editing/PageView.h"

#include "platform/PainterSurface.h"
#include "song/Song.h"
#include "theory/ChordSymbol.h"

namespace PageView {

QString SlotName(StyleSlot slot)
{
    static const char* const names[SlotCount] = {"Title",   "SubTitle",  "Lyric", "Chord",
                                                  "Comment", "Tablature", "Control"};
    return QString::fromLatin1(names[slot]);
}

KindLook LookOfKind(int lineType)
{
    switch (lineType) {
    case LtLyric:
        return {true, 600, SlotLyric, true};
    case LtComment:
        return {true, 600, SlotComment, true};
    case LtStartBlock:
        return {true, 200, SlotControl, true};
    case LtNewPage:
    case LtColumnBreak:
        return {true, 200, SlotComment, false};
    case LtEndBlock:
    case LtStartChorus:
    case LtEndChorus:
    case LtStartBridge:
    case LtEndBridge:
    case LtStartTab:
    case LtEndTab:
    case LtTwoColumnOn:
    case LtTwoColumnOff:
    case kPreservedDirective:
        return {true, 200, SlotControl, false};
    default:
        return {};
    }
}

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

LabelCaption CaptionOfMark(const QString& chord, const QString& notation)
{
    if (chord.startsWith(QLatin1Char('\'')))
        return {chord.mid(1), true};
    const ChordSymbol symbol = ParseChord(chord);
    if (!symbol.IsValid())
        return {chord, true}; // shown exactly as written
    return {ChordToText(symbol, notation), false};
}

} // namespace PageView
