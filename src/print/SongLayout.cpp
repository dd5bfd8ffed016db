// The layout of SongLayout: a song's lines turned into page markup, with each chord
// row spaced over its lyric by widths measured on the surface the song is laid out for.

#include "platform/Messages.h"
#include "platform/Surface.h"
#include "print/SongLayout.h"

#include "song/SongInfo.h"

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

MarkupRun Run(Kind kind)
{
    return MarkupRun::Of(kind);
}
MarkupRun Text(const QString& text)
{
    return MarkupRun::TextRun(text);
}
MarkupRun LineFeed(double lines)
{
    return {Kind::LineFeed, QString(), lines, false};
}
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

SongLayout::SongLayout(const PrintContext& context) : ctx_(context)
{
}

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

void SongLayout::FitSettingsToPaper(Surface& measure)
{
    const double pageW = measure.ScaleWidth(), pageH = measure.ScaleHeight();
    if (pageW <= 0 || pageH <= 0)
        return;
    QStringList reduced;
    // At least two inches of printable width and height; the margins shrink in proportion.
    // Some room is always kept for the section bars left of the text and the footer.
    constexpr int kMinPrintable = 2 * 1440;
    auto fit = [&](qint16& marginA, qint16& marginB, double page, int minA, int minB, const char* what) {
        const int oldA = marginA, oldB = marginB;
        int a = std::max(oldA, minA), b = std::max(oldB, minB);
        const double room = std::max(0.0, page - kMinPrintable);
        if (a + b > room) {
            const double f = room / (double(a) + b);
            a = std::max(int(a * f), std::min(minA, int(room / 2)));
            b = std::max(int(b * f), std::min(minB, int(room / 2)));
        }
        marginA = qint16(a);
        marginB = qint16(b);
        if (oldA > a || oldB > b)
            reduced << QStringLiteral("%1 margins %2 and %3 reduced to %4 and %5 twips")
                           .arg(QLatin1String(what))
                           .arg(oldA)
                           .arg(oldB)
                           .arg(a)
                           .arg(b);
    };
    fit(song_.MarginLeft, song_.MarginRight, pageW, 200, 0, "left and right");
    fit(song_.MarginTop, song_.MarginBottom, pageH, 0, 600, "top and bottom");
    // A font size of which a few letters fill the printable width is brought down to it.
    if (song_.Styles) {
        const double printable =
            std::min(pageW - song_.MarginLeft - song_.MarginRight, pageH - song_.MarginTop - song_.MarginBottom);
        const int maxSize = std::max(1, int(printable / 20 / 4));
        std::shared_ptr<TextStyles> styles;
        for (const TextStyle& style : song_.Styles->Items) {
            if (style.Size <= maxSize)
                continue;
            if (!styles)
                styles = std::make_shared<TextStyles>(*song_.Styles);
            (*styles)[style.Source].Size = qint16(maxSize);
            reduced << QStringLiteral("%1 font size %2 reduced to %3").arg(style.Source).arg(style.Size).arg(maxSize);
        }
        if (styles)
            song_.Styles = styles;
    }
    if (ctx_.Options.ReportReductions)
        for (const QString& r : std::as_const(reduced))
            ctx_.Msg.Show(song_.SongTitle + QStringLiteral(": ") + r);
}

void SongLayout::BuildSongMarkup(Surface& measure, const Song& song)
{
    // Measuring leaves the surface's font as it found it.
    struct KeepFont {
        Surface& S;
        QString Name = S.FontName();
        double Size = S.FontSize();
        bool Bold = S.FontBold(), Italic = S.FontItalic();
        ~KeepFont()
        {
            S.SetFontName(Name);
            S.SetFontSize(Size);
            S.SetFontBold(Bold);
            S.SetFontItalic(Italic);
        }
    } keepFont{measure};
    song_ = song;
    FitSettingsToPaper(measure);
    ctx_.Options.Diagram = DiagramSizesFor(song.ChordSize, ctx_.Options.Piano());
    MarkupLines.clear();
    UsedChords.clear();
    PrintTitle.clear();
    PrintSubTitle.clear();
    InSection = false;
    TwoColumn = false;
    ColumnTopY = song_.MarginTop;
    bool inTab = false;

    const double fullWidth = measure.ScaleWidth() - song_.MarginLeft - song_.MarginRight;
    // Title and subtitle, centred; one wider than the column goes on in a line more.
    auto centred = [&](const QString& style, const QString& text) {
        SongLine whole;
        whole.LineType = LtComment;
        whole.Text = text;
        const QList<SongLine> pieces = WrapLine(measure, whole, fullWidth, style);
        for (const SongLine& piece : pieces) {
            const QString shown = pieces.size() > 1 ? piece.Text.trimmed() : piece.Text;
            MarkupLines << StyleRuns(style) + MarkupLine{Run(Kind::Centre), Text(shown)} + kNewLine;
        }
    };
    PrintTitle = song.SongTitle;
    centred(QStringLiteral("Title"), PrintTitle);
    PrintSubTitle = song.SongSubTitle;
    centred(QStringLiteral("SubTitle"), PrintSubTitle);
    // Artist, key, capo, tempo ...: in the subtitle's style, smaller.
    const QString info = SongInfoLine(song);
    if (!info.isEmpty()) {
        SongLine whole;
        whole.LineType = LtComment;
        whole.Text = info;
        const QList<SongLine> pieces = WrapLine(measure, whole, fullWidth, QStringLiteral("SubTitle"));
        MarkupLine style = StyleRuns(QStringLiteral("SubTitle"));
        for (MarkupRun& run : style) {
            if (run.Type == Kind::FontSize)
                run.Value = std::max(6.0, std::round(run.Value * 0.7));
        }
        for (const SongLine& piece : pieces)
            MarkupLines << style + MarkupLine{Run(Kind::Centre), Text(piece.Text.trimmed())} + kNewLine;
    }
    PrintCopyright = SongCopyright(song);
    bool twoColumns = false;
    // The last whole chorus, for {chorus} to print again; the one being read.
    QList<SongLine> lastChorus, chorus;
    bool inChorus = false;
    bool replaying = false; // a {chorus} inside the chorus it repeats prints its label only
    std::function<void(const SongLine&)> addLine;
    // Directives kept as written that print: comments of other styles, labelled sections,
    // grids, a chorus again, the next song of the file.
    auto directive = [&](const SongLine& line) -> bool {
        const std::optional<DirectiveParts> d = SplitDirective(line.Text);
        if (!d)
            return false;
        const QString& n = d->Name;
        const MarkupLine comment = StyleRuns(QStringLiteral("Comment"));
        auto is = [&n](const char* a, const char* b) { return n == QLatin1String(a) || n == QLatin1String(b); };
        if (is("ci", "comment_italic")) {
            MarkupRun italic = Run(Kind::Italic);
            SongLine text;
            text.LineType = LtComment;
            text.Text = d->Value;
            const double width = twoColumns ? fullWidth / 2 - 200 : fullWidth;
            for (const SongLine& piece : WrapLine(measure, text, width))
                MarkupLines << comment + MarkupLine{italic, Text(piece.Text)} + kNewLine;
        } else if (is("cb", "comment_box")) {
            MarkupLines << comment + MarkupLine{{Kind::Box, d->Value, 0, false}} + kNewLine;
        } else if (is("soc", "start_of_chorus") || is("sob", "start_of_bridge") || is("sov", "start_of_verse") ||
                   is("start_of_part", "sop")) {
            // Labelled sections print their label as the chorus does; a verse without one
            // prints as plain lyrics.
            if (is("soc", "start_of_chorus")) {
                inChorus = true;
                chorus = {line};
            }
            if (!d->Value.isEmpty())
                MarkupLines << comment + MarkupLine{{Kind::StartBlock, d->Value, 0, false}} + kNewLine;
        } else if (is("eov", "end_of_verse") || is("eop", "end_of_part")) {
            MarkupLines << comment + MarkupLine{Run(Kind::EndBlock)} + kNewLine;
        } else if (is("sog", "start_of_grid")) {
            inTab = true;
            if (!d->Value.isEmpty())
                MarkupLines << comment + MarkupLine{Text(d->Value)} + kNewLine;
        } else if (is("eog", "end_of_grid")) {
            inTab = false;
        } else if (n == QLatin1String("chorus")) {
            if (ctx_.Options.ChorusLabelOnly || lastChorus.isEmpty() || replaying) {
                const QString label = d->Value.isEmpty() ? QStringLiteral("Chorus") : d->Value;
                MarkupLines << comment + MarkupLine{{Kind::StartBlock, label, 0, false}} + kNewLine;
                MarkupLines << comment + MarkupLine{Run(Kind::EndBlock)} + kNewLine;
            } else {
                QList<SongLine> again = lastChorus;
                // "{chorus: Refrain 2}" prints the chorus under the label it gives.
                if (!d->Value.isEmpty() && !again.isEmpty()) {
                    again[0].LineType = LtDirective;
                    again[0].Text = QStringLiteral("{soc: ") + d->Value + QLatin1Char('}');
                    again[0].Chords.clear();
                }
                const QList<SongLine> original = lastChorus;
                replaying = true;
                for (const SongLine& l : again)
                    addLine(l);
                replaying = false;
                lastChorus = original;
            }
        } else if (is("ns", "new_song")) {
            // Printing cuts the file into its songs; other runs show the break and titles.
            MarkupLines << comment + MarkupLine{Run(Kind::EndBlock), Run(Kind::NewPage)};
        } else if (is("title", "t") || is("subtitle", "st")) {
            centred(is("title", "t") ? QStringLiteral("Title") : QStringLiteral("SubTitle"), d->Value);
        } else {
            return false;
        }
        return true;
    };
    addLine = [&](const SongLine& line) {
        if (line.Text.trimmed().startsWith(QLatin1Char('#')))
            return;
        if (inChorus && line.LineType != LtStartChorus)
            chorus.append(line);
        if (line.LineType == LtStartChorus) {
            inChorus = true;
            chorus = {line};
        } else if (line.LineType == LtEndChorus && inChorus) {
            inChorus = false;
            lastChorus = chorus;
        }
        if (line.LineType == LtDirective) {
            directive(line);
            return;
        }
        if (line.LineType == LtStartTab || line.LineType == LtEndTab) {
            inTab = line.LineType == LtStartTab;
            return;
        }
        if (line.LineType == LtTwoColumnOn || line.LineType == LtTwoColumnOff)
            twoColumns = line.LineType == LtTwoColumnOn;
        // Lyrics and comments wider than the column go on in the next markup line rather
        // than off the paper; tablature keeps its columns.
        const bool wraps = (line.LineType == LtLyric && !inTab) || line.LineType == LtComment;
        const double width = twoColumns ? fullWidth / 2 - 200 : fullWidth;
        if (line.LineType == LtLyric && inTab) {
            MarkupLines << TabMarkup(measure, line, width);
            return;
        }
        if (!wraps) {
            MarkupLines << MarkupFor(measure, line, inTab);
            return;
        }
        if (line.LineType == LtLyric && !line.Chords.isEmpty() && ctx_.Options.ChordsOnly) {
            QStringList rows = ChordsOnlyRows(measure, line, width);
            if (rows.isEmpty())
                rows << QString(); // chords without names still keep their row
            for (const QString& row : std::as_const(rows))
                MarkupLines << StyleRuns(QStringLiteral("Chord")) + MarkupLine{Text(row)} + kNewLine +
                                   MarkupLine{Text(QStringLiteral(" "))};
            return;
        }
        // The lyric wraps, then each piece's chord row where it is still too wide.
        for (const SongLine& piece : WrapLine(measure, line, width)) {
            if (piece.Chords.size() < 2 || ctx_.Options.LyricsOnly || RowSurelyFits(measure, piece, width)) {
                MarkupLines << MarkupFor(measure, piece, inTab);
                continue;
            }
            for (const SongLine& part : WrapChordRow(measure, piece, width))
                MarkupLines << MarkupFor(measure, part, inTab);
        }
    };
    for (const SongLine& line : song.Lines)
        addLine(line);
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

QString SongLayout::ChordRow(Surface& measure, const SongLine& line, bool collectChords, QList<double>* chordEnds,
                             double stopAfter)
{
    const QString& lyric = line.Text;
    QString row;
    if (line.Chords.isEmpty())
        return row;
    // The lyric up to each chord, in one walk: positions only grow along a line. Only as
    // many as the row needs are measured.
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
        // A chord over lyric this far out ends past the limit too.
        if (lastWidth > 2 * stopAfter)
            break;
    }

    ApplyStyle(measure, QStringLiteral("Chord"));
    const double blankWidth = measure.TextWidth(QStringLiteral(" "));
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
            shown = ChordToText(chord, ctx_.Options.Notation);
            if (shown.isEmpty() && collectChords)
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
        row += QString(blanks, QLatin1Char(' ')) + shown;
        if (chordEnds)
            chordEnds->append(rowWidth + blanks * blankWidth + measure.TextWidth(shown));
        row += QLatin1Char(' ');
        rowWidth += blanks * blankWidth + measure.TextWidth(shown + QLatin1Char(' '));
        if (chordEnds && chordEnds->back() > stopAfter)
            break;
    }
    return row;
}

bool SongLayout::RowSurelyFits(Surface& measure, const SongLine& line, double maxWidth)
{
    // No row is wider than the whole lyric and every chord after it, each with two blanks;
    // solfège names may be longer than the letters written, so they count twice.
    ApplyStyle(measure, QStringLiteral("Lyric"));
    double bound = measure.TextWidth(line.Text);
    ApplyStyle(measure, QStringLiteral("Chord"));
    const double blank = measure.TextWidth(QStringLiteral(" "));
    const double weight = ctx_.Options.Notation == QLatin1String("C") ? 1 : 2;
    for (const ChordMark& mark : line.Chords)
        bound += weight * measure.TextWidth(mark.Chord) + 2 * blank;
    return bound <= maxWidth;
}

QList<SongLine> SongLayout::WrapChordRow(Surface& measure, const SongLine& line, double maxWidth)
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
    ApplyStyle(measure, QStringLiteral("Chord"));
    const double blank = measure.TextWidth(QStringLiteral(" "));
    const qsizetype window = blank > 0 ? qsizetype(maxWidth / blank) + 2 : count;
    qsizetype first = 0, start = 0;
    while (maxWidth > 0 && count - first > 1) {
        const qsizetype last = std::min(count, first + window);
        QList<double> ends;
        ChordRow(measure, part(first, last, start, last < count ? posOf(last - 1) : n), false, &ends, maxWidth);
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

QStringList SongLayout::ChordsOnlyRows(Surface& measure, const SongLine& line, double width)
{
    const QString separator = QStringLiteral(" - ");
    const QStringList chords = JoinChords(ChordRow(measure, line, true, nullptr), QStringLiteral(" "))
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ApplyStyle(measure, QStringLiteral("Chord"));
    // Rows break between chords, never inside one; a chord wider than the column stands alone.
    QStringList rows;
    QString row;
    for (const QString& chord : chords) {
        const QString longer = row.isEmpty() ? chord : row + separator + chord;
        if (!row.isEmpty() && width > 0 && measure.TextWidth(longer) > width) {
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

namespace {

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

MarkupLine SongLayout::ChordLyricMarkup(Surface& measure, const SongLine& line)
{
    const QString& lyric = line.Text;
    const QString row = ChordRow(measure, line, true, nullptr);

    const MarkupLine lyricStyle = StyleRuns(QStringLiteral("Lyric"));
    const MarkupLine chordStyle = StyleRuns(QStringLiteral("Chord"));
    // Every lyric line ends with a blank, as the chord rows do.
    const MarkupLine end = kNewLine + MarkupLine{Text(QStringLiteral(" "))};
    const bool lyricsOnly = ctx_.Options.LyricsOnly, chordsOnly = ctx_.Options.ChordsOnly;
    if (!row.isEmpty()) {
        if (lyricsOnly)
            return lyricStyle + MarkupLine{Text(lyric)} + end;
        // The lyric a line down, then back up for the chord row over it. The step is 0.75 of
        // a chord line, more when the chords' ink would reach the lyric's: a chord style larger
        // than the lyric's, marks above Devanagari or accented capitals.
        ApplyStyle(measure, QStringLiteral("Chord"));
        const double chordLine = measure.TextHeight(QStringLiteral("Hola"));
        const double rowBottom = measure.TextInk(row).second;
        ApplyStyle(measure, QStringLiteral("Lyric"));
        const auto [lyricTop, lyricBottom] = measure.TextInk(lyric);
        const double lyricLine = measure.TextHeight(QStringLiteral("Hola"));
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
    ApplyStyle(measure, QStringLiteral("Lyric"));
    const bool latin = std::all_of(lyric.cbegin(), lyric.cend(), [](QChar c) { return c.unicode() < 0x250; });
    if (latin)
        return lyricStyle + MarkupLine{Text(lyric)} + end;
    return lyricStyle + MarkupLine{Text(lyric)} +
           LyricEnd(measure.TextInk(lyric).second, measure.TextHeight(QStringLiteral("Hola")), false);
}

MarkupLine SongLayout::TabMarkup(Surface& measure, const SongLine& line, double maxWidth)
{
    MarkupLine m = StyleRuns(QStringLiteral("Tablature"));
    ApplyStyle(measure, QStringLiteral("Tablature"));
    const int size = StyleOf(song_, QStringLiteral("Tablature")).Size;
    double width = measure.TextWidth(line.Text);
    // Wrapping would break a tablature's columns: a line too wide gets a smaller size instead.
    if (maxWidth > 0 && width > maxWidth && size > 1) {
        int fitting = std::max(1, int(size * maxWidth / width));
        for (; fitting > 1; --fitting) {
            measure.SetFontSize(fitting);
            if (measure.TextWidth(line.Text) <= maxWidth)
                break;
        }
        m.append({Kind::FontSize, QString(), double(fitting), false});
    }
    return m + MarkupLine{Text(line.Text)} + kNewLine + MarkupLine{Text(QStringLiteral(" "))};
}

QList<SongLine> SongLayout::WrapLine(Surface& measure, const SongLine& line, double maxWidth, const QString& style)
{
    const QString& text = line.Text;
    ApplyStyle(measure, !style.isEmpty()             ? style
                        : line.LineType == LtComment ? QStringLiteral("Comment")
                                                     : QStringLiteral("Lyric"));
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
            std::upper_bound(before.cbegin() + from, before.cend(), before[size_t(from)] + overWidth) - before.cbegin();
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
        return std::upper_bound(
                   first, last, start,
                   [&](qsizetype s, qsizetype pos) { return before[size_t(pos)] - before[size_t(s)] > maxWidth; }) -
               1;
    };

    // Chords go to their pieces in one walk when they stand in order, as read songs do.
    const auto chordPos = [&](const ChordMark& mark) { return std::clamp<qsizetype>(mark.Position, 0, n); };
    const bool chordsInOrder =
        std::is_sorted(line.Chords.cbegin(), line.Chords.cend(),
                       [&](const ChordMark& a, const ChordMark& b) { return chordPos(a) < chordPos(b); });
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
