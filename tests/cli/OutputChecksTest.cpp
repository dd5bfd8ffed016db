// Output that cannot be written fails the command; special files are written in place and
// never replaced; input that is no regular file is named for what it is.

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct Folder {
    QTemporaryDir Dir;
    Folder()
    {
        QDir(Dir.path()).mkpath("config");
        QDir(Dir.path()).mkpath("home");
        qputenv("XDG_CONFIG_HOME", Dir.filePath("config").toLocal8Bit());
        qputenv("MELVANO_HOME", Dir.filePath("home").toLocal8Bit());
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    QString ProgramSong() const
    {
        const QString path = Path("song.mlv");
        WriteBytes(path, "{t:Test}\r\n{left_margin: 800}\r\n[C]Hello [G]world\r\n");
        return path;
    }
    QString Song() const
    {
        const QString path = Path("song.cho");
        if (!QFileInfo::exists(path))
            WriteBytes(path, "{title: Test}\n[C]Hello [G]world\n");
        return path;
    }
};

mode_t FileType(const QString& path)
{
    struct stat st {};
    if (::stat(path.toLocal8Bit().constData(), &st) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

} // namespace

TEST(OutputChecks, StandardOutputThatCannotBeWrittenFails)
{
    Folder f;
    const QString song = f.Song();
    const QList<QStringList> commands{
        {"format", song}, {"transpose", "2", song}, {"letters", song},           {"convert", song},
        {"markup", song}, {"chord", "C"},           {"identify", "C", "E", "G"}, {"--version"},
    };
    for (const QStringList& args : commands) {
        const QString what = args.join(' ');
        // The same command succeeds into a pipe: only the output makes the difference.
        CliResult fine = RunCli(args);
        EXPECT_EQ(fine.ExitCode, 0) << what.toStdString() << fine.Err.constData();
        EXPECT_FALSE(fine.Out.isEmpty()) << what.toStdString();

        CliResult full = RunCliThroughShell(QStringLiteral("\"$@\" > /dev/full"), args);
        EXPECT_EQ(full.ExitCode, 1) << what.toStdString();
        EXPECT_TRUE(full.Err.contains("Cannot write standard output: No space left on device"))
            << what.toStdString() << ": " << full.Err.constData();
    }
}

TEST(OutputChecks, SpecialTargetsAreWrittenInPlace)
{
    Folder f;
    const QString song = f.Song();
    const CliResult expected = RunCli({"format", song});
    ASSERT_EQ(expected.ExitCode, 0);

    // A device: the failure is the device's, and the device stays a device.
    CliResult full = RunCli({"format", song, "-o", "/dev/full"});
    EXPECT_EQ(full.ExitCode, 1);
    EXPECT_TRUE(full.Err.contains("/dev/full")) << full.Err.constData();
    EXPECT_TRUE(full.Err.contains("No space left on device")) << full.Err.constData();
    EXPECT_EQ(FileType("/dev/full"), mode_t(S_IFCHR));

    // Standard output named as a file, here the test's pipe.
    CliResult named = RunCli({"format", song, "-o", "/dev/stdout"});
    EXPECT_EQ(named.ExitCode, 0) << named.Err.constData();
    EXPECT_EQ(named.Out, expected.Out);

    // A FIFO with a reader on the other end.
    const QString fifo = f.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        const int fd = ::open(fifo.toLocal8Bit().constData(), O_RDONLY);
        if (fd < 0)
            return;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            received.append(buffer, n);
        ::close(fd);
    });
    CliResult piped = RunCli({"format", song, "-o", fifo});
    reader.join();
    EXPECT_EQ(piped.ExitCode, 0) << piped.Err.constData();
    EXPECT_EQ(received, expected.Out);
    EXPECT_EQ(FileType(fifo), mode_t(S_IFIFO));
}

TEST(OutputChecks, InputThatIsNoRegularFileIsNamed)
{
    Folder f;
    const QString folder = f.Path("folder.cho");
    QDir().mkdir(folder);
    const QString fifo = f.Path("fifo.cho");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const struct {
        QString Path;
        QString Message;
    } inputs[] = {
        {folder, folder + " is a folder, not a file."},
        {fifo, fifo + " is not a regular file."},
        {"/dev/zero", "/dev/zero is not a regular file."},
    };
    for (const auto& in : inputs) {
        const QList<QStringList> commands{
            {"format", in.Path},
            {"transpose", "1", in.Path},
            {"letters", in.Path},
            {"markup", in.Path},
            {"pdf", "-o", f.Path("out.pdf"), in.Path},
            {"chord", "C", "--song", in.Path},
            {"play", "C", "--song", in.Path, "-o", f.Path("out.wav")},
        };
        for (const QStringList& args : commands) {
            const CliResult r = RunCli(args);
            EXPECT_EQ(r.ExitCode, 1) << args.join(' ').toStdString();
            EXPECT_TRUE(r.Err.contains(in.Message.toLocal8Bit()))
                << args.join(' ').toStdString() << ": " << r.Err.constData();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(f.Path("out.wav")));
    EXPECT_EQ(FileType(fifo), mode_t(S_IFIFO));
}

// Written under a file size limit: the write fails half-way, as on a full disk.
TEST(OutputChecks, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    Folder f;
    const QString song = f.Song();
    const QString script = QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$@\"");
    const struct {
        const char* Name;
        QStringList Args;
    } cases[] = {
        {"out.pdf", {"pdf", "-o", f.Path("out.pdf"), song}},
        // The path every -o of a song command and of play takes; a song in the program's
        // own form, whose page setup alone is past the one-block limit.
        {"out.cho", {"format", f.ProgramSong(), "-o", f.Path("out.cho")}},
    };
    for (const auto& c : cases) {
        const QByteArray old = QByteArray("old contents\n");
        WriteBytes(f.Path(c.Name), old);
        const CliResult r = RunCliThroughShell(script, c.Args);
        EXPECT_EQ(r.ExitCode, 1) << c.Name;
        EXPECT_TRUE(r.Err.contains("File too large")) << c.Name << ": " << r.Err.constData();
        EXPECT_FALSE(r.Err.contains("Unknown error")) << c.Name;
        EXPECT_EQ(ReadBytes(f.Path(c.Name)), old) << c.Name;
    }
    // No temporary file is left beside the targets.
    EXPECT_EQ(QDir(f.Dir.path()).entryList(QDir::Files).size(), 4);
}

TEST(OutputChecks, PdfIntoAFolderThatCannotBeWrittenSaysWhyOnce)
{
    Folder f;
    const QString song = f.Song();
    // A file where a folder should be stops root as well as anybody.
    const QString out = song + "/out.pdf";
    const CliResult r = RunCli({"pdf", "-o", out, song});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains(("Cannot write " + out + ": Not a directory\n").toLocal8Bit())) << r.Err.constData();
    EXPECT_EQ(r.Err.count("Cannot write"), 1) << r.Err.constData();
    EXPECT_FALSE(r.Err.contains("QPainter")) << r.Err.constData();
    EXPECT_EQ(ReadBytes(song), QByteArray("{title: Test}\n[C]Hello [G]world\n"));
}

// Writing the output over an input would replace the song or album with what was made of it.
TEST(OutputChecks, OutputThatIsAnInputIsRefused)
{
    Folder f;
    const QString song = f.Song();
    const QString sheet = f.Path("sheet.txt");
    WriteBytes(sheet, "C G\nHello world\n");
    const QString album = f.Path("set.abm");
    WriteBytes(album, "song.cho\n");
    const QString link = f.Path("link.cho");
    ASSERT_TRUE(QFile::link(song, link));
    const QString hardLink = f.Path("hard.cho");
    ASSERT_EQ(::link(song.toLocal8Bit().constData(), hardLink.toLocal8Bit().constData()), 0);
    const struct {
        QString Out;
        QStringList Args;
    } cases[] = {
        {song, {"format", song, "-o", song}},
        {song, {"transpose", "2", song, "-o", song}},
        {song, {"letters", song, "-o", song}},
        {sheet, {"convert", sheet, "-o", sheet}},
        {song, {"pdf", "-o", song, song}},
        {link, {"pdf", "-o", link, f.Path("./song.cho")}},
        {hardLink, {"pdf", "--contents", "-o", hardLink, song}},
        {album, {"book", album, "-o", album}},
        {song, {"book", album, "-o", song}},
        {song, {"play", "C", "--song", song, "-o", song}},
        {song, {"html", song, "-o", song}},
        {link, {"html", f.Path("./song.cho"), "-o", link}},
        {song, {"text", song, "-o", song}},
        {song, {"chordpro", song, "-o", song}},
    };
    const QByteArray songBytes = ReadBytes(song), sheetBytes = ReadBytes(sheet), albumBytes = ReadBytes(album);
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.Args);
        const std::string what = c.Args.join(' ').toStdString();
        EXPECT_EQ(r.ExitCode, 2) << what;
        EXPECT_TRUE(r.Err.contains((c.Out + " is also an input; choose another output file.\n").toLocal8Bit()))
            << what << ": " << r.Err.constData();
        EXPECT_EQ(ReadBytes(song), songBytes) << what;
        EXPECT_EQ(ReadBytes(sheet), sheetBytes) << what;
        EXPECT_EQ(ReadBytes(album), albumBytes) << what;
    }
    // Another file of the same name elsewhere is no input.
    QDir().mkdir(f.Path("out"));
    EXPECT_EQ(RunCli({"format", song, "-o", f.Path("out/song.cho")}).ExitCode, 0);
}

TEST(OutputChecks, AlbumListingAFifoPrintsTheRestAndNamesIt)
{
    Folder f;
    f.Song();
    const QString fifo = f.Path("fifo.cho");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString album = f.Path("set.abm");
    WriteBytes(album, "fifo.cho\nsong.cho\n");
    // A reader that opened the FIFO would wait for a writer that never comes.
    const CliResult r =
        RunCliThroughShell(QStringLiteral("exec timeout 20 \"$@\""), {"book", album, "-o", f.Path("book.pdf")});
    EXPECT_NE(r.ExitCode, 124) << "the book waited on the FIFO";
    EXPECT_TRUE(r.Err.contains("fifo.cho is not a regular file")) << r.Err.constData();
    EXPECT_TRUE(QFileInfo(f.Path("book.pdf")).size() > 0);
    EXPECT_EQ(FileType(fifo), mode_t(S_IFIFO));
}
