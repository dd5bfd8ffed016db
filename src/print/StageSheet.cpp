/*
 * Lays a song out once for playing from the screen and keeps the result as recorded drawing. The
 * song is stripped of page and column breaks, given narrow fixed margins and run through the print
 * layout onto an endless column; the markup renderer then draws each line onto the kept column
 * surface and onto a measuring twin. The measuring surface's position before and after each line
 * gives that line's top and bottom, which the page-turn functions use to move the window by whole
 * lines. The chord diagrams are drawn into a separate panel in rows, and the remaining functions
 * read the tempo, time and duration directives to estimate playing time.
 */
#include "print/StageSheet.h"

#include "print/ChordDiagram.h"
#include "print/DiagramRows.h"
#include "print/MarkupRenderer.h"
#include "print/SongLayout.h"
#include "song/Directives.h"
#include "song/SongInfo.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The surfaces are this tall so that layout never reaches a page foot and nothing is split into
// pages.
constexpr double kEndless = 1e9; // a column with no foot
// The margin in twips around the column and around the diagram panel.
constexpr qint16 kStageMargin = 300;

// The song without what only paper has: page and column breaks and two columns.
Song OneColumn(const Song& song)
{
    Song copy = song;
    copy.Lines.removeIf([](const SongLine& l) {
        if (l.LineType == LtNewPage || l.LineType == LtColumnBreak || l.LineType == LtTwoColumnOn ||
            l.LineType == LtTwoColumnOff)
            return true;
        if (l.LineType != LtDirective)
            return false;
        const std::optional<DirectiveParts> d = SplitDirective(l.Text);
        if (!d)
            return false;
        const DirectiveKind kind = FindDirective(d->Name);
        // Only a bare column break is removed; one with a value stays, along with every other
        // directive.
        return kind == DirectiveKind::Columns || kind == DirectiveKind::NewPage ||
               (kind == DirectiveKind::ColumnBreak && d->Value.trimmed().isEmpty());
    });
    copy.MarginLeft = copy.MarginRight = copy.MarginTop = copy.MarginBottom = kStageMargin;
    return copy;
}

QString DirectiveValue(const Song& song, DirectiveKind kind)
{
    // Only the first directive of the kind counts; the result is empty when there is none.
    for (const SongLine& line : song.Lines)
        if (line.LineType == LtDirective)
            if (const std::optional<DirectiveParts> d = SplitDirective(line.Text); d && FindDirective(d->Name) == kind)
                return d->Value.trimmed();
    return QString();
}

} // namespace

StageSheet::StageSheet(const PrintContext& context, const Song& song, double columnWidth, double panelWidth)
    : width_(columnWidth)
{
    PrintContext ctx = context.ForSong(song);
    // Lyrics-only and chords-only are turned off, so the sheet shows both whatever the print
    // options say.
    ctx.Options.ReportReductions = false;
    ctx.Options.LyricsOnly = ctx.Options.ChordsOnly = false;
    DisplayListSurface measure(columnWidth, kEndless);
    measure.SetKeeping(false);
    column_ = std::make_unique<DisplayListSurface>(columnWidth, kEndless);
    // The layout measures on the measuring surface; the column is only drawn on.
    const SongMarkup markup = LayOutSong(ctx, measure, OneColumn(song));

    MarkupRenderer renderer(ctx, markup);
    renderer.SetPrinting(false);
    renderer.Restart();
    renderer.StartPage();
    // Both surfaces start at the printed margins, so the measuring position matches what lands on
    // the column.
    for (Surface* s : {static_cast<Surface*>(column_.get()), static_cast<Surface*>(&measure)}) {
        s->SetCurrentX(markup.Printed.MarginLeft);
        s->SetCurrentY(markup.Printed.MarginTop);
    }
    for (const MarkupLine& line : markup.Lines) {
        const double top = measure.CurrentY();
        renderer.RenderLine(*column_, measure, line);
        // A line that moves the position down by nothing is not recorded, so Lines holds only
        // lines with height.
        if (measure.CurrentY() > top)
            lines_.append({top, measure.CurrentY()});
    }
    // The height is the lower of where writing stopped and the lowest recorded mark, plus the
    // bottom margin.
    height_ = std::max(measure.CurrentY(), column_->Bottom()) + markup.Printed.MarginBottom;

    if (panelWidth <= 0)
        return;
    // The diagrams in rows across the panel, as at the foot of a printed page.
    ctx.Options.Diagram = markup.Diagram;
    const DiagramSizes& size = markup.Diagram;
    panel_ = std::make_unique<DisplayListSurface>(panelWidth, kEndless);
    const double stepX = 1.2 * size.CellWidth, stepY = 1.4 * size.CellHeight;
    // Diagrams per row, at least one: a 3000-twip panel with 500-twip cells steps 600 twips,
    // giving (3000 - 600) / 600 = 4.
    const int perRow = std::max(1, int((panelWidth - 2 * kStageMargin) / stepX));
    for (const ChordSymbol& chord : markup.UsedChords) {
        if (!PrintsDiagram(markup.Printed, chord))
            continue;
        panel_->SetCurrentX(kStageMargin + (diagrams_ % perRow) * stepX);
        panel_->SetCurrentY(kStageMargin + (diagrams_ / perRow) * stepY);
        panel_->SetForeColor(0);
        DrawChordDiagram(ctx, *panel_, chord, markup.Printed.ChordDefs, markup.Printed.InstrumentDefs);
        ++diagrams_;
    }
    // 0 when no chord drew a diagram, so callers can leave the panel out.
    panelHeight_ = diagrams_ > 0 ? panel_->Bottom() + kStageMargin : 0;
}

StageSheet::~StageSheet() = default;

void StageSheet::DrawColumn(Surface& target, double top, double view,
                            const DisplayListSurface::ColourMap& colours) const
{
    // The band from top to top + view is shifted up by top, so it lands at the target's top.
    column_->Replay(target, top, top + view, -top, colours);
}

void StageSheet::DrawPanel(Surface& target, const DisplayListSurface::ColourMap& colours) const
{
    if (panel_)
        panel_->Replay(target, 0, panelHeight_, 0, colours);
}

double NextScreenTop(const QList<StageSheet::Line>& lines, double top, double view, double height)
{
    const double last = LastScreenTop(view, height);
    // The first line not seen whole, and the two whole ones above it.
    qsizetype cut = 0;
    // Half a twip of tolerance keeps rounding from counting a line that just fits as cut.
    while (cut < lines.size() && lines[cut].Bottom <= top + view + 0.5)
        ++cut;
    if (cut >= lines.size())
        return last;
    qsizetype keep = cut;
    // Steps back over at most two lines that start below the current top. With lines at 0-400,
    // 400-800 and 800-1200, top 0 and view 1000, the cut is at the third line, keep backs up to
    // the second and the new top is 400.
    for (int k = 0; k < 2 && keep > 0 && lines[keep - 1].Top > top + 0.5; ++k)
        --keep;
    double next = lines[keep].Top;
    // A line taller than the window still moves on.
    if (next <= top + 0.5)
        next = std::min(lines[cut].Top > top + 0.5 ? lines[cut].Top : top + view, last);
    return std::min(next, last);
}

double PreviousScreenTop(const QList<StageSheet::Line>& lines, double top, double view, double height)
{
    top = std::min(top, LastScreenTop(view, height));
    if (top <= 0.5 || lines.isEmpty())
        return std::max(0.0, top - view);
    // The first line seen whole, and the one under it, end the window before.
    qsizetype first = 0;
    while (first < lines.size() && lines[first].Top < top - 0.5)
        ++first;
    const qsizetype foot = std::min(first + 1, lines.size() - 1);
    // The window top that puts the foot line's bottom at the window's foot. With lines of 400
    // twips starting at 0, top 1200 and view 1000, this is 1600 - 1000 = 600; that would cut the
    // line at 400, so the next loop moves it to 800.
    const double wanted = lines[foot].Bottom - view;
    if (wanted <= 0.5)
        return 0;
    // The window starts at a line's top, with no line cut at its head, and moves back.
    double back = -1;
    for (const StageSheet::Line& l : lines)
        if (l.Top >= wanted - 0.5) {
            back = l.Top;
            break;
        }
    if (back < 0 || back >= top - 0.5)
        back = first > 0 ? lines[first - 1].Top : 0;
    // The result always moves back at least one twip, and never below 0.
    return std::max(0.0, std::min(back, top - 1));
}

int SongTempo(const Song& song)
{
    bool ok = false;
    // Only the first word is read, so "120 bpm" gives 120; values outside 20 to 400 count as none,
    // and fractions are dropped.
    const double tempo = DirectiveValue(song, DirectiveKind::Tempo).section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    return ok && tempo >= 20 && tempo <= 400 ? int(tempo) : 0;
}

int SongBeatsPerBar(const Song& song)
{
    static const QRegularExpression time(QStringLiteral(R"(^\s*(\d{1,2})\s*/\s*(\d{1,2})\s*$)"));
    const QRegularExpressionMatch m = time.match(DirectiveValue(song, DirectiveKind::Time));
    if (!m.hasMatch())
        return 0;
    const int beats = m.captured(1).toInt();
    return beats >= 1 && beats <= 32 ? beats : 0;
}

double SongPlayingSeconds(const Song& song)
{
    static const QRegularExpression duration(
        QStringLiteral(R"(^\s*(?:(\d{1,2}):)?(\d{1,3}):(\d{2})\s*$|^\s*(\d{1,5})\s*$)"));
    const QRegularExpressionMatch m = duration.match(DirectiveValue(song, DirectiveKind::Duration));
    if (m.hasMatch()) {
        const double seconds = m.captured(4).isEmpty()
                                   ? m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt()
                                   : m.captured(4).toInt();
        // A duration under ten seconds is ignored, and the estimate below is used.
        if (seconds >= 10)
            return seconds;
    }
    if (const int tempo = SongTempo(song); tempo > 0) {
        int lines = 0;
        for (const SongLine& l : song.Lines)
            lines += l.LineType == LtLyric && !l.Text.trimmed().isEmpty();
        const int beats = SongBeatsPerBar(song) > 0 ? SongBeatsPerBar(song) : 4;
        if (lines > 0)
            return std::max(30.0, lines * 2.0 * beats * 60.0 / tempo);
    }
    return 180;
}
