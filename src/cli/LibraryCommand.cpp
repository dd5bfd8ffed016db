// melvano-cli library: the song library from scripts, with the same searches as its window.

#include "cli/CliContext.h"
#include "cli/PrintCliSupport.h"
#include "library/SongLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

// Printed after every usage error of this command, whatever the subcommand.
const char* const kUsage = "melvano-cli library add DIR | list | reindex | search QUERY [--json]";

// Builds one tab-separated line per song with a fixed column order, and adds the problem column
// only when there is one. Tabs and newlines inside a field become spaces, so each song stays on
// exactly one line.
QString Line(const LibrarySong& s)
{
    QStringList fields = {s.Title, s.Artist, s.Key, s.FirstLine, s.Path};
    if (!s.Problem.isEmpty())
        fields << s.Problem;
    for (QString& f : fields)
        f.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// The JSON form carries more than the text line (subtitle, capo, tempo, tags). The "problem" key
// appears only for songs that have one.
QJsonObject Json(const LibrarySong& s)
{
    QJsonObject o{{QStringLiteral("title"), s.Title},
                  {QStringLiteral("subtitle"), s.Subtitle},
                  {QStringLiteral("artist"), s.Artist},
                  {QStringLiteral("key"), s.Key},
                  {QStringLiteral("capo"), s.Capo},
                  {QStringLiteral("tempo"), s.Tempo},
                  {QStringLiteral("firstLine"), s.FirstLine},
                  {QStringLiteral("path"), s.Path},
                  {QStringLiteral("tags"), QJsonArray::fromStringList(s.Tags)}};
    if (!s.Problem.isEmpty())
        o.insert(QStringLiteral("problem"), s.Problem);
    return o;
}

// The summary goes to standard error, so add and reindex leave standard output empty.
void Report(const SongLibrary::Update& u, int songs)
{
    std::fprintf(stderr, "%d songs in the library: %d added, %d changed, %d removed, %d unreadable.\n", songs, u.Added,
                 u.Changed, u.Removed, u.Unreadable);
}

} // namespace

int RunLibrary(const QStringList& args)
{
    if (args.isEmpty())
        return PrintCli::UsageError(kUsage, QStringLiteral("No library command"));
    CliContext ctx;
    Program& p = ctx.Prog();
    const QString command = args[0];
    const QStringList rest = args.mid(1);
    bool json = false;
    QStringList words;
    // --json is accepted only with search. With any other command it falls to the unknown-option
    // branch, so "list --json" is a usage error. Every other word not starting with -- is
    // collected for the command.
    for (const QString& a : rest) {
        if (a == QLatin1String("--json") && command == QLatin1String("search"))
            json = true;
        else if (a.startsWith(QLatin1String("--")))
            return PrintCli::UsageError(kUsage, QStringLiteral("Unknown option: ") + a);
        else
            words << a;
    }
    // The folders come from the program's settings. add stores the canonical path only when it is
    // not already listed, so the same folder given by a relative path or through a symlink is
    // stored once.
    QStringList folders = LibraryFolders(p.Settings());
    if (command == QLatin1String("add")) {
        if (words.size() != 1)
            return PrintCli::UsageError(kUsage, QStringLiteral("add takes one folder"));
        const QFileInfo dir(words[0]);
        if (!dir.isDir()) {
            std::fprintf(stderr, "%s is not a folder.\n", qPrintable(words[0]));
            return 1;
        }
        const QString path = dir.canonicalFilePath();
        if (!folders.contains(path)) {
            folders << path;
            SetLibraryFolders(p.Settings(), folders);
        }
    } else if (command == QLatin1String("search")) {
        if (words.isEmpty())
            return PrintCli::UsageError(kUsage, QStringLiteral("search needs a query"));
    } else if (command != QLatin1String("list") && command != QLatin1String("reindex")) {
        return PrintCli::UsageError(kUsage, QStringLiteral("Unknown library command: ") + command);
    } else if (!words.isEmpty()) {
        return PrintCli::UsageError(kUsage, command + QStringLiteral(" takes no arguments"));
    }

    // Loaded before the library is built, since the library is given the program's chord types.
    PrintCli::LoadDictionary(p);
    SongLibrary library(SongLibrary::PathIn(p.ProgramFolder), p.ChordTypes);
    // A message from SetAside is shown but does not stop the command; only a library that failed
    // to open ends it with status 1.
    if (!library.SetAside().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(library.SetAside()));
    if (!library.IsOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(library.Error()));
        return 1;
    }
    // The index follows the folders before anything is listed or found.
    const SongLibrary::Update update = library.Refresh(folders, command == QLatin1String("reindex"));
    // Only reindex passes true to Refresh; add, list and search refresh without it. After add or
    // reindex, nothing is listed.
    if (command == QLatin1String("add") || command == QLatin1String("reindex")) {
        Report(update, library.Count());
        return 0;
    }
    // list is a search with an empty query. The search words are joined by single spaces, e.g.
    // "search amazing grace" searches for "amazing grace".
    const QList<LibrarySong> songs = command == QLatin1String("list")
                                         ? library.Search(QString(), 1000000)
                                         : library.Search(words.join(QLatin1Char(' ')), 1000000);
    if (json) {
        QJsonArray all;
        for (const LibrarySong& s : songs)
            all.append(Json(s));
        // An empty result still prints an array, and the exit status stays 0.
        PrintCli::Out(QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented)));
        return 0;
    }
    // With no match the text form prints nothing and still exits 0.
    QString out;
    for (const LibrarySong& s : songs)
        out += Line(s);
    PrintCli::Out(out);
    return 0;
}
