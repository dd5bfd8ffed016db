// Printing an album as one job, and the songbook: real PDF files read back with poppler and
// qpdf, as a reader would see them.

#include "TestProgram.h"
#include "album/AlbumFile.h"
#include "app/AlbumPrint.h"
#include "app/FileCommands.h"
#include "app/AlbumPrint.h"
#include "print/PdfPrinter.h"
#include "print/Songbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

bool HavePoppler()
{
    return HaveTools({QStringLiteral("pdftotext")});
}

// The text of one page (from 1), or of all pages.
QString PageText(const QString& pdf, int page = 0)
{
    // The -layout option keeps each printed line on one text line, so a contents row's title and
    // its page number stay together for the row pattern in the songbook test.
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Page 0 reads every page; otherwise the first (-f) and last (-l) pages are the same, so only
    // that page is read.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // With "-" as the output name, pdftotext writes the text to standard output rather than to a
    // file beside the PDF.
    return RunTool(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

// Counts pages through qpdf rather than poppler, so page counts are checked even where pdftotext
// is missing.
int Pages(const QString& pdf)
{
    QPDF q;
    q.processFile(QFile::encodeName(pdf).constData());
    return int(QPDFPageDocumentHelper(q).getAllPages().size());
}

struct AlbumPrintFixture : ::testing::Test {
    TestProgram T;
    // Writes the body as UTF-8 into the test folder and returns the full path, ready to put into
    // an album entry.
    QString Song(const QString& name, const QString& body)
    {
        WriteBytes(T.Path(name), body.toUtf8());
        return T.Path(name);
    }
    QList<AlbumEntry> Entries(const QStringList& paths) { return EntriesForPaths(paths); }
};

TEST_F(AlbumPrintFixture, OneJobEachSongOnANewPageAndAMissingOneSkipped)
{
    const QString one = Song(QStringLiteral("one.mlv"), QStringLiteral("{t:First Song}\r\nline one\r\n"));
    const QString gone = T.Path(QStringLiteral("gone.mlv"));
    const QString image = T.Path(QStringLiteral("cover.png"));
    // The explicit length of 16 keeps the zero bytes, which a plain C string would end at; the
    // file starts like a PNG and is meant to be refused as holding no text.
    WriteBytes(image, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const QString three = Song(QStringLiteral("three.mlv"), QStringLiteral("{t:Third Song}\r\nline three\r\n"));
    const QString out = T.Path(QStringLiteral("album.pdf"));
    QList<int> seen;
    {
        PdfPrinter pdf(out, QPageSize(QPageSize::A4));
        // The callback gets the entry's number and the count; storing i * 10 + n makes the
        // expected 14, 24, 34, 44 show one call per entry, skipped ones included, with n = 4 each
        // time. Returning true lets the job go on.
        const AlbumPrintResult r = PrintAlbumSongs(*T.P, pdf, Entries({one, gone, image, three}), [&](int i, int n) {
            seen << i * 10 + n;
            return true;
        });
        EXPECT_EQ(r.Printed, 2);
        EXPECT_EQ(r.Skipped, 2);
        EXPECT_FALSE(r.Cancelled);
        EXPECT_TRUE(pdf.Written());
    }
    EXPECT_EQ(seen, (QList<int>{14, 24, 34, 44}));
    EXPECT_EQ(T.Msg.Texts(), (QStringList{gone + QStringLiteral(" file not found"),
                                          image + QStringLiteral(" is not a song file: it holds no text")}));
    EXPECT_FALSE(QFile::exists(gone)); // never created by the print
    // The two printed songs give two pages, each song on its own page; the missing file and the
    // image add none.
    EXPECT_EQ(Pages(out), 2);
    if (HavePoppler()) {
        EXPECT_TRUE(PageText(out, 1).contains(QStringLiteral("First Song")));
        EXPECT_TRUE(PageText(out, 2).contains(QStringLiteral("Third Song")));
    }
}

TEST_F(AlbumPrintFixture, CancelDiscardsTheJob)
{
    const QString one = Song(QStringLiteral("one.mlv"), QStringLiteral("{t:One}\r\na\r\n"));
    const QString two = Song(QStringLiteral("two.mlv"), QStringLiteral("{t:Two}\r\nb\r\n"));
    const QString out = T.Path(QStringLiteral("album.pdf"));
    // Old contents in place show whether a cancelled job touches the target file.
    WriteBytes(out, "the old file");
    PdfPrinter pdf(out, QPageSize(QPageSize::A4));
    // The callback returns true for the first two entries and false at the third, so the job stops
    // with two songs already counted as printed.
    const AlbumPrintResult r = PrintAlbumSongs(*T.P, pdf, Entries({one, two, one}), [](int i, int) { return i < 3; });
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Printed, 2);
    EXPECT_FALSE(pdf.Written());
    EXPECT_EQ(ReadBytes(out), QByteArray("the old file"));
}

TEST_F(AlbumPrintFixture, OpeningReportsUnprintableSongsInOneMessageAndKeepsThem)
{
    const QString album = T.Path(QStringLiteral("set.abm"));
    QByteArray text;
    // Twenty names of songs that do not exist, each ending in CR LF.
    for (int i = 0; i < 20; ++i)
        text += "gone" + QByteArray::number(i) + ".mlv\r\n";
    WriteBytes(album, text);
    Album a;
    EXPECT_TRUE(FileCommands::OpenAlbumFile(a, album, T.Msg, QStringLiteral("Melvano Manager")));
    EXPECT_EQ(a.Count(), 20);
    ASSERT_EQ(T.Msg.All().size(), 1);
    const QString shown = T.Msg.All()[0].Text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("gone0.mlv file not found\ngone1.mlv file not found\n")));
    // The message lists the first names line by line and sums up the last five of the twenty in
    // one closing line.
    EXPECT_TRUE(shown.contains(QStringLiteral("... and 5 more")));
    EXPECT_EQ(T.Msg.All()[0].Title, QStringLiteral("Melvano Manager"));

    // An album of blank lines only is refused, and the album is emptied, including its file name,
    // even though it held twenty entries before.
    T.Msg.Clear();
    WriteBytes(album, "\r\n\r\n");
    EXPECT_FALSE(FileCommands::OpenAlbumFile(a, album, T.Msg, QStringLiteral("Melvano Manager")));
    EXPECT_EQ(T.Msg.Texts(), QStringList{QStringLiteral("The album ") + album + QStringLiteral(" lists no song.")});
    EXPECT_EQ(a.Count(), 0);
    EXPECT_TRUE(a.FileName.isEmpty());
}

// A songbook of songs of one and of three pages, read back from the file.
struct SongbookFixture : AlbumPrintFixture {
    QStringList paths;
    void SetUp() override
    {
        // The long song has two {np} breaks and so takes three pages; the untitled song has no
        // {t:} line, and the outline shows it under its file name without the extension.
        paths << Song(QStringLiteral("z.mlv"), QStringLiteral("{t:Zebra Crossing}\r\nzebra\r\n"))
              << Song(QStringLiteral("long.mlv"), QStringLiteral("{t:long road}\r\na\r\n{np}\r\nb\r\n{np}\r\nc\r\n"))
              << Song(QStringLiteral("untitled tune.mlv"), QStringLiteral("no title here\r\n"))
              << Song(QStringLiteral("m.mlv"), QStringLiteral("{t:Mango}\r\nmango\r\n"));
    }
};

struct Outline {
    std::vector<std::pair<QString, int>> Items; // title, page from 1
    std::vector<std::pair<QRectF, int>> Links;  // on the contents page
};

// Maps each page object to its number from 1, then reads the top-level outline titles with their
// target pages, and the link annotations of the given contents page with their rectangles and
// targets.
Outline ReadOutline(const QString& pdf, int contentsPage)
{
    Outline o;
    QPDF q;
    q.processFile(QFile::encodeName(pdf).constData());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(q).getAllPages();
    std::map<QPDFObjGen, int> pageNumber;
    for (size_t i = 0; i < pages.size(); ++i)
        pageNumber[pages[i].getObjectHandle().getObjGen()] = int(i) + 1;
    QPDFOutlineDocumentHelper outline(q);
    for (QPDFOutlineObjectHelper& item : outline.getTopLevelOutlines()) {
        QPDFObjectHandle dest = item.getDest();
        // A destination that is an array names its page in the first item; any other kind of
        // destination is recorded as page -1.
        const int page = dest.isArray() ? pageNumber[dest.getArrayItem(0).getObjGen()] : -1;
        o.Items.emplace_back(QString::fromStdString(item.getTitle()), page);
    }
    // A page with no /Annots key gives a non-array handle, and the loop below then reads no link.
    QPDFObjectHandle annots = pages[size_t(contentsPage - 1)].getObjectHandle().getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle a = annots.getArrayItem(i);
        QPDFObjectHandle r = a.getKey("/Rect");
        // The four /Rect numbers become two corners, so top() here is the lower y of the link in
        // PDF units.
        const QRectF rect(QPointF(r.getArrayItem(0).getNumericValue(), r.getArrayItem(1).getNumericValue()),
                          QPointF(r.getArrayItem(2).getNumericValue(), r.getArrayItem(3).getNumericValue()));
        o.Links.emplace_back(rect, pageNumber[a.getKey("/Dest").getArrayItem(0).getObjGen()]);
    }
    return o;
}

TEST_F(SongbookFixture, TitlePageContentsPageNumbersAndOutline)
{
    const QString out = T.Path(QStringLiteral("book.pdf"));
    SongbookOptions options;
    options.Title = QStringLiteral("Camp Songs");
    const SongbookResult r = WriteSongbook(*T.P, Entries(paths), options, out);
    ASSERT_TRUE(r.Written) << qPrintable(r.Error);
    // Two front pages: the title page (a title is set) and one contents page.
    EXPECT_EQ(r.FrontPages, 2);
    // Title page, contents, then 1 + 3 + 1 + 1 song pages.
    EXPECT_EQ(r.Pages, 8);
    EXPECT_EQ(Pages(out), 8);
    // Song pages start at 3; the long road takes pages 4 to 6, so the untitled song starts at 7
    // and Mango at 8.
    const std::vector<std::pair<QString, int>> expected = {{QStringLiteral("Contents"), 2},
                                                           {QStringLiteral("Zebra Crossing"), 3},
                                                           {QStringLiteral("long road"), 4},
                                                           {QStringLiteral("untitled tune"), 7},
                                                           {QStringLiteral("Mango"), 8}};
    const Outline o = ReadOutline(out, 2);
    EXPECT_EQ(o.Items, expected);
    // Every contents row is a link to its song's first page, rows from the top down.
    ASSERT_EQ(o.Links.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Links are compared with expected[i + 1] to skip the outline's own Contents entry, which
        // has no row on the contents page.
        EXPECT_EQ(o.Links[i].second, expected[i + 1].second) << i;
        if (i > 0) {
            // PDF y grows upward, so each row further down the page must have a smaller y.
            EXPECT_LT(o.Links[i].first.top(), o.Links[i - 1].first.top()) << i;
        }
    }
    if (!HavePoppler())
        return;
    EXPECT_TRUE(PageText(out, 1).contains(QStringLiteral("Camp Songs")));
    const QString contents = PageText(out, 2);
    const QStringList rows = contents.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Captures the title lazily, then a run of spaces or leader dots, then the page number at the
    // line's end.
    const QRegularExpression row(QStringLiteral("^\\s*(\\S.*?)[ .]+(\\d+)\\s*$"));
    QStringList listed;
    for (const QString& line : rows)
        if (const auto m = row.match(line); m.hasMatch() && !line.contains(QStringLiteral("Page ")))
            listed << m.captured(1).trimmed() + QLatin1Char('=') + m.captured(2);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Zebra Crossing=3"), QStringLiteral("long road=4"),
                                   QStringLiteral("untitled tune=7"), QStringLiteral("Mango=8")}));
    // The songs' own footers count the whole book.
    EXPECT_TRUE(PageText(out, 3).contains(QStringLiteral("Page 3")));
    EXPECT_TRUE(PageText(out, 5).contains(QStringLiteral("Page 5")));
    EXPECT_TRUE(PageText(out, 8).contains(QStringLiteral("Mango")));
    EXPECT_TRUE(PageText(out, 8).contains(QStringLiteral("Page 8")));
}

TEST_F(SongbookFixture, AlphabeticalContentsKeepTheBookInAlbumOrder)
{
    const QString out = T.Path(QStringLiteral("book.pdf"));
    SongbookOptions options;
    options.Alphabetical = true;
    // The missing song goes in between the long road and the untitled song.
    paths.insert(2, T.Path(QStringLiteral("gone.mlv")));
    const SongbookResult r = WriteSongbook(*T.P, Entries(paths), options, out);
    ASSERT_TRUE(r.Written) << qPrintable(r.Error);
    EXPECT_EQ(r.Skipped, 1);
    EXPECT_EQ(T.Msg.Texts(), QStringList{T.Path(QStringLiteral("gone.mlv")) + QStringLiteral(" file not found")});
    // With no title set there is only the contents page, so songs start at page 2.
    EXPECT_EQ(r.FrontPages, 1); // no title page
    const Outline o = ReadOutline(out, 1);
    // Outline in book order; contents links from the top: long road, Mango, untitled, Zebra.
    ASSERT_EQ(o.Items.size(), 5u);
    EXPECT_EQ(o.Items[1], std::make_pair(QStringLiteral("Zebra Crossing"), 2));
    std::vector<int> linked;
    for (const auto& link : o.Links)
        linked.push_back(link.second);
    // Book pages are Zebra 2, long road 3 to 5, untitled 6, Mango 7; sorted rows are long road,
    // Mango, untitled, Zebra, hence 3, 7, 6, 2.
    EXPECT_EQ(linked, (std::vector<int>{3, 7, 6, 2}));
}

// Contents sort as people sort, in any locale: the tests run in the C locale, where comparing
// code points would put the accented titles after Zebra.
TEST(SongbookContents, AccentsSortWithTheirLetterAndNumbersAsNumbers)
{
    const QStringList titles = {QStringLiteral("Zebra"),  QStringLiteral("Öl"),       QStringLiteral("Ángel"),
                                QStringLiteral("apple"),  QStringLiteral("Éléphant"), QStringLiteral("Song 10"),
                                QStringLiteral("Song 9"), QStringLiteral("angel")};
    QStringList sorted;
    // AlphabeticalOrder gives indexes into the titles, not the titles themselves.
    for (int k : AlphabeticalOrder(titles))
        sorted << titles[k];
    // Case is set aside ("angel" then "Ángel" then "apple"), and "Song 9" comes before "Song 10".
    EXPECT_EQ(sorted, (QStringList{"angel", "Ángel", "apple", "Éléphant", "Öl", "Song 9", "Song 10", "Zebra"}));
}

TEST_F(SongbookFixture, ContentsRunOverSeveralPagesAndNothingIsLeftBehindOnFailure)
{
    QList<AlbumEntry> many;
    // 120 entries, 30 of each song, so the contents need more than one page.
    for (int i = 0; i < 120; ++i)
        many << Entries({paths[i % 4]});
    const QString out = T.Path(QStringLiteral("many.pdf"));
    const SongbookResult r = WriteSongbook(*T.P, many, {}, out);
    ASSERT_TRUE(r.Written) << qPrintable(r.Error);
    EXPECT_GT(r.FrontPages, 1);
    // Mango, one page long, is the last song, so its first page is the book's last page.
    EXPECT_EQ(r.Songs.last().FirstPage, r.Pages);
    const Outline o = ReadOutline(out, r.FrontPages);
    // One outline entry for the contents plus one for each of the 120 songs.
    EXPECT_EQ(o.Items.size(), 121u);
    EXPECT_FALSE(o.Links.empty());
    EXPECT_EQ(o.Links.back().second, r.Pages);

    // A cancel and a book of nothing leave the old file as it was.
    WriteBytes(out, "old");
    // The progress callback refuses at the fiftieth call, which cancels the book.
    EXPECT_TRUE(WriteSongbook(*T.P, many, {}, out, [](int i, int) { return i < 50; }).Cancelled);
    // x.mlv was never written, so no entry can be printed.
    const SongbookResult none = WriteSongbook(*T.P, Entries({T.Path(QStringLiteral("x.mlv"))}), {}, out);
    EXPECT_FALSE(none.Written);
    EXPECT_EQ(none.Error, QStringLiteral("No song to print"));
    // The test folder itself is given as the output file, which cannot be written as a file.
    const SongbookResult folder = WriteSongbook(*T.P, Entries(paths), {}, T.Folder.path());
    EXPECT_FALSE(folder.Written);
    EXPECT_TRUE(
        folder.Error.startsWith(QStringLiteral("The file ") + T.Folder.path() + QStringLiteral(" cannot be written.")));
    // None of the three failed writes changed the old file.
    EXPECT_EQ(ReadBytes(out), QByteArray("old"));
}

} // namespace
