/*
 * Shared argument parsing, input checks, loading and output for the song commands. A command
 * parses with ParseSongCommandArgs, loads with LoadSongForCli, which checks the file first, and
 * writes with WriteSongOutput.
 */
#include "cli/SongCliSupport.h"

#include "cli/CliContext.h"
#include "base/SafeFile.h"
#include "base/TextFile.h"
#include "song/SongFile.h"

#include <QFileInfo>
#include <cstdio>

std::optional<SongCommandArgs> ParseSongCommandArgs(const QStringList& args, int positional, const char* usage)
{
    SongCommandArgs parsed;
    for (int k = 0; k < args.size(); ++k) {
        // Only the first -o that has a value is taken. A second -o, or a final -o with no value,
        // counts as a positional word and so usually fails the count check.
        if (args[k] == QLatin1String("-o") && k + 1 < args.size() && parsed.OutPath.isEmpty()) {
            parsed.OutPath = args[++k];
            continue;
        }
        parsed.Positional << args[k];
    }
    if (parsed.Positional.size() != positional) {
        std::fprintf(stderr, "Usage: %s\n", usage);
        return std::nullopt;
    }
    // The last positional is taken to be the song, e.g. for "transpose 3 song.cho" it is song.cho.
    if (!RefuseOutputIsInput(parsed.OutPath, {parsed.Positional.last()}))
        return parsed;
    return std::nullopt;
}

bool RefuseOutputIsInput(const QString& out, const QStringList& inputs)
{
    const QString problem = OutputIsInputProblem(out, inputs);
    if (problem.isEmpty())
        return false;
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    return true;
}

bool CheckInputFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        std::fprintf(stderr, "File not Found: %s\n", qPrintable(path));
        return false;
    }
    // Run after the existence check, so a missing path gets "File not Found" rather than this
    // problem.
    const QString problem = NotRegularFileProblem(path);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return false;
    }
    return true;
}

bool LoadSongForCli(Song& song, Program& program, const QString& path)
{
    // A missing file would be created empty by the reader; the command line refuses it.
    if (!CheckInputFile(path))
        return false;
    return LoadFile(song, path, program.Io());
}

int WriteSongOutput(const Song& song, Program& program, const QString& outPath)
{
    const QByteArray bytes = SongFileTextOf(song, program.ChordTypes).Bytes();
    return WriteCliOutput(outPath, bytes) ? 0 : 1;
}
