// The layout of SongLayout: a song's lines turned into page markup, with each chord
// row spaced over its lyric by widths measured on the surface the song is laid out for.

#include "platform/Messages.h"
#include "platform/Surface.h"
#include "print/SongLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// A long run of blanks in one step; a chord far to the right of a tiny chord font would
// otherwise grow the row one character at a time.
constexpr int kMaxBlanksPerGap = 20000;

// A chord row is measured whole, as it is drawn: a blank before "A" or "T" is kerned, so the
// sum of its pieces runs wider. Past this length (no real row comes near it) the pieces are
// added up instead, so that a damaged song with thousands of chords on a line stays linear.
constexpr qsizetype kMeasuredRowLength = 1000;

const TextStyle& StyleOf(const Song& song, const QString& name)
{
    static const TextStyles empty;
    return song.Styles ? std::as_const(*song.Styles)[name] : empty[name];
}

double RoundedWidth(Surface& s, const QString& text)
{
    return std::round(s.TextWidth(text));
}

} // namespace

SongLayout::SongLayout(const PrintContext& context) : ctx_(context) {}

QString SongLayout::EscapeText(const QString& text)
{
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return out;
}

QString SongLayout::UnescapeText(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out = text;
    // "&lt;" first: "&amp;lt;" is an escaped "&lt;" and must come back as that.
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

QString SongLayout::StyleTag(const QString& styleName) const
{
    const TextStyle& f = StyleOf(song_, styleName);
    QString tag;
    tag.reserve(64 + f.Name.size());
    tag += QStringLiteral("<FN:") + f.Name + QStringLiteral(">");
    tag += QStringLiteral("<FC:") + QString::number(f.Color) + QStringLiteral(">");
    tag += QStringLiteral("<FS:") + QString::number(f.Size) + QStringLiteral(">");
    tag += f.Bold ? QStringLiteral("<B>") : QStringLiteral("</B>");
    tag += f.Italic ? QStringLiteral("<I>") : QStringLiteral("</I>");
    return tag;
}

void SongLayout::ApplyStyle(Surface& surface, const QString& styleName) const
{
    const TextStyle& f = StyleOf(song_, styleName);
    surface.SetFontName(f.Name);
    surface.SetFontSize(f.Size);
    surface.SetFontBold(f.Bold);
    surface.SetFontItalic(f.Italic);
    surface.SetForeColor(f.Color);
}

void SongLayout::AddUsedChord(const ChordSymbol& chord)
{
    for (const ChordSymbol& c : UsedChords)
        if (c.Kind == chord.Kind && c.Tone == chord.Tone && c.Bass == chord.Bass)
            return;
    ChordSymbol added = chord;
    added.PrintDiagram = false;
    UsedChords.append(added);
}

QString SongLayout::JoinChords(const QString& row, const QString& separator)
{
    const QString trimmed = row.trimmed();
    QString out;
    bool inBlanks = false;
    for (QChar ch : trimmed) {
        if (ch == QLatin1Char(' ')) {
            if (!inBlanks)
                out += separator;
            inBlanks = true;
        } else {
            out += ch;
            inBlanks = false;
        }
    }
    return out;
}

void SongLayout::BuildSongMarkup(Surface& measure, const Song& song)
{
    song_ = song;
    ctx_.Options.Diagram = DiagramSizesFor(song.ChordSize, ctx_.Options.Piano());
    MarkupLines.clear();
    UsedChords.clear();
    PrintTitle.clear();
    PrintSubTitle.clear();
    InSection = false;
    TwoColumn = false;
    ColumnTopY = song.MarginTop;
    bool inTab = false;

    PrintTitle = song.SongTitle;
    MarkupLines << StyleTag(QStringLiteral("Title")) + QStringLiteral("<C>") + EscapeText(PrintTitle) +
                       QStringLiteral("<CR><LF>");
    PrintSubTitle = song.SongSubTitle;
    MarkupLines << StyleTag(QStringLiteral("SubTitle")) + QStringLiteral("<C>") + EscapeText(PrintSubTitle) +
                       QStringLiteral("<CR><LF>");
    bool twoColumns = false;
    const double fullWidth = measure.ScaleWidth() - song.MarginLeft - song.MarginRight;
    for (const SongLine& line : song.Lines) {
        if (line.Text.trimmed().startsWith(QLatin1Char('#')))
            continue;
        if (line.LineType == LtStartTab || line.LineType == LtEndTab) {
            inTab = line.LineType == LtStartTab;
            continue;
        }
        if (line.LineType == LtTwoColumnOn || line.LineType == LtTwoColumnOff)
            twoColumns = line.LineType == LtTwoColumnOn;
        // Lyrics and comments wider than the column go on in the next markup line rather
        // than off the paper; tablature keeps its columns.
        const bool wraps = (line.LineType == LtLyric && !inTab) || line.LineType == LtComment;
        if (!wraps) {
            MarkupLines << MarkupFor(measure, line, inTab);
            continue;
        }
        const double width = twoColumns ? fullWidth / 2 - 200 : fullWidth;
        for (const SongLine& piece : WrapLine(measure, line, width))
            MarkupLines << MarkupFor(measure, piece, inTab);
    }
    // Closes a bar left open at the end of the song.
    MarkupLines << StyleTag(QStringLiteral("Comment")) + QStringLiteral("<EOBLK>");
}

QString SongLayout::MarkupFor(Surface& measure, const SongLine& line, bool inTab)
{
    const QString comment = StyleTag(QStringLiteral("Comment"));
    const QString crlf = QStringLiteral("<CR><LF>");
    switch (line.LineType) {
    case LtComment: return comment + EscapeText(line.Text) + crlf;
    case LtNewPage: return comment + QStringLiteral("<NP>");
    case LtColumnBreak: return comment + QStringLiteral("<CB>");
    case LtStartChorus: return comment + QStringLiteral("<SOC>") + crlf;
    case LtEndChorus: return comment + QStringLiteral("<EOC>") + crlf;
    case LtStartBridge: return comment + QStringLiteral("<SOB>") + crlf;
    case LtEndBridge: return comment + QStringLiteral("<EOB>") + crlf;
    case LtStartBlock: return comment + QStringLiteral("<SOBLK:") + EscapeText(line.Text) + QStringLiteral(">") + crlf;
    case LtEndBlock: return comment + QStringLiteral("<EOBLK>") + crlf;
    case LtTwoColumnOn: return comment + QStringLiteral("<TCOn>");
    case LtTwoColumnOff: return comment + QStringLiteral("<TCOff>");
    case LtLyric:
        if (inTab)
            return StyleTag(QStringLiteral("Tablature")) + EscapeText(line.Text) + QStringLiteral("<CR><LF> ");
        return ChordLyricMarkup(measure, line);
    default: return QString();
    }
}

QString SongLayout::ChordLyricMarkup(Surface& measure, const SongLine& line)
{
    const QString& lyric = line.Text;
    const QString lyricText = EscapeText(lyric);
    QString row;
    double rowWidth = 0;
    for (const ChordMark& mark : line.Chords) {
        const QString& t = mark.Chord;
        QString shown;
        const ChordSymbol chord = ParseChord(t);
        if (t.startsWith(QLatin1Char('\''))) {
            shown = t.mid(1);
        } else if (!chord.IsValid()) {
            shown = t;
        } else {
            AddUsedChord(chord);
            shown = ChordToText(chord, ctx_.Options.Notation);
            if (shown.isEmpty())
                ctx_.Msg.Show(QStringLiteral("Invalid Chord: ") + t);
        }
        const int k = mark.Position < 0 ? 0 : mark.Position;
        ApplyStyle(measure, QStringLiteral("Lyric"));
        const double wL = RoundedWidth(measure, lyric.left(k));
        ApplyStyle(measure, QStringLiteral("Chord"));
        const double ws = RoundedWidth(measure, QStringLiteral(" "));
        if (row.size() <= kMeasuredRowLength)
            rowWidth = measure.TextWidth(row);
        const double wR = std::round(rowWidth);
        int blanks = 0;
        if (wL != 0) {
            const double d = wL - wR;
            if (d < 0 || ws <= 0)
                blanks = 1;
            else
                blanks = int(std::min<double>(std::floor(d / ws), kMaxBlanksPerGap));
        }
        const QString tail = shown + QLatin1Char(' ');
        row += QString(blanks, QLatin1Char(' ')) + tail;
        rowWidth += blanks * measure.TextWidth(QStringLiteral(" ")) + measure.TextWidth(tail);
    }

    const QString lyricTag = StyleTag(QStringLiteral("Lyric"));
    const QString chordTag = StyleTag(QStringLiteral("Chord"));
    const QString end = QStringLiteral("<CR><LF> ");
    const bool lyricsOnly = ctx_.Options.LyricsOnly, chordsOnly = ctx_.Options.ChordsOnly;
    if (!row.isEmpty()) {
        if (chordsOnly)
            return chordTag + EscapeText(JoinChords(row, QStringLiteral(" - "))) + end;
        if (lyricsOnly)
            return lyricTag + lyricText + end;
        return chordTag + QStringLiteral("<LF:0.75>") + lyricTag + lyricText + chordTag +
               QStringLiteral("<CR></LF>") + EscapeText(row) + QStringLiteral("<LF:0.75>") + lyricTag + end;
    }
    if (chordsOnly && !lyricsOnly)
        return QString();
    return lyricTag + lyricText + end;
}

QList<SongLine> SongLayout::WrapLine(Surface& measure, const SongLine& line, double maxWidth)
{
    const QString& text = line.Text;
    ApplyStyle(measure, line.LineType == LtComment ? QStringLiteral("Comment") : QStringLiteral("Lyric"));
    if (maxWidth <= 0 || text.isEmpty() || measure.TextWidth(text) <= maxWidth)
        return {line};
    const qsizetype n = text.size();
    auto fits = [&](qsizetype from, qsizetype to) { return measure.TextWidth(text.mid(from, to - from)) <= maxWidth; };
    QList<SongLine> pieces;
    qsizetype start = 0;
    while (start < n) {
        // Whole words (with the blanks after them) while they fit.
        qsizetype end = start;
        while (end < n) {
            qsizetype next = end;
            while (next < n && text[next] != QLatin1Char(' '))
                ++next;
            while (next < n && text[next] == QLatin1Char(' '))
                ++next;
            if (!fits(start, next))
                break;
            end = next;
        }
        // A word wider than the column is cut where it reaches the edge.
        if (end == start) {
            end = start + 1;
            while (end < n && fits(start, end + 1))
                ++end;
        }
        SongLine piece;
        piece.LineType = line.LineType;
        piece.Text = text.mid(start, end - start);
        for (const ChordMark& mark : line.Chords) {
            const qsizetype pos = std::clamp<qsizetype>(mark.Position, 0, n);
            if ((pos >= start && pos < end) || (end == n && pos == n))
                piece.Chords.append({mark.Chord, qint16(pos - start)});
        }
        pieces.append(piece);
        start = end;
    }
    return pieces;
}
