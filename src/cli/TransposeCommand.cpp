/*
 * Handles both forms of the transpose command. --decapo rewrites the chords so the song needs no
 * capo; otherwise a signed semitone count shifts every chord, with an optional target key that
 * controls spelling. Both forms load and write the song through the shared song-command helpers.
 */
#include "cli/CliContext.h"
#include "cli/SongCliSupport.h"
#include "cli/SongCommands.h"
#include "editing/Transpose.h"
#include "song/SongInfo.h"

#include <cstdio>

int RunTranspose(const QStringList& args)
{
    const char* usage = "melvano-cli transpose N SONG [--key KEY] [-o OUT] | transpose --decapo SONG [-o OUT]";
    QStringList rest = args;
    // --decapo: the chords that sound the same with no capo, and no {capo} line.
    if (const qsizetype at = rest.indexOf(QStringLiteral("--decapo")); at >= 0) {
        rest.remove(at);
        const auto parsed = ParseSongCommandArgs(rest, 1, usage);
        if (!parsed)
            return 2;
        CliContext context;
        Song song;
        if (!LoadSongForCli(song, context.Prog(), parsed->Positional[0]))
            return 1;
        // A result of 0 is reported as the song having no capo, and the song is still written out.
        if (ChordOps::Decapo(song, context.Messages()) == 0)
            std::fprintf(stderr, "%s has no capo: its chords stay as they are.\n", qPrintable(parsed->Positional[0]));
        return WriteSongOutput(song, context.Prog(), parsed->OutPath);
    }
    // --key names the key the song goes to; its chords are spelled as that key is written.
    QString targetKey;
    const qsizetype keyAt = rest.indexOf(QStringLiteral("--key"));
    if (keyAt >= 0) {
        const std::optional<QString> typed = keyAt + 1 < rest.size() ? TypedKey(rest[keyAt + 1]) : std::nullopt;
        if (!typed) {
            std::fprintf(stderr, "--key needs a key such as G, Bb or F#m.\nUsage: %s\n", usage);
            return 2;
        }
        targetKey = *typed;
        // Both --key and its value are removed, e.g. "2 --key G song" becomes "2 song".
        rest.remove(keyAt, 2);
    }
    const auto parsed = ParseSongCommandArgs(rest, 2, usage);
    if (!parsed)
        return 2;
    bool ok = false;
    const int n = parsed->Positional[0].toInt(&ok);
    // The range is that of qint16, the type Transpose receives, so larger counts are refused here
    // rather than wrapped.
    if (!ok || n < -32768 || n > 32767) {
        std::fprintf(stderr, "N must be a whole number of semitones.\nUsage: %s\n", usage);
        return 2;
    }
    CliContext context;
    Song song;
    if (!LoadSongForCli(song, context.Prog(), parsed->Positional[1]))
        return 1;
    ChordOps::Transpose(song, qint16(n), context.Messages(), targetKey);
    return WriteSongOutput(song, context.Prog(), parsed->OutPath);
}
