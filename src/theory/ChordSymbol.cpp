#include "theory/ChordSymbol.h"

#include "base/TextLines.h"

#include <QRegularExpression>
#include <QStringList>

const char* const kLetterNames[2][12] = {
    {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"},
    {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"},
};
const char* const kSolfegeNames[2][12] = {
    {"Do", "Do#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#", "La", "La#", "Si"},
    {"Do", "Reb", "Re", "Mib", "Mi", "Fa", "Solb", "Sol", "Lab", "La", "Sib", "Si"},
};

struct Syllable {
    const char* Key;
    const char* Letter;
    int Length;
};
const Syllable kSyllables[] = {
    {"do", "C", 2}, {"re", "D", 2}, {"mi", "E", 2}, {"fa", "F", 2}, {"so", "G", 3}, {"la", "A", 2}, {"si", "B", 2},
};

const QChar kBlank = QLatin1Char(' ');

// Blanks are spaces, as in the song format; tabs are expanded before chords are read.

// A letter note name in either spelling ("C#" or "Db"; "E#", "B#", "Cb" and "Fb" too, as keys
// with many sharps or flats write them); natural names count as sharp. Read by hand: every
// chord of every printed line passes here.
static bool LookUpNote(QStringView name, qint16& pitchClass, bool& sharp)
{
    if (name.isEmpty() || name.size() > 2)
        return false;
    static const int kNaturals[7] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    const char16_t letter = name[0].unicode();
    if (letter < u'A' || letter > u'G')
        return false;
    const int natural = kNaturals[letter - u'A'];
    if (name.size() == 1) {
        pitchClass = qint16(natural);
        sharp = true;
        return true;
    }
    const char16_t sign = name[1].unicode();
    if (sign == u'#') {
        pitchClass = qint16((natural + 1) % 12);
        sharp = true;
        return true;
    }
    if (sign == u'b') {
        pitchClass = qint16((natural + 11) % 12);
        sharp = false;
        return true;
    }
    return false;
}

static int PositiveModulo12(int value)
{
    return ((value % 12) + 12) % 12;
}

static const Syllable* SyllableAt(const QString& text)
{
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

// A plain major chord reads "maj", and a capital "M" is short for "maj" (CM7 = Cmaj7). The
// words "Maj" and "Min" written with a capital are taken as words, so that FMaj7 does not
// turn into "majaj7" and CMin into a major chord.
static QString NormalKind(const QString& rest)
{
    if (TrimBlanks(rest).isEmpty())
        return QStringLiteral("maj");
    if (!rest.startsWith(QLatin1Char('M')))
        return rest;
    const QString word = rest.mid(1, 2).toLower();
    if (word == QLatin1String("aj"))
        return QStringLiteral("maj") + rest.mid(3);
    if (word == QLatin1String("in"))
        return QStringLiteral("min") + rest.mid(3);
    return QStringLiteral("maj") + rest.mid(1);
}

bool KeepsLineAsIs(const QString& line)
{
    return TrimBlanks(line).startsWith(QLatin1Char('#')) || line.contains(QLatin1Char('{'));
}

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

    const int rootLength = s.size() >= 2 && (s[1] == QLatin1Char('#') || s[1] == QLatin1Char('b')) ? 2 : 1;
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

QString NoteName(int pitchClass, const QString& notation, int spelling)
{
    const int row = spelling == 0 ? 0 : 1;
    const int pc = PositiveModulo12(pitchClass);
    if (notation == QLatin1String("C"))
        return QLatin1String(kLetterNames[row][pc]);
    return QLatin1String(kSolfegeNames[row][pc]);
}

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

bool IsTextLabel(const QString& chordText)
{
    return chordText.startsWith(QLatin1Char('\'')) || !ParseChord(chordText).IsValid();
}

QString ShownChord(const QString& chordText, const QString& notation)
{
    if (chordText.startsWith(QLatin1Char('\'')))
        return chordText.mid(1);
    const ChordSymbol chord = ParseChord(chordText);
    return chord.IsValid() ? ChordToText(chord, notation) : chordText;
}

bool StartsWithSolfegeSyllable(const QString& text)
{
    return SyllableAt(text) != nullptr;
}

bool IsWholeChord(const QString& text)
{
    // No chord symbol is longer; a long word is no chord and costs nothing to turn down.
    if (text.size() > 40 || text.contains(kBlank))
        return false;
    const ChordSymbol chord = ParseChord(text);
    if (!chord.IsValid())
        return false;
    // "o" stands for diminished only before a number (Bo7): "Go" is not a chord.
    static const QRegularExpression kTypeMarks(
        QStringLiteral("^(?:maj|min|mi|ma|m|M|j|dim|aug|sus|add|alt|no|omit|o(?=[0-9])|\\x{00F8}|\\x{00B0}|"
                       "\\x{0394}|\\^|\\+|-|#|b|[0-9]|\\(|\\)|/|,|\\.)*$"));
    return kTypeMarks.match(chord.Kind).hasMatch();
}

QString SheetSolfegeToLetters(const QString& word)
{
    const QString letters = SolfegeToLetters(word);
    if (!letters.isEmpty() && !IsWholeChord(letters) && IsWholeChord(word))
        return QString();
    return letters;
}

QString WholeSolfegeToLetters(const QString& text)
{
    const QString word = TrimBlanks(text);
    if (!StartsWithSolfegeSyllable(word))
        return QString();
    const QString letters = SolfegeToLetters(word);
    // A bass that is not solfège would be dropped: then the word is not one chord.
    if (letters.count(QLatin1Char('/')) != word.count(QLatin1Char('/')) || !IsWholeChord(letters))
        return QString();
    return letters;
}

QString TransposedChordText(const QString& text, int n, const FlatSpelling& spelling)
{
    if (text.startsWith(QLatin1Char('\'')))
        return text;
    if (text.size() > 2 && text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        const QString inner = text.mid(1, text.size() - 2);
        if (ParseChord(inner).IsValid())
            return QLatin1Char('(') + TransposedChordText(inner, n, spelling) + QLatin1Char(')');
        return text;
    }
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && text.mid(slash + 1).trimmed().startsWith(QLatin1Char('H')))
        return text;
    const QString solfege = WholeSolfegeToLetters(text);
    const bool inSolfege = !solfege.isEmpty() && !IsWholeChord(text);
    ChordSymbol chord = ParseChord(inSolfege ? solfege : text);
    if (!chord.IsValid())
        return text;
    TransposeChord(chord, qint16(n % 12));
    if (spelling) {
        if (const std::optional<bool> flat = spelling(chord.Tone))
            chord.ToneSharp = !*flat;
        if (const std::optional<bool> flat = spelling(chord.Bass))
            chord.BassSharp = !*flat;
    }
    return ChordToText(chord, inSolfege ? QStringLiteral("Do") : QStringLiteral("C"));
}
