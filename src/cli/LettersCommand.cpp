/*
 * Converts the chords of a song file to letter names by working on its raw text, not a parsed
 * song. The file is read with its encoding, rewritten through TextToLetters and written back in
 * that same encoding.
 */
#include "cli/CliContext.h"
#include "cli/SongCliSupport.h"
#include "cli/SongCommands.h"
#include "platform/TextFileReport.h"
#include "theory/ChordSymbol.h"
#include "theory/SheetConversion.h"

int RunLetters(const QStringList& args)
{
    const auto parsed = ParseSongCommandArgs(args, 1, "melvano-cli letters SONG [-o OUT]");
    if (!parsed)
        return 2;
    const QString path = parsed->Positional[0];
    // Checked first, so a missing file or a folder gets the command line's own message before the
    // reader sees the path.
    if (!CheckInputFile(path))
        return 1;
    CliContext context;
    TextFile file = ReadTextFile(path, context.Messages());
    if (!file.Ok)
        return 1;
    TextToLetters(file.Text, context.Messages());
    return WriteCliOutput(parsed->OutPath, TextFileBytes(file.Text, file.Encoding)) ? 0 : 1;
}
