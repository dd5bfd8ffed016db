// The layout of SongLayout: a song's lines turned into page markup, with each chord
// row spaced over its lyric by widths measured on the surface the song is laid out for.

#include "platform/Messages.h"
#include "platform/Surface.h"
#include "print/SongLayout.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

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

using Kind = MarkupRun::Kind;

MarkupRun Run(Kind kind) { return MarkupRun::Of(kind); }
MarkupRun Text(const QString& text) { return MarkupRun::TextRun(text); }
MarkupRun LineFeed(double lines) { return {Kind::LineFeed, QString(), lines, false}; }
MarkupRun LineFeedBack()
{
    MarkupRun r = Run(Kind::LineFeed);
    r.Closing = true;
    return r;
}
// "<CR><LF>": the next line starts at the column's edge, one text line down.
const MarkupLine kNewLine{Run(Kind::CarriageReturn), LineFeed(1)};

// The last index in [lo, hi) where ok holds, or lo - 1 if none; ok holds up to some index and
// not after it. Searched outward from a guess, so a good guess costs two or three calls.
template <class Ok>
qsizetype LastTrue(qsizetype lo, qsizetype hi, qsizetype guess, Ok ok)
{
    if (lo >= hi)
        return lo - 1;
    guess = std::clamp(guess, lo, hi - 1);
    qsizetype good = lo - 1, bad = hi, step = 1;
    if (ok(guess)) {
        good = guess;
        while (good + step < hi) {
            if (!ok(good + step)) {
                bad = good + step;
                break;
            }
            good += step;
            step *= 2;
        }
    } else {
        bad = guess;
        while (bad - step >= lo) {
            if (ok(bad - step)) {
                good = bad - step;
                break;
            }
            bad -= step;
            step *= 2;
        }
    }
    while (bad - good > 1) {
        const qsizetype mid = good + (bad - good) / 2;
        (ok(mid) ? good : bad) = mid;
    }
    return good;
}

} // namespace

SongLayout::SongLayout(const PrintContext& context) : ctx_(context) {}

MarkupLine SongLayout::StyleRuns(const QString& styleName) const
{
    const TextStyle& f = StyleOf(song_, styleName);
    MarkupRun bold = MarkupRun::Of(MarkupRun::Kind::Bold), italic = MarkupRun::Of(MarkupRun::Kind::Italic);
    bold.Closing = !f.Bold;
    italic.Closing = !f.Italic;
    return {{MarkupRun::Kind::FontName, f.Name, 0, false},
            {MarkupRun::Kind::FontColor, QString(), double(f.Color), false},
            {MarkupRun::Kind::FontSize, QString(), double(f.Size), false},
            bold,
            italic};
}

QString SongLayout::StyleTag(const QString& styleName) const
{
    return MarkupLineText(StyleRuns(styleName));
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
    MarkupLines << StyleRuns(QStringLiteral("Title")) + MarkupLine{Run(Kind::Centre), Text(PrintTitle)} + kNewLine;
    PrintSubTitle = song.SongSubTitle;
    MarkupLines << StyleRuns(QStringLiteral("SubTitle")) + MarkupLine{Run(Kind::Centre), Text(PrintSubTitle)} +
                       kNewLine;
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
    MarkupLines << StyleRuns(QStringLiteral("Comment")) + MarkupLine{Run(Kind::EndBlock)};
}

MarkupLine SongLayout::MarkupFor(Surface& measure, const SongLine& line, bool inTab)
{
    const MarkupLine comment = StyleRuns(QStringLiteral("Comment"));
    switch (line.LineType) {
    case LtComment: return comment + MarkupLine{Text(line.Text)} + kNewLine;
    case LtNewPage: return comment + MarkupLine{Run(Kind::NewPage)};
    case LtColumnBreak: return comment + MarkupLine{Run(Kind::ColumnBreak)};
    case LtStartChorus: return comment + MarkupLine{Run(Kind::StartChorus)} + kNewLine;
    case LtEndChorus: return comment + MarkupLine{Run(Kind::EndChorus)} + kNewLine;
    case LtStartBridge: return comment + MarkupLine{Run(Kind::StartBridge)} + kNewLine;
    case LtEndBridge: return comment + MarkupLine{Run(Kind::EndBridge)} + kNewLine;
    case LtStartBlock: return comment + MarkupLine{{Kind::StartBlock, line.Text, 0, false}} + kNewLine;
    case LtEndBlock: return comment + MarkupLine{Run(Kind::EndBlock)} + kNewLine;
    case LtTwoColumnOn: return comment + MarkupLine{Run(Kind::TwoColumnOn)};
    case LtTwoColumnOff: return comment + MarkupLine{Run(Kind::TwoColumnOff)};
    case LtLyric:
        if (inTab)
            return StyleRuns(QStringLiteral("Tablature")) + MarkupLine{Text(line.Text)} + kNewLine +
                   MarkupLine{Text(QStringLiteral(" "))};
        return ChordLyricMarkup(measure, line);
    default: return {};
    }
}

MarkupLine SongLayout::ChordLyricMarkup(Surface& measure, const SongLine& line)
{
    const QString& lyric = line.Text;
    QString row;
    if (!line.Chords.isEmpty()) {
        // The lyric up to each chord, in one walk: positions only grow along a line.
        ApplyStyle(measure, QStringLiteral("Lyric"));
        QList<double> lyricWidths;
        lyricWidths.reserve(line.Chords.size());
        qsizetype lastK = -1;
        double lastWidth = 0;
        for (const ChordMark& mark : line.Chords) {
            const qsizetype k = std::min<qsizetype>(mark.Position < 0 ? 0 : mark.Position, lyric.size());
            if (k != lastK) {
                // Measured whole, as it is drawn, up to kMeasuredRowLength; past it, in pieces.
                if (k <= kMeasuredRowLength || k < lastK)
                    lastWidth = measure.TextWidth(lyric.left(k));
                else
                    lastWidth += measure.TextWidth(lyric.mid(lastK, k - lastK));
                lastK = k;
            }
            lyricWidths.append(std::round(lastWidth));
        }

        ApplyStyle(measure, QStringLiteral("Chord"));
        const double blankWidth = measure.TextWidth(QStringLiteral(" "));
        const double ws = std::round(blankWidth);
        double rowWidth = 0;
        for (qsizetype i = 0; i < line.Chords.size(); ++i) {
            const QString& t = line.Chords[i].Chord;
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
            const double wL = lyricWidths[i];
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
            rowWidth += blanks * blankWidth + measure.TextWidth(tail);
        }
    }

    const MarkupLine lyricStyle = StyleRuns(QStringLiteral("Lyric"));
    const MarkupLine chordStyle = StyleRuns(QStringLiteral("Chord"));
    // Every lyric line ends with a blank, as the chord rows do.
    const MarkupLine end = kNewLine + MarkupLine{Text(QStringLiteral(" "))};
    const bool lyricsOnly = ctx_.Options.LyricsOnly, chordsOnly = ctx_.Options.ChordsOnly;
    if (!row.isEmpty()) {
        if (chordsOnly)
            return chordStyle + MarkupLine{Text(JoinChords(row, QStringLiteral(" - ")))} + end;
        if (lyricsOnly)
            return lyricStyle + MarkupLine{Text(lyric)} + end;
        // The lyric a line down, then back up for the chord row over it.
        return chordStyle + MarkupLine{LineFeed(0.75)} + lyricStyle + MarkupLine{Text(lyric)} + chordStyle +
               MarkupLine{Run(Kind::CarriageReturn), LineFeedBack(), Text(row), LineFeed(0.75)} + lyricStyle + end;
    }
    if (chordsOnly && !lyricsOnly)
        return {};
    return lyricStyle + MarkupLine{Text(lyric)} + end;
}

QList<SongLine> SongLayout::WrapLine(Surface& measure, const SongLine& line, double maxWidth)
{
    const QString& text = line.Text;
    ApplyStyle(measure, line.LineType == LtComment ? QStringLiteral("Comment") : QStringLiteral("Lyric"));
    if (maxWidth <= 0 || text.isEmpty())
        return {line};
    const qsizetype n = text.size();
    if (n <= kMeasuredRowLength && measure.TextWidth(text) <= maxWidth)
        return {line};
    // Widths of single characters added up only guess where a piece ends (kerning and
    // shaping make the real width differ); the piece itself is measured to decide.
    std::vector<double> before(size_t(n) + 1, 0.0);
    QHash<char16_t, double> charWidths;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        auto it = charWidths.constFind(c);
        if (it == charWidths.cend())
            it = charWidths.insert(c, std::max(0.0, measure.TextWidth(QString(QChar(c)))));
        before[size_t(i) + 1] = before[size_t(i)] + *it;
    }
    auto measured = [&](qsizetype from, qsizetype to) {
        return measure.TextWidth(text.mid(from, to - from)) <= maxWidth;
    };
    // A long stretch is first tried by its start, guessed a little wider than the column: when
    // that does not fit, neither does the rest, without measuring it to the end of the line.
    const double overWidth = maxWidth * 1.125;
    auto fits = [&](qsizetype from, qsizetype to) {
        const qsizetype cap =
            std::upper_bound(before.cbegin() + from, before.cend(), before[size_t(from)] + overWidth) -
            before.cbegin();
        if (cap < to && !measured(from, cap))
            return false;
        return measured(from, to);
    };
    if (n > kMeasuredRowLength && fits(0, n))
        return {line};
    // Where a word and the blanks after it end.
    std::vector<qsizetype> wordEnds;
    for (qsizetype i = 0; i < n;) {
        while (i < n && text[i] != QLatin1Char(' '))
            ++i;
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        wordEnds.push_back(i);
    }
    // The last character position from..to (sorted candidates) whose guessed width fits.
    auto guessLast = [&](qsizetype start, auto first, auto last) {
        return std::upper_bound(first, last, start, [&](qsizetype s, qsizetype pos) {
                   return before[size_t(pos)] - before[size_t(s)] > maxWidth;
               }) - 1;
    };

    // Chords go to their pieces in one walk when they stand in order, as read songs do.
    const auto chordPos = [&](const ChordMark& mark) { return std::clamp<qsizetype>(mark.Position, 0, n); };
    const bool chordsInOrder = std::is_sorted(line.Chords.cbegin(), line.Chords.cend(),
                                              [&](const ChordMark& a, const ChordMark& b) {
                                                  return chordPos(a) < chordPos(b);
                                              });
    qsizetype nextChord = 0;

    QList<SongLine> pieces;
    qsizetype start = 0;
    while (start < n) {
        // Whole words (with the blanks after them) while they fit.
        const auto first = std::upper_bound(wordEnds.cbegin(), wordEnds.cend(), start);
        const qsizetype lo = first - wordEnds.cbegin(), hi = qsizetype(wordEnds.size());
        const qsizetype guess = guessLast(start, first, wordEnds.cend()) - wordEnds.cbegin();
        const qsizetype word = LastTrue(lo, hi, guess, [&](qsizetype j) { return fits(start, wordEnds[size_t(j)]); });
        qsizetype end = word >= lo ? wordEnds[size_t(word)] : start;
        // A word wider than the column is cut where it reaches the edge.
        if (end == start) {
            qsizetype g = start + 1;
            while (g < n && before[size_t(g) + 1] - before[size_t(start)] <= maxWidth)
                ++g;
            end = std::max(start + 1, LastTrue(start + 2, n + 1, g, [&](qsizetype e) { return fits(start, e); }));
        }
        SongLine piece;
        piece.LineType = line.LineType;
        piece.Text = text.mid(start, end - start);
        if (chordsInOrder) {
            for (; nextChord < line.Chords.size() && (end == n || chordPos(line.Chords[nextChord]) < end);
                 ++nextChord)
                piece.Chords.append({line.Chords[nextChord].Chord, qint16(chordPos(line.Chords[nextChord]) - start)});
        } else {
            for (const ChordMark& mark : line.Chords) {
                const qsizetype pos = chordPos(mark);
                if ((pos >= start && pos < end) || (end == n && pos == n))
                    piece.Chords.append({mark.Chord, qint16(pos - start)});
            }
        }
        pieces.append(piece);
        start = end;
    }
    return pieces;
}
