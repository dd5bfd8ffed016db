/*
 * State logic behind the chord window: reading a chord text into a ChordWindowState, applying the
 * window's clicks, and writing the state back out as a chord name. OpenChordText and
 * ReadTypedChord read text; ReadTypedChord first tries a conversion to letter names through
 * ChordToLetters. ClickTone, ClickBass and TickBass edit the state as the buttons do, keeping the
 * bass on the root until a bass is chosen. ChordName and ChordWindowResult write the state out,
 * leaving out "maj" and a bass equal in pitch to the root. FillOtherTypes builds the sorted list
 * of types the window offers besides the basic ones.
 */
#include "editing/ChordWindowState.h"

#include "theory/ChordSymbol.h"
#include "theory/ChordType.h"

#include <algorithm>

namespace {

const QString kLetters = QStringLiteral("CDEFGAB");

// Accepts an upper-case letter alone or followed by # or b. It rejects E#, B#, Cb and Fb, and it
// rejects a lower-case first letter.
bool IsNoteName(const QString& name)
{
    if (name.isEmpty() || name.size() > 2 || !kLetters.contains(name.at(0)))
        return false;
    if (name.size() == 1)
        return true;
    if (name.at(1) == QLatin1Char('#'))
        return name.at(0) != QLatin1Char('E') && name.at(0) != QLatin1Char('B');
    if (name.at(1) == QLatin1Char('b'))
        return name.at(0) != QLatin1Char('C') && name.at(0) != QLatin1Char('F');
    return false;
}

// Where the chord text splits off its bass: at the "/" the chord parser takes (the first,
// or the second when one follows it), and only when a note name follows; -1 otherwise. So
// C6/9 keeps its type 6/9.
int BassSeparator(const QString& s)
{
    // For example, in "7/9/E" the second slash is taken and "E" is a note, so the type is "7/9".
    // In "6/9" the only slash is followed by "9", so the result is -1.
    int p = int(s.indexOf(QLatin1Char('/')));
    if (p < 0)
        return -1;
    const int second = int(s.indexOf(QLatin1Char('/'), p + 1));
    if (second >= 0)
        p = second;
    return IsNoteName(s.mid(p + 1).trimmed()) ? p : -1;
}

ChordWindowState TextLabelState(ChordWindowState s, const QString& text)
{
    s.TextLabel = true;
    s.Text = text;
    return s;
}

} // namespace

QStringList BasicChordTypes()
{
    return {QStringLiteral("maj"), QStringLiteral("maj7"), QStringLiteral("7"),  QStringLiteral("m"),
            QStringLiteral("m7"),  QStringLiteral("aug"),  QStringLiteral("dim")};
}

int ChordVal(int letter, bool sharp, bool flat)
{
    // Semitones above C for each letter. A flat adds 11, which is one down modulo 12, so Cb gives
    // 11 and B# gives 0; sharp and flat together cancel. Letters out of range are clamped to C or
    // B.
    static const int base[7] = {0, 2, 4, 5, 7, 9, 11};
    return (base[std::clamp(letter, 0, 6)] + (sharp ? 1 : 0) + (flat ? 11 : 0)) % 12;
}

int RootVal(const ChordWindowState& s)
{
    return ChordVal(s.ToneIndex, s.ToneSharpOn, s.ToneFlatOn);
}

int BassVal(const ChordWindowState& s)
{
    return ChordVal(s.BassIndex, s.BassSharpOn, s.BassFlatOn);
}

QString ChordName(const ChordWindowState& s)
{
    QString name = kLetters.at(std::clamp(s.ToneIndex, 0, 6));
    if (s.ToneSharpOn)
        name += QLatin1Char('#');
    if (s.ToneFlatOn)
        name += QLatin1Char('b');
    // "maj" is the window's name for the plain major chord, so it adds nothing to the text.
    if (s.ChordKind != QLatin1String("maj"))
        name += s.ChordKind;
    // A bass of the same pitch as the root is left out even when ticked; for example, C with bass
    // B# comes out as C, since both are 0.
    if (s.BassOn && BassVal(s) != RootVal(s)) {
        name += QLatin1Char('/');
        name += kLetters.at(std::clamp(s.BassIndex, 0, 6));
        if (s.BassSharpOn)
            name += QLatin1Char('#');
        if (s.BassFlatOn)
            name += QLatin1Char('b');
    }
    return name;
}

QString ChordWindowResult(const ChordWindowState& s)
{
    return s.TextLabel ? QLatin1Char('\'') + s.Text : ChordName(s);
}

ChordWindowOpening OpenChordText(const QString& text)
{
    ChordWindowOpening open;
    // Nothing shown yet: start from C rather than from an empty, "invalid" text label.
    if (text.isEmpty())
        return open;
    if (text.startsWith(QLatin1Char('\''))) {
        open.State = TextLabelState(open.State, text.mid(1));
        return open;
    }
    // Validity is decided by the parser first. A text it accepts that does not start with a letter
    // C..B, in either case, still becomes a text label below.
    if (!ParseChord(text).IsValid()) {
        open.State = TextLabelState(open.State, text);
        open.Message = QStringLiteral("Invalid Chord, Assume Text Label");
        return open;
    }
    ChordWindowState& s = open.State;
    // toUpper lets a lower-case root letter through.
    const int letter = int(kLetters.indexOf(text.at(0).toUpper()));
    if (letter < 0) {
        open.State = TextLabelState(open.State, text);
        open.Message = QStringLiteral("Invalid Tone, assume Text Label");
        return open;
    }
    // The parser ignores trailing blanks; so does the window.
    QString rest = text.mid(1);
    while (rest.endsWith(QLatin1Char(' ')))
        rest.chop(1);
    s.ToneIndex = letter;
    // Only one accidental is read from the root; anything after it stays in the type.
    s.ToneSharpOn = rest.startsWith(QLatin1Char('#'));
    s.ToneFlatOn = rest.startsWith(QLatin1Char('b'));
    if (s.ToneSharpOn || s.ToneFlatOn)
        rest.remove(0, 1);
    const int separator = BassSeparator(rest);
    // Without a separator that the bass test accepts, the whole rest is the type, slashes
    // included; an empty type is stored as "maj".
    const QString bassPart = separator >= 0 ? rest.mid(separator + 1).trimmed() : QString();
    s.ChordKind = separator >= 0 ? rest.left(separator) : rest;
    if (s.ChordKind.isEmpty())
        s.ChordKind = QStringLiteral("maj");
    if (separator >= 0) {
        s.BassOn = true;
        const int bass = bassPart.isEmpty() ? -1 : int(kLetters.indexOf(bassPart.at(0).toUpper()));
        if (bass < 0) {
            open.Message = QStringLiteral("Invalid Bass Tone, assume Tonic");
            s.BassIndex = s.ToneIndex;
        } else {
            s.BassIndex = bass;
        }
        // The bass accidental is read from the second character of the trimmed bass.
        s.BassSharpOn = bassPart.mid(1, 1) == QLatin1String("#");
        s.BassFlatOn = bassPart.mid(1, 1) == QLatin1String("b");
    } else {
        // With no bass, the bass fields mirror the root, as ClickTone leaves them.
        s.BassOn = false;
        s.BassIndex = s.ToneIndex;
        s.BassSharpOn = s.ToneSharpOn;
        s.BassFlatOn = s.ToneFlatOn;
    }
    return open;
}

void ClickTone(ChordWindowState& s, int index)
{
    // Indexes 0..6 choose a letter and clear its accidentals, and 7 and 8 toggle them. Any other
    // index changes only the bass, which every call resets to the root and switches off.
    if (index >= 0 && index <= 6) {
        s.ToneIndex = index;
        s.ToneSharpOn = s.ToneFlatOn = false;
    } else if (index == 7) {
        s.ToneSharpOn = !s.ToneSharpOn;
        if (s.ToneSharpOn)
            s.ToneFlatOn = false;
    } else if (index == 8) {
        s.ToneFlatOn = !s.ToneFlatOn;
        if (s.ToneFlatOn)
            s.ToneSharpOn = false;
    }
    s.BassIndex = s.ToneIndex;
    s.BassSharpOn = s.ToneSharpOn;
    s.BassFlatOn = s.ToneFlatOn;
    s.BassOn = false;
}

void ClickBass(ChordWindowState& s, int index)
{
    // The bass is switched on even by an index outside 0..8, which changes nothing else.
    s.BassOn = true;
    if (index >= 0 && index <= 6) {
        s.BassIndex = index;
        s.BassSharpOn = s.BassFlatOn = false;
    } else if (index == 7) {
        s.BassSharpOn = !s.BassSharpOn;
        if (s.BassSharpOn)
            s.BassFlatOn = false;
    } else if (index == 8) {
        s.BassFlatOn = !s.BassFlatOn;
        if (s.BassFlatOn)
            s.BassSharpOn = false;
    }
}

void TickBass(ChordWindowState& s, bool ticked, bool byMouse)
{
    // Only a tick by the mouse copies the root. A tick from code, and unticking, keep the stored
    // bass notes.
    if (ticked && byMouse) {
        s.BassIndex = s.ToneIndex;
        s.BassSharpOn = s.ToneSharpOn;
        s.BassFlatOn = s.ToneFlatOn;
    }
    s.BassOn = ticked;
}

bool ReadTypedChord(const QString& text, ChordWindowState& s, const QString& notation)
{
    // In a notation other than letter names, the text is first converted and read by a call with
    // the default notation, so the recursion goes one level deep. If that fails, the text is tried
    // as written.
    if (notation != QLatin1String("C") && !text.startsWith(QLatin1Char('\''))) {
        const QString letters = ChordToLetters(text, notation);
        if (!letters.isEmpty() && ReadTypedChord(letters, s))
            return true;
    }
    // Only the label fields are set; the rest of s keeps its earlier values.
    if (text.startsWith(QLatin1Char('\''))) {
        s.TextLabel = true;
        s.Text = text.mid(1);
        return true;
    }
    const ChordWindowOpening open = OpenChordText(text);
    // Failure leaves s untouched. An empty text is rejected here because OpenChordText opens it on
    // C without a message, and a fall back to a text label or any message also counts as failure.
    if (text.isEmpty() || open.State.TextLabel || !open.Message.isEmpty())
        return false;
    s = open.State;
    return true;
}

QStringList FillOtherTypes(const ChordTypeTable& types, bool guitar, const QList<ChordDef>& global,
                           const QList<ChordDef>& song, int root, int bass)
{
    QStringList list;
    // The name and synonyms of every mode come first, unsorted.
    for (const ChordType& type : types.Modes) {
        list << type.Name;
        list << type.Synonyms();
    }
    // The list is sorted, as the window shows it.
    const auto sorted = [](QStringList& l) {
        std::stable_sort(l.begin(), l.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    };
    // For instruments other than the guitar, the list is only sorted; basic types and repeats stay
    // in it.
    if (!guitar) {
        sorted(list);
        return list;
    }
    // Global and song fingerings whose parsed root and bass match add their types, which may
    // repeat names already in the list.
    for (const QList<ChordDef>* defs : {&global, &song}) {
        for (const ChordDef& def : *defs) {
            const ChordSymbol chord = ParseChord(def.Name);
            if (chord.Tone == root && chord.Bass == bass)
                list << chord.Kind;
        }
    }
    sorted(list);
    const QStringList basic = BasicChordTypes();
    // After a case-insensitive stable sort, the walk from the end removes basic types and each
    // entry equal to the one before it, so a run of equal names shrinks to one.
    for (int k = int(list.size()) - 1; k >= 1; --k)
        if (basic.contains(list[k]) || list[k] == list[k - 1])
            list.removeAt(k);
    return list;
}
