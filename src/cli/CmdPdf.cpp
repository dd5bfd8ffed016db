// melvano-cli pdf: songs printed into one PDF file, each from a new page, as an album prints.

#include "cli/CliContext.h"
#include "cli/PrintCliSupport.h"
#include "cli/SongbookCommand.h"
#include "cli/SongCliSupport.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "app/AlbumPrint.h"
#include "app/ProgramPrint.h"
#include "song/Song.h"

#include <QFileInfo>
#include <cstdio>

namespace {
const char* const kUsage =
    "melvano-cli pdf -o OUT.pdf [--contents [album|alphabetical]] [--title TEXT] [--page A4|Letter] "
    "[--lyrics-only] [--chords-only] [--chorus-label] [--chord-book] [--piano] "
    "[--instrument NAME] [--tuning NOTES] [--capo-chords shapes|sounding|both] [--color] [--notation C|Do] "
    "SONG...";
} // namespace

// Takes one of two paths. With --contents the songs go through the songbook writer, as for book;
// otherwise each song that loads is added to one PrintRun. The status is 2 for usage errors, and 1
// when the file cannot be written, no song printed or any song failed to load.
int RunPdf(const QStringList& args)
{
    CliContext ctx;
    Program& p = ctx.Prog();
    QString out;
    QPageSize pageSize = SystemPageSize();
    QStringList songs;
    bool contents = false;
    SongbookOptions book;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString problem;
        const PrintCli::OptionRead read = PrintCli::PrintOption(args, i, p, pageSize, problem);
        if (read == PrintCli::OptionRead::Bad)
            return problem.isEmpty() ? 2 : PrintCli::UsageError(kUsage, problem);
        if (read == PrintCli::OptionRead::Read)
            continue;
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (++i >= args.size())
                return PrintCli::UsageError(kUsage, QStringLiteral("-o needs a file name"));
            out = args[i];
        } else if (a == QLatin1String("--contents")) {
            contents = true;
            // The order is optional here: a song file is never called "album".
            if (i + 1 < args.size() && ContentsOrderName(args[i + 1]))
                book.Alphabetical = *ContentsOrderName(args[++i]);
        } else if (a == QLatin1String("--title")) {
            if (++i >= args.size())
                return PrintCli::UsageError(kUsage, QStringLiteral("--title needs a text"));
            book.Title = args[i];
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return PrintCli::UsageError(kUsage, QStringLiteral("Unknown option: ") + a);
        } else {
            songs << a;
        }
    }
    if (out.isEmpty())
        return PrintCli::UsageError(kUsage, QStringLiteral("No output file (-o OUT.pdf)"));
    if (songs.isEmpty())
        return PrintCli::UsageError(kUsage, QStringLiteral("No song to print"));
    // A title is used only by the songbook path, so without --contents it would be dropped without
    // a word.
    if (!book.Title.isEmpty() && !contents)
        return PrintCli::UsageError(kUsage, QStringLiteral("--title belongs to a book: add --contents"));
    // Checked before any file is opened, so the output path can never replace one of the songs.
    if (RefuseOutputIsInput(out, songs))
        return 2;

    if (contents) {
        book.PageSize = pageSize;
        PrintCli::LoadDictionary(p);
        // The song paths become album entries in the order they were given.
        return WriteSongbookCommand(p, EntriesForPaths(songs), book, out);
    }

    PdfPrinter printer(out, pageSize);
    // Otherwise every drawing of the layout would fail to begin, one console line each.
    if (const QString problem = printer.CheckTarget(); !problem.isEmpty()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(out), qPrintable(problem));
        return 1;
    }
    PrintCli::LoadDictionary(p);
    // A single song names the document after its file: "my.song.txt" gives "my.song". With several
    // songs the title stays unset.
    if (songs.size() == 1)
        printer.SetDocumentTitle(QFileInfo(songs[0]).completeBaseName());
    PrintContext context = PrintContextFor(p);
    context.Options.ReportReductions = true;
    PrintRun job(context, printer);
    int failed = 0;
    for (const QString& path : songs) {
        Song song;
        // A song that does not load is counted and left out, and the rest still print.
        if (!PrintCli::LoadSong(p, path, song, true)) {
            ++failed;
            continue;
        }
        job.AddSong(song);
    }
    // The printer's state is read only after Finish, so the check covers the whole run.
    job.Finish();
    if (printer.BeginFailed() || !printer.Error().isEmpty()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(out), qPrintable(printer.Error()));
        return 1;
    }
    // When every song failed to load the document holds no song, and this is reported even though
    // writing succeeded.
    if (job.Songs() == 0) {
        std::fprintf(stderr, "No song printed\n");
        return 1;
    }
    return failed ? 1 : 0;
}
