#pragma once

#include <limits>

#include "print/Markup.h"
#include "print/PrintOptions.h"
#include "song/Song.h"
#include "theory/ChordSymbol.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class PrinterSurface;
class Surface;

// One print or preview run of a song: the page markup built from the song (SongLayout.cpp),
// the renderer that executes it on a target surface while measuring on the printer, with the
// used-chord diagrams at each page foot (MarkupRenderer.cpp), and the page breaker that
// cuts it into pages for the printer and the preview alike (PageBreaker.cpp).
//
// The markup is a list of typed runs per output line (print/Markup.h): song text, styles,
// line breaks, section bars. The song's text is never read again for instructions, so a
// "<" in a lyric prints as itself.
class SongLayout {
public:
    explicit SongLayout(const PrintContext& context);

    // The run's options; a preview sets its own font scale here.
    PrintOptions& Options() { return ctx_.Options; }
    const PrintOptions& Options() const { return ctx_.Options; }

    // Layout state (rebuilt by BuildSongMarkup). Lists count from 0 here.
    QList<MarkupLine> MarkupLines;
    QList<ChordSymbol> UsedChords;
    int UsedChordCount() const { return int(UsedChords.size()); }
    QString PrintTitle, PrintSubTitle;
    // Printed in the footer area of the last page only.
    QString PrintCopyright;
    bool OnLastPage = false;
    int ColumnTopY = 0;
    bool InSection = false;
    bool TwoColumn = false;
    int BottomY = 0;
    int RightmostX = 0;
    int NextDiagram = 0; // index in UsedChords of the next diagram to draw

    // Renderer state.
    int ColumnX = 0;
    bool FirstColumn = true;
    bool Centre = false;
    bool NewPageRequested = false;
    bool ColumnBreakRequested = false;
    int LastLineFeed = 0;
    int ScriptShift = 0;
    int BaseFontSize = 0;
    int MaxLineHeight = 0;
    bool PageFromPrinter = false;
    bool PageFromCounter = false;
    int PreviewPage = 1;
    // The pages of the songs before this one when a preview shows a file of several songs:
    // its footers count on from them, as the printed document does.
    int PreviewPagesBefore = 0;

    // The runs that select a whole named style of the song, and their tag form.
    MarkupLine StyleRuns(const QString& styleName) const;
    QString StyleTag(const QString& styleName) const;
    // Sets the surface's font and colour to a named style, unscaled.
    void ApplyStyle(Surface& surface, const QString& styleName) const;
    void AddUsedChord(const ChordSymbol& chord);
    static QString JoinChords(const QString& row, const QString& separator);

    // Builds the markup and the used chords of a song, measuring on the surface. The song
    // is kept (by value) for the run: margins, styles, diagram settings, definitions.
    void BuildSongMarkup(Surface& measure, const Song& song);

    void RenderMarkupLine(Surface& target, Surface& measure, const MarkupLine& line);
    void ApplyRun(Surface& target, Surface& measure, const MarkupRun& run);
    void DrawHeader(Surface& target, Surface& measure);
    void DrawFooter(Surface& target, Surface& measure);
    // The remaining used-chord diagrams that fit on this page.
    void PrintChordDiagrams(Surface& target, Surface& measure);

    // The print run: builds the markup and prints every page of the song on the printer,
    // from its current page on. The caller starts and ends the document.
    void PrintSongPages(PrinterSurface& printer, const Song& song);
    // Draws page k (from 1) of the markup last built on the picture, measuring on the
    // printer; true when k is the last page. The picture's scale must be the printer's page
    // in twips. PageFromPrinter/PageFromCounter and the font scale (Options()) are the caller's; a
    // PainterSurface scaled to the page already scales its fonts with the picture, so it
    // wants FontScaleMul 1 and FontScaleDiv 1.0 (a zoom is a larger picture, same scale).
    bool RenderPreviewPage(Surface& picture, PrinterSurface& printer, int k);

    // The one page breaker of printing and preview: renders the markup on the target,
    // measuring on measure, and ends each full page with its diagrams and footer. nextPage
    // then turns the page, or returns false to stop there. True when the markup ran out
    // (the last page's diagrams and footer drawn).
    bool BreakPages(Surface& target, Surface& measure, const std::function<bool(bool onLastLine)>& nextPage);

    const Song& CurrentSong() const { return song_; }

private:
    MarkupLine ChordLyricMarkup(Surface& measure, const SongLine& line);
    // A line's chords alone, " - " between them, in rows as wide as the column.
    QStringList ChordsOnlyRows(Surface& measure, const SongLine& line, double width);
    // The chord row over a lyric; chordEnds gets where each chord's text ends, and the walk
    // stops at the first chord that ends past stopAfter. Used chords are collected only when
    // asked.
    QString ChordRow(Surface& measure, const SongLine& line, bool collectChords, QList<double>* chordEnds,
                     double stopAfter = std::numeric_limits<double>::infinity());
    // A line whose chord row is wider than the column, in pieces whose rows fit.
    QList<SongLine> WrapChordRow(Surface& measure, const SongLine& line, double maxWidth);
    // A cheap bound: true when the chord row cannot be wider than the column.
    bool RowSurelyFits(Surface& measure, const SongLine& line, double maxWidth);
    // A tablature line, in a smaller size when it is wider than the column.
    MarkupLine TabMarkup(Surface& measure, const SongLine& line, double maxWidth);
    MarkupLine MarkupFor(Surface& measure, const SongLine& line, bool inTab);
    // A line wider than the column, in pieces that fit, each with its chords.
    // Measured in the named style, else the line's own (comment or lyric).
    QList<SongLine> WrapLine(Surface& measure, const SongLine& line, double maxWidth, const QString& style = QString());
    void SetTargetFont(Surface& target, const QString& styleName) const;
    // Margins that leave less than two inches to print on, and font sizes too big for the
    // paper, reduced in the run's copy of the song.
    void FitSettingsToPaper(Surface& measure);
    void OpenBar(Surface& target, const QString& label);
    void CloseBar(Surface& target);
    bool PageIsFull(Surface& measure) const;
    void StartPageState();
    void PrintOneSongPages(PrinterSurface& printer, const Song& song);

    PrintContext ctx_;
    Song song_;
};
