#pragma once

#include <QString>

class Program;
class SettingsStore;

namespace StartUp {

// Settings conversions: "number" takes the leading number (halves to even), "integer" the
// same here, Booleans are true when the trimmed lower-cased text is "true".
qint16 NumberSetting(SettingsStore& s, const QString& section, const QString& key,
                     const QString& def);
qint16 IntegerSetting(SettingsStore& s, const QString& section, const QString& key, int def);
bool BoolSetting(SettingsStore& s, const QString& section, const QString& key, const QString& def);
QString BoolText(bool value); // "true" or "false"

// The per-user data folder, or MELVANO_HOME; created when missing and seeded with the
// installed data ("Chords.dat") on first use.
QString ResolveProgramFolder();
// Where the installed data files are: beside the installed program, else the source tree.
QString InstalledDataFolder();

// The command line, trimmed, with surrounding quotes dropped: the song to open, or empty
// after "File not Found".
QString TakeCommandLineFile(Program& program, const QString& commandLine);

// The settings, tables, counters and switches that start-up sets, without touching the
// working folder or the command line (the command-line companion uses this alone).
void ReadStartUpSettings(Program& program);

// Start-up up to the main window: working folder, settings, tables, counters, writer
// switches, and the command-line file into PendingFileName.
void StartUpBeforeWindow(Program& program, const QString& commandLine);
// Start-up after the main window has loaded: the MIDI device and the line clipboard.
void StartUpAfterWindow(Program& program);

} // namespace StartUp
