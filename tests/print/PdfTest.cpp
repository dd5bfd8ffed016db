// Real PDF output: what pdftotext and pdfinfo find in the files the printer writes, for
// small songs, for bad input, and for the whole corpus.

#include "PrintTestSupport.h"
#include "song/Directives.h"
#include "song/SongInfo.h"
#include "theory/ChordGrid.h"
#include "theory/ChordSymbol.h"
#include "print/PdfPrinter.h"
#include "print/PrintRun.h"
#include "song/SongFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <array>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

bool HavePoppler()
{
    return HaveTools({QStringLiteral("pdftotext"), QStringLiteral("pdfinfo")});
}

QString PdfText(const QString& path)
{
    // In drawing order: a chord row and its lyric overlap, and the layout mode mixes them.
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                                 QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

int PdfPages(const QString& path)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageSize(const QString& path)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+) pts")).match(info);
    return m.captured(1);
}

// Text compared without blanks and in compatibility form: line breaks and ligatures of the
// PDF do not matter.
QString Squeezed(const QString& s)
{
    QString out = s.normalized(QString::NormalizationForm_KC);
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}

// The line whole, or (wrapped, with chord rows between its pieces) its words in order.
bool ContainsInOrder(const QString& squeezedText, const QString& line)
{
    if (squeezedText.contains(Squeezed(line)))
        return true;
    qsizetype from = 0;
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        from = squeezedText.indexOf(Squeezed(word), from);
        if (from < 0)
            return false;
        from += Squeezed(word).size();
    }
    return true;
}

struct PdfFixture : ::testing::Test {
    PrintTables t;
    void SetUp() override
    {
        if (!HavePoppler())
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) not installed";
        AddBasicModes(t.ChordTypes);
    }
    QString Print(const Song& song, const QPageSize& size = QPageSize(QPageSize::A4),
                  const QString& name = QStringLiteral("out.pdf"))
    {
        const QString path = t.Path(name);
        PdfPrinter printer(path, size);
        PrintSong(t.Context(), printer, song);
        return path;
    }
};

TEST_F(PdfFixture, LyricsChordsTitleAndFooterAreText)
{
    const Song song = MakeSong({QStringLiteral("[C]Twinkle twinkle [G7]little star"),
                                QStringLiteral("{c:Repeat twice}"), QStringLiteral("{soc}"),
                                QStringLiteral("How I [F]wonder [C/E]what you [Dm7]are"), QStringLiteral("{eoc}")},
                               QStringLiteral("Little Star"), QStringLiteral("Nursery"));
    const QString path = Print(song);
    const QString text = Squeezed(PdfText(path));
    for (const char* want : {"Twinkletwinklelittlestar", "HowIwonderwhatyouare", "Repeattwice", "Chorus", "LittleStar",
                             "Nursery", "LittleStar-Nursery", "Page1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(want))) << want;
    for (const char* chord : {"C", "G7", "F", "C/E", "Dm7"})
        EXPECT_GE(text.count(QString::fromLatin1(chord)), 2) << chord << ": in the row and under its diagram";
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_EQ(PdfPageSize(path), "595 x 842");
}

TEST_F(PdfFixture, PageSizeOrientationAndPageCount)
{
    Song song = MakeSong({QStringLiteral("one"), QStringLiteral("{np}"), QStringLiteral("two"), QStringLiteral("{np}"),
                          QStringLiteral("three")});
    EXPECT_EQ(PdfPages(Print(song, QPageSize(QPageSize::Letter))), 3);
    EXPECT_EQ(PdfPageSize(t.Path("out.pdf")), "612 x 792");
    song.PrintOrientation = 2;
    EXPECT_EQ(PdfPageSize(Print(song, QPageSize(QPageSize::Letter), "landscape.pdf")), "792 x 612");
}

TEST_F(PdfFixture, AlbumStartsEachSongOnANewPage)
{
    const QString path = t.Path("album.pdf");
    PdfPrinter printer(path, QPageSize(QPageSize::A4));
    PrintRun job(t.Context(), printer);
    job.AddSong(MakeSong({QStringLiteral("first song")}, QStringLiteral("One")));
    job.AddSong(MakeSong({QStringLiteral("second song")}, QStringLiteral("Two")));
    job.Finish();
    EXPECT_EQ(PdfPages(path), 2);
    const QString text = PdfText(path);
    EXPECT_LT(text.indexOf(QLatin1String("first song")), text.indexOf(QLatin1String("\f")));
    EXPECT_GT(text.indexOf(QLatin1String("second song")), text.indexOf(QLatin1String("\f")));
    EXPECT_TRUE(Squeezed(text).contains(QLatin1String("Page2")));
}

TEST_F(PdfFixture, DiscardedDocumentLeavesNoFile)
{
    const QString path = t.Path("discarded.pdf");
    {
        PdfPrinter printer(path, QPageSize(QPageSize::A4));
        printer.Print(QStringLiteral("half"), true);
        printer.KillDoc();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A document that cannot be written whole leaves the old file as it was and says why; one that
// is written leaves no temporary file behind.
TEST_F(PdfFixture, OldFileStaysWholeUntilTheNewOneIsWritten)
{
    const QString path = t.Path("kept.pdf");
    const QByteArray old("old document");
    const auto print = [&] {
        PdfPrinter printer(path, QPageSize(QPageSize::A4));
        PrintSong(t.Context(), printer, MakeSong({QStringLiteral("some text")}));
        return std::make_pair(printer.Written(), printer.Error());
    };
    {
        // A file size limit fails the writes half-way, as a full disk does.
        WriteBytes(path, old);
        struct rlimit saved {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 2048;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const auto [written, error] = print();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(written);
        EXPECT_EQ(error, QStringLiteral("File too large"));
        EXPECT_EQ(ReadBytes(path), old);
    }
    {
        // Discarded half-way: nothing changes either.
        PdfPrinter printer(path, QPageSize(QPageSize::A4));
        printer.Print(QStringLiteral("half"), true);
        printer.KillDoc();
        EXPECT_FALSE(printer.Written());
        EXPECT_EQ(ReadBytes(path), old);
    }
    const auto [written, error] = print();
    EXPECT_TRUE(written);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(ReadBytes(path).startsWith("%PDF"));
    EXPECT_EQ(QDir(t.Path("")).entryList({QStringLiteral("kept*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.pdf")});
}

TEST_F(PdfFixture, UnwritableTargetIsFoundBeforeAnyWork)
{
    WriteBytes(t.Path("file"), "x");
    const struct {
        QString Path;
        QString Reason;
    } cases[] = {
        {t.Path("file/out.pdf"), QStringLiteral("Not a directory")},
        {t.Path("no/such/folder/out.pdf"), QStringLiteral("No such file or directory")},
        {QStringLiteral("/dev/full"), QStringLiteral("/dev/full is not a regular file.")},
    };
    for (const auto& c : cases) {
        PdfPrinter printer(c.Path, QPageSize(QPageSize::A4));
        EXPECT_EQ(printer.CheckTarget(), c.Reason) << c.Path.toStdString();
        EXPECT_FALSE(QFileInfo(c.Path).isFile());
    }
    {
        // Even printed on, a device is never renamed over.
        PdfPrinter printer(QStringLiteral("/dev/full"), QPageSize(QPageSize::A4));
        PrintSong(t.Context(), printer, MakeSong({QStringLiteral("x")}));
        EXPECT_FALSE(printer.Written());
        EXPECT_EQ(printer.Error(), QStringLiteral("/dev/full is not a regular file."));
        EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
        EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
    }
    PdfPrinter fine(t.Path("fine.pdf"), QPageSize(QPageSize::A4));
    EXPECT_EQ(fine.CheckTarget(), QString());
    EXPECT_FALSE(QFileInfo::exists(t.Path("fine.pdf"))) << "checking writes nothing";
}

TEST_F(PdfFixture, UnwritableFileIsReportedByTheSurface)
{
    PdfPrinter printer(t.Path("no/such/folder/out.pdf"), QPageSize(QPageSize::A4));
    PrintSong(t.Context(), printer, MakeSong({QStringLiteral("x")}));
    EXPECT_TRUE(printer.BeginFailed());
}

// Bad input prints without a crash or a hang, on a finite number of pages.
TEST_F(PdfFixture, BadInputPrints)
{
    struct Case {
        const char* Name;
        std::function<void(Song&)> Damage;
        int MaxPages;
    };
    const QList<Case> cases{
        {"lt",
         [](Song& s) {
             s.Lines.prepend(LyricLine(QStringLiteral("open < never closed")));
             s.Lines.prepend(LyricLine(QStringLiteral("a < b and <b> bold [C]x")));
         },
         1},
        {"size0",
         [](Song& s) {
             for (TextStyle& f : s.Styles->Items)
                 f.Size = 0;
         },
         2},
        {"size1",
         [](Song& s) {
             for (TextStyle& f : s.Styles->Items)
                 f.Size = 1;
         },
         2},
        {"size500",
         [](Song& s) {
             for (TextStyle& f : s.Styles->Items)
                 f.Size = 500;
         },
         40},
        {"far",
         [](Song& s) {
             s.Lines[0].Chords.append({QStringLiteral("G"), 30000});
         },
         2},
        {"crowd",
         [](Song& s) {
             SongLine l;
             l.Text = QString(3000, QLatin1Char('a'));
             static const char* names[] = {"C", "Dm", "Em", "F", "G7", "Am", "Bdim", "E7"};
             for (int i = 0; i < 2000; ++i)
                 l.Chords.append({QString::fromLatin1(names[i % 8]), qint16(i)});
             s.Lines.append(l);
         },
         4},
        {"margins",
         [](Song& s) {
             s.MarginLeft = s.MarginRight = 9000;
             s.MarginTop = s.MarginBottom = 12000;
         },
         40},
        {"face",
         [](Song& s) {
             for (TextStyle& f : s.Styles->Items)
                 f.Name = QStringLiteral("No Such Face 123");
         },
         2},
        {"empty", [](Song& s) { s = Song(); }, 1},
    };
    for (const Case& c : cases) {
        Song song = MakeSong({QStringLiteral("[C]Some [G]words with [Am]chords"), QStringLiteral("{soc}"),
                              QStringLiteral("more [F]words"), QStringLiteral("{eoc}")});
        c.Damage(song);
        t.Msg.Clear();
        const QString path = Print(song, QPageSize(QPageSize::A4), QString::fromLatin1(c.Name) + ".pdf");
        const int pages = PdfPages(path);
        EXPECT_GE(pages, 1) << c.Name;
        EXPECT_LE(pages, c.MaxPages) << c.Name;
        if (QString::fromLatin1(c.Name) == QLatin1String("lt")) {
            // A "<" in a lyric is text: the whole line prints, "<b>" included, and so does
            // the rest of the song.
            const QString text = Squeezed(PdfText(path));
            EXPECT_TRUE(text.contains(QLatin1String("open<neverclosed"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("a<band<b>bold"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("morewords")));
            EXPECT_TRUE(t.Msg.Texts().isEmpty());
        }
    }
}

// Every lyric line and every chord of every corpus song is in the text of its PDF.
TEST_F(PdfFixture, CorpusSongsPrintWhole)
{
    const QString dir = CorpusDir(QStringLiteral("cho"));
    if (dir.isEmpty())
        GTEST_SKIP() << "no corpus";
    t.LoadShippedDictionary();
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    int checked = 0;
    for (const QString& name : files) {
        Song song;
        LoadFile(song, QDir(dir).filePath(name), t.Io());
        const QString path = t.Path(QStringLiteral("corpus.pdf"));
        {
            PdfPrinter printer(path, QPageSize(QPageSize::A4));
            PrintSong(t.Context(), printer, song);
        }
        const QString text = Squeezed(PdfText(path));
        bool inTab = false, inSvg = false, inGrid = false;
        qint16 transpose = 0; // "{transpose: N}" moves the chords after it
        for (const SongLine& line : song.Lines) {
            inTab = line.LineType == LtStartTab ? true : line.LineType == LtEndTab ? false : inTab;
            // An SVG section's source does not print.
            if (const auto d = SplitDirective(line.Text); d && line.LineType == LtDirective) {
                const DirectiveKind kind = FindDirective(d->Name);
                inSvg = kind == DirectiveKind::StartOfSvg ? true : kind == DirectiveKind::EndOfSvg ? false : inSvg;
                inGrid = kind == DirectiveKind::StartOfGrid ? true : kind == DirectiveKind::EndOfGrid ? false : inGrid;
            }
            if (inSvg)
                continue;
            if (const std::optional<qint16> n = TransposeDirective(line))
                transpose = *n;
            if ((line.LineType != LtLyric && line.LineType != LtComment) ||
                line.Text.trimmed().startsWith(QLatin1Char('#')) || line.Text.contains(QLatin1Char('<')))
                continue;
            // Complex scripts come back from pdftotext reordered; Latin text must be whole.
            QString want = Squeezed(line.Text);
            bool latin = true;
            for (QChar ch : want)
                latin = latin && ch.unicode() < 0x250;
            // A grid's chords move with "{transpose}".
            const QString shownLine = inGrid ? TransposedGridLine(line.Text, transpose) : line.Text;
            if (latin && !want.isEmpty()) {
                EXPECT_TRUE(ContainsInOrder(text, shownLine)) << name.toStdString() << ": " << shownLine.toStdString();
            }
            if (inTab)
                continue;
            for (const ChordMark& mark : line.Chords) {
                const QString shown =
                    Squeezed(ShownChord(TransposedChordText(mark.Chord, transpose), t.Options.Notation));
                bool latinChord = true;
                for (QChar ch : shown)
                    latinChord = latinChord && ch.unicode() < 0x250;
                if (latinChord && !shown.contains(QLatin1Char('<'))) {
                    EXPECT_TRUE(text.contains(shown)) << name.toStdString() << ": chord " << mark.Chord.toStdString();
                }
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, files.size());
}

// The pages of a PDF at 100 dots per inch.
QList<QImage> PdfImages(const QString& pdf)
{
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf, pdf});
    QList<QImage> pages;
    for (int i = 1;; ++i) {
        const QImage image(pdf + QStringLiteral("-%1.png").arg(i));
        if (image.isNull())
            return pages;
        pages << image.convertToFormat(QImage::Format_RGB32);
    }
}

// Blocks of 3 by 3 pixels whose averages are more than a tenth apart in a channel, and blocks
// with ink on the reference. The averages forgive edges smoothed another way (a CFF font drawn
// by its own rasteriser where Qt's writer converted it), never a glyph or line out of place.
// The colour sums of the block at (x, y).
std::array<int, 3> BlockSums(const QImage& image, int x, int y, int block)
{
    std::array<int, 3> sums{0, 0, 0};
    for (int dy = 0; dy < block; ++dy)
        for (int dx = 0; dx < block; ++dx) {
            const QRgb p = image.pixel(x + dx, y + dy);
            sums[0] += qRed(p), sums[1] += qGreen(p), sums[2] += qBlue(p);
        }
    return sums;
}

// Blocks of a that differ from the reference's, and the reference's inked blocks. Hinting
// may snap a line's glyphs a pixel up or down where the font program differs (a subset
// against the whole font): a block that matches the reference one pixel above or below is
// the same.
std::pair<int, int> Differences(const QImage& a, const QImage& reference)
{
    constexpr int kBlock = 3;
    auto differs = [](const std::array<int, 3>& p, const std::array<int, 3>& q) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - q[c]) > 25 * kBlock * kBlock)
                return true;
        return false;
    };
    int differ = 0, ink = 0;
    const int height = std::min(a.height(), reference.height()), width = std::min(a.width(), reference.width());
    for (int y = 0; y + kBlock <= height; y += kBlock)
        for (int x = 0; x + kBlock <= width; x += kBlock) {
            const std::array<int, 3> sa = BlockSums(a, x, y, kBlock), sb = BlockSums(reference, x, y, kBlock);
            bool moved = differs(sa, sb);
            for (int shift : {-1, 1})
                if (moved && y + shift >= 0 && y + shift + kBlock <= height)
                    moved = differs(sa, BlockSums(reference, x, y + shift, kBlock));
            differ += moved;
            ink += sb[0] < 250 * kBlock * kBlock || sb[1] < 250 * kBlock * kBlock || sb[2] < 250 * kBlock * kBlock;
        }
    return {differ, ink};
}

// Our own writer and Qt's (MELVANO_PDF_WRITER=qt) print the same songs: the same pages, the
// same text, pixels apart only where edges are smoothed.
TEST_F(PdfFixture, OwnWriterPrintsAsQtDoes)
{
    const QString dir = CorpusDir(QStringLiteral("cho"));
    if (dir.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "no corpus or no pdftoppm";
    t.LoadShippedDictionary();
    QStringList names = QDir(dir).entryList({QStringLiteral("*nepali*"), QStringLiteral("*armenian*"),
                                             QStringLiteral("*basic1*"), QStringLiteral("*mm-songs*")},
                                            QDir::Files, QDir::Name);
    names = names.mid(0, 4);
    ASSERT_FALSE(names.isEmpty());
    const struct {
        const char* Name;
        bool Color, Piano;
        QPageSize Size;
        int Orientation;
    } options[] = {{"plain", false, false, QPageSize(QPageSize::A4), 1},
                   {"color-piano-letter-landscape", true, true, QPageSize(QPageSize::Letter), 2}};
    const QByteArray saved = qgetenv("MELVANO_PDF_WRITER");
    for (const auto& o : options)
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString() + " " + o.Name);
            Song song;
            LoadFile(song, QDir(dir).filePath(name), t.Io());
            song.PrintOrientation = o.Orientation;
            PrintContext context = t.Context();
            context.Options.Color = o.Color;
            if (o.Piano)
                context.Options.Instrument = QStringLiteral("Piano");
            QString paths[2];
            for (int qt = 0; qt < 2; ++qt) {
                if (qt)
                    qputenv("MELVANO_PDF_WRITER", "qt");
                else
                    qunsetenv("MELVANO_PDF_WRITER");
                paths[qt] = t.Path(QStringLiteral("%1-%2.pdf").arg(QLatin1String(o.Name)).arg(qt ? "qt" : "own"));
                PdfPrinter printer(paths[qt], o.Size);
                EXPECT_EQ(printer.UsesQtWriter(), qt == 1);
                PrintSong(context, printer, song);
                EXPECT_TRUE(printer.Written());
            }
            const QList<QImage> own = PdfImages(paths[0]), qt = PdfImages(paths[1]);
            ASSERT_EQ(own.size(), qt.size());
            for (qsizetype i = 0; i < own.size(); ++i) {
                ASSERT_EQ(own[i].size(), qt[i].size()) << "page " << i + 1;
                const auto [differ, ink] = Differences(own[i], qt[i]);
                EXPECT_LT(differ, ink / 50 + 10) << "page " << i + 1 << ": " << differ << " of " << ink;
            }
            // Latin text reads the same; other scripts read as their lines (checked above).
            const QString ownText = Squeezed(PdfText(paths[0])), qtText = Squeezed(PdfText(paths[1]));
            bool latin = true;
            for (QChar c : qtText)
                latin = latin && c.unicode() < 0x250;
            if (latin) {
                EXPECT_EQ(ownText, qtText);
            }
        }
    if (saved.isNull())
        qunsetenv("MELVANO_PDF_WRITER");
    else
        qputenv("MELVANO_PDF_WRITER", saved);
}

} // namespace
