// melvano-cli chord: what the diagram of each chord shows and plays, one line per chord:
// the chord as given, the source, the base fret, the strings from the lowest-numbered's far
// side (6 to 1 on a guitar, G C E A on a ukulele), the notes.

#include "cli/CliContext.h"
#include "app/ProgramPrint.h"
#include "cli/PrintCliSupport.h"
#include "theory/Fingering.h"
#include "song/Song.h"

#include <cstdio>

namespace {
const char* const kUsage =
    "melvano-cli chord NAME... [--piano] [--instrument NAME] [--tuning \"E2 A2 D3 G3 B3 E4\"] [--song SONG]";
} // namespace

int RunChord(const QStringList& args)
{
    CliContext ctx;
    Program& p = ctx.Prog();
    QString songPath;
    QStringList names;
    for (int i = 0; i < args.size(); ++i) {
        QString problem;
        if (const PrintCli::OptionRead read = PrintCli::InstrumentOption(args, i, p, problem);
            read != PrintCli::OptionRead::NotPrintOption) {
            if (read == PrintCli::OptionRead::Bad)
                return PrintCli::UsageError(kUsage, problem);
        } else if (args[i] == QLatin1String("--piano")) {
            p.Instrument = QStringLiteral("Piano");
            p.InstrumentChosen = true;
        } else if (args[i] == QLatin1String("--song")) {
            if (++i >= args.size())
                return PrintCli::UsageError(kUsage, QStringLiteral("--song needs a file"));
            songPath = args[i];
        } else {
            names << args[i];
        }
    }
    if (names.isEmpty())
        return PrintCli::UsageError(kUsage, QStringLiteral("No chord"));
    PrintCli::LoadDictionary(p);
    Song song;
    if (!songPath.isEmpty() && !PrintCli::LoadSong(p, songPath, song))
        return 1;

    const PrintContext context = PrintContextFor(p).ForSong(song);
    FingeringTables tables = context.Fingerings();
    tables.InstrumentDefs = song.InstrumentDefs;
    QString text;
    int status = 0;
    for (const QString& name : names) {
        const ChordSymbol chord = ParseChord(name);
        // Not a chord at all: said so, and the exit status tells a script; the others go on.
        if (!chord.IsValid()) {
            std::fprintf(stderr, "Invalid Chord: %s\n", qPrintable(name));
            status = 1;
            continue;
        }
        const DiagramDecision d = DecideDiagram(tables, chord, song.ChordDefs);
        QStringList strings, notes;
        if (d.Source != DiagramSource::Piano)
            for (int s = d.Shape.Strings; s >= 1; --s)
                strings << QString::number(d.Shape.Frets[s] < 0 ? -1 : (d.Shape.Frets[s] & 15));
        for (qint16 n : d.Notes)
            notes << QString::number(n);
        text += name + QLatin1Char('\t') + SourceName(d.Source) + QLatin1Char('\t') +
                QString::number(d.Source == DiagramSource::Piano ? 0 : d.Shape.BaseFret) + QLatin1Char('\t') +
                strings.join(QLatin1Char(' ')) + QLatin1Char('\t') + notes.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    PrintCli::Out(text);
    return status;
}
