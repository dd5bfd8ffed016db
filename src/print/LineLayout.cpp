// The layout of one line: chord rows spaced over their lyrics by measured widths, tablature,
// chords alone, and lines wrapped to the column.

#include "print/LineLayout.h"

#include "song/SongInfo.h"

#include "platform/Messages.h"
#include "platform/Surface.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace MarkupPieces;

namespace {

// A long run of blanks in one step; a chord far to the right of a tiny chord font would
// otherwise grow the row one character at a time.
constexpr int kMaxBlanksPerGap = 20000;

// A chord row is measured whole, as it is drawn: a blank before "A" or "T" is kerned, so the
// sum of its pieces runs wider. Past this length (no real row comes near it) the pieces are
// added up instead, so that a damaged song with thousands of chords on a line stays linear.
constexpr qsizetype kMeasuredRowLength = 1000;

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

// "<CR><LF> " after a lyric, one line down or more when marks below the lyric (Myanmar
// vowels, Devanagari below-base forms) reach past the line.
MarkupLine LyricEnd(double inkBottom, double lineHeight, bool latin)
{
    double feed = 1;
    const double needed = inkBottom + (latin ? 0 : lineHeight / 10);
    if (lineHeight > 0 && needed > lineHeight)
        feed = std::ceil(needed / lineHeight * 100) / 100;
    return {Run(Kind::CarriageReturn), LineFeed(feed), Text(QStringLiteral(" "))};
}

} // namespace

LineLayout::LineLayout(const PrintContext& context, const Song& song, Surface& measure, QList<ChordSymbol>& usedChords)
    : ctx_(context), song_(song), measure_(measure), used_(usedChords)
{
}

int LineLayout::Capo() const
{
    if (capo_ < 0)
        capo_ = ctx_.Options.Capo == PrintOptions::CapoChords::Shapes ? 0 : SongCapo(song_);
    return capo_;
}

QString LineLayout::Shown(const ChordSymbol& chord) const
{
    const QString shape = ChordToText(chord, ctx_.Options.Notation);
    if (Capo() == 0 || shape.isEmpty())
        return shape;
    ChordSymbol sounding = chord;
    TransposeChord(sounding, qint16(capo_));
    const QString sounds = ChordToText(sounding, ctx_.Options.Notation);
    if (ctx_.Options.Capo == PrintOptions::CapoChords::Sounding)
        return sounds;
    return shape + QStringLiteral(" (") + sounds + QLatin1Char(')');
}

QString JoinChords(const QString& row, const QString& separator)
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

MarkupLine LineLayout::For(const SongLine& line, bool inTab)
{
    const MarkupLine comment = StyleRuns(song_, QStringLiteral("Comment"));
    switch (line.LineType) {
    case LtComment: return comment + MarkupLine{Text(line.Text)} + NewLine();
    case LtNewPage: return comment + MarkupLine{Run(Kind::NewPage)};
    case LtColumnBreak: return comment + MarkupLine{Run(Kind::ColumnBreak)};
    case LtStartChorus: return comment + MarkupLine{Run(Kind::StartChorus)} + NewLine();
    case LtEndChorus: return comment + MarkupLine{Run(Kind::EndChorus)} + NewLine();
    case LtStartBridge: return comment + MarkupLine{Run(Kind::StartBridge)} + NewLine();
    case LtEndBridge: return comment + MarkupLine{Run(Kind::EndBridge)} + NewLine();
    case LtStartBlock: return comment + MarkupLine{{Kind::StartBlock, line.Text, 0, false}} + NewLine();
    case LtEndBlock: return comment + MarkupLine{Run(Kind::EndBlock)} + NewLine();
    case LtTwoColumnOn: return comment + MarkupLine{Run(Kind::TwoColumnOn)};
    case LtTwoColumnOff: return comment + MarkupLine{Run(Kind::TwoColumnOff)};
    case LtLyric:
        if (inTab)
            return StyleRuns(song_, QStringLiteral("Tablature")) + MarkupLine{Text(line.Text)} + NewLine() +
                   MarkupLine{Text(QStringLiteral(" "))};
        return ChordLyric(line);
    default: return {};
    }
}

QString LineLayout::ChordRow(const SongLine& line, bool collectChords, QList<double>* chordEnds, double stopAfter)
{
    const QString& lyric = line.Text;
    QString row;
    if (line.Chords.isEmpty())
        return row;
    // The lyric up to each chord, in one walk: positions only grow along a line. Only as
    // many as the row needs are measured.
    Use(QStringLiteral("Lyric"));
    QList<double> lyricWidths;
    lyricWidths.reserve(line.Chords.size());
    qsizetype lastK = -1;
    double lastWidth = 0;
    for (const ChordMark& mark : line.Chords) {
        const qsizetype k = std::min<qsizetype>(mark.Position < 0 ? 0 : mark.Position, lyric.size());
        if (k != lastK) {
            // Measured whole, as it is drawn, up to kMeasuredRowLength; past it, in pieces.
            if (k <= kMeasuredRowLength || k < lastK)
                lastWidth = measure_.TextWidth(lyric.left(k));
            else
                lastWidth += measure_.TextWidth(lyric.mid(lastK, k - lastK));
            lastK = k;
        }
        lyricWidths.append(std::round(lastWidth));
        // A chord over lyric this far out ends past the limit too.
        if (lastWidth > 2 * stopAfter)
            break;
    }

    Use(QStringLiteral("Chord"));
    const double blankWidth = measure_.TextWidth(QStringLiteral(" "));
    const double ws = std::round(blankWidth);
    double rowWidth = 0;
    for (qsizetype i = 0; i < lyricWidths.size(); ++i) {
        const QString& t = line.Chords[i].Chord;
        QString shown;
        const ChordSymbol chord = ParseChord(t);
        if (t.startsWith(QLatin1Char('\''))) {
            shown = t.mid(1);
        } else if (!chord.IsValid()) {
            shown = t;
        } else {
            if (collectChords)
                AddUsedChord(chord);
            shown = Shown(chord);
            if (shown.isEmpty() && collectChords)
                ctx_.Msg.Show(QStringLiteral("Invalid Chord: ") + t);
        }
        const double wL = lyricWidths[i];
        if (row.size() <= kMeasuredRowLength)
            rowWidth = measure_.TextWidth(row);
        const double wR = std::round(rowWidth);
        int blanks = 0;
        if (wL != 0) {
            const double d = wL - wR;
            if (d < 0 || ws <= 0)
                blanks = 1;
            else
                blanks = int(std::min<double>(std::floor(d / ws), kMaxBlanksPerGap));
        }
        row += QString(blanks, QLatin1Char(' ')) + shown;
        if (chordEnds)
            chordEnds->append(rowWidth + blanks * blankWidth + measure_.TextWidth(shown));
        row += QLatin1Char(' ');
        rowWidth += blanks * blankWidth + measure_.TextWidth(shown + QLatin1Char(' '));
        if (chordEnds && chordEnds->back() > stopAfter)
            break;
    }
    return row;
}

bool LineLayout::RowSurelyFits(const SongLine& line, double maxWidth)
{
    // No row is wider than the whole lyric and every chord after it, each with two blanks;
    // solfège names may be longer than the letters written, so they count twice.
    Use(QStringLiteral("Lyric"));
    double bound = measure_.TextWidth(line.Text);
    Use(QStringLiteral("Chord"));
    const double blank = measure_.TextWidth(QStringLiteral(" "));
    // Both the shape and the sounding chord are more than twice as long.
    const double weight = (ctx_.Options.Notation == QLatin1String("C") ? 1 : 2) *
                          (Capo() && ctx_.Options.Capo == PrintOptions::CapoChords::Both ? 3 : 1);
    for (const ChordMark& mark : line.Chords)
        bound += weight * measure_.TextWidth(mark.Chord) + 2 * blank;
    return bound <= maxWidth;
}

QList<SongLine> LineLayout::WrapChordRow(const SongLine& line, double maxWidth)
{
    QList<SongLine> pieces;
    const qsizetype n = line.Text.size();
    const qsizetype count = line.Chords.size();
    auto posOf = [&](qsizetype i) { return std::clamp<qsizetype>(line.Chords[i].Position, 0, n); };
    // The part of the line from chord `from` (and lyric position `start`) to chord `to`.
    auto part = [&](qsizetype from, qsizetype to, qsizetype start, qsizetype end) {
        SongLine piece;
        piece.LineType = line.LineType;
        piece.Text = line.Text.mid(start, end - start);
        piece.Chords.reserve(to - from);
        for (qsizetype i = from; i < to; ++i) {
            const qsizetype pos = std::clamp(posOf(i), start, end) - start;
            piece.Chords.append({line.Chords[i].Chord, qint16(pos)});
        }
        return piece;
    };
    // Every chord takes at least a blank, so no row holds more than this many: each row is
    // measured over these alone, and a line of many chords costs time in proportion to them.
    Use(QStringLiteral("Chord"));
    const double blank = measure_.TextWidth(QStringLiteral(" "));
    const qsizetype window = blank > 0 ? qsizetype(maxWidth / blank) + 2 : count;
    qsizetype first = 0, start = 0;
    while (maxWidth > 0 && count - first > 1) {
        const qsizetype last = std::min(count, first + window);
        QList<double> ends;
        ChordRow(part(first, last, start, last < count ? posOf(last - 1) : n), false, &ends, maxWidth);
        const qsizetype over =
            std::find_if(ends.cbegin(), ends.cend(), [&](double e) { return e > maxWidth; }) - ends.cbegin();
        if (over >= ends.size() && last == count)
            break;
        // At least one chord per row, so every row takes some.
        const qsizetype cut = first + std::clamp<qsizetype>(over, 1, last - first);
        if (cut >= count)
            break;
        qsizetype split = std::max(posOf(cut), start);
        // The lyric breaks at the start of the word under the chord that moves on, when that
        // word starts after the chords that stay.
        qsizetype wordStart = split;
        while (wordStart > start && line.Text[wordStart - 1] != QLatin1Char(' '))
            --wordStart;
        if (wordStart > std::max(posOf(cut - 1), start))
            split = wordStart;
        pieces.append(part(first, cut, start, split));
        first = cut;
        start = split;
    }
    pieces.append(part(first, count, start, n));
    return pieces;
}

QStringList LineLayout::ChordsOnlyRows(const SongLine& line, double width)
{
    const QString separator = QStringLiteral(" - ");
    const QStringList chords =
        JoinChords(ChordRow(line, true, nullptr), QStringLiteral(" ")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Use(QStringLiteral("Chord"));
    // Rows break between chords, never inside one; a chord wider than the column stands alone.
    QStringList rows;
    QString row;
    for (const QString& chord : chords) {
        const QString longer = row.isEmpty() ? chord : row + separator + chord;
        if (!row.isEmpty() && width > 0 && measure_.TextWidth(longer) > width) {
            rows << row;
            row = chord;
        } else {
            row = longer;
        }
    }
    if (!row.isEmpty())
        rows << row;
    return rows;
}

MarkupLine LineLayout::ChordLyric(const SongLine& line)
{
    const QString& lyric = line.Text;
    const QString row = ChordRow(line, true, nullptr);

    const MarkupLine lyricStyle = StyleRuns(song_, QStringLiteral("Lyric"));
    const MarkupLine chordStyle = StyleRuns(song_, QStringLiteral("Chord"));
    // Every lyric line ends with a blank, as the chord rows do.
    const MarkupLine end = NewLine() + MarkupLine{Text(QStringLiteral(" "))};
    const bool lyricsOnly = ctx_.Options.LyricsOnly, chordsOnly = ctx_.Options.ChordsOnly;
    if (!row.isEmpty()) {
        if (lyricsOnly)
            return lyricStyle + MarkupLine{Text(lyric)} + end;
        // The lyric a line down, then back up for the chord row over it. The step is 0.75 of
        // a chord line, more when the chords' ink would reach the lyric's: a chord style larger
        // than the lyric's, marks above Devanagari or accented capitals.
        Use(QStringLiteral("Chord"));
        const double chordLine = measure_.TextHeight(QStringLiteral("Hola"));
        const double rowBottom = measure_.TextInk(row).second;
        Use(QStringLiteral("Lyric"));
        const auto [lyricTop, lyricBottom] = measure_.TextInk(lyric);
        const double lyricLine = measure_.TextHeight(QStringLiteral("Hola"));
        // Glyphs of fallback fonts (other scripts) are measured less exactly: more room.
        const bool latin = std::all_of(lyric.cbegin(), lyric.cend(), [](QChar c) { return c.unicode() < 0x250; });
        const double gap = lyricLine / (latin ? 10 : 5);
        double step = 0.75;
        if (chordLine > 0 && rowBottom - lyricTop + gap > step * chordLine)
            step = std::ceil((rowBottom - lyricTop + gap) / chordLine * 100) / 100;
        return chordStyle + MarkupLine{LineFeed(step)} + lyricStyle + MarkupLine{Text(lyric)} + chordStyle +
               MarkupLine{Run(Kind::CarriageReturn), LineFeedBack(), Text(row), LineFeed(step)} + lyricStyle +
               LyricEnd(lyricBottom, lyricLine, latin);
    }
    if (chordsOnly && !lyricsOnly)
        return {};
    Use(QStringLiteral("Lyric"));
    const bool latin = std::all_of(lyric.cbegin(), lyric.cend(), [](QChar c) { return c.unicode() < 0x250; });
    if (latin)
        return lyricStyle + MarkupLine{Text(lyric)} + end;
    return lyricStyle + MarkupLine{Text(lyric)} +
           LyricEnd(measure_.TextInk(lyric).second, measure_.TextHeight(QStringLiteral("Hola")), false);
}

MarkupLine LineLayout::TabStyle(const QString& text, double maxWidth)
{
    MarkupLine m = StyleRuns(song_, QStringLiteral("Tablature"));
    Use(QStringLiteral("Tablature"));
    const int size = StyleOf(song_, QStringLiteral("Tablature")).Size;
    const double width = measure_.TextWidth(text);
    // Wrapping would break a tablature's columns: a line too wide gets a smaller size instead.
    if (maxWidth > 0 && width > maxWidth && size > 1) {
        int fitting = std::max(1, int(size * maxWidth / width));
        for (; fitting > 1; --fitting) {
            measure_.SetFontSize(fitting);
            if (measure_.TextWidth(text) <= maxWidth)
                break;
        }
        m.append({Kind::FontSize, QString(), double(fitting), false});
    }
    return m;
}

MarkupLine LineLayout::Tab(const SongLine& line, double maxWidth)
{
    return TabStyle(line.Text, maxWidth) + MarkupLine{Text(line.Text)} + NewLine() +
           MarkupLine{Text(QStringLiteral(" "))};
}

QList<GridWord> LineLayout::ShownGridWords(const QString& text, int transpose, bool collectChords)
{
    QList<GridWord> words = SplitGridLine(TransposedGridLine(text, transpose));
    for (GridWord& w : words) {
        if (w.Type != GridWord::Kind::Chords)
            continue;
        QStringList parts = w.Text.split(QLatin1Char('~'));
        for (QString& part : parts) {
            // Solfège written in the grid is read as letters.
            const QString letters = WholeSolfegeToLetters(part);
            const ChordSymbol chord = ParseChord(letters.isEmpty() ? part : letters);
            if (chord.IsValid() && collectChords)
                AddUsedChord(chord);
            part = chord.IsValid() ? Shown(chord) : ShownChord(part, ctx_.Options.Notation);
        }
        w.Text = parts.join(QLatin1Char('~'));
    }
    return words;
}

void LineLayout::WidenGridColumns(const QList<GridWord>& words, GridColumns& columns) const
{
    QStringList margin;
    for (const GridWord& w : words) {
        switch (w.Type) {
        case GridWord::Kind::Margin: margin << w.Text; break;
        case GridWord::Kind::Bar: columns.Bar = std::max(columns.Bar, w.Text.size()); break;
        case GridWord::Kind::Remark: break;
        default: columns.Cell = std::max(columns.Cell, w.Text.size()); break;
        }
    }
    columns.Margin = std::max(columns.Margin, margin.join(QLatin1Char(' ')).size());
}

MarkupLine LineLayout::GridRow(const QList<GridWord>& words, const GridColumns& columns, double maxWidth)
{
    // The pieces of the row, each padded to its column; chords marked.
    QList<std::pair<QString, bool>> pieces;
    QStringList margin, remark;
    for (const GridWord& w : words) {
        if (w.Type == GridWord::Kind::Margin)
            margin << w.Text;
        else if (w.Type == GridWord::Kind::Remark)
            remark << w.Text;
    }
    if (columns.Margin > 0)
        pieces.append({margin.join(QLatin1Char(' ')).leftJustified(columns.Margin + 1), false});
    for (const GridWord& w : words) {
        switch (w.Type) {
        case GridWord::Kind::Margin:
        case GridWord::Kind::Remark: break;
        case GridWord::Kind::Bar: pieces.append({w.Text.leftJustified(columns.Bar + 1), false}); break;
        case GridWord::Kind::Chords: {
            pieces.append({w.Text, true});
            pieces.append({QString(columns.Cell + 1 - w.Text.size(), QLatin1Char(' ')), false});
            break;
        }
        default: pieces.append({w.Text.leftJustified(columns.Cell + 1), false}); break;
        }
    }
    if (!remark.isEmpty())
        pieces.append({remark.join(QLatin1Char(' ')), false});
    QString plain;
    for (const auto& piece : std::as_const(pieces))
        plain += piece.first;

    MarkupLine m = TabStyle(plain, maxWidth);
    const TextStyle& tab = StyleOf(song_, QStringLiteral("Tablature"));
    const quint32 chordColour = StyleOf(song_, QStringLiteral("Chord")).Color;
    for (const auto& [text, chord] : std::as_const(pieces)) {
        if (!chord) {
            m.append(Text(text));
            continue;
        }
        m << MarkupRun{Kind::FontColor, QString(), double(chordColour), false};
        if (!tab.Bold)
            m << Run(Kind::Bold);
        m << Text(text);
        if (!tab.Bold)
            m << MarkupRun{Kind::Bold, QString(), 0, true};
        m << MarkupRun{Kind::FontColor, QString(), double(tab.Color), false};
    }
    return m + NewLine() + MarkupLine{Text(QStringLiteral(" "))};
}

namespace {

// Where each word and the blanks after it end.
std::vector<qsizetype> WordEnds(const QString& text)
{
    const qsizetype n = text.size();
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < n;) {
        while (i < n && text[i] != QLatin1Char(' '))
            ++i;
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        ends.push_back(i);
    }
    return ends;
}

// The line cut where the pieces end (the last end is the line's), each piece with its chords;
// a chord at the very end goes with the last piece.
QList<SongLine> PiecesEndingAt(const SongLine& line, const std::vector<qsizetype>& ends)
{
    const qsizetype n = line.Text.size();
    // Chords go to their pieces in one walk when they stand in order, as read songs do.
    const auto chordPos = [&](const ChordMark& mark) { return std::clamp<qsizetype>(mark.Position, 0, n); };
    const bool chordsInOrder =
        std::is_sorted(line.Chords.cbegin(), line.Chords.cend(),
                       [&](const ChordMark& a, const ChordMark& b) { return chordPos(a) < chordPos(b); });
    qsizetype nextChord = 0;
    QList<SongLine> pieces;
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        SongLine piece;
        piece.LineType = line.LineType;
        piece.Text = line.Text.mid(start, end - start);
        if (chordsInOrder) {
            for (; nextChord < line.Chords.size() && (end == n || chordPos(line.Chords[nextChord]) < end); ++nextChord)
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

} // namespace

QList<SongLine> LineLayout::Wrap(const SongLine& line, double maxWidth, const QString& style)
{
    const QString& text = line.Text;
    Use(!style.isEmpty() ? style : line.LineType == LtComment ? QStringLiteral("Comment") : QStringLiteral("Lyric"));
    if (maxWidth <= 0 || text.isEmpty())
        return {line};
    const qsizetype n = text.size();
    if (n <= kMeasuredRowLength && measure_.TextWidth(text) <= maxWidth)
        return {line};
    // Widths of single characters added up only guess where a piece ends (kerning and
    // shaping make the real width differ); the piece itself is measured to decide.
    std::vector<double> before(size_t(n) + 1, 0.0);
    QHash<char16_t, double> charWidths;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        auto it = charWidths.constFind(c);
        if (it == charWidths.cend())
            it = charWidths.insert(c, std::max(0.0, measure_.TextWidth(QString(QChar(c)))));
        before[size_t(i) + 1] = before[size_t(i)] + *it;
    }
    auto measured = [&](qsizetype from, qsizetype to) {
        return measure_.TextWidth(text.mid(from, to - from)) <= maxWidth;
    };
    // A long stretch is first tried by its start, guessed a little wider than the column: when
    // that does not fit, neither does the rest, without measuring it to the end of the line.
    const double overWidth = maxWidth * 1.125;
    auto fits = [&](qsizetype from, qsizetype to) {
        const qsizetype cap =
            std::upper_bound(before.cbegin() + from, before.cend(), before[size_t(from)] + overWidth) - before.cbegin();
        if (cap < to && !measured(from, cap))
            return false;
        return measured(from, to);
    };
    if (n > kMeasuredRowLength && fits(0, n))
        return {line};
    const std::vector<qsizetype> wordEnds = WordEnds(text);
    // The last character position from..to (sorted candidates) whose guessed width fits.
    auto guessLast = [&](qsizetype start, auto first, auto last) {
        return std::upper_bound(
                   first, last, start,
                   [&](qsizetype s, qsizetype pos) { return before[size_t(pos)] - before[size_t(s)] > maxWidth; }) -
               1;
    };

    std::vector<qsizetype> ends;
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
        ends.push_back(end);
        start = end;
    }
    return PiecesEndingAt(line, ends);
}

void LineLayout::AddUsedChord(const ChordSymbol& chord)
{
    for (const ChordSymbol& c : used_)
        if (c.Kind == chord.Kind && c.Tone == chord.Tone && c.Bass == chord.Bass)
            return;
    used_.append(chord);
}
