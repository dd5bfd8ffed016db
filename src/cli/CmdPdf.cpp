// melvano-cli pdf: songs printed into one PDF file, each from a new page, as an album prints.

#include "cli/CliContext.h"
#include "cli/PrintCliSupport.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "app/ProgramPrint.h"
#include "song/Song.h"

#include <QFileInfo>
#include <cstdio>

namespace {
const char* const kUsage =
    "melvano-cli pdf -o OUT.pdf [--page A4|Letter] [--lyrics-only] [--chords-only] [--piano] "
    "[--color] [--notation C|Do] SONG...";
} // namespace

int RunPdf(const QStringList& args)
{
    CliContext ctx;
    Program& p = ctx.Prog();
    QString out;
    QPageSize pageSize = SystemPageSize();
    QStringList songs;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (++i >= args.size())
                return PrintCli::UsageError(kUsage, QStringLiteral("-o needs a file name"));
            out = args[i];
        } else if (a == QLatin1String("--page")) {
            auto size = PrintCli::PageOption(args, i);
            if (!size)
                return 2;
            pageSize = *size;
        } else if (a == QLatin1String("--lyrics-only")) {
            p.LyricsOnly = true;
        } else if (a == QLatin1String("--chords-only")) {
            p.ChordsOnly = true;
        } else if (a == QLatin1String("--piano")) {
            p.Instrument = QStringLiteral("Piano");
        } else if (a == QLatin1String("--color")) {
            p.ColorPrintingFlag = true;
        } else if (a == QLatin1String("--notation")) {
            if (++i >= args.size() || (args[i] != QLatin1String("C") && args[i] != QLatin1String("Do")))
                return PrintCli::UsageError(kUsage, QStringLiteral("--notation is C or Do"));
            p.ChordNotation = args[i];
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

    PdfPrinter printer(out, pageSize);
    // Otherwise every drawing of the layout would fail to begin, one console line each.
    if (const QString problem = printer.CheckTarget(); !problem.isEmpty()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(out), qPrintable(problem));
        return 1;
    }
    PrintCli::LoadDictionary(p);
    if (songs.size() == 1)
        printer.SetDocumentTitle(QFileInfo(songs[0]).completeBaseName());
    PrintContext context = PrintContextFor(p);
    context.Options.ReportReductions = true;
    PrintRun job(context, printer);
    int failed = 0;
    for (const QString& path : songs) {
        Song song;
        if (!PrintCli::LoadSong(p, path, song)) {
            ++failed;
            continue;
        }
        job.AddSong(song);
    }
    job.Finish();
    if (printer.BeginFailed() || !printer.Error().isEmpty()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(out), qPrintable(printer.Error()));
        return 1;
    }
    if (job.Songs() == 0) {
        std::fprintf(stderr, "No song printed\n");
        return 1;
    }
    return failed ? 1 : 0;
}
