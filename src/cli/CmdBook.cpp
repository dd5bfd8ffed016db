// melvano-cli book: an album as a songbook PDF, with a title page, contents and bookmarks.

#include "album/AlbumFile.h"
#include "cli/CliContext.h"
#include "cli/PrintCliSupport.h"
#include "cli/SongCliSupport.h"
#include "cli/SongbookCommand.h"
#include "platform/Messages.h"
#include "print/PdfPrinter.h"

#include <cstdio>

namespace {
const char* const kUsage =
    "melvano-cli book ALBUM.abm -o BOOK.pdf [--title TEXT] [--contents album|alphabetical] "
    "[--page A4|Letter] [--lyrics-only] [--chords-only] [--chord-book] [--piano] [--instrument NAME] "
    "[--tuning NOTES] [--capo-chords shapes|sounding|both] [--color] [--notation C|Do]";
} // namespace

// Maps the --contents word to whether the contents run alphabetically: "album" gives false,
// "alphabetical" true, and any other word nothing.
std::optional<bool> ContentsOrderName(const QString& name)
{
    if (name == QLatin1String("album"))
        return false;
    if (name == QLatin1String("alphabetical"))
        return true;
    return std::nullopt;
}

// Shared by book and by pdf with --contents. The summary goes to standard error. The status is 1
// when nothing was written, and also when entries were skipped even though the book was written.
int WriteSongbookCommand(Program& p, const QList<AlbumEntry>& songs, const SongbookOptions& options, const QString& out)
{
    const SongbookResult r = WriteSongbook(p, songs, options, out);
    if (!r.Written) {
        std::fprintf(stderr, "%s\n", qPrintable(r.Error));
        return 1;
    }
    std::fprintf(stderr, "%s: %lld songs, %d pages (%d before the first song)\n", qPrintable(out),
                 static_cast<long long>(r.Songs.size()), r.Pages, r.FrontPages);
    return r.Skipped ? 1 : 0;
}

int RunBook(const QStringList& args)
{
    CliContext ctx;
    Program& p = ctx.Prog();
    QString out, albumPath;
    SongbookOptions book;
    // The system's page size holds until a --page option read by PrintOption replaces it.
    book.PageSize = SystemPageSize();
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString problem;
        // Shared print options are tried first. Bad with an empty problem returns 2 without the
        // usage text, and Read moves to the next argument.
        const PrintCli::OptionRead read = PrintCli::PrintOption(args, i, p, book.PageSize, problem);
        if (read == PrintCli::OptionRead::Bad)
            return problem.isEmpty() ? 2 : PrintCli::UsageError(kUsage, problem);
        if (read == PrintCli::OptionRead::Read)
            continue;
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (++i >= args.size())
                return PrintCli::UsageError(kUsage, QStringLiteral("-o needs a file name"));
            out = args[i];
        } else if (a == QLatin1String("--title")) {
            if (++i >= args.size())
                return PrintCli::UsageError(kUsage, QStringLiteral("--title needs a text"));
            book.Title = args[i];
        } else if (a == QLatin1String("--contents")) {
            // Here the order word is required, unlike the optional one for pdf, and a missing or
            // unknown word is a usage error.
            const auto order = i + 1 < args.size() ? ContentsOrderName(args[i + 1]) : std::nullopt;
            if (!order)
                return PrintCli::UsageError(kUsage, QStringLiteral("--contents is album or alphabetical"));
            book.Alphabetical = *order;
            ++i;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return PrintCli::UsageError(kUsage, QStringLiteral("Unknown option: ") + a);
        } else if (albumPath.isEmpty()) {
            albumPath = a;
        } else {
            return PrintCli::UsageError(kUsage, QStringLiteral("One album at a time: ") + a);
        }
    }
    if (albumPath.isEmpty())
        return PrintCli::UsageError(kUsage, QStringLiteral("No album file"));
    if (out.isEmpty())
        return PrintCli::UsageError(kUsage, QStringLiteral("No output file (-o BOOK.pdf)"));
    // Checked twice: once against the album file before it is read, then against every song path
    // the album lists, so the PDF can replace none of the inputs.
    if (RefuseOutputIsInput(out, {albumPath}))
        return 2;
    Album album;
    const AlbumReadResult read = ReadAlbumFile(albumPath, album);
    if (!read.Ok) {
        std::fprintf(stderr, "%s\n", qPrintable(read.Error));
        return 1;
    }
    QStringList songs;
    for (const AlbumEntry& e : std::as_const(album.Songs))
        songs << e.Path;
    if (RefuseOutputIsInput(out, songs))
        return 2;
    // The dictionary is loaded only once every argument and path check has passed.
    PrintCli::LoadDictionary(p);
    // Each unprintable entry is reported once, as the book leaves it out.
    return WriteSongbookCommand(p, album.Songs, book, out);
}
