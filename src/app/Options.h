#pragma once

#include "song/TextStyle.h"

#include <QString>

class Program;
class Song;

// What the options dialog shows and applies. The MIDI values count in the sliders' steps:
// sustain in 100 ms, strum delay in 10 ms.
struct OptionsValues {
    QString Notation = QStringLiteral("C"); // "C" or "Do"
    // "Guitar", "Piano", another instrument's name ("ukulele" ...) or "custom" with Tuning.
    QString Instrument = QStringLiteral("Guitar");
    QString Tuning;
    QString CapoChords = QStringLiteral("shapes"); // "shapes", "sounding" or "both"
    bool LyricsOnly = false;
    bool ChordsOnly = false;
    // {chorus} prints only the chorus label ("Public"/"ChorusLabelOnly").
    bool ChorusLabelOnly = false;
    // Guitar diagrams in the chord-book style ("Public"/"ChordBookDiagrams").
    bool ChordBookDiagrams = false;

    int MidiDevice = 0; // -1 the mapper
    int GuitarPatch = 24, PianoPatch = 0;
    int GuitarSustain = 2, PianoSustain = 3;
    int GuitarDelay = 10, PianoDelay = 10;

    // The song's part: the active song's, or the default song's when none is open.
    int ChordSize = 1;
    int ChordPosition = 1;
    bool PrintChords = true, PrintMajor = true, PrintMinor = true, PrintSeventh = true, PrintAccidentals = true,
         PrintBassNotRoot = true;
    TextStyles Fonts; // copies; the song's styles change only on Apply
    // The song's part also becomes the template of new songs ("Default.mlv"). Always so when
    // the song is the default song itself; for an open song only when the user asks.
    bool UseForNewSongs = false;
};

// The instrument setting for a name and a tuning: "Guitar", "Piano", another instrument's
// name, or "custom" when the tuning is one; an unknown name is the guitar.
QString InstrumentSetting(const QString& name, const QString& tuning);

// The sliders' ranges.
constexpr int kSustainSteps = 50; // 5 s
constexpr int kDelaySteps = 100;  // 1 s

OptionsValues ReadOptions(Program& p, const Song& song);

struct OptionsApplied {
    bool MidiReopened = false;
    bool DefaultSaved = false;
    bool SettingsSaved = true; // false: the user was told the settings file could not be written
};

// Applies in the dialog's order: fonts, notation, instrument, output, MIDI (only while the
// output is open; a changed device is closed and the new one opened), the song's diagram
// settings, then the song's page setup into the default song file. Every program value is
// saved under its settings key; when the settings file cannot be written the user is told
// once, and the values apply for this run.
OptionsApplied ApplyOptions(Program& p, Song& song, const OptionsValues& v);

// "Lyrics, 10, Bold": the font name, the size after ",  " and the style words.
QString FontDescription(const TextStyle& style);
