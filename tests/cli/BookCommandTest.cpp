// melvano-cli book and pdf --contents: the songbook as a user makes it, read back with
// pdfinfo, pdftotext and qpdf's JSON view of the outline.

#include "TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A temporary folder that also points the configuration and home environment variables at fresh
// subfolders. They are set for this process before any command is run, so each test starts without
// user settings.
struct BookFolder {
    QTemporaryDir Dir;
    BookFolder()
    {
        QDir(Dir.path()).mkpath("config");
        QDir(Dir.path()).mkpath("home");
        qputenv("XDG_CONFIG_HOME", Dir.filePath("config").toLocal8Bit());
        qputenv("MELVANO_HOME", Dir.filePath("home").toLocal8Bit());
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // Writes a minimal song with CRLF line ends and a title directive, and returns its path; the
    // title is what later shows in the outline.
    QString Song(const QString& name, const QByteArray& title)
    {
        WriteBytes(Path(name), "{t:" + title + "}\r\n[C]la la [G]la\r\n");
        return Path(name);
    }
};

// The book tests read the PDF back with these three external tools and are skipped when any one of
// them is missing.
bool HaveBookTools()
{
    return HaveTools({QStringLiteral("pdftotext"), QStringLiteral("pdfinfo"), QStringLiteral("qpdf")});
}

// Outline titles with the page (from 1) each leads to.
QStringList OutlineOf(const QString& pdf)
{
    // Asks qpdf for only the outlines key of its JSON view. Each top-level outline entry becomes
    // "title@page", for example "Blue Moon@3"; nested entries are not visited.
    const QJsonDocument doc = QJsonDocument::fromJson(
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), pdf})
            .toUtf8());
    QStringList items;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("outlines")).toArray())
        items << v[QStringLiteral("title")].toString() + QLatin1Char('@') +
                     QString::number(v[QStringLiteral("destpageposfrom1")].toInt());
    return items;
}

TEST(BookCommand, AlbumToSongbookWithContentsAndOutline)
{
    if (!HaveBookTools())
        GTEST_SKIP() << "pdftotext or qpdf missing";
    BookFolder f;
    f.Song("b.mlv", "Blue Moon");
    f.Song("a.mlv", "Amazing Grace");
    QDir(f.Dir.path()).mkdir("sub");
    // The album names songs relative to its own folder. The blank line adds no song, and the
    // missing song is reported without stopping the book.
    WriteBytes(f.Path("sub/set.abm"), "../b.mlv\r\n\r\n../gone.mlv\r\n../a.mlv\r\n");
    const QString out = f.Path("book.pdf");
    const CliResult r = RunCli({"book", f.Path("sub/set.abm"), "-o", out, "--title", "Set List", "--contents",
                                "alphabetical", "--page", "A4"});
    // Exit code 1 marks that the book was written with a song left out.
    EXPECT_EQ(r.ExitCode, 1) << r.Err.constData(); // one song left out
    EXPECT_TRUE(r.Err.contains("../gone.mlv file not found")) << r.Err.constData();
    // Page 1 is the title page and page 2 the contents. The outline keeps album order, Blue Moon
    // before Amazing Grace, even though the contents page is sorted alphabetically.
    EXPECT_EQ(OutlineOf(out), (QStringList{"Contents@2", "Blue Moon@3", "Amazing Grace@4"}));
    const QString info = RunTool("pdfinfo", {out});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\n"))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Set List\\n"))) << qPrintable(info);
    EXPECT_TRUE(RunTool("pdftotext", {"-f", "1", "-l", "1", out, "-"}).contains("Set List"));
    const QString contents = RunTool("pdftotext", {"-layout", "-f", "2", "-l", "2", out, "-"});
    const int amazing = contents.indexOf("Amazing Grace"), blue = contents.indexOf("Blue Moon");
    EXPECT_TRUE(amazing >= 0 && blue > amazing) << qPrintable(contents);
    // The last song's page carries its number as the text "Page 4".
    EXPECT_TRUE(RunTool("pdftotext", {"-f", "4", "-l", "4", out, "-"}).contains("Page 4"));
}

TEST(BookCommand, PdfContentsMakesTheSameBookFromSongs)
{
    if (!HaveBookTools())
        GTEST_SKIP() << "pdftotext or qpdf missing";
    BookFolder f;
    const QString a = f.Song("a.mlv", "Amazing Grace"), b = f.Song("b.mlv", "Blue Moon");
    const QString out = f.Path("songs.pdf");
    // Without --title there is no title page, so the contents start on page 1 and the songs follow
    // in command-line order.
    const CliResult r = RunCli({"pdf", "-o", out, "--contents", b, a});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.constData();
    EXPECT_EQ(OutlineOf(out), (QStringList{"Contents@1", "Blue Moon@2", "Amazing Grace@3"}));
    // Without --contents the pdf command is as before: no outline, no contents page.
    const CliResult plain = RunCli({"pdf", "-o", out, b, a});
    EXPECT_EQ(plain.ExitCode, 0);
    // OutlineOf yields an empty list when qpdf reports no outlines.
    EXPECT_TRUE(OutlineOf(out).isEmpty());
    EXPECT_FALSE(RunTool("pdftotext", {out, "-"}).contains("Contents"));
}

TEST(BookCommand, BadUseIsReported)
{
    BookFolder f;
    const QString song = f.Song("a.mlv", "A");
    WriteBytes(f.Path("empty.abm"), "\r\n\r\n");
    WriteBytes(f.Path("binary.abm"), QByteArray("\0\1\2\3", 4));
    WriteBytes(f.Path("gone.abm"), "nothing.mlv\r\n");
    // As these cases divide them, exit code 2 marks wrong command-line use and 1 a failure in
    // reading the album or writing the book.
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{"book", "-o", f.Path("x.pdf")}, 2, "No album file"},
        {{"book", f.Path("empty.abm")}, 2, "No output file"},
        {{"book", f.Path("empty.abm"), "-o", f.Path("x.pdf"), "--contents", "random"},
         2,
         "--contents is album or alphabetical"},
        {{"book", f.Path("empty.abm"), "-o", f.Path("x.pdf")}, 1, "lists no song."},
        {{"book", f.Path("binary.abm"), "-o", f.Path("x.pdf")}, 1, "is not an album file."},
        {{"book", f.Path("missing.abm"), "-o", f.Path("x.pdf")}, 1, "missing.abm file not found"},
        {{"book", f.Path("gone.abm"), "-o", f.Path("x.pdf")}, 1, "No song to print"},
        {{"book", f.Path("gone.abm"), "-o", f.Dir.path()}, 1, "cannot be written."},
        {{"pdf", "-o", f.Path("x.pdf"), "--title", "T", song}, 2, "--title belongs to a book"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.ExitCode, c.code) << qPrintable(c.args.join(' ')) << r.Err.constData();
        EXPECT_TRUE(r.Err.contains(c.message)) << qPrintable(c.args.join(' ')) << r.Err.constData();
    }
    // None of the failing runs leaves a PDF behind, and naming a missing album does not create
    // that file.
    EXPECT_FALSE(QFile::exists(f.Path("x.pdf")));
    EXPECT_FALSE(QFile::exists(f.Path("missing.abm")));
}

} // namespace
