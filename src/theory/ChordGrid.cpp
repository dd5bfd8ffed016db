/*
 * Splits a chord-grid line into whitespace-separated words, each tagged with a kind and its start
 * offset. It then uses that split to transpose only the chord words, copying everything else from
 * the original line, blanks included. Each word is tested as a bar sign, then a beat mark, then a
 * repeat, then tilde-joined chords; anything else stays Text. When the line has a bar sign, words
 * before the first one become Margin, and words after the last one become Remark unless every one
 * of them is a cell.
 */
#include "theory/ChordGrid.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

bool IsBarSign(const QString& word)
{
    // "|", "||", "|.", "|:", ":|", ":|:", "::", and a volta "|2" or "|2>".
    static const QRegularExpression bar(QStringLiteral("^(?:[|:.\\]\\[]*\\|[|:.\\]\\[]*|::|\\|\\d+>?)$"));
    return bar.match(word).hasMatch();
}

bool IsGridChord(const QString& word)
{
    // An empty part, as in "D~" or "~F", is not a chord.
    return !word.isEmpty() && (IsWholeChord(word) || !WholeSolfegeToLetters(word).isEmpty());
}

bool AreGridChords(const QString& word)
{
    const QStringList parts = word.split(QLatin1Char('~'));
    // Every tilde-separated part must be a chord, so "D~F" passes while "D~x" makes the whole word
    // a non-chord.
    return std::all_of(parts.cbegin(), parts.cend(), IsGridChord);
}

} // namespace

QList<GridWord> SplitGridLine(const QString& line)
{
    QList<GridWord> words;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        GridWord w;
        w.Text = m.captured();
        w.Start = m.capturedStart();
        if (IsBarSign(w.Text))
            w.Type = GridWord::Kind::Bar;
        else if (w.Text == QLatin1String(".") || w.Text == QLatin1String("/"))
            w.Type = GridWord::Kind::Beat;
        else if (w.Text == QLatin1String("%") || w.Text == QLatin1String("%%"))
            w.Type = GridWord::Kind::Repeat;
        else if (AreGridChords(w.Text))
            w.Type = GridWord::Kind::Chords;
        words << w;
    }
    const auto isBar = [](const GridWord& w) { return w.Type == GridWord::Kind::Bar; };
    const auto first = std::find_if(words.begin(), words.end(), isBar);
    // With no bar sign there is no margin or remark, and each word keeps its own kind.
    if (first == words.end())
        return words;
    for (auto it = words.begin(); it != first; ++it)
        it->Type = GridWord::Kind::Margin;
    // base() points just past the last bar sign; if that sign is the final word, the range is
    // empty, all_of is true and nothing is relabelled.
    const auto last = std::find_if(words.rbegin(), words.rend(), isBar).base();
    const bool cells = std::all_of(last, words.end(), [](const GridWord& w) {
        return w.Type == GridWord::Kind::Chords || w.Type == GridWord::Kind::Beat || w.Type == GridWord::Kind::Repeat;
    });
    if (!cells)
        for (auto it = last; it != words.end(); ++it)
            it->Type = GridWord::Kind::Remark;
    return words;
}

QString TransposedGridLine(const QString& line, int n, const FlatSpelling& spelling)
{
    // Any multiple of 12, including 0 and negatives, gives the same pitch classes, so the line
    // comes back untouched and the spelling is not applied.
    if (n % 12 == 0)
        return line;
    QString out;
    qsizetype at = 0;
    for (const GridWord& w : SplitGridLine(line)) {
        if (w.Type != GridWord::Kind::Chords)
            continue;
        // Copies verbatim the gap since the previous chord word, including any non-chord words and
        // blanks.
        out += line.mid(at, w.Start - at);
        QStringList parts = w.Text.split(QLatin1Char('~'));
        for (QString& part : parts)
            part = TransposedChordText(part, n, spelling);
        out += parts.join(QLatin1Char('~'));
        // Advances by the original word's length, because Start offsets refer to the untransposed
        // line.
        at = w.Start + w.Text.size();
    }
    return out + line.mid(at);
}
