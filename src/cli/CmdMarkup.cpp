// melvano-cli markup: the page markup of a song as the print run builds it, one markup line
// per output line, measured on the PDF printer.

#include "cli/CliContext.h"
#include "cli/PrintCliSupport.h"
#include "print/PdfPrinter.h"
#include "app/ProgramPrint.h"
#include "print/SongLayout.h"
#include "song/Song.h"

#include <QDir>

namespace {
const char* const kUsage =
    "melvano-cli markup SONG [--page A4|Letter] [--chorus-label] [--instrument NAME] [--tuning NOTES] "
    "[--capo-chords shapes|sounding|both]";
} // namespace

int RunMarkup(const QStringList& args)
{
    CliContext ctx;
    Program& p = ctx.Prog();
    QPageSize pageSize = SystemPageSize();
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--page")) {
            // An empty result gives status 2 without the usage text.
            auto size = PrintCli::PageOption(args, i);
            if (!size)
                return 2;
            pageSize = *size;
        } else if (args[i] == QLatin1String("--chorus-label")) {
            p.ChorusLabelOnly = true;
        } else if (QString problem;
                   PrintCli::InstrumentOption(args, i, p, problem) != PrintCli::OptionRead::NotPrintOption) {
            if (!problem.isEmpty())
                return PrintCli::UsageError(kUsage, problem);
        } else if (args[i].startsWith(QLatin1Char('-')) && args[i].size() > 1) {
            return PrintCli::UsageError(kUsage, QStringLiteral("Unknown option: ") + args[i]);
        } else if (path.isEmpty()) {
            path = args[i];
        } else {
            return PrintCli::UsageError(kUsage, QStringLiteral("One song at a time"));
        }
    }
    if (path.isEmpty())
        return PrintCli::UsageError(kUsage, QStringLiteral("No song"));
    PrintCli::LoadDictionary(p);
    Song song;
    if (!PrintCli::LoadSong(p, path, song))
        return 1;
    // Measuring alone never starts a document: nothing is written.
    PdfPrinter printer(QDir::temp().filePath(QStringLiteral("melvano-markup-unused.pdf")), pageSize);
    // Laid out with the program's print context on the printer's page size; each markup line
    // becomes one output line, and everything goes out together at the end.
    const SongMarkup markup = LayOutSong(PrintContextFor(p), printer, song);
    QString text;
    for (const MarkupLine& line : markup.Lines)
        text += MarkupLineText(line) + QLatin1Char('\n');
    PrintCli::Out(text);
    return 0;
}
