#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <QtGlobal>
#include <array>

// A chord symbol taken apart: root and bass as pitch classes (0 = C .. 11 = B, -1 when not
// a note name), how each was spelled, and the type suffix.
struct ChordSymbol {
    qint16 Tone = -1;
    bool ToneSharp = false; // written with "#" or as a plain letter
    qint16 Bass = -1;       // equals Tone when no bass is written
    bool BassSharp = false;
    QString Kind;                   // "maj" for a plain major chord
    std::array<qint16, 11> Notes{}; // 1..10: the notes last drawn for this chord

    bool IsValid() const { return Tone >= 0 && Bass >= 0; }
};

// Chord text in and out. Songs always store letter names; the notation ("C" for letters,
// anything else for solfège) matters only for what the user sees and types.

ChordSymbol ParseChord(const QString& text);
// Spelling 0 is the sharp name, 1 the flat one.
QString NoteName(int pitchClass, const QString& notation, int spelling);
// For valid chords only; an invalid one gives an empty text.
QString ChordToText(const ChordSymbol& chord, const QString& notation);
void TransposeChord(ChordSymbol& chord, qint16 n);

// Whether a key spells a pitch class with a flat (Db rather than C#); nothing lets each chord
// keep its own spelling.
using FlatSpelling = std::function<std::optional<bool>(int pitchClass)>;
// A chord mark's text moved by n semitones, in its own notation (solfège stays solfège), spelled
// as the key asks; an optional chord in parentheses moves inside them; a German H bass (G6/H)
// leaves the chord whole. Text labels and what is no chord stay as written.
QString TransposedChordText(const QString& text, int n, const FlatSpelling& spelling = {});

// A chord typed in the given notation, in letter names.
QString ChordToLetters(const QString& text, const QString& notation);

// Spelling helpers the sheet conversion shares.
// Root and bass of a solfège chord in letters; empty when neither is solfège.
QString SolfegeToLetters(const QString& text);
bool StartsWithSolfegeSyllable(const QString& text);
// A word read whole as a chord: a valid letter chord whose type is made only of the marks
// chord types are written with (m, maj, dim, sus, add, digits, #, b, +, -, ...), so that
// words such as "Break" or "End" are not taken for chords.
bool IsWholeChord(const QString& text);
// A solfège chord written whole (Sol7, Lam, Fa/La) in letter names; empty when any part of
// the word is not a chord ("Repeat", "Solo", "Silence").
QString WholeSolfegeToLetters(const QString& text);
// A chord word of a sheet in letter names when it is solfège; empty when it is not, or when
// it reads whole only as a letter chord ("Fadd9" is F add9, not Fa with "dd9").
QString SheetSolfegeToLetters(const QString& word);
// Comment lines ("#") and directive lines are never converted.
bool KeepsLineAsIs(const QString& line);

// A bracketed item is a text label, never a chord, when it starts with an apostrophe or
// does not parse as a chord.
bool IsTextLabel(const QString& chordText);
// The item as a page shows it: a text label without its apostrophe, a chord spelled in the
// given notation.
QString ShownChord(const QString& chordText, const QString& notation);
