/*
 * Helpers for the chord dictionary and chord type editors: list rows, fingering text, the
 * fingering editor's state, hit tests on the fretboard and grid, the piano, and the chord type
 * form. InsertRow and SelectionAfterDelete keep list selections in range for the Insert and Delete
 * functions of both lists. StrToChord loads a ChordDef into a FingeringOpening whose state
 * FingeringResult turns back into a ChordDef. FingeringPitches turns frets and an open-string
 * tuning into pitches, which FindFingeredChord and NameFingeredChord pass to IdentifyChord as a
 * pitch-class set. AcceptChordType checks the type form before building a ChordType, and the Grid
 * functions map pixel positions to 1-based entries of a scrolling grid and back.
 */
#include "editing/Dictionaries.h"

#include "theory/ChordIdentify.h"
#include "theory/Fingering.h"

#include <QHash>
#include <algorithm>

namespace {

const QString kLetters = QStringLiteral("CDEFGAB");

// Position of the first character in "CDEFGAB" without regard to case, or -1.
int LetterIndex(const QString& text)
{
    if (text.isEmpty())
        return -1;
    return int(kLetters.indexOf(text.at(0).toUpper()));
}

QString SignedNumber(int n)
{
    // A non-negative number gets a leading blank in place of a minus sign; for example, 3 gives "
    // 3" and -1 gives "-1".
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

// Characters that would break the {mode:} directive the type is written in.
bool BreaksDirective(const QString& text)
{
    return text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'));
}

bool HasBlank(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

std::array<bool, 12> PitchSet(const QList<qint16>& pitches)
{
    std::array<bool, 12> set{};
    for (qint16 p : pitches)
        set[((p % 12) + 12) % 12] = true;
    return set;
}

} // namespace

int InsertRow(int selected, int count, int noSelectionRow)
{
    // Without a selection, the row is the given default; otherwise it is the row after the
    // selection. The result stays within 0..count, where count means append, so selecting row 4 of
    // 5 gives 5.
    const int row = selected < 0 ? noSelectionRow : selected + 1;
    return std::clamp(row, 0, std::max(count, 0));
}

int SelectionAfterDelete(int removed, int countBefore)
{
    // The selection keeps the removed index unless that was the last row, in which case it moves
    // to the new last row. For example, removing row 4 of 5 selects 3, and removing the only row
    // gives -1.
    return std::min(removed, countBefore - 2);
}

QString FingeringLine(const ChordDef& def, const QString& notation)
{
    const ChordSymbol chord = ParseChord(def.Name);
    // A name the parser rejects is shown as stored.
    return chord.IsValid() ? ChordToText(chord, notation) : def.Name;
}

QString FingeringFrets(const ChordDef& def)
{
    QStringList frets;
    // Strings are listed from the highest number down to 1, with the count clamped to
    // 1..kMaxStrings, and a negative fret is shown as x.
    for (int s = std::clamp(int(def.Strings), 1, kMaxStrings); s >= 1; --s)
        frets << (def.Frets[s] < 0 ? QStringLiteral("x") : QString::number(def.Frets[s]));
    const QString shape = frets.join(QLatin1Char(' '));
    // The fret of the grid's first row, as chord books print it ("3fr"): frets count from the
    // base fret, so a 1 on base fret 2 is the third fret.
    return def.BaseFret > 0 ? QStringLiteral("fret %1: %2").arg(def.BaseFret + 1).arg(shape) : shape;
}

QStringList FingeringLines(const QList<ChordDef>& defs, const QString& notation)
{
    QStringList lines;
    lines.reserve(defs.size());
    QHash<QString, int> named;
    for (const ChordDef& def : defs) {
        lines << FingeringLine(def, notation);
        ++named[lines.last()];
    }
    // Shapes of one name are told apart by their frets.
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (named.value(lines[k]) > 1)
            lines[k] += QStringLiteral("   (") + FingeringFrets(defs[k]) + QLatin1Char(')');
    return lines;
}

int FindSameFingering(const QList<ChordDef>& defs, const ChordDef& def)
{
    for (int k = 0; k < defs.size(); ++k)
        if (defs[k].Name == def.Name && defs[k].BaseFret == def.BaseFret && defs[k].Frets == def.Frets)
            return k;
    return -1;
}

int InsertFingering(QList<ChordDef>& defs, int selected, const ChordDef& def)
{
    // With nothing selected, the new fingering goes to the top.
    const int row = InsertRow(selected, int(defs.size()), 0);
    defs.insert(row, def);
    return row;
}

int DeleteFingering(QList<ChordDef>& defs, int selected)
{
    // An out-of-range selection removes nothing. A negative one is returned as it is, and one at
    // or past the end becomes the last row.
    if (selected < 0 || selected >= defs.size())
        return selected < defs.size() ? selected : int(defs.size()) - 1;
    const int before = int(defs.size());
    defs.removeAt(selected);
    return SelectionAfterDelete(selected, before);
}

ChordDef NewFingering(int strings, const QString& instrument)
{
    ChordDef def;
    def.Name = QStringLiteral("C");
    def.BaseFret = 0;
    // Every string starts open, on base fret 0.
    def.Frets = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    def.Strings = qint8(std::clamp(strings, 1, kMaxStrings));
    def.Instrument = instrument;
    return def;
}

QList<qint16> GuitarOpenStrings()
{
    // Drops the first entry of kOpenStrings; FretNote and FingeringPitches index the result by
    // string number minus one.
    return QList<qint16>(kOpenStrings.begin() + 1, kOpenStrings.end());
}

namespace {

const QList<qint16>& OpenOrGuitar(const QList<qint16>& open)
{
    static const QList<qint16> guitar = GuitarOpenStrings();
    // An empty tuning means the guitar tuning, which is built once.
    return open.isEmpty() ? guitar : open;
}

} // namespace

FingeringOpening StrToChord(const ChordDef& def, const QList<qint16>& open)
{
    FingeringOpening o;
    o.State.Open = OpenOrGuitar(open).mid(0, kMaxStrings);
    o.State.Instrument = def.Instrument;
    ChordWindowState& c = o.State.Chord;
    QString w = def.Name;
    // Unlike OpenChordText, this does not consult the parser. The first character decides the
    // root, and a character that is not a letter becomes C with a message.
    c.ToneIndex = LetterIndex(w);
    if (c.ToneIndex < 0) {
        o.Messages << QStringLiteral("Invalid Tone, assume C ");
        c.ToneIndex = 0;
    }
    w = w.mid(1);
    c.ToneSharpOn = w.startsWith(QLatin1Char('#'));
    c.ToneFlatOn = w.startsWith(QLatin1Char('b'));
    if (c.ToneSharpOn || c.ToneFlatOn)
        w = w.mid(1);
    // The first slash always splits off the bass, so C6/9 reads as type 6 over bass "9", which
    // brings the bass message.
    const int slash = int(w.indexOf(QLatin1Char('/')));
    c.ChordKind = slash < 0 ? w : w.left(slash);
    if (c.ChordKind.isEmpty())
        c.ChordKind = QStringLiteral("maj");
    if (slash >= 0) {
        const QString bass = w.mid(slash + 1);
        c.BassOn = true;
        c.BassIndex = LetterIndex(bass);
        if (c.BassIndex < 0) {
            o.Messages << QStringLiteral("Invalid Bass Tone, assume Tonic");
            c.BassIndex = c.ToneIndex;
        }
        const QString accidental = bass.mid(1, 1);
        c.BassSharpOn = accidental == QLatin1String("#");
        c.BassFlatOn = accidental == QLatin1String("b");
    } else {
        c.BassOn = false;
        c.BassIndex = c.ToneIndex;
        c.BassSharpOn = c.ToneSharpOn;
        c.BassFlatOn = c.ToneFlatOn;
    }
    // The base fret is clamped to 0..kMaxBaseFret. Frets are copied for as many strings as the
    // state reports, and every negative fret becomes -1.
    o.State.BaseFret = std::clamp(int(def.BaseFret), 0, kMaxBaseFret);
    for (int s = 1; s <= o.State.Strings(); ++s)
        o.State.Frets[s] = def.Frets[s] < 0 ? -1 : def.Frets[s];
    return o;
}

QString FingeringSummary(const ChordDef& def)
{
    const int strings = std::clamp(int(def.Strings), 1, kMaxStrings);
    // Strings run upwards from 1 here. For example, base fret 0 with frets 3, 2 and 0 on three
    // strings gives "Fret: 0   String1 .. String3: 3  2  0 ".
    QString text =
        QStringLiteral("Fret:") + SignedNumber(def.BaseFret) + QStringLiteral("   String1 .. String%1:").arg(strings);
    for (int s = 1; s <= strings; ++s)
        text += SignedNumber(def.Frets[s]) + QLatin1Char(' ');
    return text;
}

ChordDef FingeringResult(const FingeringEditorState& s)
{
    ChordDef def;
    // The name is rebuilt by ChordName, so "maj" and a bass equal to the root are dropped.
    def.Name = ChordName(s.Chord);
    def.BaseFret = qint16(s.BaseFret);
    def.Strings = qint8(s.Strings());
    def.Instrument = s.Instrument;
    for (int k = 1; k <= s.Strings(); ++k)
        def.Frets[k] = qint16(s.Frets[k]);
    return def;
}

std::optional<FretClick> FretAt(int x, int y, int fretSpacing, int stringSpacing, int strings)
{
    if (x < 0 || y < 0 || fretSpacing <= 0 || stringSpacing <= 0)
        return std::nullopt;
    // Both counts start at 1, and column 1 is the open-string column that FretNote reads. Clicks
    // past the strings or past column kFretboardFrets + 1 give nothing.
    FretClick click{y / stringSpacing + 1, x / fretSpacing + 1};
    if (click.String > std::clamp(strings, 1, kMaxStrings) || click.Column > kFretboardFrets + 1)
        return std::nullopt;
    return click;
}

int FretNote(bool piano, int baseFret, int string, int column, const QList<qint16>& open)
{
    const QList<qint16>& tuning = OpenOrGuitar(open);
    // Column 1 sounds the open string, and column k above it is fret baseFret + k - 1; for
    // example, base fret 2 and column 3 give fret 4. The tuning of the string, clamped to the
    // strings tuned, is added to 48 for the piano or 36 otherwise.
    const int fret = column <= 1 ? 0 : baseFret + column - 1;
    return (piano ? 48 : 36) + tuning[std::clamp(string, 1, int(tuning.size())) - 1] + fret;
}

QList<qint16> FingeringPitches(const EditorFrets& frets, int baseFret, const QList<qint16>& open)
{
    const QList<qint16>& tuning = OpenOrGuitar(open);
    QList<qint16> pitches;
    // Strings run from the highest down, and strings beyond the tuning are never read. Muted
    // strings are skipped, open strings sound their tuning, and a stopped fret adds the base fret.
    for (int s = std::min(int(tuning.size()), kMaxStrings); s >= 1; --s)
        if (frets[s] >= 0)
            pitches << qint16(tuning[s - 1] + (frets[s] == 0 ? 0 : frets[s] + baseFret));
    return pitches;
}

QString FindFingeredChord(const ChordTypeTable& types, const QString& notation, const EditorFrets& frets, int baseFret,
                          const QList<qint16>& open)
{
    const QList<qint16> pitches = FingeringPitches(frets, baseFret, open);
    if (pitches.isEmpty())
        return QString();
    // No bass is given here, whereas NameFingeredChord passes the pitch class of the lowest note.
    int bass = -1;
    return IdentifyChord(types, notation, PitchSet(pitches), bass);
}

QString NameFingeredChord(const ChordTypeTable& types, const QString& notation, const EditorFrets& frets, int baseFret,
                          const QList<qint16>& open)
{
    const QList<qint16> pitches = FingeringPitches(frets, baseFret, open);
    if (pitches.isEmpty())
        return QString();
    // The lowest sounding pitch, as a pitch class, is the bass.
    int bass = *std::min_element(pitches.begin(), pitches.end()) % 12;
    return IdentifyChord(types, notation, PitchSet(pitches), bass);
}

QString ChordTypeLine(const ChordType& type)
{
    // For example, the description "Major seventh" and the name "maj7" give "Major
    // seventh-(maj7)".
    return type.Description + QStringLiteral("-(") + type.Name + QLatin1Char(')');
}

int InsertChordType(ChordTypeTable& table, int selected, const ChordType& type)
{
    // With no selection, a new type goes to row 1, after the first type.
    const int row = InsertRow(selected, table.Count(), 1);
    table.Modes.insert(row, type);
    return row;
}

int DeleteChordType(ChordTypeTable& table, int selected)
{
    if (selected < 0 || selected >= table.Count())
        return selected < table.Count() ? selected : table.Count() - 1;
    const int before = table.Count();
    table.Modes.removeAt(selected);
    return SelectionAfterDelete(selected, before);
}

ChordTypeFields FieldsOf(const ChordType& type)
{
    ChordTypeFields f;
    f.Name = type.Name;
    f.Description = type.Description;
    // Each slot holding a value in 0..kIntervalToggles - 1 ticks that toggle, and any other value
    // in a slot is ignored.
    for (int slot = 0; slot < kMaxIntervals; ++slot) {
        const int v = type.Interval(slot);
        if (v >= 0 && v < kIntervalToggles)
            f.On[v] = true;
    }
    f.Synonyms = type.Synonyms();
    return f;
}

QString IntervalToggleCaption(int v)
{
    static const char* const captions[kIntervalToggles] = {
        "1", "1# / 2b", "2", "2# / 3b",  "3",  "4",  "4# / 5b",   "5",  "5# / 6b",   "6",  "6# / 7b",  "7",
        "8", "8# / 9b", "9", "9# / 10b", "10", "11", "11# / 12b", "12", "12# / 13b", "13", "13# /14b", "14"};
    // An index out of range gives an empty caption.
    return v >= 0 && v < kIntervalToggles ? QString::fromLatin1(captions[v]) : QString();
}

QString AcceptChordType(const ChordTypeTable& table, bool isNew, const QString& current, const ChordTypeFields& fields,
                        ChordType& out)
{
    // The checks run in order and the first failure's message is returned; an empty return means
    // out was filled. The name is stored trimmed, while the description is only tested trimmed and
    // is stored as typed.
    const QString id = fields.Name.trimmed();
    if (id.isEmpty() || HasBlank(id) || id.contains(QLatin1Char(':')) || BreaksDirective(id))
        return QStringLiteral("Invalid Mode Main Alias, Try Again");
    if (fields.Description.trimmed().isEmpty())
        return QStringLiteral("Must input Description, Try Again");
    // The description is written between quotes in "Chords.dat".
    if (BreaksDirective(fields.Description))
        return QStringLiteral("The description cannot hold \" { or }, Try Again");
    // The duplicate test is skipped when an edited type keeps its name.
    if ((isNew || id != current) && !table.ModeNameFree(id))
        return QStringLiteral("Main Alias Duplicate, try again");
    // Ticked toggles fill the slots lowest first, up to kMaxIntervals, and the rest stay -1; for
    // example, toggles 0, 4 and 7 give 0, 4, 7, -1, and so on.
    std::array<qint16, 8> intervals{-1, -1, -1, -1, -1, -1, -1, -1};
    int count = 0;
    for (int v = 0; v < kIntervalToggles && count < kMaxIntervals; ++v)
        if (fields.On[v])
            intervals[count++] = qint16(v);
    out.Create(id, fields.Description, intervals);
    for (const QString& synonym : fields.Synonyms)
        out.AddSynonym(synonym);
    return QString();
}

std::optional<QString> ValidSynonym(const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || HasBlank(name) || name.contains(QLatin1Char(':')) || BreaksDirective(name))
        return std::nullopt;
    return name;
}

int GridGeometry::Columns() const
{
    const int step = CellWidth + GapX;
    // Only whole cells count; for example, a width of 250 with cells of 60 and a gap of 20 holds 3
    // columns. A step of zero or less gives 0.
    return step > 0 ? std::max(0, Width / step) : 0;
}

int GridGeometry::Rows() const
{
    const int step = CellHeight + GapY;
    return step > 0 ? std::max(0, Height / step) : 0;
}

int GridEntryAt(const GridGeometry& g, int x, int y, int firstRow, int count)
{
    const int stepX = g.CellWidth + g.GapX;
    const int stepY = g.CellHeight + g.GapY;
    // Positions in the margin, past the counted columns or rows, or past the last entry give 0. A
    // click in a gap counts for the cell before it.
    if (x < kGridMargin || y < kGridMargin || stepX <= 0 || stepY <= 0)
        return 0;
    const int c = (x - kGridMargin) / stepX;
    const int r = (y - kGridMargin) / stepY;
    // At least one column and one row are assumed, so a grid smaller than one cell still maps its
    // first cell.
    const int columns = std::max(1, g.Columns());
    if (c >= columns || r >= std::max(1, g.Rows()))
        return 0;
    // Entries count from 1, row by row, after the scrolled-off rows. For example, with 4 columns
    // and firstRow 2, column 1 of row 0 gives 1 + 2 × 4 + 1 = 10.
    const int k = c + (r + firstRow) * columns + 1;
    return k <= count ? k : 0;
}

std::pair<int, int> GridCellOrigin(const GridGeometry& g, int row, int column)
{
    return {kGridMargin + column * (g.CellWidth + g.GapX), kGridMargin + row * (g.CellHeight + g.GapY)};
}

int GridLastFirstRow(const GridGeometry& g, int count)
{
    const int columns = std::max(1, g.Columns());
    const int rows = std::max(1, g.Rows());
    // The rows needed for count entries, rounded up, less the visible rows; for example, 10
    // entries in 4 columns with 2 rows visible give 3 - 2 = 1.
    const int allRows = (count + columns - 1) / columns;
    return std::max(0, allRows - rows);
}

QList<ChordSymbol> ScaleChords(const QString& typeName)
{
    QList<ChordSymbol> chords;
    for (int i = 0; i < 12; ++i) {
        ChordSymbol c;
        // There is one chord per pitch class 0..11, each with its bass on the root and both
        // flagged sharp.
        c.Tone = c.Bass = qint16(i);
        c.ToneSharp = c.BassSharp = true;
        c.Kind = typeName;
        chords << c;
    }
    return chords;
}

bool IsBlackKey(int key)
{
    // Pitch classes are counted with key 0 as C; the black keys are 1, 3, 6, 8 and 10.
    const int pc = ((key % 12) + 12) % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

int PianoKeyNote(int key)
{
    // Key 0 is note 48, the same base that FretNote uses for the piano.
    return key + 48;
}

QString WhiteKeyLabel(int i, const QString& notation)
{
    // Letter names cycle C..B. Otherwise each solfège name takes three characters, with "Sol"
    // filling all three and the others padded with a blank.
    if (notation == QLatin1String("C"))
        return kLetters.mid(i % 7, 1);
    return QStringLiteral("Do Re Mi Fa SolLa Si ").mid((i % 7) * 3, 3);
}

QString PianoChordName(const ChordTypeTable& types, const QString& notation, const std::array<bool, kPianoKeys>& down)
{
    std::array<bool, 12> set{};
    int bass = -1;
    // Keys are scanned upwards, so the lowest pressed key gives the bass. With no key down, the
    // bass falls back to 0 and an empty set is passed.
    for (int k = 0; k < kPianoKeys; ++k)
        if (down[k]) {
            set[k % 12] = true;
            if (bass < 0)
                bass = k % 12;
        }
    if (bass < 0)
        bass = 0;
    const QString name = IdentifyChord(types, notation, set, bass);
    // An empty name from IdentifyChord becomes the message shown instead.
    return name.isEmpty() ? QStringLiteral("Chord not found") : name;
}
