/*
 * Builds the fixed list of instruments from note names such as "E2", reads custom tunings, and
 * searches a fingering for a chord on any fretted tuning. Open pitches are stored highest string
 * first, so Open[0] is string 1, and count semitones from pitch 0 = C2. FindFrettedFingering takes
 * the chord's intervals from ChordIntervals and ranks which tones must sound with NeededTones. It
 * then walks every choice of mute, open or fret on each string, for each four-fret window from the
 * nut to fret 12, and keeps the voicing with the lowest score. When nothing fits, it drops the
 * least needed tone, and in a second round allows more muted strings.
 */
#include "theory/Instrument.h"

#include "theory/ChordType.h"
#include "theory/Fingering.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

// Negative pitches wrap too: -1 gives 11 and 25 gives 1.
int PitchClass(int pitch)
{
    return ((pitch % 12) + 12) % 12;
}

// "G4", "Eb2", "C#3" as a pitch; none when it is no note.
std::optional<qint16> NotePitch(const QString& text)
{
    // The octave is a single digit, optionally negative, and the letter may be lower case.
    static const QRegularExpression note(QStringLiteral("^([A-Ga-g])([#b]?)(-?\\d)$"));
    const QRegularExpressionMatch m = note.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    static const int classes[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // The letter's offset from 'A' indexes the table. An accidental can push the class out of
    // 0..11 (Cb gives -1, B# gives 12), and the sum below still lands on the right pitch: Cb4
    // gives 48 - 1 - 24 = 23, which is B3.
    int pc = classes[m.captured(1).toUpper().at(0).unicode() - 'A'];
    if (m.captured(2) == QLatin1String("#"))
        ++pc;
    else if (m.captured(2) == QLatin1String("b"))
        --pc;
    // Octave 2 is pitch 0's octave: "E2" gives 2*12 + 4 - 24 = 4, the guitar's sixth string, and
    // "E4" gives 28, its first.
    return qint16(m.captured(3).toInt() * 12 + pc - 24);
}

QString PitchName(int pitch)
{
    static const char* const names[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    // Pitches from -36 to -25 print octave -1. Spellings come from the table, so a tuning read as
    // "A#2" prints as "Bb2".
    const int octave = (pitch + 24) >= 0 ? (pitch + 24) / 12 : -1;
    return QString::fromLatin1(names[PitchClass(pitch)]) + QString::number(octave);
}

Instrument Fretted(const char* name, const char* title, const QString& lowFirst, QList<int> openOnly = {},
                   const char* dictionary = "")
{
    Instrument i;
    i.Name = QString::fromLatin1(name);
    i.Title = QString::fromUtf8(title);
    const QStringList notes = lowFirst.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Reading the low-first notes backwards puts string 1 (the highest) first in Open. Each note
    // given here must match NotePitch's form, since its result is taken as is.
    for (auto it = notes.crbegin(); it != notes.crend(); ++it)
        i.Open << *NotePitch(*it);
    i.OpenOnly = std::move(openOnly);
    i.Dictionary = QString::fromLatin1(dictionary);
    return i;
}

// The tones a voicing must hold, each a set of pitch classes relative to the root any one of
// which will do, most needed first.
QList<QList<int>> NeededTones(const QList<int>& intervals, int strings)
{
    // The root is always the first group. A dominant ninth {0, 4, 7, 10, 14} gives {0}, {4}, {10},
    // {2}.
    QList<QList<int>> needed{{0}};
    QList<int> thirds;
    // Only the first family the chord holds counts: a third, else a sus2 or sus4 below the octave,
    // else the fifth. So a sus4 chord needs its fourth and a power chord its fifth. Any interval
    // of class 3 or 4 counts as a third, but 14 and 17 are never taken as sus tones.
    for (const QList<int>& wanted : {QList<int>{3, 4}, QList<int>{2, 5}, QList<int>{7}}) {
        for (int i : intervals)
            if (wanted.contains(PitchClass(i)) && (i < 12 || wanted != QList<int>{2, 5}))
                thirds << PitchClass(i);
        if (!thirds.isEmpty())
            break;
    }
    if (!thirds.isEmpty())
        needed << thirds;
    QList<int> sevenths;
    // Only the exact intervals 10 and 11 count here.
    for (int i : intervals)
        if (i == 10 || i == 11)
            sevenths << i;
    // The diminished seventh is written as a sixth.
    if (sevenths.isEmpty() && intervals.contains(3) && intervals.contains(6) && intervals.contains(9))
        sevenths << 9;
    if (!sevenths.isEmpty())
        needed << sevenths;
    // The tone that names an extended, added or sixth chord: its highest.
    int top = -1;
    // A 9 names a sixth chord unless it was just taken as the diminished seventh.
    for (int i : intervals)
        if (i > 11 || (i == 9 && sevenths != QList<int>{9}))
            top = std::max(top, i);
    if (top >= 0 && !thirds.contains(PitchClass(top)))
        needed << QList<int>{PitchClass(top)};
    // The least needed groups go first, so three strings keep {0}, {4}, {10} of the ninth chord
    // above. At least the root is kept even for zero strings.
    while (needed.size() > std::max(1, strings))
        needed.removeLast();
    return needed;
}

struct Voicing {
    // Same layout as GuitarShape's frets, index 0 unused. A lower Score is better.
    StringFrets Frets{0, -1, -1, -1, -1, -1, -1, -1, -1};
    int Score = 0;
};

} // namespace

bool Instrument::StandardGuitar() const
{
    // Highest string first: E4 B3 G3 D3 A2 E2.
    return Open == QList<qint16>{28, 23, 19, 14, 9, 4};
}

const QList<Instrument>& Instruments()
{
    // Built on the first call; every later call returns the same list.
    static const QList<Instrument> all = [] {
        QList<Instrument> list;
        list << Fretted("guitar", "Guitar (E A D G B E)", QStringLiteral("E2 A2 D3 G3 B3 E4"), {}, "Chords.dat");
        list << Fretted("ukulele", "Ukulele (G C E A)", QStringLiteral("G4 C4 E4 A4"), {}, "Ukulele.dat");
        list << Fretted("baritone-ukulele", "Baritone ukulele (D G B E)", QStringLiteral("D3 G3 B3 E4"), {},
                        "Baritone.dat");
        list << Fretted("mandolin", "Mandolin (G D A E)", QStringLiteral("G3 D4 A4 E5"), {}, "Mandolin.dat");
        // The banjo's short string, written first, becomes string 5 after the reversal. That is
        // the string marked open-only.
        list << Fretted("banjo", "Five-string banjo (open G: g D G B D)", QStringLiteral("G4 D3 G3 B3 D4"), {5},
                        "Banjo.dat");
        list << Fretted("bass", "Bass (E A D G)", QStringLiteral("E1 A1 D2 G2"), {}, "Bass.dat");
        // back() is still the bass here, since the piano is appended after. Of the built-in list,
        // only guitar and bass require the root as the lowest note.
        list.back().RootLowest = true;
        list.front().RootLowest = true;
        Instrument piano;
        piano.Name = QStringLiteral("piano");
        piano.Title = QStringLiteral("Piano");
        list << piano;
        return list;
    }();
    return all;
}

std::optional<Instrument> FindInstrument(const QString& name)
{
    QString n = name.trimmed().toLower();
    // "Baritone Uke" becomes "baritone-uke", which the aliases map to "baritone-ukulele".
    n.replace(QLatin1Char(' '), QLatin1Char('-'));
    static const QHash<QString, QString> others{
        {QStringLiteral("uke"), QStringLiteral("ukulele")},
        {QStringLiteral("baritone"), QStringLiteral("baritone-ukulele")},
        {QStringLiteral("baritone-uke"), QStringLiteral("baritone-ukulele")},
        {QStringLiteral("five-string-banjo"), QStringLiteral("banjo")},
        {QStringLiteral("bass-guitar"), QStringLiteral("bass")},
        {QStringLiteral("keyboard"), QStringLiteral("piano")},
        {QStringLiteral("keyboards"), QStringLiteral("piano")},
    };
    // A name not in the alias table is looked up as it stands.
    n = others.value(n, n);
    for (const Instrument& i : Instruments())
        if (i.Name == n)
            return i;
    return std::nullopt;
}

std::optional<Instrument> CustomTuning(const QString& notes, QString* error)
{
    // Commas and whitespace both separate notes, so "E2,A2 D3" holds three.
    const QStringList words = notes.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    // error may be null. The nullopt returned converts to an empty optional Instrument.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (words.size() < 3 || words.size() > kMaxStrings)
        return fail(QStringLiteral("A tuning has 3 to 8 strings, each a note with its octave, lowest string first: "
                                   "\"E2 A2 D3 G3 B3 E4\"."));
    Instrument i;
    i.Name = QStringLiteral("custom");
    // The last word becomes string 1, as in the built-in list.
    for (auto it = words.crbegin(); it != words.crend(); ++it) {
        const std::optional<qint16> pitch = NotePitch(*it);
        // Pitches -24 to 72 are C0 to C8.
        if (!pitch || *pitch < -24 || *pitch > 72)
            return fail(QStringLiteral("\"%1\" is no note with its octave (such as E2 or Bb3).").arg(*it));
        i.Open << *pitch;
    }
    // The title respells through PitchName, so "Db3" shows as "C#3".
    i.Title = QStringLiteral("Custom (%1)").arg(TuningText(i));
    // With six strings or more, the root must be the lowest note, as on the guitar.
    i.RootLowest = i.Open.size() >= 6;
    return i;
}

QList<QList<int>> NeededChordTones(const QList<int>& intervals, int strings)
{
    return NeededTones(intervals, strings);
}

QString TuningText(const Instrument& instrument)
{
    QStringList names;
    for (auto it = instrument.Open.crbegin(); it != instrument.Open.crend(); ++it)
        names << PitchName(*it);
    return names.join(QLatin1Char(' '));
}

std::optional<ChordDef> FindFrettedFingering(const Instrument& instrument, const ChordSymbol& chord,
                                             const ChordType& type)
{
    const int n = instrument.Strings();
    if (n < 1 || n > kMaxStrings || !chord.IsValid())
        return std::nullopt;
    const QList<int> intervals = ChordIntervals(type);
    QList<int> allowed; // pitch classes
    // Pitch classes, so a chord tone may sound in any octave.
    for (int i : intervals)
        allowed << PitchClass(chord.Tone + i);
    const bool slash = chord.Bass != chord.Tone;
    // A slash bass outside the chord is allowed too, so that it can be the lowest note.
    if (slash && !allowed.contains(PitchClass(chord.Bass)))
        allowed << PitchClass(chord.Bass);
    const QList<QList<int>> allNeeded = NeededTones(intervals, n);
    QList<QList<int>> needed;
    // -1 when the chord has no fifth, so the missing-fifth cost applies only to chords with one.
    const int fifth = intervals.contains(7) ? PitchClass(chord.Tone + 7) : -1;
    // Most strings play: one may rest on a four-string instrument, two on more.
    int maxMuted = n <= 3 ? 0 : n <= 5 ? 1 : 2;

    std::optional<Voicing> best;
    // No chord is left without a shape: when none holds every tone needed, the last of them
    // (the extension, then the seventh) is let go; when even the root alone has none, more
    // strings may rest, down to three playing.
    for (int round = 0; round < 2 && !best; ++round, maxMuted = std::max(maxMuted, n - 3))
        for (needed = allNeeded; !best && !needed.isEmpty(); needed.removeLast())
            for (int position = 0; position <= 12; ++position) {
                // Position 0 is frets 1 to 4 beside the open strings; position 12 is frets 12 to
                // 15.
                const int lo = std::max(1, position), hi = position == 0 ? 4 : position + 3;
                std::array<QList<int>, kMaxStrings + 1> options;
                for (int s = 1; s <= n; ++s) {
                    // Muting is always possible and tried first. With the strict comparison below,
                    // equal scores keep the voicing tried earliest.
                    options[s] << -1;
                    const int open = instrument.Open[s - 1];
                    if (allowed.contains(PitchClass(open)))
                        options[s] << 0;
                    // Open-only strings are never fretted.
                    if (instrument.OpenOnly.contains(s))
                        continue;
                    for (int f = lo; f <= hi; ++f)
                        if (allowed.contains(PitchClass(open + f)))
                            options[s] << f;
                }
                StringFrets frets{0, -1, -1, -1, -1, -1, -1, -1, -1};
                // s is the next string, muted counts muted strings other than open-only ones, and
                // low and high are the lowest and highest frets held (99 and 0 before any).
                std::function<void(int, int, int, int)> walk = [&](int s, int muted, int low, int high) {
                    if (s > n) {
                        // The voicing complete: what it sounds, and how it is held.
                        int lowest = 1 << 20, lowestString = 0, fretted = 0, atLow = 0, open = 0, interior = 0;
                        QList<int> classes;
                        for (int k = 1; k <= n; ++k) {
                            if (frets[k] < 0)
                                continue;
                            const int pitch = instrument.Open[k - 1] + frets[k];
                            if (pitch < lowest) {
                                lowest = pitch;
                                lowestString = k;
                            }
                            if (!classes.contains(PitchClass(pitch)))
                                classes << PitchClass(pitch);
                            if (frets[k] > 0) {
                                ++fretted;
                                atLow += frets[k] == low;
                            } else {
                                ++open;
                            }
                        }
                        // Every string muted: no voicing.
                        if (!lowestString)
                            return;
                        // Each group of needed tones must have at least one member sounding.
                        for (const QList<int>& group : needed) {
                            const bool sounds = std::any_of(group.cbegin(), group.cend(), [&](int rel) {
                                return classes.contains(PitchClass(chord.Tone + rel));
                            });
                            if (!sounds)
                                return;
                        }
                        if (slash && PitchClass(lowest) != PitchClass(chord.Bass))
                            return;
                        // A barre holds every string at the lowest fret with one finger; no string
                        // between two it holds can ring open or stay quiet.
                        bool barre = atLow >= 2;
                        // Example: F on the guitar is 1 1 2 3 3 1 on strings 1 to 6. All three
                        // strings at fret 1 lie at or above it, so it is a barre needing 6 - 3 + 1
                        // = 4 fingers.
                        for (int k = 1, held = 0; barre && k <= n; ++k) {
                            if (frets[k] == low)
                                ++held;
                            else if (held > 0 && held < atLow && frets[k] < low)
                                barre = false;
                        }
                        const int fingers = barre ? fretted - atLow + 1 : fretted;
                        if (fingers > 4)
                            return;
                        // Strings left out between played ones are hard to keep quiet.
                        int first = 0, last = 0;
                        for (int k = 1; k <= n; ++k)
                            if (frets[k] >= 0) {
                                first = first ? first : k;
                                last = k;
                            }
                        for (int k = first; k <= last; ++k)
                            interior += frets[k] < 0 && !instrument.OpenOnly.contains(k);
                        const bool rootLowest = PitchClass(lowest) == PitchClass(chord.Tone);
                        if (!slash && !rootLowest && instrument.RootLowest)
                            return;
                        // Strings left out below the shape are usual where the root must be lowest.
                        int below = 0;
                        // Counts the strings numbered above the last played one, the low strings
                        // left out under the shape, and only where the root must be lowest.
                        for (int k = n; k > last && instrument.RootLowest; --k)
                            ++below;
                        // Open C on the guitar (0 1 0 2 3 muted, strings 1 to 6) scores 12 + 0 +
                        // 10 + 0 + 9 + 4 - 12 = 23. Its muted sixth string counts as below, not as
                        // a mute.
                        int score = 4 * (fretted ? high : 0) + 25 * (muted - below) + 10 * below + 40 * interior +
                                    3 * fingers + 2 * (fretted ? high - low : 0) - 4 * int(classes.size());
                        // A drone string sounds whenever it is a chord tone.
                        for (int k : instrument.OpenOnly)
                            score -= k <= n && frets[k] >= 0 ? 2 : 0;
                        if (!slash && !rootLowest)
                            score += 4;
                        if (fifth >= 0 && !classes.contains(fifth))
                            score += 2;
                        if (!best || score < best->Score)
                            best = Voicing{frets, score};
                        return;
                    }
                    for (int f : std::as_const(options[s])) {
                        const int m = muted + (f < 0 && !instrument.OpenOnly.contains(s));
                        // Too many mutes prune the branch before deeper strings are tried.
                        if (m > maxMuted)
                            continue;
                        int l = low, h = high;
                        if (f > 0) {
                            l = std::min(l, f);
                            h = std::max(h, f);
                            // Held frets may span at most four frets (high - low up to 3); open
                            // strings do not count.
                            if (h - l > 3)
                                continue;
                        }
                        frets[s] = qint16(f);
                        walk(s + 1, m, l, h);
                    }
                    frets[s] = -1;
                };
                walk(1, 0, 99, 0);
            }
    if (!best)
        return std::nullopt;
    ChordDef def;
    // The name is written in "C" notation. The frets are absolute fret numbers counted from the
    // nut.
    def.Name = ChordToText(chord, QStringLiteral("C"));
    def.Strings = qint8(n);
    def.Instrument = instrument.Name;
    def.Frets = best->Frets;
    return def;
}
