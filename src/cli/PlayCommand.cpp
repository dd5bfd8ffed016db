// melvano-cli play: chords as a click on each would sound them, one after the other,
// rendered by the built-in synthesizer into a WAV file.

#include "app/ProgramPrint.h"
#include "cli/CliContext.h"
#include "cli/PrintCliSupport.h"
#include "cli/SongCliSupport.h"
#include "midi/MidiPlayer.h"
#include "midi/Synthesizer.h"
#include "song/Song.h"
#include "theory/ChordSymbol.h"
#include "theory/Fingering.h"

#include <cstdio>
#include <optional>

namespace {

// Printed after every usage error of the play command.
const char* const kUsage = "melvano-cli play CHORD... -o OUT.wav [--piano] [--instrument NAME] [--tuning NOTES] "
                           "[--song SONG] [--guitar-patch N] [--piano-patch N]";
// Time after the last chord for its notes to die away.
constexpr qint64 kTailMs = 1000;

// Chords holds every word not starting with --, in the order given. The patches stay empty unless
// given, leaving the player's own settings in place.
struct PlayArgs {
    QStringList Chords;
    QString OutPath, SongPath;
    bool Piano = false;
    QStringList InstrumentArgs; // "--instrument NAME", "--tuning NOTES", read with the program
    std::optional<int> GuitarPatch, PianoPatch;
};

// Accepts only a MIDI program number from 0 to 127; "128", "-1" or "x" give nothing.
std::optional<int> PatchArg(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 && n <= 127 ? std::optional<int>(n) : std::nullopt;
}

// Nothing after a usage message on standard error.
std::optional<PlayArgs> ParseArgs(const QStringList& args)
{
    PlayArgs a;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Checked before each ++i, so an option at the end of the line never reads past args.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--piano")) {
            a.Piano = true;
        } else if (arg == QLatin1String("--instrument") || arg == QLatin1String("--tuning")) {
            a.InstrumentArgs << arg;
            // A trailing --instrument or --tuning with no value is kept alone. InstrumentOption
            // then reports that it needs a value.
            if (hasValue)
                a.InstrumentArgs << args[++i];
        } else if (arg == QLatin1String("-o") || arg == QLatin1String("--song")) {
            if (!hasValue) {
                PrintCli::UsageError(kUsage, arg + QStringLiteral(" needs a file"));
                return std::nullopt;
            }
            (arg == QLatin1String("-o") ? a.OutPath : a.SongPath) = args[++i];
        } else if (arg == QLatin1String("--guitar-patch") || arg == QLatin1String("--piano-patch")) {
            // A missing value and an out-of-range one get the same message.
            const std::optional<int> patch = hasValue ? PatchArg(args[++i]) : std::nullopt;
            if (!patch) {
                PrintCli::UsageError(kUsage, arg + QStringLiteral(" needs an instrument number from 0 to 127"));
                return std::nullopt;
            }
            (arg == QLatin1String("--guitar-patch") ? a.GuitarPatch : a.PianoPatch) = patch;
        } else if (arg.startsWith(QLatin1String("--"))) {
            PrintCli::UsageError(kUsage, QStringLiteral("Unknown option ") + arg);
            return std::nullopt;
        } else {
            a.Chords << arg;
        }
    }
    // Both checks come after the loop, so options may appear in any order. When both are missing,
    // "No chord" is the message shown.
    if (a.Chords.isEmpty() || a.OutPath.isEmpty()) {
        PrintCli::UsageError(kUsage,
                             a.Chords.isEmpty() ? QStringLiteral("No chord") : QStringLiteral("-o OUT.wav is needed"));
        return std::nullopt;
    }
    return a;
}

} // namespace

int RunPlay(const QStringList& args)
{
    const std::optional<PlayArgs> a = ParseArgs(args);
    // Exit status 2 covers both bad arguments and an output path that names the --song file.
    if (!a || RefuseOutputIsInput(a->OutPath, {a->SongPath}))
        return 2;
    CliContext ctx;
    Program& p = ctx.Prog();
    MidiPlayer& player = p.Player();
    // The stored MIDI settings are read first, so the patch options applied below come after them.
    player.ReadMidiSettings();
    // InstrumentChosen is set only for --piano. Guitar is the default, which an --instrument or
    // --tuning read below can replace.
    p.Instrument = a->Piano ? QStringLiteral("Piano") : QStringLiteral("Guitar");
    p.InstrumentChosen = a->Piano;
    // Another fretted instrument sounds the notes of its own shapes in its tuning.
    for (int i = 0; i < a->InstrumentArgs.size(); ++i) {
        QString problem;
        // The first bad instrument option ends the command with the usage exit status 2.
        if (PrintCli::InstrumentOption(a->InstrumentArgs, i, p, problem) == PrintCli::OptionRead::Bad)
            return PrintCli::UsageError(kUsage, problem);
    }
    if (a->GuitarPatch)
        player.SetGuitarPatch(qint16(*a->GuitarPatch));
    if (a->PianoPatch)
        player.SetPianoPatch(qint16(*a->PianoPatch));
    // The dictionary is loaded before any diagram is decided below.
    PrintCli::LoadDictionary(p);
    Song song;
    // Without --song the empty Song is used, so there are no song chord or instrument definitions.
    if (!a->SongPath.isEmpty() && !PrintCli::LoadSong(p, a->SongPath, song))
        return 1;

    // Each chord as a click plays it: the notes its diagram shows, and the next chord starts
    // when the last note of this one has ended.
    const PrintContext context = PrintContextFor(p).ForSong(song);
    const MidiPlayer::Instrument instrument = MidiPlayer::InstrumentNamed(context.Options.Instrument);
    FingeringTables tables = context.Fingerings();
    // The song's instrument definitions join the tables, so DecideDiagram sees them along with the
    // song's chord definitions.
    tables.InstrumentDefs = song.InstrumentDefs;
    QList<TimedMessage> piece;
    qint64 start = 0;
    bool allPlayed = true;
    for (const QString& name : a->Chords) {
        const ChordSymbol chord = ParseChord(name);
        // Text labels are refused as well as names that do not parse.
        if (!chord.IsValid() || IsTextLabel(name)) {
            std::fprintf(stderr, "Invalid Chord: %s\n", qPrintable(name));
            allPlayed = false;
            continue;
        }
        const QList<qint16> notes = DecideDiagram(tables, chord, song.ChordDefs).Notes;
        const QList<TimedMessage> messages = player.ChordMessages(notes, instrument);
        // Fewer than two messages is treated as no playable note, and the chord is skipped.
        if (messages.size() < 2) {
            std::fprintf(stderr, "No notes for the chord %s\n", qPrintable(name));
            allPlayed = false;
            continue;
        }
        // Message times are relative to their chord. Shifting them by start chains the chords,
        // e.g. if the first chord's last message is at 2000 ms, the second chord's messages are
        // shifted by 2000.
        for (const TimedMessage& m : messages)
            piece.append({start + m.TimeMs, m.Message});
        // piece.last() is this chord's last message here, because the chord just appended at least
        // two.
        start = piece.last().TimeMs;
    }
    // Every chord is reported before this check. Any invalid or silent chord gives status 1, and
    // no file is written.
    if (!allPlayed)
        return 1;

    // The SoundFont setting of the Midi section, empty by default, is resolved by FindSoundFont.
    const QString soundFont =
        Synthesizer::FindSoundFont(p.Settings().Get(QStringLiteral("Midi"), QStringLiteral("SoundFont"), QString()));
    QString error;
    const QByteArray wav = RenderWav(soundFont, piece, kTailMs, &error);
    // An empty result means rendering failed, and error then holds the reason.
    if (wav.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return WriteCliOutput(a->OutPath, wav) ? 0 : 1;
}
