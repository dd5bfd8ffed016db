/*
 * Converts a sheet file into a song file. The sheet is read, its text turned into song text by
 * SheetToSong, read into a Song set to the load defaults and the sheet's encoding, then written
 * through the song output path.
 */
#include "cli/CliContext.h"
#include "cli/SongCliSupport.h"
#include "cli/SongCommands.h"
#include "app/Program.h"
#include "convert/SheetToSong.h"
#include "platform/TextFileReport.h"
#include "song/SongFile.h"
#include "song/SongFormat.h"

int RunConvert(const QStringList& args)
{
    const auto parsed = ParseSongCommandArgs(args, 1, "melvano-cli convert SHEET [-o SONG]");
    if (!parsed)
        return 2;
    const QString path = parsed->Positional[0];
    if (!CheckInputFile(path))
        return 1;
    CliContext context;
    Program& p = context.Prog();
    const TextFile file = ReadTextFile(path, context.Messages());
    if (!file.Ok)
        return 1;
    // Through the song model, so that the output is exactly what saving the song writes.
    Song song;
    ResetToLoadDefaults(song, p.Settings());
    // The song takes the sheet's encoding, so the output is encoded as the input was.
    song.Encoding = file.Encoding;
    ReadSongText(song, SheetToSong::Convert(file.Text).SongText, p.ChordTypes, context.Messages());
    return WriteSongOutput(song, p, parsed->OutPath);
}
