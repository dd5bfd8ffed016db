#pragma once

#include "platform/DisplayList.h"
#include "print/PrintOptions.h"
#include "song/Song.h"

#include <QList>
#include <memory>

// A song laid out for playing from the screen: one continuous column of the given width, as
// the print lays it out (the same line breaks, chords over their syllables, sections), with
// no pages; beside it, the chord diagrams the print would draw, in a panel of their own that
// stays in view. Laid out once and drawn a window's worth at a time.
class StageSheet {
public:
    // A line of the column: a lyric with its chords, a title, a comment ... never cut in two.
    struct Line {
        double Top = 0, Bottom = 0;
    };

    // Widths in twips. A panel width of 0 leaves the diagrams out.
    StageSheet(const PrintContext& context, const Song& song, double columnWidth, double panelWidth);
    ~StageSheet();

    double Height() const { return height_; }
    double Width() const { return width_; }
    const QList<Line>& Lines() const { return lines_; }
    // Draws the column from top to top + view on the target, at the target's top.
    void DrawColumn(Surface& target, double top, double view, const DisplayListSurface::ColourMap& colours = {}) const;
    // The diagram panel, and how tall it is (0 without diagrams).
    void DrawPanel(Surface& target, const DisplayListSurface::ColourMap& colours = {}) const;
    double PanelHeight() const { return panelHeight_; }
    int Diagrams() const { return diagrams_; }

private:
    std::unique_ptr<DisplayListSurface> column_, panel_;
    QList<Line> lines_;
    double width_ = 0, height_ = 0, panelHeight_ = 0;
    int diagrams_ = 0;
};

// Where the window's top goes when the page turns forward: down by a screenful less the two
// last whole lines, which stay in view so that the eye keeps its place, and never past a line
// not yet seen whole; never beyond the end. Back: the first whole line and the one under it
// go to the foot of the window. Both stop at a line's top.
double NextScreenTop(const QList<StageSheet::Line>& lines, double top, double view, double height);
double PreviousScreenTop(const QList<StageSheet::Line>& lines, double top, double view, double height);
inline double LastScreenTop(double view, double height)
{
    return height > view ? height - view : 0;
}

// How long the song's text takes to play through, in seconds: its {duration: m:ss}; else two
// bars of its {time} (4/4 when none) a line at its {tempo}; else three minutes.
double SongPlayingSeconds(const Song& song);
// The song's {tempo} in beats a minute, and the beats of a bar of its {time}; 0 when none.
int SongTempo(const Song& song);
int SongBeatsPerBar(const Song& song);
