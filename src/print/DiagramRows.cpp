/*
 * Picks the used chords that get diagrams and lays them out page by page. PrintsDiagram filters a
 * chord by the song's flags. The constructor fixes a context for the song and records, per used
 * chord, whether it prints. Draw places on one page the diagrams that fit and keeps in next_ where
 * the next page resumes, and Restart starts over. prints_ is indexed like markup.UsedChords, so
 * the markup must stay alive and unchanged while the object is used.
 */
#include "print/DiagramRows.h"

#include "platform/Surface.h"
#include "print/ChordDiagram.h"

#include <algorithm>

bool PrintsDiagram(const Song& song, const ChordSymbol& c)
{
    if (!song.PrintChordsFlag || DiagramHidden(song.ChordDefs, c))
        return false;
    // A hidden chord or a song without chord printing gets none. An accidental or slash chord
    // whose flag is set always prints. Otherwise a plain maj, m or 7 chord prints only when its
    // own flag is set, and every other kind prints.
    const bool accidental = c.Tone == 1 || c.Tone == 3 || c.Tone == 6 || c.Tone == 8 || c.Tone == 10;
    if ((accidental && song.PrintAccidentalsFlag) || (c.Bass != c.Tone && song.PrintBassNotRootFlag))
        return true;
    return !((c.Kind == QLatin1String("maj") && !song.PrintMajorFlag) ||
             (c.Kind == QLatin1String("m") && !song.PrintMinorFlag) ||
             (c.Kind == QLatin1String("7") && !song.PrintSeventhFlag));
}

DiagramRows::DiagramRows(const PrintContext& context, const SongMarkup& markup)
    : ctx_(context.ForSong(markup.Printed)), markup_(markup)
{
    // The markup's diagram sizes replace the context's.
    ctx_.Options.Diagram = markup.Diagram;
    for (const ChordSymbol& chord : markup.UsedChords)
        prints_.append(PrintsDiagram(markup.Printed, chord));
}

void DiagramRows::Draw(Surface& target, Surface& measure, double textRight, double textBottom)
{
    const Song& song = markup_.Printed;
    const DiagramSizes& size = ctx_.Options.Diagram;
    const double width = measure.ScaleWidth(), height = measure.ScaleHeight();
    const double rightLimit = width - song.MarginRight - size.CellWidth;
    double x0, y;
    if (song.ChordPosition == 0) {
        // Two diagram columns sit at the right margin, or 300 right of the text if the text
        // reaches further. Example: width 12000, right margin 500 and CellWidth 1050 give 8980.
        // Text ending at 9500 moves x0 to 9800, past rightLimit 10450 only when the text reaches
        // further.
        x0 = std::max<double>(textRight + 300, width - song.MarginRight - 2 * 1.2 * size.CellWidth);
        y = song.MarginTop + 1.2 * size.CellHeight;
    } else {
        x0 = song.MarginLeft;
        y = textBottom + 300;
    }
    // Text reaching into the right margin leaves no room beside it: a diagram there would be
    // off the paper, so they go below the text.
    if (song.ChordPosition == 0 && x0 > rightLimit) {
        x0 = song.MarginLeft;
        y = textBottom + 300;
    }
    // The height a diagram actually inks, name included. It may run a quarter of the bottom margin
    // into that margin.
    const double drawnHeight = 200 + 1.54 * size.GridHeight + 1.25 * 20 * size.NameFontSize;
    target.SetForeColor(0);
    double x = x0;
    const int count = int(markup_.UsedChords.size());
    for (int i = next_; i < count; ++i) {
        // Chords that print no diagram take no place in the rows.
        if (!prints_[i])
            continue;
        if (x > rightLimit) {
            y += 1.4 * size.CellHeight;
            x = x0;
        }
        // The grid and its name must also stay above the footer rule; a large diagram is
        // taller than its cell.
        if (y > height - song.MarginBottom - size.CellHeight ||
            y + drawnHeight > height - song.MarginBottom + song.MarginBottom / 4) {
            // Chord i opens the next page's diagrams, at the start of a row.
            next_ = i;
            return;
        }
        target.SetCurrentX(x);
        target.SetCurrentY(y);
        DrawChordDiagram(ctx_, target, markup_.UsedChords[i], song.ChordDefs, song.InstrumentDefs);
        x += 1.2 * size.CellWidth;
    }
    next_ = count;
}
