#pragma once

#include "print/DiagramRows.h"
#include "print/MarkupRenderer.h"
#include "print/SongLayout.h"
#include "print/SongMarkup.h"

#include <deque>
#include <functional>

class PrinterSurface;
class Surface;

// Cuts a laid-out song into pages, the same for the printer and the preview: renders the
// markup on the target, measuring on the measuring surface, ends each full page with the
// diagrams that fit at its foot and its footer, and keeps a section's label with its first
// line. Diagrams that did not fit after the text get one more page.
class PageBreaker {
public:
    PageBreaker(const PrintContext& context, const SongMarkup& markup);
    // The lines come from the stream, the rest from the markup (laid out without lines).
    PageBreaker(const PrintContext& context, const SongMarkup& markup, SongLayoutStream& lines);

    // Every page of the song on the printer, from its current page on.
    void PrintPages(PrinterSurface& printer);
    // Draws page k (from 1) on the picture, measuring on the printer; true when k is the last
    // page. The pages before k are drawn and wiped (where a page ends depends on all before
    // it). The footer shows pagesBefore + k. The picture's scale must be the printer's page in
    // twips; a PainterSurface scaled to the page scales its fonts with the picture, so the
    // options want FontScaleMul 1 and FontScaleDiv 1.0.
    bool RenderPreviewPage(Surface& picture, PrinterSurface& printer, int k, int pagesBefore = 0);

    const MarkupRenderer& Renderer() const { return renderer_; }

private:
    // Renders the markup from the top of a page; nextPage turns the page or returns false to
    // stop there. True when the markup ran out (the last page's diagrams and footer drawn).
    bool Run(Surface& target, Surface& measure, const std::function<bool(bool onLastLine)>& nextPage);
    bool PageIsFull(Surface& measure, const MarkupRenderer::LineEnd& end) const;
    bool LabelWouldStandAlone(qsizetype i, Surface& measure);
    bool ImageWouldNotFit(qsizetype i, Surface& measure);
    // Line i of the markup, nothing past the end. From a stream, only lines from the one asked
    // before on can be asked.
    const MarkupLine* LineAt(qsizetype i);
    void EndPageText(Surface& target);
    // The page of the diagrams left over: header, diagrams, the last footer.
    void DrawDiagramPage(Surface& target, Surface& measure);
    void Start(Surface& target, Surface& measure);

    const SongMarkup& markup_;
    bool diagrams_;
    MarkupRenderer renderer_;
    DiagramRows rows_;
    int bottomY_ = 0; // the bottom of the text on the page, for the diagrams below it
    SongLayoutStream* stream_ = nullptr;
    std::deque<MarkupLine> window_; // the stream's lines from windowStart_ on
    qsizetype windowStart_ = 0;
};

// Prints a song as its print command does: each song of a file of several from a new page,
// with its own titles, pages and diagrams, on the printer from its current page on.
// A song of streamFromLines lines or more is laid out as it prints, in flat memory.
void PrintSongPages(const PrintContext& context, PrinterSurface& printer, const Song& song,
                    qsizetype streamFromLines = 2000);
