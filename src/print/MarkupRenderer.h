#pragma once

#include "print/SongMarkup.h"

#include <optional>

class Surface;

// Executes a song's markup on a target surface, keeping the measuring surface in step (a
// preview draws on a picture while measuring on the printer, so that it shows what prints):
// text in its styles, line feeds, centred text, section bars, boxes; the page's header rule
// and footer. It keeps where it stands in the page's columns; the page breaker decides where
// pages and columns end.
class MarkupRenderer {
public:
    MarkupRenderer(const PrintContext& context, const SongMarkup& markup);

    // Printing on paper draws the styles' colours black unless the options ask for colour,
    // and the footer shows the printer's page number; otherwise the footer shows the number
    // given here, if any.
    void SetPrinting(bool printing) { printing_ = printing; }
    void SetPageNumber(std::optional<int> page) { pageNumber_ = page; }

    // Back to where a song starts: the first column, one column, no section open.
    void Restart();

    // What a line asked of the page.
    struct LineEnd {
        bool NewPage = false;
        bool ColumnBreak = false;
    };
    LineEnd RenderLine(Surface& target, Surface& measure, const MarkupLine& line);

    // The header rule; both surfaces then stand at the top margin.
    void DrawHeader(Surface& target, Surface& measure);
    // A new page's first column, once its header is drawn.
    void StartPage();
    // The page's second column: both surfaces at its top.
    void StartSecondColumn(Surface& target, Surface& measure);
    // The footer rule, the titles and the page number; the copyright under it on the last page.
    void DrawFooter(Surface& target, Surface& measure, bool lastPage);

    // The tallest line rendered so far: a page is full when less than this is left.
    int MaxLineHeight() const { return maxLineHeight_; }
    bool TwoColumns() const { return twoColumns_; }
    bool InFirstColumn() const { return firstColumn_; }
    bool InSection() const { return inSection_; }
    int ColumnX() const { return columnX_; }
    int ColumnTop() const { return columnTop_; }
    // The right edge of the text drawn on the page so far.
    int RightmostX() const { return rightmostX_; }

private:
    void ApplyRun(Surface& target, Surface& measure, const MarkupRun& run);
    void FeedLine(Surface& target, Surface& measure, const MarkupRun& run);
    void ShiftScript(Surface& target, const MarkupRun& run);
    void DrawBox(Surface& target, Surface& measure, const QString& text);
    void DrawImage(Surface& target, Surface& measure, const MarkupRun& run);
    void OpenBar(Surface& target, const QString& label);
    void CloseBar(Surface& target);
    void SetTargetFont(Surface& target, const QString& styleName) const;
    QString FooterNames(Surface& target, double room) const;
    QString FitFooterNames(Surface& target, double room) const;
    int FooterPage(Surface& target, Surface& measure) const;

    PrintOptions options_;
    const Song& song_;
    const SongMarkup& markup_;
    bool printing_ = false;
    std::optional<int> pageNumber_;
    // The footer's names are the same on every page: fitted once for a surface, room and font.
    struct FittedFooterNames {
        const Surface* Target;
        double Room;
        QString Font;
        double Size;
        bool Bold, Italic;
        QString Names;
    };
    mutable std::optional<FittedFooterNames> footerNames_;
    double imageAdvance_ = 0; // how far the pictures of the line moved down

    // Where the page stands.
    int columnX_ = 0;
    int columnTop_ = 0;
    bool firstColumn_ = true;
    bool twoColumns_ = false;
    bool inSection_ = false;
    int rightmostX_ = 0;
    int maxLineHeight_ = 0;
    // Within a line.
    enum class Align { Left, Centre, Right } align_ = Align::Left;
    // Where text of this width starts in the column, as the line's alignment places it.
    double AlignedX(double pageWidth, double rightMargin, double width) const;
    LineEnd requests_;
    int lastLineFeed_ = 0;
    int scriptShift_ = 0;
    int baseFontSize_ = 0;
};
