#pragma once

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/MidiOutput.h"
#include "platform/SettingsStore.h"
#include "app/Program.h"

#include <QString>
#include <QStringList>
#include <memory>

// What every command of the command-line companion runs in: the program-wide state read
// from the user's settings, messages on standard error, the system's MIDI outputs (none is
// opened unless a command asks).
class CliContext {
public:
    CliContext();
    Program& Prog() { return *program_; }
    ConsoleMessages& Messages() { return messages_; }

private:
    ConsoleMessages messages_;
    IniSettingsStore settings_;
    SystemClock clock_;
    std::unique_ptr<MidiOutput> midi_;
    std::unique_ptr<Program> program_;
};

// Writes output to a file (atomically; a FIFO or device in place) or to standard output;
// false after a message.
bool WriteCliOutput(const QString& outPath, const QByteArray& bytes);
// Writes to standard output, remembering a failure for FinishStandardOutput.
bool WriteStandardOutput(const QByteArray& bytes);
// Flushes and closes standard output; false after a message when any write to it failed.
bool FinishStandardOutput();

// A command: its arguments after the command name; returns the exit status.
using CliCommandFn = int (*)(const QStringList& args);

struct CliCommand {
    const char* Name;
    const char* Usage;
    CliCommandFn Run;
};
