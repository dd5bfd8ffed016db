/*
 * Loads one song and writes the bytes a save would produce, to -o or standard output. It exits 2
 * on bad arguments and 1 when the song cannot be read.
 */
#include "cli/CliContext.h"
#include "cli/SongCliSupport.h"
#include "cli/SongCommands.h"

int RunFormat(const QStringList& args)
{
    const auto parsed = ParseSongCommandArgs(args, 1, "melvano-cli format SONG [-o OUT]");
    if (!parsed)
        return 2;
    CliContext context;
    Song song;
    if (!LoadSongForCli(song, context.Prog(), parsed->Positional[0]))
        return 1;
    return WriteSongOutput(song, context.Prog(), parsed->OutPath);
}
