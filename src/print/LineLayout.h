#pragma once

#include "print/SongMarkup.h"
#include "theory/ChordGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <limits>

class Surface;

// The pieces markup lines are made of.
namespace MarkupPieces {
using Kind = MarkupRun::Kind;
inline MarkupRun Run(Kind kind)
{
    return MarkupRun::Of(kind);
}
inline MarkupRun Text(const QString& text)
{
    return MarkupRun::TextRun(text);
}
inline MarkupRun LineFeed(double lines)
{
    return {Kind::LineFeed, QString(), lines, false};
}
// Back up by the last line feed.
inline MarkupRun LineFeedBack()
{
    MarkupRun r = Run(Kind::LineFeed);
    r.Closing = true;
    return r;
}
// "<CR><LF>": the next line starts at the column's edge, one text line down.
inline MarkupLine NewLine()
{
    return {Run(Kind::CarriageReturn), LineFeed(1)};
}
} // namespace MarkupPieces

// The chords of a row without the blanks between them: "C   G7  Am " gives "C - G7 - Am"
// with " - " as the separator.
QString JoinChords(const QString& row, const QString& separator);

// How wide a chord grid's columns are, in characters of the tablature's fixed-width font: the
// same for every line of one grid, so that its bars and beats stand in columns.
struct GridColumns {
    qsizetype Margin = 0, Bar = 1, Cell = 1;
};

// The layout of one line of a song: a lyric with its chord row spaced over it by widths
// measured on the surface, a tablature line, a row of chords alone, and the wrapping of lines
// wider than the column. The chords shown are collected into the used-chord list as they come.
class LineLayout {
public:
    LineLayout(const PrintContext& context, const Song& song, Surface& measure, QList<ChordSymbol>& usedChords);

    // The markup of a line of any type; tablature when inTab.
    MarkupLine For(const SongLine& line, bool inTab);
    // A tablature line, in a smaller size when it is wider than the column.
    MarkupLine Tab(const SongLine& line, double maxWidth);
    // A chord grid's line as the page shows it: transposed, each chord in the chosen notation.
    // The chords are collected for the diagrams when asked.
    QList<GridWord> ShownGridWords(const QString& text, int transpose, bool collectChords);
    void WidenGridColumns(const QList<GridWord>& words, GridColumns& columns) const;
    // The line in columns, in the tablature's font with the chords in the chords' colour; a
    // smaller size when wider than the column.
    MarkupLine GridRow(const QList<GridWord>& words, const GridColumns& columns, double maxWidth);
    // A line's chords alone, " - " between them, in rows as wide as the column.
    QStringList ChordsOnlyRows(const SongLine& line, double width);
    // A line wider than the column, in pieces that fit, each with its chords. Measured in the
    // named style, else the line's own (comment or lyric).
    QList<SongLine> Wrap(const SongLine& line, double maxWidth, const QString& style = QString());
    // A line whose chord row is wider than the column, in pieces whose rows fit.
    QList<SongLine> WrapChordRow(const SongLine& line, double maxWidth);
    // A cheap bound: true when the chord row cannot be wider than the column.
    bool RowSurelyFits(const SongLine& line, double maxWidth);

private:
    void Use(const QString& styleName) { ApplyStyle(measure_, song_, styleName); }
    MarkupLine ChordLyric(const SongLine& line);
    // The chord row over a lyric; chordEnds gets where each chord's text ends, and the walk
    // stops at the first chord that ends past stopAfter. Used chords are collected only when
    // asked.
    QString ChordRow(const SongLine& line, bool collectChords, QList<double>* chordEnds,
                     double stopAfter = std::numeric_limits<double>::infinity());
    void AddUsedChord(const ChordSymbol& chord);
    // The tablature's style, in a smaller size when the text is wider than maxWidth.
    MarkupLine TabStyle(const QString& text, double maxWidth);
    // A chord as the page shows it: in the chosen notation, and as the capo asks.
    QString Shown(const ChordSymbol& chord) const;
    // The song's capo as the page shows its chords, read at the first chord (the song is
    // filled in after this is made); 0 when the shapes are shown.
    int Capo() const;
    mutable int capo_ = -1;

    const PrintContext& ctx_;
    const Song& song_;
    Surface& measure_;
    QList<ChordSymbol>& used_;
};
