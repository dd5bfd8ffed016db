#pragma once

#include "theory/ChordSymbol.h"

#include <QList>
#include <QString>

// A line of a chord grid, as jazz players write them: bar signs, and between them one cell per
// beat holding chords ("Am", "D~F" for two in one cell), a beat mark ("." or "/"), a repeat of
// the bar ("%") or a word. Words before the first bar sign are the margin ("A" names a part, not
// a chord); words after the last one are a remark ("x2"), unless they are cells as well.
struct GridWord {
    enum class Kind { Bar, Chords, Beat, Repeat, Text, Margin, Remark };
    Kind Type = Kind::Text;
    QString Text;
    qsizetype Start = 0; // where the word stands in the line
};

QList<GridWord> SplitGridLine(const QString& line);

// The line with every chord moved by n semitones in place; bar signs, marks, words and the
// blanks between them stay as written.
QString TransposedGridLine(const QString& line, int n, const FlatSpelling& spelling = {});
