#pragma once

#include <QStringList>

// melvano-cli format SONG [-o OUT]: the song as saving it would write it.
int RunFormat(const QStringList& args);
// melvano-cli transpose N SONG [-o OUT]: the same, every chord shifted by N semitones.
int RunTranspose(const QStringList& args);
// melvano-cli letters SONG [-o OUT]: solfège chords in letter names.
int RunLetters(const QStringList& args);
// melvano-cli convert SHEET [-o SONG]: a chords-over-lyrics sheet as a song.
int RunConvert(const QStringList& args);
