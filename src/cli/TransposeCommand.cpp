#include "cli/CliContext.h"
#include "cli/SongCliSupport.h"
#include "cli/SongCommands.h"
#include "editing/Transpose.h"

#include <cstdio>

int RunTranspose(const QStringList& args)
{
    const char* usage = "melvano-cli transpose N SONG [-o OUT]";
    const auto parsed = ParseSongCommandArgs(args, 2, usage);
    if (!parsed)
        return 2;
    bool ok = false;
    const int n = parsed->Positional[0].toInt(&ok);
    if (!ok || n < -32768 || n > 32767) {
        std::fprintf(stderr, "N must be a whole number of semitones.\nUsage: %s\n", usage);
        return 2;
    }
    CliContext context;
    Song song;
    if (!LoadSongForCli(song, context.Prog(), parsed->Positional[1]))
        return 1;
    ChordOps::Transpose(song, qint16(n), context.Messages());
    return WriteSongOutput(song, context.Prog(), parsed->OutPath);
}
