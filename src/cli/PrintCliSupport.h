#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

class Program;
class Song;

// Shared by the printing commands of melvano-cli.
namespace PrintCli {

// Reads one song file into song. A missing file is reported (and not created); false when
// the song could not be read. forPrint: a very long song is read in outline, for a print that
// reads its lines again from its text (memory stays flat however long it is).
bool LoadSong(Program& p, const QString& path, Song& song, bool forPrint = false);
// Songs of this many characters or more print from their text.
constexpr qsizetype kPrintFromTextChars = 1 << 20;
// The chord types and the guitar dictionary of "Chords.dat".
void LoadDictionary(Program& p);
// "--page NAME" at args[i]: the size, or nothing after a message on standard error.
std::optional<QPageSize> PageOption(const QStringList& args, int& i);
// The print options the pdf and book commands share, at args[i]: --page NAME,
// --lyrics-only, --chords-only, --piano, --color, --notation C|Do.
enum class OptionRead { NotPrintOption, Read, Bad };
OptionRead PrintOption(const QStringList& args, int& i, Program& p, QPageSize& pageSize, QString& problem);
// "--instrument NAME", "--tuning NOTES" or "--capo-chords shapes|sounding|both" at args[i]
// into the program's settings; Bad with the problem when the value is none of them.
OptionRead InstrumentOption(const QStringList& args, int& i, Program& p, QString& problem);
// Prints a usage error and returns the exit status for it.
int UsageError(const char* usage, const QString& problem);
// Writes text (already with its line ends) to standard output as UTF-8.
void Out(const QString& text);

} // namespace PrintCli
