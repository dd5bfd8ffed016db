// The one page breaker of printing and preview.

#include "print/PageBreaker.h"

#include "base/Numbers.h"
#include "platform/Surface.h"
#include "print/SongLayout.h"
#include "platform/Messages.h"
#include "song/SongFormat.h"
#include "song/SongInfo.h"
#include "theory/ChordType.h"

#include <algorithm>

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

PageBreaker::PageBreaker(const PrintContext& context, const SongMarkup& markup)
    : markup_(markup), diagrams_(!context.Options.LyricsOnly), renderer_(context, markup), rows_(context, markup)
{
}

PageBreaker::PageBreaker(const PrintContext& context, const SongMarkup& markup, SongLayoutStream& lines)
    : PageBreaker(context, markup)
{
    stream_ = &lines;
}

const MarkupLine* PageBreaker::LineAt(qsizetype i)
{
    if (!stream_)
        return i >= 0 && i < markup_.Lines.size() ? &markup_.Lines[i] : nullptr;
    while (windowStart_ + qsizetype(window_.size()) <= i) {
        MarkupLine line;
        if (!stream_->Next(line))
            return nullptr;
        window_.push_back(std::move(line));
    }
    // Lines before the one asked are done with; the page breaker never goes back further.
    while (windowStart_ < i - 1 && !window_.empty()) {
        window_.pop_front();
        ++windowStart_;
    }
    return i >= windowStart_ ? &window_[size_t(i - windowStart_)] : nullptr;
}

void PageBreaker::Start(Surface& target, Surface& measure)
{
    renderer_.Restart();
    rows_.Restart();
    bottomY_ = renderer_.ColumnTop();
    renderer_.DrawHeader(target, measure);
}

bool PageBreaker::PageIsFull(Surface& measure, const MarkupRenderer::LineEnd& end) const
{
    return measure.CurrentY() >= measure.ScaleHeight() - markup_.Printed.MarginBottom - renderer_.MaxLineHeight() ||
           (renderer_.TwoColumns() && end.ColumnBreak && renderer_.InFirstColumn()) || end.NewPage;
}

// A section's bar and label go with its first line: when the label would fill the page, the
// page ends before it (unless nothing stands on it yet).
bool PageBreaker::LabelWouldStandAlone(qsizetype i, Surface& measure)
{
    const int tallest = renderer_.MaxLineHeight();
    return LineAt(i + 1) && OpensSection(*LineAt(i)) && measure.CurrentY() > renderer_.ColumnTop() + tallest &&
           measure.CurrentY() + tallest >= measure.ScaleHeight() - markup_.Printed.MarginBottom - tallest;
}

// A picture that would run past the page's foot starts the next page, unless the page is still
// empty (the layout made it no taller than a page).
bool PageBreaker::ImageWouldNotFit(qsizetype i, Surface& measure)
{
    double height = 0;
    for (const MarkupRun& run : *LineAt(i))
        if (run.Type == MarkupRun::Kind::Image)
            height += run.Value;
    return height > 0 && measure.CurrentY() > renderer_.ColumnTop() &&
           measure.CurrentY() + height > measure.ScaleHeight() - markup_.Printed.MarginBottom;
}

void PageBreaker::EndPageText(Surface& target)
{
    bottomY_ = std::max(bottomY_, Whole(target.CurrentY()));
}

bool PageBreaker::Run(Surface& target, Surface& measure, const std::function<bool(bool onLastLine)>& nextPage)
{
    MarkupRenderer::LineEnd end;
    for (qsizetype i = 0; LineAt(i); ++i) {
        const bool labelAlone = LabelWouldStandAlone(i, measure) || ImageWouldNotFit(i, measure);
        if (!labelAlone)
            end = renderer_.RenderLine(target, measure, *LineAt(i));
        else
            --i; // rendered again on the next page
        if (!labelAlone && !PageIsFull(measure, end))
            continue;
        if (end.ColumnBreak && renderer_.InFirstColumn() && renderer_.TwoColumns()) {
            bottomY_ = Whole(target.CurrentY());
            renderer_.StartSecondColumn(target, measure);
        } else {
            EndPageText(target);
            if (diagrams_)
                rows_.Draw(target, measure, renderer_.RightmostX(), bottomY_);
            renderer_.DrawFooter(target, measure, false);
            if (!nextPage(!LineAt(i + 1)))
                return false;
            renderer_.DrawHeader(target, measure);
            bottomY_ = renderer_.ColumnTop();
            renderer_.StartPage();
        }
        end = {};
    }
    EndPageText(target);
    if (diagrams_)
        rows_.Draw(target, measure, renderer_.RightmostX(), bottomY_);
    // Diagrams that did not fit go on one more page, which is then the last.
    renderer_.DrawFooter(target, measure, !diagrams_ || rows_.AllDrawn());
    return true;
}

void PageBreaker::DrawDiagramPage(Surface& target, Surface& measure)
{
    renderer_.DrawHeader(target, measure);
    bottomY_ = renderer_.ColumnTop();
    rows_.Draw(target, measure, renderer_.RightmostX(), bottomY_);
    renderer_.DrawFooter(target, measure, true);
}

void PageBreaker::PrintPages(PrinterSurface& printer)
{
    renderer_.SetPrinting(true);
    Start(printer, printer);
    Run(printer, printer, [&](bool) {
        printer.NewPage();
        return true;
    });
    // At most one more page for the diagrams that did not fit.
    if (diagrams_ && !rows_.AllDrawn()) {
        printer.NewPage();
        DrawDiagramPage(printer, printer);
    }
}

bool PageBreaker::RenderPreviewPage(Surface& picture, PrinterSurface& printer, int k, int pagesBefore)
{
    renderer_.SetPrinting(false);
    renderer_.SetPageNumber(pagesBefore + k);
    picture.Cls();
    Start(picture, printer);
    int page = 1;
    bool last = false;
    const bool whole = Run(picture, printer, [&](bool onLastLine) {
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
    if (!diagrams_ || rows_.AllDrawn())
        return true;
    if (k >= page + 1) {
        picture.Cls();
        renderer_.StartPage();
        DrawDiagramPage(picture, printer);
        printer.KillDoc();
        printer.EndDoc();
        return true;
    }
    return last;
}

void PrintSongPages(const PrintContext& context, PrinterSurface& printer, const Song& song, qsizetype streamFromLines)
{
    PrintContext ctx = context;
    ctx.Options.FontScaleMul = 1;
    ctx.Options.FontScaleDiv = 1.0;
    // A file of several songs prints each with its own title, pages and diagrams. Read in
    // outline, such a file is read whole to be split.
    QList<Song> songs = SplitAtNewSong(song);
    if (songs.size() > 1 && !song.LinesFromText.isEmpty()) {
        Song whole = song;
        whole.LinesFromText.clear();
        ChordTypeTable modes = ctx.ChordTypes;
        RecordingMessages already; // the first reading showed them
        ReadSongText(whole, song.LinesFromText, modes, already);
        songs = SplitAtNewSong(whole);
    }
    for (qsizetype i = 0; i < songs.size(); ++i) {
        if (i > 0)
            printer.NewPage();
        if (songs[i].Lines.size() >= streamFromLines || !songs[i].LinesFromText.isEmpty()) {
            // Laid out twice, once for the chords its diagrams show from the first page on and
            // once as it prints, rather than held whole.
            const SongMarkup head = LayOutSong(ctx, printer, songs[i], false);
            SongLayoutStream lines(ctx, printer, songs[i]);
            PageBreaker(ctx, head, lines).PrintPages(printer);
            continue;
        }
        const SongMarkup markup = LayOutSong(ctx, printer, songs[i]);
        PageBreaker(ctx, markup).PrintPages(printer);
    }
}
