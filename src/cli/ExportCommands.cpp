// melvano-cli html, text and chordpro: songs for readers without this program.

#include "cli/CliContext.h"
#include "cli/PrintCliSupport.h"
#include "cli/SongCliSupport.h"
#include "cli/SongCommands.h"
#include "app/ProgramPrint.h"
#include "share/ChordProExport.h"
#include "share/HtmlExport.h"
#include "share/TextExport.h"

#include <QPageSize>

namespace {

const char* const kHtmlUsage =
    "melvano-cli html SONG... -o OUT.html [--contents] [--title TEXT] [--piano] [--notation C|Do]";

// A song command's song loaded with the dictionary, for an export of it.
struct LoadedSong {
    // The context owns the Program the song was loaded through, so it is kept here, and the export
    // can use that Program after LoadForExport returns.
    CliContext Context;
    Song Loaded;
    QString OutPath;
    int Status = 0; // the exit status when the song could not be had
};

// Always returns an object, and a non-zero Status is for the caller to return at once: 2 for bad
// arguments, 1 when the song did not load. It lives on the heap because the Program inside the
// context holds pointers to the context's own members, so the context must stay where it was
// built.
std::unique_ptr<LoadedSong> LoadForExport(const QStringList& args, const char* usage)
{
    auto loaded = std::make_unique<LoadedSong>();
    const auto parsed = ParseSongCommandArgs(args, 1, usage);
    if (!parsed) {
        loaded->Status = 2;
        return loaded;
    }
    PrintCli::LoadDictionary(loaded->Context.Prog());
    if (!PrintCli::LoadSong(loaded->Context.Prog(), parsed->Positional[0], loaded->Loaded))
        loaded->Status = 1;
    // OutPath is set even after a failed load, but callers then return before using it.
    loaded->OutPath = parsed->OutPath;
    return loaded;
}

} // namespace

int RunHtml(const QStringList& args)
{
    CliContext ctx;
    Program& p = ctx.Prog();
    QString out;
    QStringList paths;
    HtmlExportOptions options;
    QPageSize unusedPage(QPageSize::A4); // the page options mean nothing on a web page
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString problem;
        // PrintOption is reused so that html takes the same song options as the print commands;
        // page options are read into a size that is then ignored.
        const PrintCli::OptionRead read = PrintCli::PrintOption(args, i, p, unusedPage, problem);
        if (read == PrintCli::OptionRead::Bad)
            return problem.isEmpty() ? 2 : PrintCli::UsageError(kHtmlUsage, problem);
        if (read == PrintCli::OptionRead::Read)
            continue;
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (++i >= args.size())
                return PrintCli::UsageError(kHtmlUsage, QStringLiteral("-o needs a file name"));
            out = args[i];
        } else if (a == QLatin1String("--contents")) {
            options.Contents = true;
        } else if (a == QLatin1String("--title")) {
            if (++i >= args.size())
                return PrintCli::UsageError(kHtmlUsage, QStringLiteral("--title needs a text"));
            options.Title = args[i];
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return PrintCli::UsageError(kHtmlUsage, QStringLiteral("Unknown option: ") + a);
        } else {
            paths << a;
        }
    }
    if (paths.isEmpty())
        return PrintCli::UsageError(kHtmlUsage, QStringLiteral("No song"));
    if (RefuseOutputIsInput(out, paths))
        return 2;
    PrintCli::LoadDictionary(p);
    QList<Song> songs;
    int failed = 0;
    // Songs that fail to load are left out, the page is still made from the rest, and the status
    // then becomes 1.
    for (const QString& path : paths) {
        Song song;
        if (PrintCli::LoadSong(p, path, song))
            songs.append(std::move(song));
        else
            ++failed;
    }
    // When no song loaded, nothing is written at all.
    if (songs.isEmpty())
        return 1;
    const QString html = SongsToHtml(PrintContextFor(p), songs, options);
    // The page is written as UTF-8, to standard output when no -o was given.
    if (!WriteCliOutput(out, html.toUtf8()))
        return 1;
    return failed ? 1 : 0;
}

int RunText(const QStringList& args)
{
    const auto loaded = LoadForExport(args, "melvano-cli text SONG [-o OUT]");
    if (loaded->Status != 0)
        return loaded->Status;
    // The text is built with the program's print context and written as UTF-8, to standard output
    // without -o.
    const QString text = SongToText(PrintContextFor(loaded->Context.Prog()), loaded->Loaded);
    return WriteCliOutput(loaded->OutPath, text.toUtf8()) ? 0 : 1;
}

int RunChordPro(const QStringList& args)
{
    const auto loaded = LoadForExport(args, "melvano-cli chordpro SONG [-o OUT]");
    if (loaded->Status != 0)
        return loaded->Status;
    // The ChordPro text is made from the song alone, with no print context.
    return WriteCliOutput(loaded->OutPath, SongToChordPro(loaded->Loaded).toUtf8()) ? 0 : 1;
}
