/*
 * Builds a lyric line from bracketed text: each [chord] is taken out of the text and recorded at
 * the column where it stood, so "[C]Hello [G]world" gives the text "Hello world" with C at 0 and G
 * at 6.
 */
#include "SongTestSupport.h"

SongLine LyricLine(const QString& bracketed)
{
    SongLine line;
    line.LineType = LtLyric;
    bool inChord = false;
    QString chord;
    for (QChar ch : bracketed) {
        if (!inChord && ch == QLatin1Char('[')) {
            inChord = true;
            chord.clear();
        } else if (inChord && ch == QLatin1Char(']')) {
            inChord = false;
            // The chord's position is the length of the text gathered so far, because the brackets
            // themselves add no columns.
            line.Chords.append({chord, qint16(line.Text.size())});
        } else if (inChord) {
            // An unclosed '[' sends the rest of the line into a chord that is never added.
            chord += ch;
        } else {
            line.Text += ch;
        }
    }
    return line;
}
