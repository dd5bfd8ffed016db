#pragma once

#include "base/TextFile.h"
#include "platform/TimerCounters.h"
#include "song/Song.h"
#include "song/SongFile.h"
#include "theory/Instrument.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>

class Clock;
class Messages;
class MidiOutput;
class MidiPlayer;
class SettingsStore;

// The program-wide state: the settings read at start-up and the few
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

    // Around the settings saves a user's command makes: the first forgets earlier failed
    // saves, the second says once, naming the file and why, when one of the saves since could
    // not be written (the values hold for this run all the same). False then.
    void ForgetSettingsProblems();
    bool ReportSettingsProblem();

    // Where "Default.mlv" and "Chords.dat" live.
    QString ProgramFolder;
    QString DefaultSongFile() const;
    QString DictionaryFile() const;
    // What loading and saving a song needs from the program.
    SongIo Io();

    // Settings read at start-up.
    QString ChordNotation = QStringLiteral("C");
    // "Guitar", "Piano", another instrument's name, or "custom" with Tuning (lowest string first).
    QString Instrument = QStringLiteral("Guitar");
    QString Tuning;
    // Chosen for this run alone (melvano-cli --instrument): it holds over what a song names.
    bool InstrumentChosen = false;
    // With a capo, the chords shown: "shapes" (as written), "sounding", or "both".
    QString CapoChords = QStringLiteral("shapes");
    bool LyricsOnly = false;
    // {chorus} prints the chorus label alone rather than the last chorus again.
    bool ChorusLabelOnly = false;
    // Guitar diagrams as chord books draw them: "o" over an open string, "x" over a muted one.
    bool ChordBookDiagrams = false;
    bool ChordsOnly = false;
    bool ColorPrintingFlag = false;

    TimerCounters Timers;

    ChordTypeTable ChordTypes;
    Song GlobalDictionary;
    // Set once "Chords.dat" has been read; an unread dictionary is never written back.
    bool DictionaryLoaded = false;
    // "Chords.dat" into GlobalDictionary and ChordTypes, and back.
    bool LoadGlobalDictionary();
    bool SaveGlobalDictionary();
    // The fingerings of an instrument's own dictionary ("Ukulele.dat" in the user's folder,
    // else the shipped one), read once; empty for one without a file.
    const QList<ChordDef>& InstrumentDictionary(const ::Instrument& instrument);
    // The same list, to change in the dictionary window; saving writes it to the user's
    // folder, where it is read first from then on. False, with the reason shown, on failure.
    QList<ChordDef>& EditInstrumentDictionary(const ::Instrument& instrument);
    bool SaveInstrumentDictionary(const ::Instrument& instrument);
    std::shared_ptr<TextStyles> SharedFontStyles;
    // One line shared by every song window; type 0 while nothing was copied.
    SongLine LineClipboard{0, {}, {}};

    // The chord the chord window showed last: a new chord starts from it.
    QString LastChordShown;

    // Off while an album prints through song windows: they need not paint their pages.
    bool PagePaintEnabled = true;

private:
    // A node map: print contexts hold pointers to its lists while others are added.
    std::map<QString, QList<ChordDef>> instrumentDictionaries_;
    Services services_;
    std::unique_ptr<MidiPlayer> player_;
};
