/*
 * Runs the song commands of melvano-cli through RunCli and checks each one's exit code, standard
 * output and error text. Each test first builds a CliFolder, so that the settings and program
 * folder of every command it runs point into a fresh temporary directory. Songs are written there
 * with WriteBytes, and results are read back with ReadBytes or taken from Out. Exit code 0 means
 * success, 1 means a song or folder that cannot be read or written, and 2 means a usage error; the
 * tables of bad arguments check all three outcomes.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Each command runs on an empty settings store and program folder.
struct CliFolder {
    // Removed with the CliFolder at the end of each test, so the settings and library that one
    // test writes never reach the next.
    QTemporaryDir Dir;
    CliFolder()
    {
        // Both folders are made before the variables name them, so a command finds them already
        // there.
        QDir(Dir.path()).mkpath("config");
        QDir(Dir.path()).mkpath("home");
        // On Unix, Qt's settings follow XDG_CONFIG_HOME, so the commands' settings land under
        // config and not in the user's own.
        qputenv("XDG_CONFIG_HOME", Dir.filePath("config").toLocal8Bit());
        qputenv("MELVANO_HOME", Dir.filePath("home").toLocal8Bit());
    }
    // An empty name gives the folder itself; UnreadableInputAndBadArguments uses that as a path
    // that format cannot read.
    QString Path(const QString& name) const { return Dir.filePath(name); }
};

} // namespace

TEST(SongCommands, FormatAndTranspose)
{
    CliFolder f;
    const QString song = f.Path("song.cho");
    // The last line has no newline, and the define is one that format reports on the error stream.
    WriteBytes(song, "{title: Hi}\n{define: D x x 0 2 3 2}\n[Bb]Hello [G7/B]world ['Intro]\n{key: C}");

    CliResult formatted = RunCli({"format", song});
    EXPECT_EQ(formatted.ExitCode, 0);
    // A ChordPro file comes back as it was read.
    EXPECT_EQ(formatted.Out, "{title: Hi}\n{define: D x x 0 2 3 2}\n[Bb]Hello [G7/B]world ['Intro]\n{key: C}");
    EXPECT_TRUE(formatted.Err.contains("Invalid Define: D x x 0 2 3 2"));

    const QString out = f.Path("out.mlv");
    CliResult transposed = RunCli({"transpose", "2", song, "-o", out});
    EXPECT_EQ(transposed.ExitCode, 0);
    EXPECT_TRUE(transposed.Out.isEmpty());
    // Transposing by 2 gives Bb to C, G7/B to A7/C#, and the key C to D. The quoted ['Intro] and
    // the invalid define are written unchanged, and with -o nothing goes to standard output.
    EXPECT_EQ(ReadBytes(out), "{title: Hi}\n{define: D x x 0 2 3 2}\n[C]Hello [A7/C#]world ['Intro]\n{key: D}");

    // Formatting a formatted song changes nothing.
    CliResult again = RunCli({"format", out});
    EXPECT_EQ(again.Out, ReadBytes(out));
}

TEST(SongCommands, TransposeSpellsAsTheKey)
{
    CliFolder f;
    const QString keyed = f.Path("keyed.cho");
    WriteBytes(keyed, "{title: Flat}\n{key: Db}\n[Db]Up [Gb]and [Ab7/C]down [Bbm]\n");
    const QString up = f.Path("up.cho");
    ASSERT_EQ(RunCli({"transpose", "1", keyed, "-o", up}).ExitCode, 0);
    // Up one from Db: Gb becomes G, Ab7/C becomes A7/C#, and Bbm becomes Bm, all in sharps since D
    // is now the key.
    EXPECT_TRUE(ReadBytes(up).endsWith("{key: D}\n[D]Up [G]and [A7/C#]down [Bm]\n"));
    // Without -o the song goes to standard output; the key line Db brings the flats back, so the
    // round trip gives the first bytes.
    const CliResult back = RunCli({"transpose", "-1", up});
    EXPECT_EQ(back.ExitCode, 0);
    EXPECT_EQ(back.Out, "{title: Flat}\n{key: Db}\n[Db]Up [Gb]and [Ab7/C]down [Bbm]\n");

    // Without a key line, --key names the key the song goes to.
    const QString plain = f.Path("plain.cho");
    WriteBytes(plain, "[C]One [F]two [G#dim]three\n");
    const CliResult named = RunCli({"transpose", "1", plain, "--key", "Db"});
    EXPECT_EQ(named.ExitCode, 0) << named.Err.constData();
    // Each chord goes up one and is spelled for Db: C becomes Db, F becomes Gb, and G#dim becomes
    // Adim.
    EXPECT_EQ(named.Out, "[Db]One [Gb]two [Adim]three\n");

    // A --key with no value, a letter that is not a note name, and a plain word are each refused
    // before any song is written.
    for (const QStringList& bad :
         {QStringList{"transpose", "1", plain, "--key"}, QStringList{"transpose", "1", plain, "--key", "H"},
          QStringList{"transpose", "1", plain, "--key", "lively"}}) {
        const CliResult r = RunCli(bad);
        EXPECT_EQ(r.ExitCode, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.contains("--key"));
    }
}

TEST(SongCommands, Letters)
{
    CliFolder f;
    const QString song = f.Path("sol.cho");
    WriteBytes(song, "{title: Do Re Mi}\n[Do]Noche de [Sol7/Si]paz\n| Lam  Fa |\n[Xyz]");
    CliResult r = RunCli({"letters", song});
    EXPECT_EQ(r.ExitCode, 0);
    // Do becomes C, Sol7/Si becomes G7/B, Lam becomes Am, and Fa becomes F. Raw bar lines become
    // the quoted text chord ['|], and lines end in CR LF. Xyz is kept as written and reported.
    EXPECT_EQ(r.Out, "{title: Do Re Mi}\r\n[C]Noche de [G7/B]paz\r\n['|] [Am]  [F] ['|]\r\n[Xyz]\r\n");
    EXPECT_TRUE(r.Err.contains("Invalid Chord: Xyz"));
}

TEST(SongCommands, ConvertASheet)
{
    CliFolder f;
    const QString sheet = f.Path("sheet.txt");
    WriteBytes(sheet, "Hello Song - The Band\r\n\r\n[Chorus]\r\nC      G\r\nHello there\r\n");
    CliResult r = RunCli({"convert", sheet});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.constData();
    // Written as a save writes it, so that it opens as a song.
    EXPECT_TRUE(r.Out.startsWith("{t:Hello Song}\r\n")) << r.Out.constData();
    // The chord row puts C at column 0 and G at column 7. In "Hello there", column 7 is the h of
    // "here", so [G] lands after "Hello t". The [Chorus] label becomes a chorus block.
    EXPECT_TRUE(
        r.Out.endsWith("{artist: The Band}\r\n\r\n{start_of_chorus}\r\n[C]Hello t[G]here\r\n{end_of_chorus}\r\n"))
        << r.Out.constData();

    const QString song = f.Path("song.cho");
    CliResult written = RunCli({"convert", sheet, "-o", song});
    EXPECT_EQ(written.ExitCode, 0);
    EXPECT_EQ(ReadBytes(song), r.Out);
    // The written song reads back and formats to the same bytes, so it opens as a song.
    EXPECT_EQ(RunCli({"format", song}).Out, r.Out);
}

TEST(SongCommands, LettersOnBarLines)
{
    CliFolder f;
    // A raw bar line, the same line as the reader brackets it, and words between bars.
    const QString song = f.Path("bars.cho");
    WriteBytes(song, "|Do  Sol7| Lam |\n['|][Do]  ['Sol7]['|] ['Lam] ['|]\n| Solo | Mi | Repeat x2 |\n"
                     "r[G]eich an Edelsteinen :||\n");
    CliResult r = RunCli({"letters", song});
    EXPECT_EQ(r.ExitCode, 0);
    // The raw first line and the bracketed second line come out the same. Words between bars that
    // are no chord, such as Solo, Repeat and x2, become quoted text, while Mi becomes E. A ":||"
    // joined to a word is not read as a bar line.
    EXPECT_EQ(r.Out, "['|][C]  [G7]['|] [Am] ['|]\r\n['|][C]  [G7]['|] [Am] ['|]\r\n"
                     "['|] ['Solo] ['|] [E] ['|] ['Repeat] ['x2] ['|]\r\nr[G]eich an Edelsteinen :||\r\n");
    // Quoted words are text, not chords, so none is reported as invalid.
    EXPECT_FALSE(r.Err.contains("Invalid Chord"));
}

TEST(SongCommands, UnreadableInputAndBadArguments)
{
    CliFolder f;
    const struct {
        QStringList Args;
        int Exit;
    } cases[] = {
        {{"format", f.Path("missing.cho")}, 1},
        {{"format", f.Path("")}, 1},
        {{"letters", f.Path("missing.cho")}, 1},
        {{"transpose", "1", f.Path("missing.cho")}, 1},
        {{"convert", f.Path("missing.txt")}, 1},
        {{"convert"}, 2},
        {{"format"}, 2},
        {{"transpose", "x", f.Path("a")}, 2},
        {{"transpose", "1"}, 2},
    };
    for (const auto& c : cases) {
        CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.ExitCode, c.Exit) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_FALSE(r.Err.isEmpty());
    }
    // A failed read creates no file.
    EXPECT_FALSE(QFile::exists(f.Path("missing.cho")));
}

// The command line writes what the song reader and writer make of each real song.
TEST(SongCommands, FormatIsIdempotentOnRealSongs)
{
    const QString dir = CorpusDir("cho");
    // CorpusDir gives an empty string when no corpus is present.
    if (dir.isEmpty())
        GTEST_SKIP() << "no corpus on this machine";
    CliFolder f;
    const QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    // A spread of songs; the in-process corpus test reads every one.
    const qsizetype step = std::max<qsizetype>(1, names.size() / 12);
    for (qsizetype k = 0; k < names.size(); k += step) {
        SCOPED_TRACE(names[k].toStdString());
        CliResult first = RunCli({"format", QDir(dir).filePath(names[k])});
        ASSERT_EQ(first.ExitCode, 0);
        const QString out = f.Path("once.mlv");
        // The first output is written to one file that each song overwrites; formatting it again
        // must change nothing.
        WriteBytes(out, first.Out);
        CliResult second = RunCli({"format", out});
        EXPECT_EQ(second.Out, first.Out);
    }
}

// Songs for readers without this program: a web page, plain text, standard ChordPro.
TEST(SongCommands, ExportsForOtherReaders)
{
    CliFolder f;
    const QString song = f.Path("song.mlv");
    // The ampersand and angle brackets in the title test HTML escaping. The chord line has seven
    // values after the name, and the margin line appears in none of the outputs checked.
    WriteBytes(song,
               "{title: Hi & <Bye>}\r\n{chord: Dsus x x 0 2 3 3 1}\r\n{left_margin: 800}\r\n[G]Hello [Dsus]world\r\n");
    const QString other = f.Path("other.cho");
    WriteBytes(other, "{title: Other}\n[C]la\n");

    const CliResult text = RunCli({"text", song});
    EXPECT_EQ(text.ExitCode, 0) << text.Err.constData();
    // The chord row stands over the lyric: "Hello " is six characters, so Dsus starts at column 6.
    // Lines end in LF although the song uses CR LF.
    EXPECT_EQ(text.Out, "Hi & <Bye>\n\nG     Dsus\nHello world\n");

    const QString cho = f.Path("out.cho");
    const CliResult chordPro = RunCli({"chordpro", song, "-o", cho});
    EXPECT_EQ(chordPro.ExitCode, 0) << chordPro.Err.constData();
    EXPECT_TRUE(chordPro.Out.isEmpty());
    // The seven values come back as a define with base-fret 1 and the first six frets only.
    EXPECT_EQ(ReadBytes(cho),
              "{title: Hi & <Bye>}\n{define: Dsus base-fret 1 frets x x 0 2 3 3}\n[G]Hello [Dsus]world\n");

    const QString page = f.Path("songs.html");
    const CliResult html = RunCli({"html", song, other, "-o", page, "--title", "Set"});
    EXPECT_EQ(html.ExitCode, 0) << html.Err.constData();
    const QByteArray written = ReadBytes(page);
    EXPECT_TRUE(written.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(written.contains("<title>Set</title>"));
    // Songs are numbered song-1, song-2 in the order given, and their titles are escaped in the
    // index links.
    EXPECT_TRUE(written.contains("<a href=\"#song-1\">Hi &amp; &lt;Bye&gt;</a>"));
    EXPECT_TRUE(written.contains("<a href=\"#song-2\">Other</a>"));
    EXPECT_TRUE(written.contains("aria-label=\"Dsus\""));

    // A song that cannot be read is named; the others are still written.
    const CliResult partly = RunCli({"html", song, f.Path("missing.cho"), "-o", page});
    // A song that cannot be read gives exit 1, but the page is still written with the other songs.
    EXPECT_EQ(partly.ExitCode, 1);
    EXPECT_TRUE(partly.Err.contains("missing.cho"));
    EXPECT_TRUE(ReadBytes(page).contains("Hi &amp; &lt;Bye&gt;"));

    const struct {
        QStringList Args;
        int Exit;
    } bad[] = {
        {{"text", f.Path("missing.cho")}, 1},
        {{"chordpro", f.Path("missing.cho")}, 1},
        {{"html", f.Path("missing.cho"), "-o", f.Path("x.html")}, 1},
        {{"text"}, 2},
        {{"chordpro", song, other}, 2},
        {{"html", "-o", f.Path("x.html")}, 2},
        {{"html", song, "--bogus"}, 2},
        {{"html", song, "-o"}, 2},
    };
    for (const auto& c : bad) {
        const CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.ExitCode, c.Exit) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << c.Args.join(' ').toStdString();
        EXPECT_FALSE(r.Err.isEmpty()) << c.Args.join(' ').toStdString();
    }
    // No failed html run creates the page.
    EXPECT_FALSE(QFile::exists(f.Path("x.html")));
}

// The song library from scripts: the same searches as the window, tab-separated or JSON.
TEST(SongCommands, LibraryAddSearchListAndReindex)
{
    CliFolder f;
    QDir().mkpath(f.Path("songs/sub"));
    WriteBytes(f.Path("songs/angel.cho"), "{title: Ángel}\n{artist: Ann Lee}\n{key: G}\n[G]Dulce [F#m7]compañía\n");
    WriteBytes(f.Path("songs/sub/river.mlv"), "{t:River}\r\n{key: Em}\r\n{tag: blues}\r\n[Em]Down by the river\r\n");

    const CliResult add = RunCli({"library", "add", f.Path("songs")});
    EXPECT_EQ(add.ExitCode, 0) << add.Err.constData();
    // The songs/sub folder is read as well, so both files are added.
    EXPECT_TRUE(add.Err.contains("2 songs in the library: 2 added, 0 changed, 0 removed, 0 unreadable."))
        << add.Err.constData();

    // The search output gives the resolved path, so the test compares against the canonical one.
    const QString angel = QFileInfo(f.Path("songs/angel.cho")).canonicalFilePath();
    const CliResult found = RunCli({"library", "search", "ange"});
    EXPECT_EQ(found.ExitCode, 0);
    // "ange" finds "Ángel", whatever the accent or case. The columns are title, artist, key, the
    // first lyric with its chords taken out, and the path.
    EXPECT_EQ(QString::fromUtf8(found.Out), QStringLiteral("Ángel\tAnn Lee\tG\tDulce compañía\t") + angel + "\n");
    EXPECT_EQ(RunCli({"library", "search", "chord:F#m7"}).Out, found.Out);
    EXPECT_TRUE(RunCli({"library", "search", "tag:blues"}).Out.startsWith("River\t"));

    // The lower-case em matches the key Em.
    const CliResult json = RunCli({"library", "search", "key:em", "--json"});
    const QJsonArray songs = QJsonDocument::fromJson(json.Out).array();
    ASSERT_EQ(songs.size(), 1);
    EXPECT_EQ(songs[0].toObject()[QStringLiteral("title")].toString(), QStringLiteral("River"));
    EXPECT_EQ(songs[0].toObject()[QStringLiteral("tags")].toArray().first().toString(), QStringLiteral("blues"));

    // Another program removes one and adds one: the next command sees it.
    QFile::remove(f.Path("songs/sub/river.mlv"));
    WriteBytes(f.Path("songs/new.pro"), "{title: Fresh}\n");
    const CliResult list = RunCli({"library", "list"});
    // One line each for Ángel and Fresh: list sees the removal and the new .pro file without a
    // reindex.
    EXPECT_EQ(list.Out.count('\n'), 2);
    EXPECT_TRUE(list.Out.contains("Fresh\t"));
    EXPECT_FALSE(list.Out.contains("River\t"));
    const CliResult again = RunCli({"library", "reindex"});
    EXPECT_TRUE(again.Err.contains("2 songs in the library: 0 added, 2 changed")) << again.Err.constData();

    const struct {
        QStringList Args;
        int Exit;
    } bad[] = {
        {{"library"}, 2},        {{"library", "frobnicate"}, 2},     {{"library", "search"}, 2},
        {{"library", "add"}, 2}, {{"library", "list", "--json"}, 2}, {{"library", "add", f.Path("missing")}, 1},
    };
    for (const auto& c : bad) {
        const CliResult r = RunCli(c.Args);
        EXPECT_EQ(r.ExitCode, c.Exit) << c.Args.join(' ').toStdString();
        EXPECT_FALSE(r.Err.isEmpty()) << c.Args.join(' ').toStdString();
    }
}
