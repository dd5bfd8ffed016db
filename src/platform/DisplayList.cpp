/*
 * Records each drawing call as an Op that carries the current pen, fill and colours and the
 * vertical span it covers, and text ops point into a shared table of fonts by index. The current
 * position moves as it would on a live surface even when keeping is off, so later drawing still
 * lands in the right place. Replay walks the ops in the order they were recorded, skips those
 * outside the asked band, sets the font only when the index changes and moves everything down by
 * dy. Cls empties the ops but keeps the font table.
 */
#include "platform/DisplayList.h"

#include "platform/PainterSurface.h"

#include <algorithm>

DisplayListSurface::DisplayListSurface(double scaleWidth, double scaleHeight) : MeasuredSurface(scaleWidth, scaleHeight)
{
}

// Searches from the newest font back and needs all four fields to match, else appends one; fonts
// A, B, A give a table of A and B and the indices 0, 1, 0.
int DisplayListSurface::CurrentFontIndex()
{
    const QString& name = fonts_.Name();
    const double size = fonts_.Size();
    const bool bold = fonts_.Bold(), italic = fonts_.Italic();
    // The last few fonts are the ones met again: a song switches between a handful.
    for (int i = int(fontTable_.size()) - 1; i >= 0; --i) {
        const Font& f = fontTable_[size_t(i)];
        if (f.Size == size && f.Bold == bold && f.Italic == italic && f.Name == name)
            return i;
    }
    fontTable_.push_back({name, size, bold, italic});
    return int(fontTable_.size()) - 1;
}

DisplayListSurface::Op& DisplayListSurface::Add(Kind kind, double x1, double y1, double x2, double y2, double top,
                                                double bottom)
{
    // The lowest point is the largest Bottom of any kept op.
    bottom_ = std::max(bottom_, bottom);
    // FontIndex is -1 for every op but text, whose index Print sets afterwards.
    ops_.push_back(Op{kind,
                      qint8(drawStyle_),
                      qint8(fillStyle_),
                      qint16(drawWidth_),
                      -1,
                      foreColor_,
                      fillColor_,
                      x1,
                      y1,
                      x2,
                      y2,
                      top,
                      bottom,
                      QString(),
                      {},
                      QImage()});
    // The reference points into the vector and holds only until the next push_back, so callers
    // fill it in at once.
    return ops_.back();
}

void DisplayListSurface::Print(const QString& text, bool lineBreak)
{
    const double height = fonts_.LineSpacing();
    const double width = fonts_.TextWidth(text);
    // Blank text is not kept, but its width still moves x_, so the text after it lands where it
    // would on a screen.
    if (keeping_ && !text.trimmed().isEmpty()) {
        Op& op = Add(Kind::Text, x_, y_, x_ + width, y_ + height, y_, y_ + height);
        op.FontIndex = CurrentFontIndex();
        op.Text = text;
        const SurfaceFonts::Font& f = fonts_.Current();
        // The text is shaped here once, so that replaying on a painter draws glyphs without
        // shaping them again.
        op.Runs = ShapeForPrint(text, f.Qfont, f.Metrics.ascent(), nullptr);
    }
    // A line break returns x to 0 and moves y by the line spacing: at y 100 with spacing 20 the
    // next line starts at 120.
    if (lineBreak) {
        x_ = 0;
        y_ += height;
    } else {
        x_ += width;
    }
}

void DisplayListSurface::Line(double x1, double y1, double x2, double y2)
{
    // A transparent pen draws nothing, so no op is kept, but the position still moves to the end
    // point.
    if (keeping_ && drawStyle_ != Transparent)
        Add(Kind::Line, x1, y1, x2, y2, std::min(y1, y2), std::max(y1, y2));
    x_ = x2;
    y_ = y2;
}

void DisplayListSurface::Box(double x1, double y1, double x2, double y2)
{
    if (keeping_)
        Add(Kind::Box, x1, y1, x2, y2, std::min(y1, y2), std::max(y1, y2));
    x_ = x2;
    y_ = y2;
}

void DisplayListSurface::FilledBox(double x1, double y1, double x2, double y2)
{
    if (keeping_)
        Add(Kind::FilledBox, x1, y1, x2, y2, std::min(y1, y2), std::max(y1, y2));
    x_ = x2;
    y_ = y2;
}

void DisplayListSurface::Circle(double cx, double cy, double radius)
{
    // A circle keeps its radius in X2 and covers cy minus to plus the radius: centre 50 and radius
    // 10 cover 40 to 60.
    if (keeping_)
        Add(Kind::Circle, cx, cy, radius, 0, cy - radius, cy + radius);
    x_ = cx;
    y_ = cy;
}

void DisplayListSurface::DrawImage(const QImage& image, double x1, double y1, double x2, double y2)
{
    if (keeping_)
        Add(Kind::Image, x1, y1, x2, y2, std::min(y1, y2), std::max(y1, y2)).Picture = image;
    x_ = x2;
    y_ = y2;
}

void DisplayListSurface::Cls()
{
    ops_.clear();
    bottom_ = 0;
    x_ = y_ = 0;
}

void DisplayListSurface::Replay(Surface& target, double top, double bottom, double dy, const ColourMap& colours) const
{
    // With no map the colours pass through unchanged.
    auto colour = [&colours](quint32 rgb) { return colours ? colours(rgb) : rgb; };
    // Only a PainterSurface can draw the shaped glyphs; any other target prints the text again.
    auto* painter = dynamic_cast<PainterSurface*>(&target);
    int font = -1;
    for (const Op& op : ops_) {
        // An op is drawn when its span touches the band, edges included: an op covering 40 to 60
        // is drawn for a band from 60 to 200.
        if (op.Bottom < top || op.Top > bottom)
            continue;
        target.SetForeColor(colour(op.Colour));
        switch (op.Type) {
        case Kind::Text:
            // font starts at -1, so the first text op sets every attribute and later ones only
            // when the index differs.
            if (op.FontIndex != font) {
                font = op.FontIndex;
                const Font& f = fontTable_[size_t(font)];
                target.SetFontName(f.Name);
                target.SetFontSize(f.Size);
                target.SetFontBold(f.Bold);
                target.SetFontItalic(f.Italic);
            }
            target.SetCurrentX(op.X1);
            target.SetCurrentY(op.Y1 + dy);
            if (painter)
                painter->PrintGlyphs(op.Runs, op.X2 - op.X1);
            else
                target.Print(op.Text, false);
            break;
        case Kind::Line:
            target.SetDrawStyle(op.DrawStyle);
            target.SetDrawWidth(op.DrawWidth);
            target.Line(op.X1, op.Y1 + dy, op.X2, op.Y2 + dy);
            break;
        case Kind::Box:
        case Kind::Circle:
            target.SetDrawStyle(op.DrawStyle);
            target.SetDrawWidth(op.DrawWidth);
            target.SetFillStyle(op.FillStyle);
            target.SetFillColor(colour(op.FillColour));
            if (op.Type == Kind::Box)
                target.Box(op.X1, op.Y1 + dy, op.X2, op.Y2 + dy);
            else
                target.Circle(op.X1, op.Y1 + dy, op.X2);
            break;
        // Filled boxes and images set no style here, only the colour set above.
        case Kind::FilledBox: target.FilledBox(op.X1, op.Y1 + dy, op.X2, op.Y2 + dy); break;
        case Kind::Image: target.DrawImage(op.Picture, op.X1, op.Y1 + dy, op.X2, op.Y2 + dy); break;
        }
    }
}
