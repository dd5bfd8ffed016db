// The page breaker of SongLayout: the rendered markup cut into columns and pages, for the
// printer and the preview alike.

#include "print/SongLayout.h"

#include "song/SongInfo.h"

#include "base/Numbers.h"
#include "platform/Surface.h"

#include <algorithm>
#include <functional>

namespace {

int Whole(double v)
{
    return RoundToInt32(v);
}

bool OpensSection(const MarkupLine& line)
{
    return std::any_of(line.cbegin(), line.cend(), [](const MarkupRun& run) {
        return run.Type == MarkupRun::Kind::StartChorus || run.Type == MarkupRun::Kind::StartBridge ||
               run.Type == MarkupRun::Kind::StartBlock;
    });
}

} // namespace

bool SongLayout::PageIsFull(Surface& measure) const
{
    return measure.CurrentY() >= measure.ScaleHeight() - song_.MarginBottom - MaxLineHeight ||
           (TwoColumn && ColumnBreakRequested && FirstColumn) || NewPageRequested;
}

void SongLayout::StartPageState()
{
    BottomY = ColumnTopY;
    RightmostX = ColumnX;
    FirstColumn = true;
}

bool SongLayout::BreakPages(Surface& target, Surface& measure, const std::function<bool(bool onLastLine)>& nextPage)
{
    const bool diagrams = !ctx_.Options.LyricsOnly;
    for (qsizetype i = 0; i < MarkupLines.size(); ++i) {
        // A section's bar and label go with its first line: when the label would fill the
        // page, the page ends before it (unless nothing stands on it yet).
        const bool labelAlone =
            i + 1 < MarkupLines.size() && OpensSection(MarkupLines[i]) &&
            measure.CurrentY() > ColumnTopY + MaxLineHeight &&
            measure.CurrentY() + MaxLineHeight >= measure.ScaleHeight() - song_.MarginBottom - MaxLineHeight;
        if (!labelAlone)
            RenderMarkupLine(target, measure, MarkupLines[i]);
        else
            --i; // rendered again on the next page
        if (!labelAlone && !PageIsFull(measure))
            continue;
        if (ColumnBreakRequested && FirstColumn && TwoColumn) {
            BottomY = Whole(target.CurrentY());
            for (Surface* s : {&target, &measure}) {
                s->SetCurrentX(song_.MarginLeft);
                s->SetCurrentY(ColumnTopY);
            }
            FirstColumn = false;
        } else {
            BottomY = std::max(BottomY, Whole(target.CurrentY()));
            if (diagrams)
                PrintChordDiagrams(target, measure);
            DrawFooter(target, measure);
            if (!nextPage(i == MarkupLines.size() - 1))
                return false;
            DrawHeader(target, measure);
            StartPageState();
        }
        ColumnBreakRequested = false;
        NewPageRequested = false;
    }
    BottomY = std::max(BottomY, Whole(target.CurrentY()));
    if (diagrams)
        PrintChordDiagrams(target, measure);
    // Diagrams that did not fit go on one more page, which is then the last.
    OnLastPage = !diagrams || NextDiagram >= UsedChordCount();
    DrawFooter(target, measure);
    OnLastPage = false;
    return true;
}

void SongLayout::PrintSongPages(PrinterSurface& printer, const Song& song)
{
    // A file of several songs prints each with its own title, pages and diagrams.
    const QList<Song> songs = SplitAtNewSong(song);
    for (qsizetype i = 0; i < songs.size(); ++i) {
        if (i > 0)
            printer.NewPage();
        PrintOneSongPages(printer, songs[i]);
    }
}

void SongLayout::PrintOneSongPages(PrinterSurface& printer, const Song& song)
{
    InSection = false;
    PageFromPrinter = true;
    PageFromCounter = false;
    ctx_.Options.FontScaleMul = 1;
    ctx_.Options.FontScaleDiv = 1.0;
    BuildSongMarkup(printer, song);
    DrawHeader(printer, printer);
    MaxLineHeight = 0;
    BottomY = ColumnTopY;
    ColumnX = song_.MarginLeft;
    RightmostX = song_.MarginLeft;
    FirstColumn = true;
    NextDiagram = 0;

    BreakPages(printer, printer, [&](bool) {
        printer.NewPage();
        return true;
    });
    // At most one more page for the diagrams that did not fit.
    if (!ctx_.Options.LyricsOnly && NextDiagram < UsedChordCount()) {
        printer.NewPage();
        DrawHeader(printer, printer);
        BottomY = ColumnTopY;
        PrintChordDiagrams(printer, printer);
        OnLastPage = true;
        DrawFooter(printer, printer);
        OnLastPage = false;
    }
}

bool SongLayout::RenderPreviewPage(Surface& picture, PrinterSurface& printer, int k)
{
    PreviewPage = k;
    picture.Cls();
    DrawHeader(picture, printer);
    FirstColumn = true;
    ColumnTopY = song_.MarginTop;
    ColumnX = song_.MarginLeft;
    BottomY = ColumnTopY;
    RightmostX = ColumnX;
    MaxLineHeight = 0;
    NextDiagram = 0;
    InSection = false;
    TwoColumn = false;

    // The pages before k are drawn and wiped: where a page ends depends on all before it.
    int page = 1;
    bool last = false;
    const bool whole = BreakPages(picture, printer, [&](bool onLastLine) {
        printer.KillDoc();
        printer.EndDoc();
        ++page;
        last = onLastLine;
        if (page > k)
            return false;
        picture.Cls();
        return true;
    });
    if (!whole)
        return last;
    printer.KillDoc();
    printer.EndDoc();
    if (ctx_.Options.LyricsOnly || NextDiagram >= UsedChordCount()) {
        last = true;
    } else if (k >= page + 1) {
        picture.Cls();
        DrawHeader(picture, printer);
        RightmostX = ColumnX;
        BottomY = ColumnTopY;
        PrintChordDiagrams(picture, printer);
        OnLastPage = true;
        DrawFooter(picture, printer);
        OnLastPage = false;
        printer.KillDoc();
        printer.EndDoc();
        last = true;
    }
    return last;
}
