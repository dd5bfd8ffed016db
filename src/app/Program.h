#pragma once

#include "base/TextFile.h"
#include "platform/TimerCounters.h"
#include "song/Song.h"
#include "song/SongFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class Clock;
class Messages;
class MidiOutput;
class MidiPlayer;
class SettingsStore;

// The chord-diagram metrics of the current diagram size (twips and points).
struct DiagramSizes {
    qint16 GridWidth = 800;
    qint16 GridHeight = 450;
    qint16 NameFontSize = 8;
    qint16 FretFontSize = 6;
    qint16 DiagramGapX = 100;
    qint16 DiagramGapY = 300;
    qint16 CellHeight = 850;
    qint16 CellWidth = 1050;
};

// The program-wide state: the settings read at start-up, the fixed tables and the few
// program-wide objects. One object, created in main and in each test fixture, passed by
// reference.
class Program {
public:
    struct Services {
        Messages* Msg = nullptr;
        SettingsStore* Settings = nullptr;
        Clock* Time = nullptr;
        MidiOutput* Midi = nullptr;
    };

    explicit Program(const Services& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Services from the platform.
    Messages& Msg() { return *services_.Msg; }
    SettingsStore& Settings() { return *services_.Settings; }
    Clock& Time() { return *services_.Time; }
    MidiOutput& Midi() { return *services_.Midi; }
    // Playback on the MIDI output, with its device, patches and timings.
    MidiPlayer& Player() { return *player_; }

    // Where "Default.mlv" and "Chords.dat" live.
    QString ProgramFolder;
    QString DefaultSongFile() const;
    QString DictionaryFile() const;
    // What loading and saving a song needs from the program.
    SongIo Io();

    // Settings read at start-up.
    QString ChordNotation = QStringLiteral("C");
    QString Instrument = QStringLiteral("Guitar");
    bool LyricsOnly = false;
    bool ChordsOnly = false;
    bool ColorPrintingFlag = false;

    // Fixed tables.
    std::array<double, 3> ChordSizeFactors{0.8, 1.0, 1.3};
    std::array<qint16, 7> OpenStrings{0, 28, 23, 19, 14, 9, 4}; // index 1..6
    std::array<QString, 12> SolfegeNames;
    std::array<bool, 12> SolfegeNatural{};

    TimerCounters Timers;

    ChordTypeTable ChordTypes;
    Song GlobalDictionary;
    // Set once "Chords.dat" has been read; an unread dictionary is never written back.
    bool DictionaryLoaded = false;
    // "Chords.dat" into GlobalDictionary and ChordTypes, and back.
    bool LoadGlobalDictionary();
    bool SaveGlobalDictionary();
    std::shared_ptr<TextStyles> SharedFontStyles;
    // One line shared by every song window; type 0 while nothing was copied.
    SongLine LineClipboard{0, {}, {}};

    // Editor and printing.
    bool PagePaintEnabled = true;
    double FontScaleDiv = 1.0;
    int FontScaleMul = 1;
    // Chord diagrams: the metrics of the size last set, and whether the last diagram drawn
    // was computed (or a piano one) rather than taken from a dictionary.
    DiagramSizes Diagram;
    bool DiagramComputed = false;

    // The pitches of the diagram drawn last (1..10), for the command line's play.
    std::array<qint16, 11> DiagramNotes{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

private:
    Services services_;
    std::unique_ptr<MidiPlayer> player_;
};
