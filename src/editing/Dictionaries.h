#pragma once

#include "editing/ChordWindowState.h"
#include "theory/ChordDef.h"
#include "theory/ChordSymbol.h"
#include "theory/ChordType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The logic of the dictionary windows without a window: the fingering list and its fretboard
// editor, the chord types list and its editor, the chord grid and the piano keyboard. Rows
// are counted from 0 as list boxes count them; -1 is no selection.

// Where an entry inserted with that selection goes; without a selection, noSelectionRow.
int InsertRow(int selected, int count, int noSelectionRow);
// The selection after row `removed` of a list of `countBefore` rows went: the same row, or
// the new last one, or none.
int SelectionAfterDelete(int removed, int countBefore);

// The fingering list: its line for an entry, and the insert and delete of its buttons; both
// return the row selected afterwards. A new entry goes after the selected one, first when
// nothing is selected.
QString FingeringLine(const ChordDef& def, const QString& notation);
// The frets of a fingering as chord books write them, lowest string first ("x 0 2 2 1 0"),
// after the fret of the grid's first row when it is not the first ("fret 5: 1 3 3 2 1 1").
QString FingeringFrets(const ChordDef& def);
// The list's lines: the names, with the frets after those that name more than one shape.
QStringList FingeringLines(const QList<ChordDef>& defs, const QString& notation);
// The entry with the same name and the same frets; -1 when there is none.
int FindSameFingering(const QList<ChordDef>& defs, const ChordDef& def);
int InsertFingering(QList<ChordDef>& defs, int selected, const ChordDef& def);
int DeleteFingering(QList<ChordDef>& defs, int selected);
// What Insert hands the editor: C with every string open, for an instrument of that many
// strings ("" for the guitar).
ChordDef NewFingering(int strings = 6, const QString& instrument = QString());

// The fret of each string by string number, 1 up to the instrument's count (-1 not played).
using EditorFrets = std::array<int, kMaxStrings + 1>;
// The guitar's open strings in standard tuning, string 1 first, as the editor tunes them.
QList<qint16> GuitarOpenStrings();

// The fretboard editor: the chord name as in the chord window, the base fret, the fret of
// each string and the instrument's tuning.
struct FingeringEditorState {
    ChordWindowState Chord;
    int BaseFret = 0;
    EditorFrets Frets = [] {
        EditorFrets f;
        f.fill(-1);
        return f;
    }();
    QList<qint16> Open = GuitarOpenStrings(); // pitches of the open strings, string 1 first
    QString Instrument;                       // "" for the guitar
    int Strings() const { return int(Open.size()); }
};
struct FingeringOpening {
    FingeringEditorState State;
    QStringList Messages; // to show, in order
};
// The editor opened on an entry: its name read letter by letter, its base fret and frets;
// open: its instrument's open strings, string 1 first (the guitar's when empty).
FingeringOpening StrToChord(const ChordDef& def, const QList<qint16>& open = {});
// The entry as loaded, shown under the fretboard.
QString FingeringSummary(const ChordDef& def);
// What Close hands back.
ChordDef FingeringResult(const FingeringEditorState& s);

// The fretboard: 12 frets right of the nut, the column left of it for the open string.
constexpr int kFretboardFrets = 12;
constexpr int kMaxBaseFret = 20;
struct FretClick {
    int String = 0; // 1 (top) .. the count of strings
    int Column = 0; // 1 = open, c = fret c - 1
};
// A mouse release at (x, y) inside the fretboard; nothing outside its strings and columns.
std::optional<FretClick> FretAt(int x, int y, int fretSpacing, int stringSpacing, int strings = 6);
// The MIDI note a string sounds at that column; an open string sounds its open pitch
// whatever the base fret. open: the open strings, string 1 first (the guitar's when empty).
int FretNote(bool piano, int baseFret, int string, int column, const QList<qint16>& open = {});
// The pitches a fingering plays, lowest string first (above MIDI note 36), open strings open.
QList<qint16> FingeringPitches(const EditorFrets& frets, int baseFret, const QList<qint16>& open = {});
// Find Chord: the chord the fingered notes make, or empty.
QString FindFingeredChord(const ChordTypeTable& types, const QString& notation, const EditorFrets& frets, int baseFret,
                          const QList<qint16>& open = {});
// The chord under the fretboard as the dots change: named with the lowest pitch as bass.
QString NameFingeredChord(const ChordTypeTable& types, const QString& notation, const EditorFrets& frets, int baseFret,
                          const QList<qint16>& open = {});

// The chord types list.
QString ChordTypeLine(const ChordType& type);
// A new type goes after the selected one, after the first when nothing is selected.
int InsertChordType(ChordTypeTable& table, int selected, const ChordType& type);
int DeleteChordType(ChordTypeTable& table, int selected);

// The chord type editor's fields.
constexpr int kIntervalToggles = 24;
constexpr int kMaxIntervals = 8;
struct ChordTypeFields {
    QString Name;
    QString Description;
    std::array<bool, kIntervalToggles> On{};
    QStringList Synonyms;
};
ChordTypeFields FieldsOf(const ChordType& type);
// The caption of interval toggle v.
QString IntervalToggleCaption(int v);
// Close: the message that keeps the editor open, or empty with the type in `out`. `current`
// is the name the edited type had; empty for a new one.
QString AcceptChordType(const ChordTypeTable& table, bool isNew, const QString& current, const ChordTypeFields& fields,
                        ChordType& out);
// A synonym typed in: the trimmed name, or nothing when empty or holding a blank.
std::optional<QString> ValidSynonym(const QString& text);

// The chord grid: cells of CellWidth x CellHeight with gaps, from (100, 100), in twips.
struct GridGeometry {
    int CellWidth = 0;
    int CellHeight = 0;
    int GapX = 0;
    int GapY = 0;
    int Width = 0;  // inner width
    int Height = 0; // inner height without the status bar
    int Columns() const;
    int Rows() const;
};
constexpr int kGridMargin = 100;
// The entry (from 1) shown in the cell at (x, y), or 0 for none.
int GridEntryAt(const GridGeometry& g, int x, int y, int firstRow, int count);
// The top-left corner of the cell of row r (shown) and column c.
std::pair<int, int> GridCellOrigin(const GridGeometry& g, int row, int column);
// The largest first row the scroll bar offers.
int GridLastFirstRow(const GridGeometry& g, int count);
// Scale: the type on its twelve roots, sharp spelling.
QList<ChordSymbol> ScaleChords(const QString& typeName);

// The piano keyboard: 36 keys from the lowest C.
constexpr int kPianoKeys = 36;
bool IsBlackKey(int key);
int PianoKeyNote(int key);
// The caption under white key i (0..20).
QString WhiteKeyLabel(int i, const QString& notation);
// The chord of the pressed keys, the lowest as bass; "Chord not found" when none.
QString PianoChordName(const ChordTypeTable& types, const QString& notation, const std::array<bool, kPianoKeys>& down);
