// Markup executed on a target surface, kept in step with the measuring surface; the page's
// header and footer.

#include "print/MarkupRenderer.h"

#include "base/Numbers.h"
#include "platform/Surface.h"
#include "print/SongImages.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions and heights kept in the renderer's state are rounded to whole units.
int Whole(double v)
{
    return RoundToInt32(v);
}

} // namespace

// Reads the margins from the printed song and starts at the first column's top-left corner.
MarkupRenderer::MarkupRenderer(const PrintContext& context, const SongMarkup& markup)
    : options_(context.Options), song_(markup.Printed), markup_(markup)
{
    Restart();
}

// Goes back to one column, in its first column, with no section bar open. The last line feed, the
// script shift and the footer cache are left as they are.
void MarkupRenderer::Restart()
{
    columnX_ = song_.MarginLeft;
    columnTop_ = song_.MarginTop;
    rightmostX_ = columnX_;
    firstColumn_ = true;
    twoColumns_ = false;
    inSection_ = false;
    maxLineHeight_ = 0;
}

// The target draws while the measuring surface follows the same positions with unscaled font
// sizes; each step moves both. The column starts at the left margin, or in the second column at
// the middle of the printable width: width 12000 with margins 1000 and 1000 gives 1000 + 10000 / 2
// = 6000. Alignment, break requests and image height are reset for each line, and bold and italic
// start off. The requests are returned for the caller to act on.
MarkupRenderer::LineEnd MarkupRenderer::RenderLine(Surface& target, Surface& measure, const MarkupLine& line)
{
    const double y0 = measure.CurrentY();
    const int ml = song_.MarginLeft, mr = song_.MarginRight;
    columnX_ = firstColumn_ ? ml : Whole(ml + (target.ScaleWidth() - ml - mr) / 2.0);
    target.SetCurrentX(columnX_);
    measure.SetCurrentX(columnX_);
    align_ = Align::Left;
    requests_ = {};
    imageAdvance_ = 0;
    for (Surface* s : {&target, &measure}) {
        s->SetFontBold(false);
        s->SetFontItalic(false);
    }

    // The text before each instruction is drawn in one piece (centred on the measuring
    // surface's width); the text after the last one on the target's.
    QString text;
    // Text is gathered until the next instruction and drawn before that instruction takes effect,
    // so a style change applies only to the text after it.
    for (const MarkupRun& run : line) {
        if (run.Type == MarkupRun::Kind::Text) {
            text += run.Text;
            continue;
        }
        if (align_ != Align::Left)
            target.SetCurrentX(AlignedX(measure.ScaleWidth(), mr, measure.TextWidth(text)));
        target.Print(text, false);
        text.clear();
        ApplyRun(target, measure, run);
    }
    if (align_ != Align::Left)
        target.SetCurrentX(AlignedX(target.ScaleWidth(), mr, target.TextWidth(text)));
    target.Print(text, false);
    // A picture's height is its own: the lines after it need no more room than before.
    maxLineHeight_ = std::max(maxLineHeight_, Whole(measure.CurrentY() - y0 - imageAdvance_));
    return requests_;
}

// Flush right ends the text at the right margin. Centred puts the text's middle halfway between
// the column's left edge and the right margin: column 1000, page 12000 and margin 1000 give a
// middle of 6000, so text 2000 wide starts at 5000.
double MarkupRenderer::AlignedX(double pageWidth, double rightMargin, double width) const
{
    if (align_ == Align::Right)
        return pageWidth - rightMargin - width;
    return columnX_ + (pageWidth - rightMargin - columnX_) / 2.0 - width / 2.0;
}

// Style changes go to both surfaces, so measured widths match what is drawn. Font size is scaled
// only on the target, and the base size is kept for subscripts. Colour is set only on the target.
void MarkupRenderer::ApplyRun(Surface& target, Surface& measure, const MarkupRun& run)
{
    using Kind = MarkupRun::Kind;
    const bool closing = run.Closing;
    switch (run.Type) {
    case Kind::Text: break;
    case Kind::CarriageReturn:
        // Records how far right the line reached before going back to the column's edge.
        rightmostX_ = std::max(rightmostX_, Whole(target.CurrentX()));
        target.SetCurrentX(columnX_);
        measure.SetCurrentX(columnX_);
        break;
    case Kind::LineFeed: FeedLine(target, measure, run); break;
    case Kind::Bold:
        target.SetFontBold(!closing);
        measure.SetFontBold(!closing);
        break;
    case Kind::Italic:
        target.SetFontItalic(!closing);
        measure.SetFontItalic(!closing);
        break;
    case Kind::FontName:
        target.SetFontName(run.Text.trimmed());
        measure.SetFontName(run.Text.trimmed());
        break;
    case Kind::FontSize:
        baseFontSize_ = Whole(run.Value);
        target.SetFontSize(ScaledFontSize(options_, run.Value));
        measure.SetFontSize(run.Value);
        break;
    case Kind::FontColor: {
        // When printing without colour, every colour becomes 0. Otherwise the value is held to 24
        // bits.
        const bool black = printing_ && !options_.Color;
        target.SetForeColor(black ? 0 : quint32(std::clamp<double>(run.Value, 0, 0xFFFFFF)));
        break;
    }
    case Kind::Subscript:
    case Kind::Superscript: ShiftScript(target, run); break;
    case Kind::NewPage: requests_.NewPage = true; break;
    case Kind::ColumnBreak: requests_.ColumnBreak = true; break;
    // A Value of 1 means flush right and any other value means centred. The choice lasts until the
    // next line or an image.
    case Kind::Centre: align_ = run.Value == 1 ? Align::Right : Align::Centre; break;
    case Kind::TwoColumnOn:
        // The current height becomes the top the second column starts at, in StartSecondColumn.
        columnTop_ = Whole(target.CurrentY());
        twoColumns_ = true;
        break;
    case Kind::TwoColumnOff: twoColumns_ = false; break;
    case Kind::StartChorus: OpenBar(target, QStringLiteral(" Chorus ")); break;
    case Kind::StartBridge: OpenBar(target, QStringLiteral(" Bridge ")); break;
    case Kind::StartBlock: OpenBar(target, QLatin1Char(' ') + run.Text.trimmed() + QLatin1Char(' ')); break;
    case Kind::EndChorus:
    case Kind::EndBridge:
    case Kind::EndBlock: CloseBar(target); break;
    case Kind::Box: DrawBox(target, measure, run.Text); break;
    case Kind::Image: DrawImage(target, measure, run); break;
    }
}

// A feed is the measuring font's text height times Value, rounded: a height of 240 and a Value of
// 1.5 give 360. A closing feed goes back up by the most recent feed, which is kept across lines.
// Only one is kept, so two back-ups in a row move up by the same amount.
void MarkupRenderer::FeedLine(Surface& target, Surface& measure, const MarkupRun& run)
{
    double y;
    if (run.Closing) {
        y = measure.CurrentY() - lastLineFeed_;
    } else {
        lastLineFeed_ = Whole(measure.TextHeight(QStringLiteral("Hola")) * run.Value);
        y = measure.CurrentY() + lastLineFeed_;
    }
    target.SetCurrentY(y);
    measure.SetCurrentY(y);
}

// A subscript drops to 80% of the base size and moves down a third of a digit's height, which is
// taken after shrinking. A superscript keeps its size and moves up. With a height of 240 the shift
// is 80. Closing undoes the last shift, so each opening needs its closing before the next one.
// Only the target moves, so the measuring surface's line feeds are unaffected.
void MarkupRenderer::ShiftScript(Surface& target, const MarkupRun& run)
{
    const bool sub = run.Type == MarkupRun::Kind::Subscript;
    if (run.Closing) {
        if (sub)
            target.SetFontSize(ScaledFontSize(options_, baseFontSize_));
        target.SetCurrentY(target.CurrentY() + (sub ? -scriptShift_ : scriptShift_));
        return;
    }
    if (sub)
        target.SetFontSize(ScaledFontSize(options_, baseFontSize_ * 0.8));
    scriptShift_ = Whole(target.TextHeight(QStringLiteral("0"))) / 3;
    target.SetCurrentY(target.CurrentY() + (sub ? scriptShift_ : -scriptShift_));
}

// The text sits 40 units inside the frame on the left; the frame reaches 20 above and below the
// text's height. Both surfaces continue from the frame's right side, and the target goes back to
// the line's height.
void MarkupRenderer::DrawBox(Surface& target, Surface& measure, const QString& text)
{
    const double x = target.CurrentX(), y = target.CurrentY();
    const double w = target.TextWidth(text);
    const double h = target.TextHeight(QStringLiteral("0"));
    const double pad = 40;
    target.SetCurrentX(x + pad);
    target.Print(text, false);
    const double left = x, right = x + w + 2 * pad, top = y - pad / 2, bottom = y + h + pad / 2;
    target.SetDrawStyle(Surface::Solid);
    target.Line(left, top, right, top);
    target.Line(left, bottom, right, bottom);
    target.Line(left, top, left, bottom);
    target.Line(right, top, right, bottom);
    target.SetCurrentX(right);
    target.SetCurrentY(y);
    measure.SetCurrentX(right);
}

// The image is placed from its own width when aligned, then both surfaces continue from its lower
// right corner. Its height is added to imageAdvance_ so RenderLine leaves it out of the line's
// height.
void MarkupRenderer::DrawImage(Surface& target, Surface& measure, const MarkupRun& run)
{
    const double x =
        align_ == Align::Left ? target.CurrentX() : AlignedX(measure.ScaleWidth(), song_.MarginRight, run.Width);
    const double y = measure.CurrentY();
    const QImage image = PrintableImage(run.Text, run.Width, run.Value);
    if (!image.isNull()) {
        target.DrawImage(image, x, y, x + run.Width, y + run.Value);
    } else {
        // Gone since the layout: its place, framed.
        target.SetDrawStyle(Surface::Solid);
        target.SetFillStyle(Surface::FillTransparent);
        target.Box(x, y, x + run.Width, y + run.Value);
    }
    align_ = Align::Left;
    imageAdvance_ += run.Value;
    for (Surface* s : {&target, &measure}) {
        s->SetCurrentX(x + run.Width);
        s->SetCurrentY(y + run.Value);
    }
}

// Any open section is closed first, so bars never nest. The rule is drawn at half a text height,
// broken by the label. A stroke runs 1.5 text heights down, 100 units left of the column. Position
// is restored afterwards.
void MarkupRenderer::OpenBar(Surface& target, const QString& label)
{
    const double x0 = Whole(target.CurrentX()), y0 = Whole(target.CurrentY());
    if (inSection_)
        CloseBar(target);
    inSection_ = true;
    const int h = Whole(target.TextHeight(QStringLiteral("0")));
    const int yMid = Whole(y0 + h / 2);
    target.Line(columnX_ - 100, yMid, columnX_ + 1000, yMid);
    target.SetCurrentY(target.CurrentY() - h / 2);
    target.Print(label, false);
    const double x = target.CurrentX();
    target.Line(x, yMid, x + 1000, yMid);
    target.Line(columnX_ - 100, yMid, columnX_ - 100, yMid + 1.5 * h);
    target.SetCurrentX(x0);
    target.SetCurrentY(y0);
}

// Draws the matching upward stroke and rule, or nothing when no section is open.
void MarkupRenderer::CloseBar(Surface& target)
{
    if (inSection_) {
        const double x0 = Whole(target.CurrentX()), y0 = Whole(target.CurrentY());
        const int h = Whole(target.TextHeight(QStringLiteral("0")));
        const int yMid = Whole(y0 + h / 2);
        target.Line(columnX_ - 100, yMid - 1.5 * h, columnX_ - 100, yMid);
        target.Line(columnX_ - 100, yMid, columnX_ + 1000, yMid);
        target.SetCurrentX(x0);
        target.SetCurrentY(y0);
    }
    inSection_ = false;
}

// Sets only the target; the measuring surface keeps its font.
void MarkupRenderer::SetTargetFont(Surface& target, const QString& styleName) const
{
    const TextStyle& f = StyleOf(song_, styleName);
    target.SetFontName(f.Name);
    target.SetFontSize(ScaledFontSize(options_, f.Size));
    target.SetFontBold(f.Bold);
    target.SetFontItalic(f.Italic);
    target.SetForeColor(f.Color);
}

// The rule sits a quarter of the top margin above the text area: a margin of 1440 puts it at 1080.
// Both surfaces then start at the text area's top-left corner.
void MarkupRenderer::DrawHeader(Surface& target, Surface& measure)
{
    const int ml = song_.MarginLeft, mr = song_.MarginRight, mt = song_.MarginTop;
    SetTargetFont(target, QStringLiteral("Header"));
    target.SetDrawStyle(Surface::Solid);
    target.SetFillStyle(Surface::FillSolid);
    target.SetCurrentX(ml);
    target.SetCurrentY(mt - mt / 4);
    target.LineRel(measure.ScaleWidth() - mr - ml, 0);
    for (Surface* s : {&target, &measure}) {
        s->SetCurrentX(ml);
        s->SetCurrentY(mt);
    }
}

// Keeps the two-column state and the column top, which only TwoColumnOn and Restart change.
void MarkupRenderer::StartPage()
{
    rightmostX_ = columnX_;
    firstColumn_ = true;
}

// Only x goes to the left margin here. RenderLine moves each line to the middle once firstColumn_
// is false.
void MarkupRenderer::StartSecondColumn(Surface& target, Surface& measure)
{
    for (Surface* s : {&target, &measure}) {
        s->SetCurrentX(song_.MarginLeft);
        s->SetCurrentY(columnTop_);
    }
    firstColumn_ = false;
}

// Title and subtitle, shortened with an ellipsis to end clear of the page number.
QString MarkupRenderer::FooterNames(Surface& target, double room) const
{
    const auto& f = footerNames_;
    // The fitted names are reused while the surface, room and font stay the same, because fitting
    // measures the text many times.
    if (f && f->Target == &target && f->Room == room && f->Font == target.FontName() && f->Size == target.FontSize() &&
        f->Bold == target.FontBold() && f->Italic == target.FontItalic())
        return f->Names;
    footerNames_ = FittedFooterNames{&target,
                                     room,
                                     target.FontName(),
                                     target.FontSize(),
                                     target.FontBold(),
                                     target.FontItalic(),
                                     FitFooterNames(target, room)};
    return footerNames_->Names;
}

// The title and subtitle are joined by " - " only when both have text. A binary search then finds
// the longest prefix that fits with the ellipsis, which holds when width grows with length. When
// not even one character fits, the result is empty.
QString MarkupRenderer::FitFooterNames(Surface& target, double room) const
{
    const QString& title = markup_.Title;
    const QString& subTitle = markup_.SubTitle;
    QString names = title.trimmed().isEmpty() || subTitle.trimmed().isEmpty()
                        ? (title + subTitle).trimmed()
                        : title + QStringLiteral(" - ") + subTitle;
    if (names.isEmpty() || target.TextWidth(names) <= room)
        return names;
    const QString ellipsis(QChar(0x2026));
    qsizetype lo = 0, hi = names.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (target.TextWidth(names.left(mid).trimmed() + ellipsis) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo > 0 ? names.left(lo).trimmed() + ellipsis : QString();
}

// The page number comes from whichever surface is a printer, the target first, and is 0 when
// neither is.
int MarkupRenderer::FooterPage(Surface& target, Surface& measure) const
{
    if (auto* printer = dynamic_cast<PrinterSurface*>(&target))
        return printer->Page();
    if (auto* printer = dynamic_cast<PrinterSurface*>(&measure))
        return printer->Page();
    return 0;
}

void MarkupRenderer::DrawFooter(Surface& target, Surface& measure, bool lastPage)
{
    const int ml = song_.MarginLeft, mr = song_.MarginRight, mb = song_.MarginBottom;
    const double yr = Whole(measure.ScaleHeight()) - mb + mb / 4;
    const double w = measure.ScaleWidth() - mr - ml;
    SetTargetFont(target, QStringLiteral("Footer"));
    target.SetDrawStyle(Surface::Solid);
    target.Line(ml, yr, ml + w, yr);
    const double pageX = measure.ScaleWidth() - mr - target.TextWidth(QStringLiteral("Page    "));
    const QString names = FooterNames(target, pageX - ml - target.TextWidth(QStringLiteral("  ")));
    target.SetCurrentX(ml);
    target.SetCurrentY(yr + 100);
    target.Print(names, true);
    target.SetCurrentX(pageX);
    target.SetCurrentY(yr + 100);
    target.Print(QStringLiteral("Page "), false);
    QString number;
    if (printing_)
        number = QString::number(FooterPage(target, measure));
    else if (pageNumber_)
        number = QString::number(*pageNumber_);
    target.Print(number, true);
    if (!lastPage || markup_.Copyright.trimmed().isEmpty())
        return;
    // Under the footer line's names, smaller, centred; cut short rather than off the page.
    const double size = target.FontSize();
    target.SetFontSize(std::max(6.0, std::round(size * 0.8)));
    target.SetFontBold(false);
    // Capping at 300 characters bounds how many times the loop below measures.
    QString shown = markup_.Copyright.trimmed().left(300);
    while (shown.size() > 1 && target.TextWidth(shown) > w)
        shown.chop(1);
    target.SetCurrentX(ml + std::max(0.0, (w - target.TextWidth(shown)) / 2));
    target.SetCurrentY(yr + 100 + target.TextHeight(QStringLiteral("Page")));
    target.Print(shown, true);
    target.SetFontSize(size);
}
