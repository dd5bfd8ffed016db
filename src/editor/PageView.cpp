/*
 * Gives each line kind its left edge, style and editability, turns a text style into a Qt font and
 * colour, and decides how a chord mark is captioned on the page, as a chord in the user's notation
 * or as plain text.
 */
#include "editor/PageView.h"

#include "platform/PainterSurface.h"
#include "song/Song.h"
#include "theory/Melvano.h"

namespace PageView {

KindLook LookOfKind(int lineType)
{
    const QString control = QStringLiteral("Control");
    switch (lineType) {
    case LtLyric:
        return {true, 600, QStringLiteral("Lyric"), true};
    case LtComment:
        return {true, 600, QStringLiteral("Comment"), true};
    case LtStartBlock:
        return {true, 200, control, true};
    case LtEndBlock:
        return {true, 200, control, false};
    case LtNewPage:
    case LtColumnBreak:
        return {true, 200, QStringLiteral("Comment"), false};
    case LtStartChorus:
    case LtEndChorus:
    case LtStartBridge:
    case LtEndBridge:
    case LtStartTab:
    case LtEndTab:
    case LtTwoColumnOn:
    case LtTwoColumnOff:
    case kPreservedDirective:
        return {true, 200, control, false};
    // An unlisted kind gets a look with Known false, which tells the page to keep the previous
    // line's look.
    default:
        return {};
    }
}

QFont StyleFont(const Fonts& style)
{
    QFont font(style.Name);
    // A size of zero or less becomes one point, since setPointSizeF takes only positive sizes.
    font.setPointSizeF(style.Size > 0 ? style.Size : 1);
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    return font;
}

QColor StyleColor(const Fonts& style)
{
    return ColorFromRgb(style.Color);
}

LabelCaption CaptionOfMark(const QString& chord, const QString& notation)
{
    if (chord.startsWith(QLatin1Char('\'')))
        return {chord.mid(1), true};
    // A mark that does not parse is shown exactly as written and, like an apostrophe label
    // ("'Intro" shows as Intro), counts as text.
    const ChordSymbol symbol = Melvano::ParseChord(chord);
    if (!symbol.IsValid())
        return {chord, true}; // shown exactly as written
    return {Melvano::ChordToText(symbol, notation), false};
}

} // namespace PageView
