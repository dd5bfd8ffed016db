#pragma once

#include <QString>

class Program;

namespace StartUp {

// The per-user data folder, or MELVANO_HOME; created when missing and seeded with the
// installed data ("Chords.dat") on first use.
QString ResolveProgramFolder();
// Where the installed data files are: beside the installed program, else the source tree.
QString InstalledDataFolder();

// The command line, trimmed, with surrounding quotes dropped and a relative name taken from
// startFolder: the song to open, or empty after "File not Found".
QString TakeCommandLineFile(Program& program, const QString& commandLine, const QString& startFolder = QString());

// The settings, tables and counters that start-up sets, without touching the
// working folder or the command line (the command-line companion uses this alone).
void ReadStartUpSettings(Program& program);

// Start-up up to the main window: working folder, settings, tables, counters. Returns the
// command-line file to open first, or empty.
QString StartUpBeforeWindow(Program& program, const QString& commandLine);
// Start-up after the main window has loaded: the MIDI device and the line clipboard.
void StartUpAfterWindow(Program& program);

} // namespace StartUp
