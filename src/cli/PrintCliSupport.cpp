/*
 * Helpers shared by the printing and playing commands: loading a song with checks, loading the
 * dictionary, reading page, print and instrument options into the Program, and reporting usage
 * errors. The option readers take args and an index by reference and move the index past any value
 * they consume, so the caller's loop goes on with the next word. For a word they do not handle,
 * they return NotPrintOption with the index unchanged, letting callers try other parsers.
 */
#include "cli/PrintCliSupport.h"
#include "app/Options.h"
#include "theory/Instrument.h"

#include "cli/CliContext.h"
#include "base/SafeFile.h"
#include "platform/Messages.h"
#include "print/PdfPrinter.h"
#include "app/Program.h"
#include "song/SongFile.h"

#include <QFileInfo>
#include <cstdio>

namespace PrintCli {

// Works on a copy of the program's I/O settings, so ForSaving and OutlineFrom change for this read
// only. OutlineFrom is 0 unless printing; for a print it is kPrintFromTextChars, 1 << 20 = 1048576
// characters.
bool LoadSong(Program& p, const QString& path, Song& song, bool forPrint)
{
    const QString problem = NotRegularFileProblem(path);
    if (!problem.isEmpty()) {
        p.Msg().Show(problem);
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        p.Msg().Show(path + QStringLiteral(" file not found"));
        return false;
    }
    SongIo io = p.Io();
    io.ForSaving = false;
    io.OutlineFrom = forPrint ? kPrintFromTextChars : 0;
    return LoadFile(song, path, io);
}

void LoadDictionary(Program& p)
{
    p.LoadGlobalDictionary();
}

// Tries the fixed flags first, then hands the word to InstrumentOption. An unmatched word returns
// NotPrintOption, leaving i untouched.
OptionRead PrintOption(const QStringList& args, int& i, Program& p, QPageSize& pageSize, QString& problem)
{
    const QString& a = args[i];
    if (a == QLatin1String("--page")) {
        auto size = PageOption(args, i);
        // PageOption has already printed its message, so problem stays empty on this Bad.
        if (!size)
            return OptionRead::Bad;
        pageSize = *size;
    } else if (a == QLatin1String("--lyrics-only")) {
        p.LyricsOnly = true;
    } else if (a == QLatin1String("--chorus-label")) {
        p.ChorusLabelOnly = true;
    } else if (a == QLatin1String("--chord-book")) {
        p.ChordBookDiagrams = true;
    } else if (a == QLatin1String("--chords-only")) {
        p.ChordsOnly = true;
    } else if (a == QLatin1String("--piano")) {
        p.Instrument = QStringLiteral("Piano");
        p.InstrumentChosen = true;
    } else if (const OptionRead instrument = InstrumentOption(args, i, p, problem);
               instrument != OptionRead::NotPrintOption) {
        return instrument;
    } else if (a == QLatin1String("--color")) {
        p.ColorPrintingFlag = true;
    } else if (a == QLatin1String("--notation")) {
        // Only the exact spellings C and Do are accepted. i is advanced even when the value is
        // wrong or missing.
        if (++i >= args.size() || (args[i] != QLatin1String("C") && args[i] != QLatin1String("Do"))) {
            problem = QStringLiteral("--notation is C or Do");
            return OptionRead::Bad;
        }
        p.ChordNotation = args[i];
    } else {
        return OptionRead::NotPrintOption;
    }
    return OptionRead::Read;
}

OptionRead InstrumentOption(const QStringList& args, int& i, Program& p, QString& problem)
{
    const QString& a = args[i];
    if (a != QLatin1String("--instrument") && a != QLatin1String("--tuning") && a != QLatin1String("--capo-chords"))
        return OptionRead::NotPrintOption;
    // i moves to the value before it is checked, so on Read the caller's index points at the
    // consumed value.
    if (++i >= args.size()) {
        problem = a + QStringLiteral(" needs a value");
        return OptionRead::Bad;
    }
    if (a == QLatin1String("--capo-chords")) {
        // The value is lowercased, so "SHAPES" is accepted and stored as "shapes".
        const QString v = args[i].toLower();
        if (v != QLatin1String("shapes") && v != QLatin1String("sounding") && v != QLatin1String("both")) {
            problem = QStringLiteral("--capo-chords is shapes, sounding or both");
            return OptionRead::Bad;
        }
        p.CapoChords = v;
        return OptionRead::Read;
    }
    if (a == QLatin1String("--tuning")) {
        // CustomTuning only validates the notes here. The raw text is what gets stored, with the
        // instrument set to custom.
        if (!CustomTuning(args[i], &problem))
            return OptionRead::Bad;
        p.Instrument = QStringLiteral("custom");
        p.Tuning = args[i];
        p.InstrumentChosen = true;
        return OptionRead::Read;
    }
    const std::optional<Instrument> instrument = FindInstrument(args[i]);
    if (!instrument) {
        // The problem lists the name of every known instrument, joined by commas, and offers
        // --tuning as the alternative.
        QStringList names;
        for (const Instrument& known : Instruments())
            names << known.Name;
        problem = QStringLiteral("Unknown instrument: %1 (%2, or --tuning NOTES)")
                      .arg(args[i], names.join(QStringLiteral(", ")));
        return OptionRead::Bad;
    }
    p.Instrument = InstrumentSetting(instrument->Name, QString());
    p.InstrumentChosen = true;
    return OptionRead::Read;
}

std::optional<QPageSize> PageOption(const QStringList& args, int& i)
{
    // The value is checked for before i is advanced, so a missing value leaves i on --page.
    if (i + 1 >= args.size()) {
        std::fprintf(stderr, "--page needs a paper size (A4, Letter ...)\n");
        return std::nullopt;
    }
    const QString name = args[++i];
    std::optional<QPageSize> size = PageSizeFromName(name);
    if (!size)
        std::fprintf(stderr, "Unknown paper size: %s\n", qPrintable(name));
    return size;
}

// Returns 2, so callers can return the result directly as the exit status.
int UsageError(const char* usage, const QString& problem)
{
    if (!problem.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    std::fprintf(stderr, "Usage: %s\n", usage);
    return 2;
}

void Out(const QString& text)
{
    WriteStandardOutput(text.toUtf8());
}

} // namespace PrintCli
