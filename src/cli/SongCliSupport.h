#pragma once

#include "song/Song.h"

#include <QString>
#include <QStringList>
#include <optional>

class Program;

// The positional arguments of a song command and its "-o OUT".
struct SongCommandArgs {
    QStringList Positional;
    QString OutPath;
};

// Nothing (after a usage message) when the arguments do not fit, or when -o names the
// song itself.
std::optional<SongCommandArgs> ParseSongCommandArgs(const QStringList& args, int positional, const char* usage);

// True after a message when the output is one of the inputs (exit status 2).
bool RefuseOutputIsInput(const QString& out, const QStringList& inputs);

// False after a message when the file is missing, a folder, or cannot be read.
bool CheckInputFile(const QString& path);

// Loads the song as a song window does; false when it could not be read.
bool LoadSongForCli(Song& song, Program& program, const QString& path);

// The bytes a save of the song would write, to OUT or standard output; exit status.
int WriteSongOutput(const Song& song, Program& program, const QString& outPath);
