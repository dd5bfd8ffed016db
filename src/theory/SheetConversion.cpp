#include "theory/SheetConversion.h"

#include "base/TextLines.h"
#include "platform/Messages.h"
#include "theory/ChordSymbol.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QChar kBlank = QLatin1Char(' ');
const QString kBarLabel = QStringLiteral("['|]");

// How a bar-line token is bracketed: as a chord, or as a text label.
enum class BarTokens { LetterChords, LetterOrSolfegeChords };
QString BarLineToBrackets(const QString& line, BarTokens tokens);

void FlushToken(QString& token, QString& out, BarTokens tokens)
{
    if (token.isEmpty())
        return;
    const QChar first = token[0].toUpper();
    // The reader takes any word from A to G for a chord; the notepad's conversion takes only
    // words that are chords whole, so that "Repeat" or "Solo" between bar signs stay words.
    const bool letterChord =
        tokens == BarTokens::LetterChords ? QStringLiteral("ABCDEFG").contains(first) : IsWholeChord(token);
    const bool solfegeChord = tokens == BarTokens::LetterOrSolfegeChords && !WholeSolfegeToLetters(token).isEmpty();
    if (token.startsWith(QLatin1Char('[')) && token.endsWith(QLatin1Char(']')))
        out += token;
    else if (letterChord || solfegeChord)
        out += QLatin1Char('[') + token + QLatin1Char(']');
    else
        out += QStringLiteral("['") + token + QLatin1Char(']');
    token.clear();
}

void AppendMeasure(QStringView measure, QString& out, BarTokens tokens)
{
    out += kBarLabel;
    QString token;
    bool afterBlank = true;
    for (QChar c : measure) {
        if (c != kBlank) {
            token += c;
            afterBlank = false;
            continue;
        }
        if (!afterBlank)
            FlushToken(token, out, tokens);
        out += c;
        afterBlank = true;
    }
    FlushToken(token, out, tokens);
}

void CollapseRuns(QString& text, const QString& pair, const QString& single)
{
    while (text.contains(pair))
        text.replace(pair, single);
}

// One line of TextToLetters: bracketed chords converted, text labels left alone.
QString LineToLetters(const QString& line, Messages& messages)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = line.indexOf(QLatin1Char('['), from);
        const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        const QString inside = line.mid(open + 1, close - open - 1);
        const QString chord = TrimBlanks(inside);
        QString converted = inside;
        if (chord.startsWith(QLatin1Char('\''))) {
            // A text label that is a solfège chord whole (the reader leaves ['Sol7] and
            // ['Lam] of a bar line as labels) becomes that chord; other labels stay.
            const QString letters = WholeSolfegeToLetters(chord.mid(1));
            if (!letters.isEmpty())
                converted = letters;
        } else {
            const QString letters = SolfegeToLetters(chord);
            if (!letters.isEmpty())
                converted = letters;
            else if (!ParseChord(chord).IsValid()) // a chord in letters already is no fault
                messages.Show(QStringLiteral("Invalid Chord: ") + chord);
        }
        out += line.mid(from, open - from) + QLatin1Char('[') + converted + QLatin1Char(']');
        from = close + 1;
    }
    out += line.mid(from);
    return out;
}

} // namespace

void TextToLetters(QString& text, Messages& messages)
{
    if (text.isEmpty())
        return;
    const QStringList lines = SplitLines(text);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QString& line : lines) {
        if (KeepsLineAsIs(line)) {
            out += line;
        } else {
            // Solfège tokens between bar signs are chords here, not text labels. A line that
            // holds brackets already went through the bar-line rewrite, when it was read, or
            // never needed it: a second pass would bracket its brackets.
            const bool rawBarLine = line.contains(QLatin1Char('|')) && !line.contains(QLatin1Char('['));
            const QString bracketed = rawBarLine ? BarLineToBrackets(line, BarTokens::LetterOrSolfegeChords) : line;
            out += LineToLetters(bracketed, messages);
        }
        out += QStringLiteral("\r\n");
    }
    text = out;
}

QString MergeChordLine(const QString& chordLine, const QString& lyricLine)
{
    const QString chords = chordLine + QString(100, kBlank);
    // Every column of the walk has a lyric character, however long the chord line.
    const qsizetype pad = qMax<qsizetype>(200, chords.size() - lyricLine.size());
    const QString lyric = lyricLine + QString(pad, kBlank);
    QString out;
    QString chord;
    qsizetype chordStart = 0;
    bool between = true;
    for (qsizetype col = 0; col < chords.size(); ++col) {
        const QChar c = chords[col];
        if (between) {
            if (c == kBlank) {
                out += lyric.mid(col, 1);
            } else {
                chordStart = col;
                chord = c;
                between = false;
            }
        } else if (c != kBlank) {
            chord += c;
        } else {
            out += QLatin1Char('[') + chord + QLatin1Char(']') + lyric.mid(chordStart, col - chordStart + 1);
            chord.clear();
            between = true;
        }
    }
    // Lyrics reaching past the walk are kept rather than cut off.
    out += lyricLine.mid(chords.size());
    return TrimBlanksRight(out);
}

QString BarLineToChords(const QString& line)
{
    return BarLineToBrackets(line, BarTokens::LetterChords);
}

namespace {

QString BarLineToBrackets(const QString& line, BarTokens tokens)
{
    qsizetype lead = 0;
    while (lead < line.size() && line[lead] == kBlank)
        ++lead;
    const QString s0 = line.mid(lead);
    QString s = s0;
    if (!s.startsWith(QLatin1Char('|')))
        s.prepend(QLatin1Char('|'));
    if (!s.endsWith(QLatin1Char('|')))
        s.append(QLatin1Char('|'));

    QString r;
    r.reserve(s.size() * 2);
    qsizetype bar = 0;
    for (;;) {
        const qsizetype next = s.indexOf(QLatin1Char('|'), bar + 1);
        if (next < 0)
            break;
        AppendMeasure(QStringView(s).mid(bar + 1, next - bar - 1), r, tokens);
        bar = next;
    }
    r += kBarLabel;

    CollapseRuns(r, QStringLiteral("[["), QStringLiteral("["));
    CollapseRuns(r, QStringLiteral("]]"), QStringLiteral("]"));
    if (!s0.startsWith(QLatin1Char('|')) && r.startsWith(kBarLabel))
        r.remove(0, kBarLabel.size());
    if (!s0.endsWith(QLatin1Char('|')) && r.endsWith(kBarLabel))
        r.chop(kBarLabel.size());
    return line.left(lead) + r;
}

} // namespace

namespace {

// A beat or repeat mark between bar signs.
bool IsBarMark(const QString& word)
{
    static const QRegularExpression mark(QStringLiteral("^(?:[./%*-]+|x?\\d+x?|\\d+\\.|x)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return mark.match(word).hasMatch();
}

} // namespace

bool IsBarNotationLine(const QString& line)
{
    bool chord = false;
    QString spaced = line;
    spaced.replace(QLatin1Char('|'), QLatin1Char(' '));
    for (QString word : spaced.split(kBlank, Qt::SkipEmptyParts)) {
        // Repeat signs cling to the bars: "|:", ":|", "::".
        while (word.startsWith(QLatin1Char(':')))
            word.remove(0, 1);
        while (word.endsWith(QLatin1Char(':')))
            word.chop(1);
        if (word.isEmpty() || IsBarMark(word))
            continue;
        if (!IsWholeChord(word) && WholeSolfegeToLetters(word).isEmpty())
            return false;
        chord = true;
    }
    return chord;
}
