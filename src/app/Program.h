#pragma once

#include "base/TextFile.h"
#include "platform/TimerCounters.h"
#include "song/Song.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class Clock;
class Messages;
class MidiOutput;
class SettingsStore;

// The program-wide state: the settings read at start-up, the fixed tables, the exchange
// slots and the shared values that the windows and modules pass around. One object,
// created in main and in each test fixture, reached through Prog().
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

    // The instance Prog() returns: the most recently created one still alive.
    static Program* Current();

    // Services from the platform.
    Messages& Msg() { return *services_.Msg; }
    SettingsStore& Settings() { return *services_.Settings; }
    Clock& Time() { return *services_.Time; }
    MidiOutput& Midi() { return *services_.Midi; }

    // Where "Default.mlv" and "Chords.dat" live.
    QString ProgramFolder;
    QString DefaultSongFile() const;
    QString DictionaryFile() const;

    // Settings read at start-up.
    QString ChordNotation = QStringLiteral("C");
    QString Instrument = QStringLiteral("Guitar");
    bool LyricsOnly = false;
    bool ChordsOnly = false;
    bool ColorPrintingFlag = false;
    qint16 PianoSustain = 300;
    qint16 GuitarSustain = 200;
    qint16 PianoDelay = 100;
    qint16 GuitarDelay = 100;

    TimerCounters Timers;

    // Song text writer switches.
    bool WriteBody = true;
    bool WritePageSetup = true;
    bool WriteModes = false;

    // Shared document state.
    QString PendingFileName;
    ChordDef ActiveChordDef;
    TextStyle ActiveFont;
    ChordType ActiveMode;
    ChordTypeTable ChordTypes;
    Song DictionaryWindow;
    // Set once "Chords.dat" has been read; an unread dictionary is never written back.
    bool DictionaryLoaded = false;
    std::shared_ptr<TextStyles> SharedFontStyles;
    // One line shared by every song window; type 0 while nothing was copied.
    SongLine LineClipboard{0, {}, {}};
    int DialogResult = 0;
    QString DialogText;

    // Editor and printing.
    bool PagePaintEnabled = true;
    double FontScaleDiv = 1.0;
    int FontScaleMul = 1;

    // MIDI.
    quint32 MidiHandle = 0;
    bool MidiIsOpen = false;
    qint16 MidiDevice = 0;
    qint16 GuitarPatch = 24;
    qint16 PianoPatch = 0;
    qint16 PlayBusy = 0;
    std::array<qint16, 11> DiagramNotes{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // 1..10
    QStringList InstrumentNames;
    QStringList MidiDevices;

private:
    Services services_;
    Program* previous_ = nullptr;
};

Program& Prog();
