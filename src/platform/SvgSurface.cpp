/*
 * Records drawing calls as SVG element text in twips, keeping a bounding box of everything drawn
 * so that Svg can wrap the body in one sized <svg> element. Each drawing method appends to body_,
 * widens the box through Extend and moves the current position; Cls empties both. Colour and
 * Stroke turn the surface's colour and line settings into style text, and Num rounds every
 * coordinate to tenths.
 */
#include "platform/SvgSurface.h"

#include <QImage>

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace {

// Twips per CSS pixel: 1440 / 96 = 15; used for stroke widths, padding and the outer size.
constexpr double kTwipsPerPixel = 15.0; // 1440 per inch, 96 CSS pixels per inch

QString Num(double v)
{
    // Rounds to one decimal and drops the decimal for whole values: 12.34 gives "12.3", and 12.96
    // rounds to 13.0 and gives "13".
    const double r = std::round(v * 10) / 10;
    return QString::number(r, 'f', r == std::round(r) ? 0 : 1);
}

} // namespace

QString EscapeXml(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default:
            // Control characters are not allowed in XML text, and mean nothing on a page.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
                out += QLatin1Char(' ');
            else
                out += c;
        }
    }
    return out;
}

SvgSurface::SvgSurface(double scaleWidth, double scaleHeight) : MeasuredSurface(scaleWidth, scaleHeight)
{
}

QString SvgSurface::Colour(quint32 rgb)
{
    // Pure black becomes currentColor and pure white the --paper variable, so both follow the
    // page's scheme; other colours become #rrggbb with red from the lowest byte, e.g. 255 gives
    // #ff0000.
    if (rgb == 0)
        return QStringLiteral("currentColor");
    if (rgb == 0xffffff)
        return QStringLiteral("var(--paper,#fff)");
    return QStringLiteral("#%1%2%3")
        .arg(rgb & 0xff, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 16) & 0xff, 2, 16, QLatin1Char('0'));
}

QString SvgSurface::Stroke() const
{
    if (drawStyle_ == Transparent)
        return QStringLiteral("stroke:none");
    // Widths are device pixels, as on screen; 1 is a hairline.
    QString s = QStringLiteral("stroke:") + Colour(foreColor_) + QStringLiteral(";stroke-width:") +
                Num(std::max(1, drawWidth_) * kTwipsPerPixel);
    // Only Dash and Dot get a dash pattern; DashDot, DashDotDot and the rest stroke solid.
    if (drawStyle_ == Dash)
        s += QStringLiteral(";stroke-dasharray:60 30");
    else if (drawStyle_ == Dot)
        s += QStringLiteral(";stroke-dasharray:15 30");
    return s;
}

void SvgSurface::Extend(double x1, double y1, double x2, double y2)
{
    // The first shape sets the box outright, since the zeroed bounds would otherwise stretch it to
    // the origin.
    if (!any_) {
        left_ = std::min(x1, x2);
        right_ = std::max(x1, x2);
        top_ = std::min(y1, y2);
        bottom_ = std::max(y1, y2);
        any_ = true;
        return;
    }
    left_ = std::min({left_, x1, x2});
    right_ = std::max({right_, x1, x2});
    top_ = std::min({top_, y1, y2});
    bottom_ = std::max({bottom_, y1, y2});
}

void SvgSurface::Print(const QString& text, bool lineBreak)
{
    // The ascent, size and line spacing used below all come from this one font.
    SurfaceFonts::Font& f = fonts_.Current();
    const double width = fonts_.TextWidth(text);
    // Blank text writes no element and leaves the box alone, but still moves the position.
    if (!text.trimmed().isEmpty()) {
        // SVG places text by its baseline, so the font's ascent is added to the top y; the pixel
        // size is points times 20 twips, and quotes are removed from the face name so it cannot
        // close the quoted family.
        body_ +=
            QStringLiteral("<text x=\"%1\" y=\"%2\" style=\"font-family:'%3';font-size:%4px;fill:%5%6%7\">")
                .arg(Num(x_), Num(y_ + f.Metrics.ascent()), EscapeXml(QString(f.Name).remove(QLatin1Char('\''))),
                     Num(f.Size * 20), Colour(foreColor_), f.Bold ? QStringLiteral(";font-weight:bold") : QString(),
                     f.Italic ? QStringLiteral(";font-style:italic") : QString()) +
            EscapeXml(text) + QStringLiteral("</text>");
        Extend(x_, y_, x_ + width, y_ + f.Metrics.height());
    }
    if (lineBreak) {
        x_ = 0;
        y_ += f.Metrics.lineSpacing();
    } else {
        x_ += width;
    }
}

void SvgSurface::Line(double x1, double y1, double x2, double y2)
{
    if (drawStyle_ != Transparent) {
        body_ += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" style=\"%5\"/>")
                     .arg(Num(x1), Num(y1), Num(x2), Num(y2), Stroke());
        // Widens the box by half the stroke width so a thick line's edges stay inside the viewBox.
        const double half = std::max(1, drawWidth_) * kTwipsPerPixel / 2;
        Extend(x1 - half, y1 - half, x2 + half, y2 + half);
    }
    x_ = x2;
    y_ = y2;
}

void SvgSurface::Box(double x1, double y1, double x2, double y2)
{
    const QString fill = fillStyle_ == FillSolid ? Colour(fillColor_) : QStringLiteral("none");
    body_ += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" style=\"fill:%5;%6\"/>")
                 .arg(Num(std::min(x1, x2)), Num(std::min(y1, y2)), Num(std::abs(x2 - x1)), Num(std::abs(y2 - y1)),
                      fill, Stroke());
    // Takes the bare corners, without the stroke half-width that Line adds.
    Extend(x1, y1, x2, y2);
    x_ = x2;
    y_ = y2;
}

void SvgSurface::DrawImage(const QImage& image, double x1, double y1, double x2, double y2)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the image as PNG in memory for a base64 data URI; preserveAspectRatio none stretches
    // it to the rectangle.
    image.save(&buffer, "PNG");
    body_ += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" preserveAspectRatio=\"none\" "
                            "href=\"data:image/png;base64,%5\"/>")
                 .arg(Num(std::min(x1, x2)), Num(std::min(y1, y2)), Num(std::abs(x2 - x1)), Num(std::abs(y2 - y1)),
                      QString::fromLatin1(png.toBase64()));
    Extend(x1, y1, x2, y2);
    x_ = x2;
    y_ = y2;
}

void SvgSurface::FilledBox(double x1, double y1, double x2, double y2)
{
    body_ += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" style=\"fill:%5\"/>")
                 .arg(Num(std::min(x1, x2)), Num(std::min(y1, y2)), Num(std::abs(x2 - x1)), Num(std::abs(y2 - y1)),
                      Colour(foreColor_));
    Extend(x1, y1, x2, y2);
    x_ = x2;
    y_ = y2;
}

void SvgSurface::Circle(double cx, double cy, double radius)
{
    const QString fill = fillStyle_ == FillSolid ? Colour(fillColor_) : QStringLiteral("none");
    body_ += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" style=\"fill:%4;%5\"/>")
                 .arg(Num(cx), Num(cy), Num(radius), fill, Stroke());
    // One pixel beyond the radius covers a hairline stroke.
    const double reach = radius + kTwipsPerPixel;
    Extend(cx - reach, cy - reach, cx + reach, cy + reach);
    x_ = cx;
    y_ = cy;
}

void SvgSurface::Cls()
{
    body_.clear();
    // Resetting the box sizes the next Svg only to later drawing.
    any_ = false;
    x_ = y_ = 0;
}

QString SvgSurface::Svg(const QString& label) const
{
    if (!any_)
        return QString();
    // Pads one pixel on each side: a drawing from (0,0) to (1500,300) gives viewBox -15 -15 1530
    // 330, 102 by 22 CSS pixels.
    const double pad = kTwipsPerPixel;
    const double x = left_ - pad, y = top_ - pad, w = right_ - left_ + 2 * pad, h = bottom_ - top_ + 2 * pad;
    return QStringLiteral("<svg role=\"img\" aria-label=\"%1\" "
                          "viewBox=\"%2 %3 %4 %5\" width=\"%6\" height=\"%7\">")
               .arg(EscapeXml(label), Num(x), Num(y), Num(w), Num(h), Num(w / kTwipsPerPixel),
                    Num(h / kTwipsPerPixel)) +
           body_ + QStringLiteral("</svg>");
}
