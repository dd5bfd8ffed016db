// The renderer of SongLayout: markup executed on a target surface, kept in step with the
// measuring surface; the page foot's chord diagrams.

#include "print/SongLayout.h"

#include "platform/Messages.h"
#include "platform/Surface.h"
#include "print/ChordDiagram.h"
#include "base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

const TextStyle& StyleOf(const Song& song, const QString& name)
{
    static const TextStyles empty;
    return song.Styles ? std::as_const(*song.Styles)[name] : empty[name];
}

int Whole(double v)
{
    return RoundToInt32(v);
}

} // namespace

void SongLayout::RenderMarkupLine(Surface& target, Surface& measure, const MarkupLine& line)
{
    const double y0 = measure.CurrentY();
    const int ml = song_.MarginLeft, mr = song_.MarginRight;
    ColumnX = FirstColumn ? ml : Whole(ml + (target.ScaleWidth() - ml - mr) / 2.0);
    target.SetCurrentX(ColumnX);
    measure.SetCurrentX(ColumnX);
    Centre = false;
    NewPageRequested = false;
    ColumnBreakRequested = false;
    target.SetFontBold(false);
    target.SetFontItalic(false);
    measure.SetFontBold(false);
    measure.SetFontItalic(false);

    // The text before each instruction is drawn in one piece (centred on the measuring
    // surface's width); the text after the last one on the target's.
    QString text;
    for (const MarkupRun& run : line) {
        if (run.Type == MarkupRun::Kind::Text) {
            text += run.Text;
            continue;
        }
        if (Centre) {
            const double c = ColumnX + (measure.ScaleWidth() - mr - ColumnX) / 2.0;
            target.SetCurrentX(c - measure.TextWidth(text) / 2.0);
        }
        target.Print(text, false);
        text.clear();
        ApplyRun(target, measure, run);
    }
    if (Centre) {
        const double c = ColumnX + (target.ScaleWidth() - mr - ColumnX) / 2.0;
        target.SetCurrentX(c - target.TextWidth(text) / 2.0);
    }
    target.Print(text, false);
    MaxLineHeight = std::max(MaxLineHeight, Whole(measure.CurrentY() - y0));
}

void SongLayout::ApplyRun(Surface& target, Surface& measure, const MarkupRun& run)
{
    using Kind = MarkupRun::Kind;
    const bool closing = run.Closing;
    switch (run.Type) {
    case Kind::Text: break;
    case Kind::CarriageReturn:
        RightmostX = std::max(RightmostX, Whole(target.CurrentX()));
        target.SetCurrentX(ColumnX);
        measure.SetCurrentX(ColumnX);
        break;
    case Kind::LineFeed: {
        double y;
        if (closing) {
            y = measure.CurrentY() - LastLineFeed;
        } else {
            LastLineFeed = Whole(measure.TextHeight(QStringLiteral("Hola")) * run.Value);
            y = measure.CurrentY() + LastLineFeed;
        }
        target.SetCurrentY(y);
        measure.SetCurrentY(y);
        break;
    }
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
        BaseFontSize = Whole(run.Value);
        target.SetFontSize(ScaledFontSize(ctx_.Options, run.Value));
        measure.SetFontSize(run.Value);
        break;
    case Kind::FontColor: {
        const bool black = PageFromPrinter && !ctx_.Options.Color;
        target.SetForeColor(black ? 0 : quint32(std::clamp<double>(run.Value, 0, 0xFFFFFF)));
        break;
    }
    case Kind::Subscript:
        if (closing) {
            target.SetFontSize(ScaledFontSize(ctx_.Options, BaseFontSize));
            target.SetCurrentY(target.CurrentY() - ScriptShift);
        } else {
            target.SetFontSize(ScaledFontSize(ctx_.Options, BaseFontSize * 0.8));
            ScriptShift = Whole(target.TextHeight(QStringLiteral("0"))) / 3;
            target.SetCurrentY(target.CurrentY() + ScriptShift);
        }
        break;
    case Kind::Superscript:
        if (closing) {
            target.SetCurrentY(target.CurrentY() + ScriptShift);
        } else {
            ScriptShift = Whole(target.TextHeight(QStringLiteral("0"))) / 3;
            target.SetCurrentY(target.CurrentY() - ScriptShift);
        }
        break;
    case Kind::NewPage: NewPageRequested = true; break;
    case Kind::ColumnBreak: ColumnBreakRequested = true; break;
    case Kind::Centre: Centre = true; break;
    case Kind::TwoColumnOn:
        ColumnTopY = Whole(target.CurrentY());
        TwoColumn = true;
        break;
    case Kind::TwoColumnOff: TwoColumn = false; break;
    case Kind::StartChorus: OpenBar(target, QStringLiteral(" Chorus ")); break;
    case Kind::StartBridge: OpenBar(target, QStringLiteral(" Bridge ")); break;
    case Kind::StartBlock: OpenBar(target, QLatin1Char(' ') + run.Text.trimmed() + QLatin1Char(' ')); break;
    case Kind::EndChorus:
    case Kind::EndBridge:
    case Kind::EndBlock: CloseBar(target); break;
    case Kind::Box: {
        const double x = target.CurrentX(), y = target.CurrentY();
        const double w = target.TextWidth(run.Text);
        const double h = target.TextHeight(QStringLiteral("0"));
        const double pad = 40;
        target.SetCurrentX(x + pad);
        target.Print(run.Text, false);
        const double left = x, right = x + w + 2 * pad, top = y - pad / 2, bottom = y + h + pad / 2;
        target.SetDrawStyle(Surface::Solid);
        target.Line(left, top, right, top);
        target.Line(left, bottom, right, bottom);
        target.Line(left, top, left, bottom);
        target.Line(right, top, right, bottom);
        target.SetCurrentX(right);
        target.SetCurrentY(y);
        measure.SetCurrentX(right);
        break;
    }
    }
}

void SongLayout::OpenBar(Surface& target, const QString& label)
{
    const double x0 = Whole(target.CurrentX()), y0 = Whole(target.CurrentY());
    if (InSection)
        CloseBar(target);
    InSection = true;
    const int h = Whole(target.TextHeight(QStringLiteral("0")));
    const int yMid = Whole(y0 + h / 2);
    target.Line(ColumnX - 100, yMid, ColumnX + 1000, yMid);
    target.SetCurrentY(target.CurrentY() - h / 2);
    target.Print(label, false);
    const double x = target.CurrentX();
    target.Line(x, yMid, x + 1000, yMid);
    target.Line(ColumnX - 100, yMid, ColumnX - 100, yMid + 1.5 * h);
    target.SetCurrentX(x0);
    target.SetCurrentY(y0);
}

void SongLayout::CloseBar(Surface& target)
{
    if (InSection) {
        const double x0 = Whole(target.CurrentX()), y0 = Whole(target.CurrentY());
        const int h = Whole(target.TextHeight(QStringLiteral("0")));
        const int yMid = Whole(y0 + h / 2);
        target.Line(ColumnX - 100, yMid - 1.5 * h, ColumnX - 100, yMid);
        target.Line(ColumnX - 100, yMid, ColumnX + 1000, yMid);
        target.SetCurrentX(x0);
        target.SetCurrentY(y0);
    }
    InSection = false;
}

void SongLayout::SetTargetFont(Surface& target, const QString& styleName) const
{
    const TextStyle& f = StyleOf(song_, styleName);
    target.SetFontName(f.Name);
    target.SetFontSize(ScaledFontSize(ctx_.Options, f.Size));
    target.SetFontBold(f.Bold);
    target.SetFontItalic(f.Italic);
    target.SetForeColor(f.Color);
}

void SongLayout::DrawHeader(Surface& target, Surface& measure)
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

void SongLayout::DrawFooter(Surface& target, Surface& measure)
{
    const int ml = song_.MarginLeft, mr = song_.MarginRight, mb = song_.MarginBottom;
    const double yr = Whole(measure.ScaleHeight()) - mb + mb / 4;
    const double w = measure.ScaleWidth() - mr - ml;
    SetTargetFont(target, QStringLiteral("Footer"));
    target.SetDrawStyle(Surface::Solid);
    target.Line(ml, yr, ml + w, yr);
    // Title and subtitle, shortened with an ellipsis to end clear of the page number.
    QString names = PrintTitle.trimmed().isEmpty() || PrintSubTitle.trimmed().isEmpty()
                        ? (PrintTitle + PrintSubTitle).trimmed()
                        : PrintTitle + QStringLiteral(" - ") + PrintSubTitle;
    const double pageX = measure.ScaleWidth() - mr - target.TextWidth(QStringLiteral("Page    "));
    const double room = pageX - ml - target.TextWidth(QStringLiteral("  "));
    if (!names.isEmpty() && target.TextWidth(names) > room) {
        const QString ellipsis(QChar(0x2026));
        qsizetype lo = 0, hi = names.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (target.TextWidth(names.left(mid).trimmed() + ellipsis) <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        names = lo > 0 ? names.left(lo).trimmed() + ellipsis : QString();
    }
    target.SetCurrentX(ml);
    target.SetCurrentY(yr + 100);
    target.Print(names, true);
    target.SetCurrentX(pageX);
    target.SetCurrentY(yr + 100);
    target.Print(QStringLiteral("Page "), false);
    int page = 0;
    if (PageFromPrinter) {
        if (auto* printer = dynamic_cast<PrinterSurface*>(&target))
            page = printer->Page();
        else if (auto* m = dynamic_cast<PrinterSurface*>(&measure))
            page = m->Page();
    } else if (PageFromCounter) {
        page = PreviewPagesBefore + PreviewPage;
    }
    target.Print(PageFromPrinter || PageFromCounter ? QString::number(page) : QString(), true);
    if (OnLastPage && !PrintCopyright.trimmed().isEmpty()) {
        // Under the footer line's names, smaller, centred; cut short rather than off the page.
        const double size = target.FontSize();
        target.SetFontSize(std::max(6.0, std::round(size * 0.8)));
        target.SetFontBold(false);
        QString shown = PrintCopyright.trimmed().left(300);
        while (shown.size() > 1 && target.TextWidth(shown) > w)
            shown.chop(1);
        target.SetCurrentX(ml + std::max(0.0, (w - target.TextWidth(shown)) / 2));
        target.SetCurrentY(yr + 100 + target.TextHeight(QStringLiteral("Page")));
        target.Print(shown, true);
        target.SetFontSize(size);
    }
}

void SongLayout::PrintChordDiagrams(Surface& target, Surface& measure)
{
    const Song& song = song_;
    for (int i = NextDiagram; i < UsedChordCount(); ++i) {
        ChordSymbol& c = UsedChords[i];
        bool print = true;
        if ((c.Kind == QLatin1String("maj") && !song.PrintMajorFlag) ||
            (c.Kind == QLatin1String("m") && !song.PrintMinorFlag) ||
            (c.Kind == QLatin1String("7") && !song.PrintSeventhFlag))
            print = false;
        const bool accidental = c.Tone == 1 || c.Tone == 3 || c.Tone == 6 || c.Tone == 8 || c.Tone == 10;
        if (accidental && song.PrintAccidentalsFlag)
            print = true;
        if (c.Bass != c.Tone && song.PrintBassNotRootFlag)
            print = true;
        if (!song.PrintChordsFlag)
            print = false;
        if (print)
            c.PrintDiagram = true;
    }

    const DiagramSizes& size = ctx_.Options.Diagram;
    const double width = measure.ScaleWidth(), height = measure.ScaleHeight();
    const double rightLimit = width - song.MarginRight - size.CellWidth;
    double x0, y;
    if (song.ChordPosition == 0) {
        x0 = std::max<double>(RightmostX + 300, width - song.MarginRight - 2 * 1.2 * size.CellWidth);
        y = song.MarginTop + 1.2 * size.CellHeight;
    } else {
        x0 = song.MarginLeft;
        y = BottomY + 300;
    }
    // Text reaching into the right margin leaves no room beside it: a diagram there would
    // be off the paper, so they go below the text.
    if (song.ChordPosition == 0 && x0 > rightLimit) {
        x0 = song.MarginLeft;
        y = BottomY + 300;
    }
    const double drawnHeight = 200 + 1.54 * size.GridHeight + 1.25 * 20 * size.NameFontSize;
    target.SetForeColor(0);
    double x = x0;
    for (int i = NextDiagram; i < UsedChordCount(); ++i) {
        if (!UsedChords[i].PrintDiagram)
            continue;
        if (x > rightLimit) {
            y += 1.4 * size.CellHeight;
            x = x0;
        }
        // The grid and its name must also stay above the footer rule; a large diagram is
        // taller than its cell.
        if (y > height - song.MarginBottom - size.CellHeight ||
            y + drawnHeight > height - song.MarginBottom + song.MarginBottom / 4) {
            NextDiagram = i;
            return;
        }
        target.SetCurrentX(x);
        target.SetCurrentY(y);
        DrawChordDiagram(ctx_, target, UsedChords[i], song_.ChordDefs);
        x += 1.2 * size.CellWidth;
    }
    NextDiagram = UsedChordCount();
}
