/*
 * Reads, prints, transposes and rewrites chord names written in letters (C, Db) or in solfège (Do,
 * Reb). ParseChord splits a name into root, bass and kind, NoteName and ChordToText spell it back
 * in either notation, and TransposeChord shifts both tones by semitones. For whole texts,
 * TextToLetters sends each line holding bar signs through BarLineToBrackets, which splits it at
 * "|" into measures, brackets each blank-separated token as a chord or a text label and marks each
 * bar with ['|]. LineToLetters then rewrites every bracketed solfège chord in letters.
 * MergeChordLine joins a chord line above a lyric line into one bracketed line.
 */
#include "theory/Melvano.h"

#include "platform/Messages.h"
#include "shell/Utiles.h"

#include <QStringList>

namespace Melvano {

namespace {

// How a bar-line token is bracketed: as a chord, or as a text label.
enum class BarTokens { LetterChords, LetterOrSolfegeChords };
// Declared ahead because TextToLetters and BarLineToChords call it before its definition in the
// second anonymous namespace further down.
QString BarLineToBrackets(const QString& line, BarTokens tokens);

// Row 0 spells the black keys with sharps, row 1 with flats; the column is the pitch class counted
// from C. LookUpNote searches both rows, and NoteName picks a row by spelling.
const char* const kLetterNames[2][12] = {
    {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"},
    {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"},
};
// The same two spellings in solfège, read only by NoteName when the notation is not "C".
const char* const kSolfegeNames[2][12] = {
    {"Do", "Do#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#", "La", "La#", "Si"},
    {"Do", "Reb", "Re", "Mib", "Mi", "Fa", "Solb", "Sol", "Lab", "La", "Sib", "Si"},
};

// Length is how many characters of the chord the syllable takes up: "so" takes 3, so "Sol7" leaves
// "7" for the kind.
struct Syllable {
    const char* Key;
    const char* Letter;
    int Length;
};
const Syllable kSyllables[] = {
    {"do", "C", 2}, {"re", "D", 2}, {"mi", "E", 2}, {"fa", "F", 2},
    {"so", "G", 3}, {"la", "A", 2}, {"si", "B", 2},
};

const QChar kBlank = QLatin1Char(' ');
const QString kBarLabel = QStringLiteral("['|]");

// Blanks are spaces, as in the song format; tabs are expanded before chords are read.
QString TrimBlanks(const QString& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s[first] == kBlank)
        ++first;
    // Stops at first, so an all-blank string ends with first equal to last and yields an empty
    // string.
    while (last > first && s[last - 1] == kBlank)
        --last;
    return s.mid(first, last - first);
}

QString TrimBlanksRight(const QString& s)
{
    qsizetype last = s.size();
    while (last > 0 && s[last - 1] == kBlank)
        --last;
    return s.left(last);
}

// A letter note name in either spelling; natural names count as sharp.
bool LookUpNote(const QString& name, qint16& pitchClass, bool& sharp)
{
    // The match is exact and case-sensitive, so "c" or "DB" is no note and the caller's outputs
    // are left untouched. A natural name is found in row 0 first.
    for (int spelling = 0; spelling < 2; ++spelling) {
        for (int pc = 0; pc < 12; ++pc) {
            if (name == QLatin1String(kLetterNames[spelling][pc])) {
                pitchClass = qint16(pc);
                sharp = !name.endsWith(QLatin1Char('b'));
                return true;
            }
        }
    }
    return false;
}

int PositiveModulo12(int value)
{
    // In C++ % keeps the dividend's sign, so -13 % 12 is -1; adding 12 and taking % again gives
    // 11, and a positive value is left as its remainder.
    return ((value % 12) + 12) % 12;
}

const Syllable* SyllableAt(const QString& text)
{
    // Only the first two characters are compared, lowercased: "Sol7", "SOL" and "sol" all find the
    // "so" entry, and a text shorter than two characters matches nothing.
    const QString key = text.left(2).toLower();
    for (const Syllable& s : kSyllables) {
        if (key == QLatin1String(s.Key))
            return &s;
    }
    return nullptr;
}

// Root and bass of a solfège chord in letters; empty when neither is solfège.
QString SolfegeToLetters(const QString& text)
{
    // Example: "Do6/9/Mi" splits at the first "/" into "Do6" and "9/Mi"; the root gives "C6", the
    // digit moves "/9" into the result, and "Mi" then adds "/E", giving "C6/9/E".
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const QString rootPart = slash < 0 ? text : text.left(slash);
    QString bassPart = slash < 0 ? QString() : text.mid(slash + 1);
    QString result;
    if (const Syllable* root = SyllableAt(rootPart))
        result = QLatin1String(root->Letter) + rootPart.mid(root->Length);
    // A number after the "/" belongs to the type (Do6/9, Do6/9/Mi) and is kept.
    if (!result.isEmpty() && !bassPart.isEmpty() && bassPart[0].isDigit()) {
        const qsizetype next = bassPart.indexOf(QLatin1Char('/'));
        result += QLatin1Char('/') + (next < 0 ? bassPart : bassPart.left(next));
        bassPart = next < 0 ? QString() : bassPart.mid(next + 1);
    }
    if (!bassPart.isEmpty()) {
        if (const Syllable* bass = SyllableAt(bassPart))
            result += QLatin1Char('/') + QLatin1String(bass->Letter) + bassPart.mid(bass->Length);
    }
    return result;
}

// A token already in brackets is copied; one starting with A to G in either case, or with a
// solfège syllable when allowed, is bracketed as a chord; any other becomes a label with a leading
// quote, so "Am" gives "[Am]" and "x2" gives "['x2]". The token is cleared for the next one.
void FlushToken(QString& token, QString& out, BarTokens tokens)
{
    if (token.isEmpty())
        return;
    const QChar first = token[0].toUpper();
    const bool letterChord = QStringLiteral("ABCDEFG").contains(first);
    const bool solfegeChord = tokens == BarTokens::LetterOrSolfegeChords && SyllableAt(token);
    if (token.startsWith(QLatin1Char('[')) && token.endsWith(QLatin1Char(']')))
        out += token;
    else if (letterChord || solfegeChord)
        out += QLatin1Char('[') + token + QLatin1Char(']');
    else
        out += QStringLiteral("['") + token + QLatin1Char(']');
    token.clear();
}

// Each blank is copied as is after flushing the word before it, so the spacing survives: " C  G"
// becomes "['|] [C]  [G]".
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

// Repeats until no pair is left, since one replace turns "[[[" into "[[" and a second pass is
// needed to reach "[".
void CollapseRuns(QString& text, const QString& pair, const QString& single)
{
    while (text.contains(pair))
        text.replace(pair, single);
}

// One line of TextToLetters: bracketed chords converted, text labels left alone.
QString LineToLetters(const QString& line, Messages& messages)
{
    // Walks each "[...]" pair left to right, copying the text between pairs unchanged; an unclosed
    // "[" and all after it are copied as they are. A label, whose trimmed inside starts with a
    // quote, is kept; a chord becomes letters when its root is a syllable, and otherwise stays as
    // written and a message is shown.
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = line.indexOf(QLatin1Char('['), from);
        const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        const QString inside = line.mid(open + 1, close - open - 1);
        const QString chord = TrimBlanks(inside);
        // Starts from the untrimmed inside, so a chord that is not converted keeps its blanks.
        QString converted = inside;
        if (!chord.startsWith(QLatin1Char('\''))) {
            const QString letters = SolfegeToLetters(chord);
            if (letters.isEmpty())
                messages.Show(QStringLiteral("Invalid Chord: ") + chord);
            else
                converted = letters;
        }
        out += line.mid(from, open - from) + QLatin1Char('[') + converted + QLatin1Char(']');
        from = close + 1;
    }
    out += line.mid(from);
    return out;
}

// A plain major chord reads "maj", and a capital "M" is short for "maj" (CM7 = Cmaj7). The
// words "Maj" and "Min" written with a capital are taken as words, so that FMaj7 does not
// turn into "majaj7" and CMin into a major chord.
QString NormalKind(const QString& rest)
{
    if (TrimBlanks(rest).isEmpty())
        return QStringLiteral("maj");
    if (!rest.startsWith(QLatin1Char('M')))
        return rest;
    // The two letters after M are compared without case, and rest.mid(3) drops the word whatever
    // its case, so "MAJ7" and "Maj7" both give "maj7".
    const QString word = rest.mid(1, 2).toLower();
    if (word == QLatin1String("aj"))
        return QStringLiteral("maj") + rest.mid(3);
    if (word == QLatin1String("in"))
        return QStringLiteral("min") + rest.mid(3);
    return QStringLiteral("maj") + rest.mid(1);
}

// Lines TextToLetters leaves untouched: those whose first non-blank character is "#", and any
// holding a "{" anywhere.
bool KeepsLineAsIs(const QString& line)
{
    return TrimBlanks(line).startsWith(QLatin1Char('#')) || line.contains(QLatin1Char('{'));
}

} // namespace

// With two slashes the second is the bass separator, so "C6/9/E" keeps "6/9" in the kind; with
// one, "C6/9" tries "9" as a bass, LookUpNote fails, and the whole text stays for the kind. A root
// that is not a note leaves Tone at -1. With no bass found, Bass copies the root, which
// ChordToText prints as no slash.
ChordSymbol ParseChord(const QString& text)
{
    ChordSymbol chord;
    QString s = TrimBlanks(text);

    qsizetype separator = s.indexOf(QLatin1Char('/'));
    if (separator >= 0) {
        const qsizetype second = s.indexOf(QLatin1Char('/'), separator + 1);
        if (second >= 0)
            separator = second;
    }
    bool bassFound = false;
    if (separator >= 0) {
        const QString bass = TrimBlanks(s.mid(separator + 1));
        if (LookUpNote(bass, chord.Bass, chord.BassSharp)) {
            bassFound = true;
            s.truncate(separator);
        }
    }

    // Example: "Bbm7" gives the root "Bb" and the rest "m7"; "Am" gives the root "A", since "m" is
    // no accidental.
    const int rootLength =
        s.size() >= 2 && (s[1] == QLatin1Char('#') || s[1] == QLatin1Char('b')) ? 2 : 1;
    if (!LookUpNote(s.left(rootLength), chord.Tone, chord.ToneSharp)) {
        chord.Tone = -1;
        chord.ToneSharp = false;
    }
    if (!bassFound) {
        chord.Bass = chord.Tone;
        chord.BassSharp = chord.ToneSharp;
    }

    chord.Kind = NormalKind(s.mid(rootLength));
    return chord;
}

// Any spelling other than 0 picks the flat row, and any notation other than "C" gives solfège. The
// pitch class is wrapped first, so 13 names C# and -1 names B.
QString NoteName(int pitchClass, const QString& notation, int spelling)
{
    const int row = spelling == 0 ? 0 : 1;
    const int pc = PositiveModulo12(pitchClass);
    if (notation == QLatin1String("C"))
        return QLatin1String(kLetterNames[row][pc]);
    return QLatin1String(kSolfegeNames[row][pc]);
}

// Each tone keeps its own spelling, so a root read as "Bb" prints "Bb" or "Sib". A plain major
// adds no kind, and a bass equal to the root adds no slash.
QString ChordToText(const ChordSymbol& chord, const QString& notation)
{
    if (!chord.IsValid())
        return QString();
    QString text = NoteName(chord.Tone, notation, chord.ToneSharp ? 0 : 1);
    if (chord.Kind != QLatin1String("maj"))
        text += chord.Kind;
    if (chord.Bass != chord.Tone)
        text += QLatin1Char('/') + NoteName(chord.Bass, notation, chord.BassSharp ? 0 : 1);
    return text;
}

// Both tones move by n semitones and wrap into 0 to 11, so B (11) up 2 is C# (1); the sharp or
// flat flags are not touched, so a chord read with flats is still printed with flats.
void TransposeChord(ChordSymbol& chord, qint16 n)
{
    if (!chord.IsValid())
        return;
    chord.Tone = qint16(PositiveModulo12(chord.Tone + n));
    chord.Bass = qint16(PositiveModulo12(chord.Bass + n));
}

QString ChordToLetters(const QString& text, const QString& notation)
{
    if (notation == QLatin1String("C"))
        return text;
    return SolfegeToLetters(text);
}

// The text is rebuilt line by line with CR LF after each line, the last one included; the reserve
// of an eighth more leaves room for the brackets added.
void TextToLetters(QString& text, Messages& messages)
{
    if (text.isEmpty())
        return;
    const QStringList lines = Utiles::SplitLines(text);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QString& line : lines) {
        if (KeepsLineAsIs(line)) {
            out += line;
        } else {
            // Solfège tokens between bar signs are chords here, not text labels.
            const QString bracketed = line.contains(QLatin1Char('|'))
                ? BarLineToBrackets(line, BarTokens::LetterOrSolfegeChords)
                : line;
            out += LineToLetters(bracketed, messages);
        }
        out += QStringLiteral("\r\n");
    }
    text = out;
}

// A blank column copies the lyric character under it, and each chord copies, after its bracket,
// the lyric characters from its first column through the blank that ends it, so lyrics keep their
// places. The 100 added blanks make the last chord end on a blank and be written. Example: "C   G"
// over "Hello world" gives "[C]Hell[G]o world".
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
            out += QLatin1Char('[') + chord + QLatin1Char(']') +
                   lyric.mid(chordStart, col - chordStart + 1);
            chord.clear();
            between = true;
        }
    }
    // Lyrics reaching past the walk are kept rather than cut off.
    out += lyricLine.mid(chords.size());
    return TrimBlanksRight(out);
}

// Tokens count as chords by their first letter alone, A to G in either case.
QString BarLineToChords(const QString& line)
{
    return BarLineToBrackets(line, BarTokens::LetterChords);
}

namespace {

// Leading blanks are set aside and put back in front; the rest is framed with bar signs where
// missing, so every measure lies between two. A token carrying a bracket of its own, such as "[C",
// is wrapped again by FlushToken, and collapsing "[[" and "]]" leaves one of each.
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
    // Bar labels that came only from the framing are removed again, so "C G" gives "[C] [G]" with
    // no bar signs added.
    if (!s0.startsWith(QLatin1Char('|')) && r.startsWith(kBarLabel))
        r.remove(0, kBarLabel.size());
    if (!s0.endsWith(QLatin1Char('|')) && r.endsWith(kBarLabel))
        r.chop(kBarLabel.size());
    return line.left(lead) + r;
}

} // namespace

bool IsTextLabel(const QString& chordText)
{
    return chordText.startsWith(QLatin1Char('\'')) || !ParseChord(chordText).IsValid();
}

// A label shows without its quote, so ['|] shows "|"; a chord is respelled in the chosen notation,
// and text that does not parse is shown as written.
QString ShownChord(const QString& chordText, const QString& notation)
{
    if (chordText.startsWith(QLatin1Char('\'')))
        return chordText.mid(1);
    const ChordSymbol chord = ParseChord(chordText);
    return chord.IsValid() ? ChordToText(chord, notation) : chordText;
}

} // namespace Melvano
