#include "cli/CliContext.h"
#include "cli/SongCliSupport.h"
#include "cli/SongCommands.h"
#include "shell/Utiles.h"
#include "theory/Melvano.h"

int RunLetters(const QStringList& args)
{
    const auto parsed = ParseSongCommandArgs(args, 1, "melvano-cli letters SONG [-o OUT]");
    if (!parsed)
        return 2;
    const QString path = parsed->Positional[0];
    if (!CheckInputFile(path))
        return 1;
    CliContext context;
    Utiles::TextFile file = Utiles::ReadTextFile(path, context.Messages());
    if (!file.Ok)
        return 1;
    Melvano::TextToLetters(file.Text, context.Messages());
    return WriteCliOutput(parsed->OutPath, Utiles::TextFileBytes(file.Text, file.Encoding)) ? 0 : 1;
}
