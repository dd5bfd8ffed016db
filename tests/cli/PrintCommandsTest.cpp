// melvano-cli pdf, markup, chord and identify, run as a user runs them.

#include "TestSupport.h"

#include <QRegularExpression>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliFixture : ::testing::Test {
    QTemporaryDir dir;
    QString Song(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        WriteBytes(path, text);
        return path;
    }
};

TEST_F(CliFixture, PdfPrintsSongsIntoOneFile)
{
    const QString a = Song("a.cho", "{title: Alpha}\n[C]First [G]song\n");
    const QString b = Song("b.cho", "{title: Beta}\n[Am]Second [F]song\n");
    const QString out = dir.filePath("out.pdf");
    CliResult r = RunCli({"pdf", "-o", out, "--page", "Letter", a, b});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFileInfo(out).size() > 1000);
    EXPECT_TRUE(ReadBytes(out).startsWith("%PDF"));

    // A missing song is reported; the others still print and the status says so.
    r = RunCli({"pdf", "-o", out, a, dir.filePath("missing.cho")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("missing.cho file not found"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.cho"))) << "nothing is created";
    EXPECT_TRUE(QFileInfo::exists(out));
}

// A song past a megabyte prints from its text, its lines read again as the pages need them:
// every line is on the page, the chords above them, and a second song in the file prints too.
TEST_F(CliFixture, AVeryLongSongPrintsWhole)
{
    QString text = QStringLiteral("{title: Long}\n{capo: 2}\n");
    int lines = 0;
    while (text.size() < 1100000)
        text += QStringLiteral("[G]Line %1 of the [C]song\n").arg(++lines);
    text += QStringLiteral("{new_song}\n{title: After}\n[Am]The very last line\n");
    const QString song = Song("long.cho", text.toUtf8());
    const QString out = dir.filePath("long.pdf");
    const CliResult r = RunCli({"pdf", "-o", out, song});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    if (!HaveTools({QStringLiteral("pdftotext")}))
        GTEST_SKIP() << "pdftotext is not installed";
    const QString printed = RunTool("pdftotext", {"-raw", out, "-"});
    for (const QString& want :
         {QStringLiteral("Line 1 of the song"), QStringLiteral("Line %1 of the song").arg(lines / 2),
          QStringLiteral("Line %1 of the song").arg(lines), QStringLiteral("After"),
          QStringLiteral("The very last line"), QStringLiteral("Capo 2")})
        EXPECT_TRUE(printed.contains(want)) << want.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral(" of the song")), lines);
}

TEST_F(CliFixture, PdfUsageErrors)
{
    const QString a = Song("a.cho", "{title: Alpha}\n");
    for (const QStringList& args : {QStringList{"pdf", a}, QStringList{"pdf", "-o", dir.filePath("x.pdf")},
                                    QStringList{"pdf", "-o", dir.filePath("x.pdf"), "--page", "Napkin", a},
                                    QStringList{"pdf", "-o", dir.filePath("x.pdf"), "--notation", "Re", a},
                                    QStringList{"pdf", "-o", dir.filePath("x.pdf"), "--bold", a}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.ExitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.contains("Usage:") || r.Err.contains("Unknown paper size"));
    }
    const CliResult r = RunCli({"pdf", "-o", dir.filePath("no/such/dir/x.pdf"), a});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("Cannot write"));
}

TEST_F(CliFixture, MarkupOneLinePerMarkupLine)
{
    const QString a = Song("a.cho", "{title: Alpha}\n{soc}\n[C]la\n{eoc}\n");
    const CliResult r = RunCli({"markup", a, "--page", "A4"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QStringList lines = QString::fromUtf8(r.Out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith("<C>Alpha<CR><LF>"));
    EXPECT_TRUE(lines[2].endsWith("<SOC><CR><LF>"));
    EXPECT_TRUE(lines[3].contains("<CR></LF>C <LF:0.75>"));
    EXPECT_TRUE(lines[5].endsWith("<EOBLK>"));
}

TEST_F(CliFixture, ChordSaysWhatTheDiagramShows)
{
    const QString song = Song("s.cho", "{title: S}\n{define: Gx base-fret 3 frets x 1 3 3 3 1}\n");
    const CliResult r = RunCli({"chord", "C", "Gx", "Cnosuchtype", "--song", song});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QStringList lines = QString::fromUtf8(r.Out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QStringList c = lines[0].split('\t');
    ASSERT_EQ(c.size(), 5);
    EXPECT_EQ(c[0], "C");
    EXPECT_TRUE(c[1] == "dictionary" || c[1] == "computed");
    EXPECT_EQ(lines[1], "Gx\tsong\t2\t-1 1 3 3 3 1\t12 19 24 28 31") << "the song's own fingering";
    EXPECT_EQ(lines[2], "Cnosuchtype\tnotfound\t0\t-1 -1 -1 -1 -1 -1\t");

    const CliResult piano = RunCli({"chord", "C", "--piano"});
    EXPECT_EQ(QString::fromUtf8(piano.Out), "C\tpiano\t0\t\t12 16 19\n");
}

TEST_F(CliFixture, PdfSaysWhatItReducedToFitThePaper)
{
    const QString song = Song("big.cho", "{title: Big}\n{font:Lyric,Arial,1200,0,false,false}\n"
                                         "{left_margin:20000}\n{right_margin:20000}\n[C]Hello\n");
    const CliResult r = RunCli({"pdf", "-o", dir.filePath("big.pdf"), song});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("Big: left and right margins 20000 and 20000 reduced to")) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("Big: Lyric font size 1200 reduced to")) << r.Err.toStdString();
}

TEST_F(CliFixture, ChordsKeepClearOfTheTextUnderThem)
{
    // The step from the chord row down to the lyric, as the markup writes it: 0.75 of a chord
    // line for Latin text in the usual sizes, more for a large chord style or marks above the
    // line (Devanagari).
    struct Case {
        const char* Text;
        bool Larger;
    } cases[] = {
        {"{title: T}\n[C]Hello [G]there\n", false},
        {"{title: T}\n{font:Chord,Arial,24,0,false,false}\n[C]Hello [G]there\n", true},
        {"{title: T}\n[C]\xe0\xa4\x9c\xe0\xa5\x80\xe0\xa4\xb5\xe0\xa4\xa8\xe0\xa4\x95\xe0\xa5\x8b "
         "[G]\xe0\xa4\x9c\xe0\xa4\xb2\n",
         true},
    };
    for (const Case& c : cases) {
        const QString song = Song("ink.cho", c.Text);
        const CliResult r = RunCli({"markup", song});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        const QString line = QString::fromUtf8(r.Out).split('\n').value(2);
        const qsizetype at = line.indexOf(QLatin1String("<LF:"));
        ASSERT_GE(at, 0) << line.toStdString();
        const double step = line.mid(at + 4, line.indexOf('>', at) - at - 4).toDouble();
        if (c.Larger)
            EXPECT_GT(step, 0.75) << c.Text;
        else
            EXPECT_EQ(step, 0.75) << c.Text;
    }
}

// Marks with nothing to sit on have no box of their own; the line is as tall as any other.
TEST_F(CliFixture, ALineOfCombiningMarksOnlyIsOneLineHigh)
{
    const char* lines[] = {"\xcc\x81", "\xcc\x81\xcc\x88 \xcc\x81", "[C]\xcc\x81"};
    for (const char* mark : lines) {
        const QString song = Song("marks.cho", QByteArray("{title: T}\n") + mark + "\nHello\n");
        const CliResult r = RunCli({"markup", song});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        const QString line = QString::fromUtf8(r.Out).split('\n').value(2);
        for (qsizetype at = line.indexOf(QLatin1String("<LF:")); at >= 0;
             at = line.indexOf(QLatin1String("<LF:"), at + 1)) {
            const double feed = line.mid(at + 4, line.indexOf('>', at) - at - 4).toDouble();
            EXPECT_LE(feed, 1.5) << mark << ": " << line.toStdString();
        }
        const QString pdf = dir.filePath("marks.pdf");
        ASSERT_EQ(RunCli({"pdf", "-o", pdf, song}).ExitCode, 0);
        if (HaveTools({QStringLiteral("pdfinfo")})) {
            EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages: +1\\n"))) << mark;
        }
    }
}

TEST_F(CliFixture, ChordOpenStringsAndNamesThatAreNoChord)
{
    // A song's own fingering high up the neck with open strings: they sound open.
    const QString song = Song("o.cho", "{title: O}\n{define: A base-fret 5 frets 1 x x 2 0 0}\n");
    CliResult r = RunCli({"chord", "A", "--song", song});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.Out), "A\tsong\t4\t1 -1 -1 2 0 0\t9 25 23 28\n");
    // Not a chord at all: said so, and the exit status fails, so that a script can tell it
    // from a chord without a fingering; the chords beside it are still shown.
    r = RunCli({"chord", "Xyz", "G"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("Invalid Chord: Xyz")) << r.Err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.Out).startsWith("G\t")) << r.Out.toStdString();
    EXPECT_FALSE(QString::fromUtf8(r.Out).contains("Xyz"));
}

// Other instruments: the ukulele's own dictionary, a song's fingering for it, shapes computed
// from a tuning of one's own; a name or a tuning that is none is a usage error.
TEST_F(CliFixture, ChordForAnyInstrumentAndTuning)
{
    CliResult r = RunCli({"chord", "C", "Am", "--instrument", "ukulele"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.Out), "C\tdictionary\t0\t0 0 0 3\t31 24 28 36\n"
                                        "Am\tdictionary\t0\t2 0 0 0\t33 24 28 33\n");
    const QString song = Song("u.cho", "{title: U}\n{define-ukulele: G7 base-fret 1 frets 0 2 1 2}\n[G7]la\n");
    r = RunCli({"chord", "G7", "--instrument", "uke", "--song", song});
    EXPECT_EQ(QString::fromUtf8(r.Out), "G7\tsong\t0\t0 2 1 2\t31 26 29 35\n") << r.Err.toStdString();
    // The guitar's line for G7 is the guitar's: the ukulele's is kept as written.
    r = RunCli({"format", song});
    EXPECT_TRUE(QString::fromUtf8(r.Out).contains("{define-ukulele: G7 base-fret 1 frets 0 2 1 2}"));
    // A song that names its instrument gets its shapes, unless the command names another.
    const QString named = Song("n.cho", "{title: N}\n{instrument: ukulele}\n[C]la\n");
    r = RunCli({"chord", "C", "--song", named});
    EXPECT_EQ(QString::fromUtf8(r.Out), "C\tdictionary\t0\t0 0 0 3\t31 24 28 36\n") << r.Err.toStdString();
    r = RunCli({"chord", "C", "--song", named, "--instrument", "guitar"});
    EXPECT_EQ(QString::fromUtf8(r.Out), "C\tdictionary\t0\t-1 3 2 0 1 0\t12 16 19 24 28\n") << r.Err.toStdString();
    r = RunCli({"chord", "G", "C5", "--instrument", "mandolin"});
    EXPECT_EQ(QString::fromUtf8(r.Out).section('\n', 0, 0), "G\tdictionary\t0\t0 0 2 3\t19 26 35 43");
    EXPECT_TRUE(QString::fromUtf8(r.Out).section('\n', 1, 1).startsWith("C5\tcomputed\t")) << r.Out.toStdString();
    r = RunCli({"chord", "C", "--tuning", "D2 A2 D3 G3 B3 E4"});
    EXPECT_EQ(QString::fromUtf8(r.Out), "C\tcomputed\t0\t-1 3 2 0 1 0\t12 16 19 24 28\n");
    for (const QStringList& bad :
         {QStringList{"chord", "C", "--instrument", "kazoo"}, QStringList{"chord", "C", "--tuning", "E2 H2 D3"},
          QStringList{"pdf", "-o", "x.pdf", "--capo-chords", "loud", song}}) {
        r = RunCli(bad);
        EXPECT_EQ(r.ExitCode, 2) << bad.join(' ').toStdString();
    }
}

// A capo song shows its shapes, the chords that sound, or both; --decapo rewrites it to sound
// the same with no capo.
TEST_F(CliFixture, CapoChordsAndDecapo)
{
    const QString song = Song("c.cho", "{title: C}\n{capo: 2}\n[D]la [A7]li [Bm]lo\n");
    const struct {
        const char* Mode;
        const char* Row;
    } cases[] = {{"shapes", "D A7 Bm"}, {"sounding", "E B7 C#m"}, {"both", "D (E) A7 (B7) Bm (C#m)"}};
    for (const auto& c : cases) {
        const CliResult r = RunCli({"markup", song, "--capo-chords", c.Mode});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        QString row;
        for (const QString& line : QString::fromUtf8(r.Out).split('\n'))
            if (line.contains("</LF>"))
                row = line.section("</LF>", 1).section("<LF", 0, 0).simplified();
        EXPECT_EQ(row, QString::fromLatin1(c.Row)) << c.Mode;
    }
    CliResult r = RunCli({"transpose", "--decapo", song});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.Out), "{title: C}\n[E]la [B7]li [C#m]lo\n");
    r = RunCli({"transpose", "--decapo", Song("n.cho", "{title: N}\n[G]la\n")});
    EXPECT_EQ(QString::fromUtf8(r.Out), "{title: N}\n[G]la\n");
    EXPECT_TRUE(r.Err.contains("has no capo"));
}

TEST_F(CliFixture, IdentifyNamesTheNotes)
{
    CliResult r = RunCli({"identify", "C", "E", "G"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, "Cmaj\n");
    r = RunCli({"identify", "Bb", "D", "F", "--bass", "D"});
    EXPECT_EQ(r.Out, "A#maj/D\n");
    r = RunCli({"identify", "C", "C#", "D"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    r = RunCli({"identify", "H"});
    EXPECT_EQ(r.ExitCode, 2);
}

} // namespace
