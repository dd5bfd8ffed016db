/*
 * Entry point of the command-line tool. It sets up a display-free Qt GUI application, handles help
 * and version itself, and dispatches the first argument to a command in a fixed table, passing on
 * the remaining arguments. The command's exit status is kept only if standard output can then be
 * finished; otherwise the tool exits 1.
 */
#include "cli/CliContext.h"
#include "cli/SongCommands.h"
#include "print/PdfPrinter.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <iterator>

// Commands, each in its own file under cli/.
int RunPdf(const QStringList& args);
int RunBook(const QStringList& args);
int RunMarkup(const QStringList& args);
int RunChord(const QStringList& args);
int RunIdentify(const QStringList& args);
int RunPlay(const QStringList& args);
int RunHtml(const QStringList& args);
int RunText(const QStringList& args);
int RunChordPro(const QStringList& args);
int RunLibrary(const QStringList& args);

namespace {

// The commands; each lives in a file of its own under cli/.

const CliCommand kCommands[] = {
    {"help", "melvano-cli --help", nullptr},
    {"format", "melvano-cli format SONG [-o OUT]", RunFormat},
    {"transpose", "melvano-cli transpose N SONG [--key KEY] [-o OUT] | transpose --decapo SONG [-o OUT]", RunTranspose},
    {"letters", "melvano-cli letters SONG [-o OUT]", RunLetters},
    {"convert", "melvano-cli convert SHEET [-o SONG]", RunConvert},
    {"pdf",
     "melvano-cli pdf -o OUT.pdf [--page A4|Letter] [--lyrics-only] [--chords-only] "
     "[--chorus-label] [--chord-book] [--piano] [--instrument NAME] [--tuning NOTES] [--capo-chords "
     "shapes|sounding|both] "
     "[--color] [--notation C|Do] [--contents [album|alphabetical]] "
     "[--title TEXT] "
     "SONG...",
     RunPdf},
    {"book",
     "melvano-cli book ALBUM.abm -o BOOK.pdf [--title TEXT] [--contents album|alphabetical] "
     "[--page A4|Letter] [--lyrics-only] [--chords-only] [--chord-book] [--piano] [--instrument NAME] "
     "[--tuning NOTES] [--capo-chords shapes|sounding|both] [--color] [--notation C|Do]",
     RunBook},
    {"html", "melvano-cli html SONG... -o OUT.html [--contents] [--title TEXT] [--piano] [--notation C|Do]", RunHtml},
    {"text", "melvano-cli text SONG [-o OUT]", RunText},
    {"chordpro", "melvano-cli chordpro SONG [-o OUT]", RunChordPro},
    {"library", "melvano-cli library add DIR | list | reindex | search QUERY [--json]", RunLibrary},
    {"markup",
     "melvano-cli markup SONG [--page A4|Letter] [--chorus-label] [--instrument NAME] [--tuning NOTES] "
     "[--capo-chords shapes|sounding|both]",
     RunMarkup},
    {"chord", "melvano-cli chord NAME... [--piano] [--instrument NAME] [--tuning NOTES] [--song SONG]", RunChord},
    {"identify", "melvano-cli identify NOTE... [--bass NOTE]", RunIdentify},
    {"play",
     "melvano-cli play CHORD... -o OUT.wav [--piano] [--instrument NAME] [--tuning NOTES] [--song SONG] "
     "[--guitar-patch N] [--piano-patch N]",
     RunPlay},
};

// Lists the usage of every table entry, the help entry included, so a new command appears here
// once it has a row in kCommands.
void PrintHelp()
{
    std::printf("melvano-cli %s: the headless companion of Melvano Manager.\n\n", MELVANO_VERSION);
    std::printf("Usage:\n");
    for (const CliCommand& c : kCommands)
        std::printf("  %s\n", c.Usage);
    std::printf("  melvano-cli --version\n\n");
    std::printf("Settings and data are those of the desktop program; XDG_CONFIG_HOME and\n"
                "MELVANO_HOME move them. Messages go to standard error.\n");
}

} // namespace

int main(int argc, char* argv[])
{
    KeepPageBuffersBetweenPages();
    // TextStyle and PDF output need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created only after the platform variable is set, because the platform is chosen when the
    // application starts. A QT_QPA_PLATFORM already in the environment is left as it is.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("MelvanoManager"));
    QGuiApplication::setApplicationVersion(QStringLiteral(MELVANO_VERSION));

    QStringList args = QGuiApplication::arguments();
    // Drops the program's own name, so args starts with the command word.
    args.removeFirst();
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") ||
        args[0] == QLatin1String("help")) {
        PrintHelp();
        // Help is printed even with no arguments, but that case exits 2 like a usage error; an
        // explicit help request exits 0.
        return FinishStandardOutput() ? (args.isEmpty() ? 2 : 0) : 1;
    }
    if (args[0] == QLatin1String("--version")) {
        std::printf("melvano-cli %s\n", MELVANO_VERSION);
        return FinishStandardOutput() ? 0 : 1;
    }
    const QString name = args.takeFirst();
    for (const CliCommand& c : kCommands)
        if (c.Run && name == QLatin1String(c.Name)) {
            const int status = c.Run(args);
            // A failure to finish standard output turns any status, success included, into 1.
            return FinishStandardOutput() ? status : 1;
        }
    // An unknown command exits 2 and points to --help rather than printing the full help.
    std::fprintf(stderr, "Unknown command: %s (see melvano-cli --help)\n", qPrintable(name));
    return 2;
}
