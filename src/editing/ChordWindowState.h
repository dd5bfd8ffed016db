#pragma once

#include "theory/ChordDef.h"

#include <QList>
#include <QString>
#include <QStringList>

class ChordTypeTable;

// What the chord window holds while the user builds a chord by clicking: a root letter with
// its accidental, a type, maybe a bass note, or instead a free text label.
struct ChordWindowState {
    int ToneIndex = 0; // 0..6 = C D E F G A B
    bool ToneSharpOn = false;
    bool ToneFlatOn = false;
    bool BassOn = false;
    int BassIndex = 0;
    bool BassSharpOn = false;
    bool BassFlatOn = false;
    QString ChordKind = QStringLiteral("maj"); // "maj" is the plain major chord
    bool TextLabel = false;
    QString Text; // of a text label, without the apostrophe

    bool operator==(const ChordWindowState&) const = default;
};

// The seven basic types, in the order the window shows them.
QStringList BasicChordTypes();

// Pitch class of a letter 0..6 with its accidentals.
int ChordVal(int letter, bool sharp, bool flat);
int RootVal(const ChordWindowState& s);
int BassVal(const ChordWindowState& s);

// The chord text the window's state stands for (letter names).
QString ChordName(const ChordWindowState& s);
// What OK hands back: the chord, or a text label with its apostrophe.
QString ChordWindowResult(const ChordWindowState& s);

// The window opened on a chord text: the state and the message to show, if any. A new
// chord opens on the chord last shown; on the very first use (empty text) on C.
struct ChordWindowOpening {
    ChordWindowState State;
    QString Message;
};
ChordWindowOpening OpenChordText(const QString& text);

// The clicks. A root click resets the bass to the root; a bass click turns the bass on.
// Index 7 toggles the sharp, 8 the flat; switching one on switches the other off.
void ClickTone(ChordWindowState& s, int index);
void ClickBass(ChordWindowState& s, int index);
// The bass check box; ticked by the mouse, the bass starts on the root.
void TickBass(ChordWindowState& s, bool ticked, bool byMouse);

// A chord name typed into the window: the state it gives, or nothing when the text is
// neither a chord nor a text label (apostrophe first). With solfège shown, Sol7 is taken
// as G7; letter names are taken too.
bool ReadTypedChord(const QString& text, ChordWindowState& s, const QString& notation = QStringLiteral("C"));

// The other types: every chord type's name and synonyms, and, for the guitar, the types
// the dictionaries hold a fingering for on this root and bass, without the basic types and
// without neighbours that repeat.
QStringList FillOtherTypes(const ChordTypeTable& types, bool guitar, const QList<ChordDef>& global,
                           const QList<ChordDef>& song, int root, int bass);
