#pragma once

#include <QString>

class Messages;

// Plain chord sheets into the song notation.
// Every bracketed solfège chord of a whole text in letter names; lines end with CR LF.
void TextToLetters(QString& text, Messages& messages);
// A chord line over its lyric line as one line with bracketed chords.
QString MergeChordLine(const QString& chordLine, const QString& lyricLine);

// | C  G | Am | as bracketed chords, with every bar sign kept as the text label ['|];
// tokens that do not start with a letter A-G become text labels.
QString BarLineToChords(const QString& line);
// A line of bar notation: between its bar signs only chords (letter or solfège), beat marks
// (". / - %") and repeat marks (":", "x2", "2x", "1."), and at least one chord. "||: Many a
// heart," and "|2x|" are lyrics.
bool IsBarNotationLine(const QString& line);
